// The source server's SQL functions, registered on every connection so that the statements keep
// their dialect: NVL, DECODE, TO_CHAR, TO_DATE, LPAD/RPAD, SIGN, SYSDATE, CONCAT and the schema's
// FlexID2CodeOrName_R. db.h says what each one answers.
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/detail.h"
#include "platform/db/sql_functions.h"

namespace db::detail {

namespace {

// Returns the value's text as a view sized by sqlite3_value_bytes. The text is fetched before the
// byte count, so the count is that of the UTF-8 form just produced. A NULL value gives an empty
// view.
std::string_view textOf(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return {p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))};
}

// Only the integer and real storage classes count. A text such as '12' is not numeric here, so
// callers that accept it pass it through parseNumber.
bool isNumeric(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// The server has no empty text: '' is NULL there.
bool nullish(sqlite3_value* v) {
  // An empty blob is not nullish; only NULL and zero-byte text are.
  const int t = sqlite3_value_type(v);
  return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// Each byte is cast to unsigned char before isspace, which keeps bytes above 127 in the range
// isspace accepts.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be destroyed as soon
  // as this returns.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void fail(sqlite3_context* ctx, const std::string& msg) {
  // Sets msg as the error of the statement that called the function.
  sqlite3_result_error(ctx, msg.data(), static_cast<int>(msg.size()));
}

// ---- NVL, DECODE, SIGN, CONCAT ------------------------------------------------------------

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The second argument is returned as it stands, even when it too is NULL or ''.
  sqlite3_result_value(ctx, nullish(argv[0]) ? argv[1] : argv[0]);
}

// Two NULL-or-empty values match each other, unlike SQL '='. A number against a text parses the
// text, so DECODE(' 1 ', 1, ...) matches because parseNumber trims. Two texts compare byte for
// byte, so case counts.
bool decodeMatches(sqlite3_value* a, sqlite3_value* b) {
  if (nullish(a) || nullish(b)) return nullish(a) && nullish(b);
  const bool na = isNumeric(a), nb = isNumeric(b);
  if (na && nb) {
    // Two integers compare as int64, so values above 2^53 that would round to the same double
    // still differ.
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER)
      return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    return sqlite3_value_double(a) == sqlite3_value_double(b);
  }
  if (na || nb) {
    double number = 0;
    // A text that does not parse as a number never equals a number.
    if (!parseNumber(textOf(na ? b : a), number)) return false;
    return number == sqlite3_value_double(na ? a : b);
  }
  return textOf(a) == textOf(b);
}

// Arguments are the expression, then search/result pairs, then an optional default. For DECODE(x,
// 1,'a', 2,'b', 'z'), argc is 6: the pairs sit at 1-2 and 3-4, and the loop stops at i = 5.
void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 3) return fail(ctx, "DECODE needs an expression, a search value and a result");
  int i = 1;
  // The loop runs only while both halves of a pair exist, so an unpaired last argument is left for
  // the default check below.
  for (; i + 1 < argc; i += 2) {
    if (decodeMatches(argv[0], argv[i])) {
      sqlite3_result_value(ctx, argv[i + 1]);
      return;
    }
  }
  // With argc 6, i is 5 < 6, so argv[5] is the default. With argc 5, i ends at 5 and the result is
  // NULL.
  if (i < argc) {
    sqlite3_result_value(ctx, argv[i]);  // the default
  } else {
    sqlite3_result_null(ctx);
  }
}

// Reads a real, or a text that parses as a number, into out. On failure it has already set the
// error result, so the caller must return without setting another.
bool numberArg(sqlite3_context* ctx, sqlite3_value* v, const char* fn, double& out) {
  if (isNumeric(v)) {
    out = sqlite3_value_double(v);
    return true;
  }
  if (parseNumber(textOf(v), out)) return true;
  fail(ctx, std::string(fn) + ": '" + std::string(textOf(v)) + "' is not a number");
  return false;
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (nullish(argv[0])) return sqlite3_result_null(ctx);
  double d = 0;
  if (!numberArg(ctx, argv[0], "SIGN", d)) return;
  // The result is always an integer, even for a real argument. -0.0 gives 0 because it is neither
  // above nor below zero.
  sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// A value as the server writes it in text: numbers plainly (12, 0.5 as .5), texts as they are.
std::string plainText(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    // NULL becomes empty text, so CONCAT skips it rather than making the whole result NULL.
    case SQLITE_NULL: return {};
    default: return std::string(textOf(v));
  }
}

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string out;
  for (int i = 0; i < argc; ++i) out += plainText(argv[i]);
  // When every argument is NULL or '', the result is NULL, keeping the rule that the server has no
  // empty text.
  if (out.empty()) return sqlite3_result_null(ctx);
  resultText(ctx, out);
}

// ---- LPAD / RPAD -------------------------------------------------------------------------

std::vector<std::string_view> utf8Chars(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // A lead byte 110xxxxx takes 2 bytes, 1110xxxx takes 3 and 11110xxx takes 4. A stray
    // continuation byte or any other byte counts as one character of its own.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the text is clipped to the bytes that remain.
    if (i + n > s.size()) n = s.size() - i;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
  if (argc < 2 || argc > 3) return fail(ctx, left ? "LPAD takes 2 or 3 arguments" : "RPAD takes 2 or 3 arguments");
  // Any NULL or '' argument gives NULL. Because a given pad text is therefore never empty,
  // padChars below always has at least one element for the modulo.
  if (nullish(argv[0]) || nullish(argv[1]) || (argc == 3 && nullish(argv[2]))) return sqlite3_result_null(ctx);
  double n = 0;
  if (!numberArg(ctx, argv[1], left ? "LPAD" : "RPAD", n)) return;
  // The width is truncated toward zero, so 5.9 gives 5. A width below 1 gives NULL, since the
  // empty result would be '' and '' is NULL.
  const long width = static_cast<long>(std::trunc(n));
  if (width < 1) return sqlite3_result_null(ctx);
  // Numbers are padded in their server text form, so LPAD(7, 3, '0') gives '007' and LPAD(0.5, 3)
  // gives ' .5'.
  const std::string text = plainText(argv[0]);
  const auto chars = utf8Chars(text);
  std::string out;
  // A text at least as long as the width is cut to its first width characters, for RPAD as well as
  // LPAD.
  if (static_cast<long>(chars.size()) >= width) {
    for (long i = 0; i < width; ++i) out += chars[static_cast<std::size_t>(i)];
    return resultText(ctx, out);
  }
  const std::string padText = argc == 3 ? std::string(textOf(argv[2])) : std::string(" ");
  const auto padChars = utf8Chars(padText);
  std::string fill;
  // The pad text repeats character by character. For RPAD('ab', 7, 'xyz'), need is 5, so fill is
  // 'xyzxy' and the result is 'abxyzxy'.
  for (long i = 0, need = width - static_cast<long>(chars.size()); i < need; ++i)
    fill += padChars[static_cast<std::size_t>(i) % padChars.size()];
  resultText(ctx, left ? fill + text : text + fill);
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

// ---- dates -------------------------------------------------------------------------------

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
  // Local time to the second. Through canonicalDate, an instant of exactly midnight prints as the
  // date alone.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  DateTime d{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  resultText(ctx, canonicalDate(d));
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 1 || argc > 2) return fail(ctx, "TO_DATE takes a text and a format");
  if (nullish(argv[0]) || trimmed(textOf(argv[0])).empty()) return sqlite3_result_null(ctx);
  // A missing or NULL format leaves fmt empty, and parseDate then uses its default pattern
  // together with its looser rules.
  const std::string fmt = argc == 2 && !nullish(argv[1]) ? std::string(textOf(argv[1])) : std::string();
  DateTime d;
  std::string error;
  if (!parseDate(trimmed(textOf(argv[0])), fmt, d, error)) return fail(ctx, "TO_DATE: " + error);
  // The result is in the canonical layout, not the input's: TO_DATE('05/01/2026', 'dd/mm/yyyy')
  // gives '2026-01-05'.
  resultText(ctx, canonicalDate(d));
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc < 1 || argc > 2) return fail(ctx, "TO_CHAR takes a value and a format");
  if (nullish(argv[0])) return sqlite3_result_null(ctx);
  // Without a format, the value is written as CONCAT would write it: 0.5 becomes '.5'.
  if (argc == 1 || nullish(argv[1])) return resultText(ctx, plainText(argv[0]));
  const std::string fmt(textOf(argv[1]));
  std::string out, error;
  NumberFormat nf;
  // The format is tried first as a number format. Only when it is not one is the value treated as
  // a date.
  if (parseNumberFormat(fmt, nf)) {
    bool ok;
    // Integers go to the int64 overload, so digits beyond double precision survive.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
      ok = formatNumber(static_cast<std::int64_t>(sqlite3_value_int64(argv[0])), nf, out);
    } else {
      double d = 0;
      // With a number format, a text value must parse as a number. A date text fails here with the
      // 'is not a number' error.
      if (!numberArg(ctx, argv[0], "TO_CHAR", d)) return;
      ok = formatNumber(d, nf, out);
    }
    if (!ok) return fail(ctx, "TO_CHAR: cannot write the number with format '" + fmt + "'");
    return resultText(ctx, out);
  }
  // A number with a date format is an error; it is not read as a date.
  if (isNumeric(argv[0])) return fail(ctx, "TO_CHAR: '" + fmt + "' is not a number format this layer knows");
  DateTime d;
  // The value is read with the default date pattern, so it must be canonical: date only, date and
  // time, or with a 'T' before the time.
  if (!parseDate(trimmed(textOf(argv[0])), {}, d, error))
    return fail(ctx, "TO_CHAR: '" + std::string(textOf(argv[0])) + "' is not a date");
  if (!formatDate(d, fmt, out, error)) return fail(ctx, "TO_CHAR: " + error);
  resultText(ctx, out);
}

// ---- FlexID2CodeOrName_R -----------------------------------------------------------------

void fnFlexText(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (nullish(argv[0])) return sqlite3_result_null(ctx);
  // sqlite3_value_int turns a non-numeric text into 0, which the range check then rejects.
  const int mode = sqlite3_value_int(argv[3]);
  if (mode < 1 || mode > 3) return fail(ctx, "FlexID2CodeOrName_R: mode must be 1 (code), 2 (name) or 3 (both)");
  // The lookup runs on the same connection as the statement that called the function, and sees
  // what it sees.
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* stmt = nullptr;
  static const char* const kSql =
      "SELECT v.strFlexCode, v.strFlexName FROM FlexValue v JOIN FlexSegment s"
      " ON s.lngFlexSegmentID = v.lngFlexSegmentID"
      " WHERE v.lngFlexValueID = ?1 AND s.lngOrganizationID = ?2 AND s.lngReceiptTypeID = ?3";
  if (sqlite3_prepare_v2(db, kSql, -1, &stmt, nullptr) != SQLITE_OK) {
    std::string msg = std::string("FlexID2CodeOrName_R: ") + sqlite3_errmsg(db);
    // sqlite3_finalize accepts the null handle left when prepare fails.
    sqlite3_finalize(stmt);
    return fail(ctx, msg);
  }
  // The organization and receipt type are bound once. sqlite3_reset keeps bindings, so only ?1
  // changes for each id.
  sqlite3_bind_value(stmt, 2, argv[1]);
  sqlite3_bind_value(stmt, 3, argv[2]);
  std::string out;
  const std::string ids(textOf(argv[0]));
  std::size_t start = 0;
  // The '<=' lets the piece after the last comma be read. For '12, 7,,x' the pieces are 12, 7, ''
  // and 'x'.
  while (start <= ids.size()) {
    std::size_t comma = ids.find(',', start);
    if (comma == std::string::npos) comma = ids.size();
    const std::string_view part = trimmed(std::string_view(ids).substr(start, comma - start));
    start = comma + 1;
    long long id = 0;
    const auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
    // Empty pieces, non-numbers, pieces with trailing characters ('7a') and ids of zero or less
    // are skipped without error.
    if (part.empty() || ec != std::errc() || p != part.data() + part.size() || id <= 0) continue;
    sqlite3_bind_int64(stmt, 1, id);
    // Only the first matching row of each id is used.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto col = [&](int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return std::string(trimmed(t ? t : ""));
      };
      // Mode 1 gives the code, mode 2 the name, and mode 3 the code and name joined by a space.
      // Pieces for several ids are joined with '/'.
      const std::string piece = mode == 1 ? col(0) : mode == 2 ? col(1) : col(0) + " " + col(1);
      if (!out.empty()) out += "/";
      out += piece;
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  // NULL when no id matched, following the server's rule that '' is NULL.
  if (out.empty()) return sqlite3_result_null(ctx);
  resultText(ctx, out);
}

}  // namespace

// ---- number and date texts ---------------------------------------------------------------

bool parseNumber(std::string_view text, double& out) {
  // strtod needs a terminated string, hence the copy. The whole trimmed text must be consumed, so
  // '12abc' fails. 'inf' and 'nan' parse but are rejected by isfinite.
  const std::string s(trimmed(text));
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

namespace {

// The shortest decimal text that reads back as d, without exponent: "2.675", "0.1", "12".
std::string exactDecimal(double d) {
  // The buffer fits the longest fixed-notation text a double can need. fabs drops the sign, which
  // callers add back themselves.
  std::array<char, 400> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(d), std::chars_format::fixed);
  return std::string(buf.data(), res.ptr);
}

// Rounds the decimal digits int.frac to `places` fraction digits, halves away from zero.
void roundDecimal(std::string& intDigits, std::string& fracDigits, std::size_t places) {
  // With no more digits than places, the fraction is only padded: '5' at 2 places becomes '50'.
  if (fracDigits.size() <= places) {
    fracDigits.append(places - fracDigits.size(), '0');
    return;
  }
  // Only the first dropped digit decides. For int '2', frac '675' at 2 places, '5' rounds up, and
  // '267' becomes '268', giving 2 and '68'.
  const bool up = fracDigits[places] >= '5';
  fracDigits.resize(places);
  if (!up) return;
  std::string all = intDigits + fracDigits;
  int i = static_cast<int>(all.size()) - 1;
  for (; i >= 0; --i) {
    if (all[static_cast<std::size_t>(i)] == '9') {
      all[static_cast<std::size_t>(i)] = '0';
    } else {
      ++all[static_cast<std::size_t>(i)];
      break;
    }
  }
  // A carry out of every digit adds a leading 1. For 9.99 at 1 place, the digits '99' become '00',
  // then '100', giving 10 and '0'.
  if (i < 0) all.insert(all.begin(), '1');
  intDigits = all.substr(0, all.size() - places);
  fracDigits = all.substr(all.size() - places);
}

bool formatDigits(bool negative, std::string intDigits, std::string fracDigits, const NumberFormat& f,
                  std::string& out) {
  // Rounding comes before the overflow check, so 999.6 with '999' becomes 1000 and prints as '#'.
  roundDecimal(intDigits, fracDigits, f.fraction.size());
  const auto nz = intDigits.find_first_not_of('0');
  // Leading zeros are dropped, and zero itself becomes empty. Which positions still show a digit
  // is decided below from the format.
  intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
  // A value that rounds to zero loses its minus: -0.004 with '9.99' prints as '  .00'.
  if (intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos) negative = false;

  std::size_t positions = 0;
  for (char c : f.integer)
    if (c != ',') ++positions;
  // The width is the integer part plus the point and fraction, plus one column for the sign. 1234
  // with '999' overflows to '####'.
  const std::size_t width = f.integer.size() + (f.point ? 1 + f.fraction.size() : 0) + 1;
  if (intDigits.size() > positions) {
    out.assign(width, '#');
    return true;
  }
  std::size_t firstZero = positions;
  // The first '0' position in the format forces digits from there onward: '0999' prints 5 as
  // '0005'.
  for (std::size_t i = 0, k = 0; i < f.integer.size(); ++i) {
    if (f.integer[i] == ',') continue;
    if (f.integer[i] == '0' && firstZero == positions) firstZero = k;
    ++k;
  }
  const std::string padded = std::string(positions - intDigits.size(), '0') + intDigits;
  const std::size_t firstSignificant = positions - intDigits.size();
  std::string body;
  bool printed = false;
  for (std::size_t i = 0, k = 0; i < f.integer.size(); ++i) {
    if (f.integer[i] == ',') {
      // A group separator prints as a space until a digit has been printed, so 5 with '9G999'
      // gives '     5'.
      body += printed ? ',' : ' ';
      continue;
    }
    const bool show = k >= firstSignificant || k >= firstZero;
    body += show ? padded[k] : ' ';
    printed = printed || show;
    ++k;
  }
  // Zero with no fraction part still shows one digit.
  if (!printed && f.fraction.empty() && !body.empty()) body.back() = '0';
  if (f.point) {
    std::string frac = fracDigits;
    // Fill mode drops trailing zeros only under '9' fraction positions; '0' positions keep theirs.
    if (f.fillMode) {
      while (!frac.empty() && f.fraction[frac.size() - 1] == '9' && frac.back() == '0') frac.pop_back();
    }
    body += '.' + frac;
  }
  std::string full;
  if (f.trailingMinus) {
    full = body + (negative ? "-" : " ");
  } else {
    // The leading space is the sign column. The sign goes just before the first non-space, so -5
    // with '999' gives '  -5'.
    full = " " + body;
    const auto k = full.find_first_not_of(' ');
    if (k != std::string::npos && k > 0) {
      if (negative) full[k - 1] = '-';
      else if (f.leadingSign) full[k - 1] = '+';
    }
  }
  // Fill mode also trims the padding spaces on both sides.
  if (f.fillMode) {
    const auto a = full.find_first_not_of(' ');
    const auto b = full.find_last_not_of(' ');
    full = a == std::string::npos ? std::string() : full.substr(a, b - a + 1);
  }
  out = full;
  return true;
}

}  // namespace

// The format is uppercased, then FM, S and a trailing MI are peeled off in that order. So
// 'fm999.99' sets fill mode, integer '999' and fraction '99', while 'SFM999' fails at 'F'.
bool parseNumberFormat(std::string_view fmt, NumberFormat& f) {
  std::string s;
  for (char c : fmt) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string_view v = s;
  f = NumberFormat{};
  if (v.substr(0, 2) == "FM") {
    f.fillMode = true;
    v.remove_prefix(2);
  }
  if (!v.empty() && v.front() == 'S') {
    f.leadingSign = true;
    v.remove_prefix(1);
  }
  if (v.size() >= 2 && v.substr(v.size() - 2) == "MI") {
    f.trailingMinus = true;
    v.remove_suffix(2);
  }
  // Both a leading sign and a trailing minus in one format are rejected.
  if (f.leadingSign && f.trailingMinus) return false;
  bool digits = false;
  for (char c : v) {
    if (c == '9' || c == '0') {
      (f.point ? f.fraction : f.integer) += c;
      digits = true;
    } else if (c == ',' || c == 'G') {
      // G is the same as a comma, and neither may follow the decimal point.
      if (f.point) return false;
      f.integer += ',';
    } else if (c == '.' || c == 'D') {
      if (f.point) return false;
      f.point = true;
    } else {
      return false;
    }
  }
  // A format of only FM, S or MI has no digit position and is rejected.
  return digits;
}

bool formatNumber(double value, const NumberFormat& f, std::string& out) {
  if (!std::isfinite(value)) return false;
  // This works on the shortest decimal text of the double, not its binary value. 2.675 becomes
  // '2.675' and rounds to 2.68 with '9.99'.
  const std::string text = exactDecimal(value);
  const auto dot = text.find('.');
  const std::string intDigits = text.substr(0, dot);
  const std::string fracDigits = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  return formatDigits(value < 0, intDigits, fracDigits, f, out);
}

bool formatNumber(std::int64_t value, const NumberFormat& f, std::string& out) {
  std::string digits = std::to_string(value);
  const bool negative = value < 0;
  // The sign is removed from the text rather than negated, so the smallest int64 needs no larger
  // type.
  if (negative) digits.erase(0, 1);
  return formatDigits(negative, digits, {}, f, out);
}

std::string numberText(double d) {
  // The texts for NaN and the infinities are fixed marks that parseNumber does not read back.
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d < 0 ? "-~" : "~");
  std::string s = exactDecimal(d);
  // A leading '0.' loses its zero: 0.5 gives '.5' and -0.5 gives '-.5'.
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  return (d < 0 ? "-" : "") + s;
}

namespace {

int daysIn(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years. month must be 1 to 12; validDate checks this before calling.
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

enum class Tok { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Literal };
struct Token {
  Tok kind;
  std::string text;  // for literals
};

// Names are tried in table order: HH24 and HH12 come before HH, and YYYY before YY. Otherwise
// 'HH24' would read as HH followed by a stray '24', and 'YYYY' as two YY.
bool tokenize(std::string_view fmt, std::vector<Token>& out, std::string& error) {
  static const std::pair<const char*, Tok> names[] = {
      {"YYYY", Tok::Year4}, {"HH24", Tok::Hour24}, {"HH12", Tok::Hour12}, {"YY", Tok::Year2},
      {"MM", Tok::Month},   {"DD", Tok::Day},      {"MI", Tok::Minute},   {"SS", Tok::Second},
      {"HH", Tok::Hour12}};
  for (std::size_t i = 0; i < fmt.size();) {
    const char c = fmt[i];
    // Text between double quotes is a single literal.
    if (c == '"') {
      const auto end = fmt.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "the date format has an unclosed quote";
        return false;
      }
      out.push_back({Tok::Literal, std::string(fmt.substr(i + 1, end - i - 1))});
      i = end + 1;
      continue;
    }
    // Any other punctuation or space is a one-character literal.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      out.push_back({Tok::Literal, std::string(1, c)});
      ++i;
      continue;
    }
    bool matched = false;
    for (const auto& [name, kind] : names) {
      const std::size_t n = std::char_traits<char>::length(name);
      if (i + n <= fmt.size() && iequals(fmt.substr(i, n), name)) {
        out.push_back({kind, {}});
        i += n;
        matched = true;
        break;
      }
    }
    // Letters that start no known element are an error, so a format such as 'Mon' is refused.
    if (!matched) {
      error = "the date format element at '" + std::string(fmt.substr(i)) + "' is not one this layer knows";
      return false;
    }
  }
  return true;
}

// Built by appending: GCC 12 misreads "'" + std::string(...) at -O3 as an overlapping copy.
std::string mismatch(std::string_view text, std::string_view what, std::string_view pattern) {
  std::string out;
  out.reserve(text.size() + what.size() + pattern.size() + 2);
  out.append("'").append(text).append(what).append(pattern);
  // The closing quote is added only when a pattern follows, as in the 'is not a valid date'
  // message.
  if (!pattern.empty()) out.append("'");
  return out;
}

bool validDate(const DateTime& d) {
  // Seconds stop at 59. The month range is tested before daysIn indexes its table.
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= daysIn(d.year, d.month) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 &&
         d.second >= 0 && d.second <= 59;
}

}  // namespace

bool parseDate(std::string_view text, std::string_view fmt, DateTime& d, std::string& error) {
  const std::string_view pattern = fmt.empty() ? std::string_view("yyyy-mm-dd hh24:mi:ss") : fmt;
  std::vector<Token> tokens;
  if (!tokenize(pattern, tokens, error)) return false;
  // Fields not named in the pattern keep DateTime{}'s values.
  d = DateTime{};
  std::size_t i = 0;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& tok = tokens[t];
    if (tok.kind == Tok::Literal) {
      // Punctuation matches any punctuation, as the server allows ('2026/01/05' for 'yyyy-mm-dd').
      while (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    // With the default pattern, '2026-01-05' runs out at the hour token and stops there, leaving
    // the time as DateTime{} set it.
    if (i >= text.size()) {
      // A pattern without a format may end early: a date without its time.
      if (fmt.empty() && t >= 3) break;
      error = mismatch(text, "' ends before the format '", pattern);
      return false;
    }
    // Digits are read greedily up to 4 for a year and 2 for the rest, so '20260105' matches
    // 'yyyymmdd'.
    const std::size_t maxDigits = tok.kind == Tok::Year4 ? 4 : 2;
    int value = 0;
    std::size_t n = 0;
    while (n < maxDigits && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value = value * 10 + (text[i] - '0');
      ++i;
      ++n;
    }
    if (n == 0) {
      error = mismatch(text, "' does not match the format '", pattern);
      return false;
    }
    switch (tok.kind) {
      case Tok::Year4: d.year = value; break;
      // Two-digit years land in 2000 to 2099: '26' gives 2026.
      case Tok::Year2: d.year = 2000 + value; break;
      case Tok::Month: d.month = value; break;
      case Tok::Day: d.day = value; break;
      case Tok::Hour24: d.hour = value; break;
      // Without an AM/PM element, 12 on a 12-hour clock stores as hour 0.
      case Tok::Hour12: d.hour = value % 12; break;
      case Tok::Minute: d.minute = value; break;
      case Tok::Second: d.second = value; break;
      case Tok::Literal: break;
    }
    // Lets the default pattern read '2026-01-05T08:30:00'.
    if (fmt.empty() && tok.kind == Tok::Day && i < text.size() && (text[i] == 'T' || text[i] == 't')) ++i;
  }
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // Trailing spaces are allowed; anything else past the pattern is an error.
  if (i != text.size()) {
    error = mismatch(text, "' goes on past the format '", pattern);
    return false;
  }
  if (!validDate(d)) {
    error = mismatch(text, "' is not a valid date", {});
    return false;
  }
  return true;
}

std::string canonicalDate(const DateTime& d) {
  char buf[32];
  // Midnight prints as the date alone, which is how date-only values round-trip.
  if (d.hour == 0 && d.minute == 0 && d.second == 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
  }
  return buf;
}

bool formatDate(const DateTime& d, std::string_view fmt, std::string& out, std::string& error) {
  std::vector<Token> tokens;
  if (!tokenize(fmt, tokens, error)) return false;
  out.clear();
  char buf[8];
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Tok::Year4: std::snprintf(buf, sizeof buf, "%04d", d.year); break;
      case Tok::Year2: std::snprintf(buf, sizeof buf, "%02d", d.year % 100); break;
      case Tok::Month: std::snprintf(buf, sizeof buf, "%02d", d.month); break;
      case Tok::Day: std::snprintf(buf, sizeof buf, "%02d", d.day); break;
      case Tok::Hour24: std::snprintf(buf, sizeof buf, "%02d", d.hour); break;
      // The 12-hour clock shows 0 as 12 and 13 as 1.
      case Tok::Hour12: std::snprintf(buf, sizeof buf, "%02d", d.hour % 12 == 0 ? 12 : d.hour % 12); break;
      case Tok::Minute: std::snprintf(buf, sizeof buf, "%02d", d.minute); break;
      case Tok::Second: std::snprintf(buf, sizeof buf, "%02d", d.second); break;
      // A literal appends its own text and skips the buffer.
      case Tok::Literal: out += t.text; continue;
    }
    out += buf;
  }
  return true;
}

// ROW_DIGEST(v1, v2, ...): an aggregate that tells whether a set of rows still holds what it held. Each
// row is hashed from its values' kinds, lengths and stored bits, and the rows' hashes are summed, so the
// order the rows come in does not matter; the result is "rows/digest", NULL over no rows.
struct RowDigest {
  // The sum of the row hashes wraps modulo 2^64.
  std::uint64_t sum;
  std::int64_t rows;
};

void fnRowDigestStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // SQLite zeroes this block when it is first allocated, so sum and rows start at 0.
  auto* state = static_cast<RowDigest*>(sqlite3_aggregate_context(ctx, sizeof(RowDigest)));
  if (!state) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // Eight bytes at a time: a bill's lines are digested at every save, some forty values each.
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  for (int i = 0; i < argc; ++i) {
    const int type = sqlite3_value_type(argv[i]);
    if (type == SQLITE_INTEGER) {
      // The type tag goes in first, so integer 1 and real 1.0 hash differently and a NULL still
      // adds to the row.
      add(static_cast<std::uint64_t>(type));
      add(static_cast<std::uint64_t>(sqlite3_value_int64(argv[i])));
    } else if (type == SQLITE_FLOAT) {
      const double v = sqlite3_value_double(argv[i]);
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      add(static_cast<std::uint64_t>(type));
      add(bits);
    } else if (type == SQLITE_NULL) {
      add(static_cast<std::uint64_t>(type));
    } else {
      const auto* data = static_cast<const unsigned char*>(
          type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[i])) : sqlite3_value_blob(argv[i]));
      // A text or blob is preceded by its length, never followed by a mark that it could hold itself:
      // no two different rows read as the same run of bytes (its last word is filled out with zeros).
      const auto size = static_cast<std::size_t>(sqlite3_value_bytes(argv[i]));
      // The type sits in the low byte and the length above it.
      add(static_cast<std::uint64_t>(type) | static_cast<std::uint64_t>(size) << 8);
      std::size_t k = 0;
      for (; k + 8 <= size; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + k, 8);
        add(word);
      }
      // The last partial word keeps the bytes that remain and zeros after them.
      if (k < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + k, size - k);
        add(word);
      }
    }
  }
  // Spread the row's hash before summing, so that rows alike but for one value do not cancel out.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  // Addition makes the order of the rows irrelevant. A duplicated row is added twice, so
  // duplicates still count.
  state->sum += h;
  ++state->rows;
}

void fnRowDigestFinal(sqlite3_context* ctx) {
  // A size of 0 allocates nothing. When no step ran, state is null and the result is NULL.
  auto* state = static_cast<RowDigest*>(sqlite3_aggregate_context(ctx, 0));
  if (!state || state->rows == 0) {
    sqlite3_result_null(ctx);
    return;
  }
  char text[48];
  // The sum is always written as 16 zero-padded hex digits, which parseRowDigest relies on.
  std::snprintf(text, sizeof text, "%lld/%016llx", static_cast<long long>(state->rows),
                static_cast<unsigned long long>(state->sum));
  sqlite3_result_text(ctx, text, -1, SQLITE_TRANSIENT);
}

namespace {
// A digest's two parts: its rows and its sum.
bool parseRowDigest(std::string_view text, std::int64_t& rows, std::uint64_t& sum) {
  const std::size_t slash = text.find('/');
  // Exactly 16 characters must follow the slash: '3/' plus 16 hex digits has a size of slash + 17.
  if (slash == std::string_view::npos || slash == 0 || text.size() != slash + 17) return false;
  const char* end = text.data() + slash;
  // The row count must be a plain decimal of at least 1.
  if (auto [p, ec] = std::from_chars(text.data(), end, rows); ec != std::errc() || p != end || rows < 1) return false;
  end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data() + slash + 1, end, sum, 16);
  return ec == std::errc() && p == end;
}
}  // namespace

// Registers these functions on db, so each connection needs this call before its statements use
// them.
void registerFunctions(sqlite3* db) {
  struct Def {
    const char* name;
    int args;
    bool pure;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  // An argument count of -1 lets SQLite pass any count, and each of those functions checks its own
  // count.
  static const Def defs[] = {
      {"NVL", 2, true, fnNvl},          {"DECODE", -1, true, fnDecode},
      {"SIGN", 1, true, fnSign},        {"CONCAT", -1, true, fnConcat},
      {"LPAD", -1, true, fnLpad},       {"RPAD", -1, true, fnRpad},
      {"TO_DATE", -1, true, fnToDate},  {"TO_CHAR", -1, true, fnToChar},
      {"SYSDATE", 0, false, fnSysdate}, {"FlexID2CodeOrName_R", 4, false, fnFlexText},
  };
  for (const Def& f : defs) {
    // SYSDATE reads the clock and FlexID2CodeOrName_R reads tables, so neither is marked
    // deterministic; the rest may be used where SQLite requires that.
    const int flags = SQLITE_UTF8 | (f.pure ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
  }
  // A null scalar function with a step and a final function makes this an aggregate.
  sqlite3_create_function_v2(db, "ROW_DIGEST", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                             fnRowDigestStep, fnRowDigestFinal, nullptr);
}

}  // namespace db::detail

namespace db {

// Takes a part's digest out of a whole's, such as rows removed from a set. Both must be texts
// ROW_DIGEST wrote.
std::optional<std::string> RowDigestWithout(std::string_view whole, std::string_view part) {
  std::int64_t rows = 0, less = 0;
  std::uint64_t sum = 0, taken = 0;
  // nullopt for a text that does not parse, or for a part with more rows than the whole.
  if (!detail::parseRowDigest(whole, rows, sum) || !detail::parseRowDigest(part, less, taken) || less > rows)
    return std::nullopt;
  // A part holding every row leaves an empty text rather than a digest.
  if (less == rows) return std::string();
  // The same text ROW_DIGEST writes; the sum wraps as it does when the rows are added.
  char text[48];
  std::snprintf(text, sizeof text, "%lld/%016llx", static_cast<long long>(rows - less),
                static_cast<unsigned long long>(sum - taken));
  return std::string(text);
}

}  // namespace db
