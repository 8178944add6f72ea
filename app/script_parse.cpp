#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script.h"
#include "platform/ui/basics.h"

namespace brennick::demo::script {

namespace {

// A mistake on the line being read; caught once per line so that every bad line gets reported.
struct LineError {
  std::string reason;
};

// Only space and tab separate words; CR is removed by Parse beforehand, and any other byte belongs
// to a word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF, no NUL.
bool IsUtf8(std::string_view s) {
  // Each lead byte tells how many continuation bytes follow, and the code point is assembled from
  // them to check its range.
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // NUL is ASCII but still rejected, so no step text can hold it.
    if (b == 0) return false;
    if (b < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    char32_t cp = 0;
    // The lead bytes of 2-, 3- and 4-byte forms keep 5, 4 and 3 payload bits. A stray continuation
    // byte (10xxxxxx) or a byte 0xF8 and above falls to the else branch.
    if ((b & 0xE0) == 0xC0) {
      more = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    // The sequence occupies positions i to i+more, so it needs i+more < size. A 2-byte lead as the
    // last byte fails here.
    if (i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // These are the smallest code points of each length, which rejects overlong forms: C0 80
    // decodes to 0, below 0x80, and fails.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // F4 90 80 80 decodes to 0x110000 and fails the upper bound; ED A0 80 decodes to the surrogate
    // 0xD800 and fails too.
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// The rest of a line being read, word by word.
class Cursor {
 public:
  // Holds a view of the line and a read position that every method advances. It is copyable, which
  // ReadLine uses to look ahead, and must not outlive the line it views.
  explicit Cursor(std::string_view text) : s_(text) {}

  void SkipBlanks() {
    while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
  }
  // Nothing but blanks and a comment left.
  bool AtEnd() {
    SkipBlanks();
    // A "#" counts here only where a word would start, since the blanks before it were just
    // skipped.
    return i_ >= s_.size() || s_[i_] == '#';
  }
  // Returns an empty view at the end of the line. A "#" inside a run of non-blank bytes stays in
  // the word, so "key #" yields the word "#".
  std::string_view Word() {
    SkipBlanks();
    const std::size_t start = i_;
    while (i_ < s_.size() && !IsBlank(s_[i_])) ++i_;
    return s_.substr(start, i_ - start);
  }
  void ExpectEnd(const std::string& after) {
    // after names what the stray text follows, for the message.
    if (!AtEnd()) throw LineError{"unexpected \"" + std::string(Rest()) + "\" after " + after};
  }
  std::string_view Rest() {
    SkipBlanks();
    // Trailing blanks are dropped but any comment is kept, so ExpectEnd's message shows everything
    // left on the line.
    std::string_view rest = s_.substr(i_);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    return rest;
  }

  // A text: quoted, or up to a comment with the blanks around it dropped.
  std::string Text(bool& quoted) {
    SkipBlanks();
    quoted = i_ < s_.size() && s_[i_] == '"';
    if (!quoted) {
      std::size_t end = i_;
      while (end < s_.size() && !(s_[end] == '#' && (end == i_ || IsBlank(s_[end - 1])))) ++end;
      std::string_view text = s_.substr(i_, end - i_);
      while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
      i_ = end;
      return std::string(text);
    }
    std::string out;
    for (++i_; i_ < s_.size(); ++i_) {
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        return out;
      }
      if (c == '\\') {
        if (i_ + 1 >= s_.size() || (s_[i_ + 1] != '"' && s_[i_ + 1] != '\\'))
          throw LineError{"in a quoted text a backslash goes only before \" or \\"};
        out += s_[++i_];
        continue;
      }
      out += c;
    }
    throw LineError{"the quoted text has no closing \""};
  }

  // NAME, NAME(INDEX) or NAME(ROW,COL).
  ControlRef Control(const char* command) {
    SkipBlanks();
    ControlRef ref;
    // Blanks are allowed inside the parentheses but not between the name and "(". "GrdCol (1,2)"
    // reads as GrdCol alone, and the "(1,2)" left over is then rejected.
    ref.name = Name(command);
    if (i_ < s_.size() && s_[i_] == '.') {
      // FORM.NAME: a control of one of the library's dialogs.
      ++i_;
      ref.form = std::move(ref.name);
      ref.name = Name(command);
    }
    if (i_ >= s_.size() || s_[i_] != '(') {
      // A byte that is neither blank nor "(" right after the name, as in "lbl-x", makes the whole
      // word "-x" the error.
      if (i_ < s_.size() && !IsBlank(s_[i_]))
        throw LineError{"\"" + std::string(Word()) + "\" is no control: write NAME, NAME(INDEX) or NAME(ROW,COL)"};
      return ref;
    }
    ++i_;
    const long first = Number(ref.name);
    SkipBlanks();
    if (i_ < s_.size() && s_[i_] == ',') {
      ++i_;
      ref.cell = true;
      ref.row = first;
      ref.col = Number(ref.name);
      SkipBlanks();
    } else {
      // A control-array index is limited to 32767, the largest 16-bit signed value. A cell's row
      // and column have only Number's nine-digit bound.
      if (first > 32767) throw LineError{"the index of " + ref.name + " is out of range (0 to 32767)"};
      ref.index = static_cast<int>(first);
    }
    if (i_ >= s_.size() || s_[i_] != ')')
      throw LineError{"the control " + ref.name + " lacks its closing \")\": write NAME(INDEX) or NAME(ROW,COL)"};
    ++i_;
    // Text glued to the closing parenthesis, as in "lblHead(0)x", is rejected rather than read as
    // a separate word.
    if (i_ < s_.size() && !IsBlank(s_[i_]))
      throw LineError{"unexpected \"" + std::string(Word()) + "\" right after the control " + ref.Text()};
    return ref;
  }

 private:
  // A name: letters, digits and "_", beginning with a letter.
  std::string Name(const char* command) {
    const std::size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
    std::string name(s_.substr(start, i_ - start));
    if (name.empty())
      throw LineError{std::string(command) +
                      " needs a control, such as lblHead(0), cmdButton(4), GrdCol(1,2) or frmMakeOrder.GrdCol(2,1)"};
    if (std::isdigit(static_cast<unsigned char>(name[0])))
      throw LineError{"\"" + name + "\" is no control name: a name begins with a letter"};
    return name;
  }

  long Number(const std::string& name) {
    SkipBlanks();
    const std::size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    const std::string_view digits = s_.substr(start, i_ - start);
    if (digits.empty())
      throw LineError{"the index of " + name + " must be a whole number from 0, as in " + name + "(0) or " + name +
                      "(1,2)"};
    // Digits only, with no sign. Nine digits at most (999999999) keep stol within the range of
    // even a 32-bit long.
    if (digits.size() > 9) throw LineError{"the index of " + name + " is out of range"};
    return std::stol(std::string(digits));
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

struct KeyName {
  const char* name;
  int code;
};

// The names are lower case because ReadKey lowers its input first. Several aliases, such as "esc"
// and "escape", share one code.
constexpr KeyName kKeys[] = {
    {"enter", ui::key::Return},   {"return", ui::key::Return},   {"tab", ui::key::Tab},
    {"esc", ui::key::Escape},     {"escape", ui::key::Escape},   {"space", ui::key::Space},
    {"backspace", ui::key::Back}, {"delete", ui::key::Delete},   {"del", ui::key::Delete},
    {"insert", ui::key::Insert},  {"ins", ui::key::Insert},      {"home", ui::key::Home},
    {"end", ui::key::End},        {"pageup", ui::key::PageUp},   {"pgup", ui::key::PageUp},
    {"pagedown", ui::key::PageDown}, {"pgdn", ui::key::PageDown}, {"up", ui::key::Up},
    {"down", ui::key::Down},      {"left", ui::key::Left},       {"right", ui::key::Right},
    {"apps", ui::key::Apps},
};

// "Ctrl+Shift+Tab" -> Tab with Ctrl and Shift.
void ReadKey(std::string_view text, Step& step) {
  // Lower changes bytes one for one, so positions found in the lowered copy also cut the original
  // text, whose own case the messages show.
  const std::string all = Lower(text);
  std::size_t start = 0;
  int shift = 0;
  // Every piece before a "+" must be a modifier and the piece after the last "+" is the key.
  // "Ctrl+Shift+Tab" gives Tab with CtrlMask and ShiftMask. "Ctrl+" leaves an empty key name and
  // fails below, and "+" alone fails as an empty modifier.
  for (std::size_t plus; (plus = all.find('+', start)) != std::string::npos; start = plus + 1) {
    const std::string mod = all.substr(start, plus - start);
    const int bit = mod == "shift" ? ui::ShiftMask
                    : (mod == "ctrl" || mod == "control") ? ui::CtrlMask
                    : mod == "alt" ? ui::AltMask
                                   : 0;
    if (!bit) throw LineError{"\"" + std::string(text.substr(start, plus - start)) + "\" in \"" + std::string(text) +
                              "\" is no modifier: use Shift+, Ctrl+ or Alt+"};
    if (shift & bit) throw LineError{"\"" + std::string(text) + "\" names a modifier twice"};
    shift |= bit;
  }
  const std::string name = all.substr(start);
  int code = 0;
  for (const KeyName& k : kKeys)
    if (name == k.name) code = k.code;
  // A single letter or digit becomes its upper-case character as the code: "a" gives 'A' and "7"
  // gives '7'.
  if (!code && name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    code = std::toupper(static_cast<unsigned char>(name[0]));
  // "f1" to "f12" are computed as offsets from F1. "f0", "f13" and "f123" leave code at 0 and
  // reach the error below.
  if (!code && name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 12) code = ui::key::F1 + n - 1;
  }
  if (!code)
    throw LineError{"\"" + std::string(text.substr(start)) +
                    "\" is no key: use Enter, Tab, Esc, Space, Backspace, Delete, Insert, Home, End, PageUp, "
                    "PageDown, Up, Down, Left, Right, Apps, F1-F12, a letter or a digit"};
  step.keyCode = code;
  step.shift = shift;
}

struct CommandName {
  const char* name;
  Command command;
};

constexpr CommandName kCommands[] = {
    {"click", Command::Click},   {"dblclick", Command::DblClick}, {"rclick", Command::RClick},
    {"type", Command::Type},     {"key", Command::Key},           {"menu", Command::Menu},
    {"answer", Command::Answer}, {"expect", Command::Expect},     {"picture", Command::Picture},
};

void RequireText(const Step& step, const char* command, const char* what) {
  // An empty text is accepted only when it was written in quotes, so answer "" is a step while a
  // bare answer is not.
  if (step.text.empty() && !step.quoted) throw LineError{std::string(command) + " needs " + what};
}

Step ReadLine(std::string_view line, int number) {
  Cursor cursor(line);
  Step step;
  step.line = number;
  const std::string word = Lower(cursor.Word());
  const CommandName* found =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandName& c) { return word == c.name; });
  if (found == std::end(kCommands))
    throw LineError{"unknown step \"" + word +
                    "\"; the steps are click, dblclick, rclick, type, key, menu, answer, expect and picture"};
  step.command = found->command;
  switch (step.command) {
    case Command::Click:
    case Command::DblClick:
    case Command::RClick:
      // found->name is passed so that a missing control's message names the command as the script
      // spelled it after lowering.
      step.control = cursor.Control(found->name);
      // The lookahead runs on a copy: if the next word is not up or down, the cursor stays put and
      // ExpectEnd reports that word. "click udDayOver up" gives half 1, while "dblclick udDayOver
      // up" is an error.
      if (step.command == Command::Click && !step.control.cell) {
        // An up/down control's button: the word after it.
        Cursor after = cursor;
        const std::string half = Lower(after.Word());
        if (half == "up" || half == "down") {
          step.half = half == "up" ? 1 : -1;
          cursor = after;
        }
      }
      cursor.ExpectEnd(step.control.Text());
      break;
    case Command::Type:
      step.text = cursor.Text(step.quoted);
      // Unlike answer, type rejects even a quoted "": an empty text has nothing to type.
      if (step.text.empty()) throw LineError{"type needs the text to type (in quotes to keep blanks)"};
      cursor.ExpectEnd("the text");
      break;
    case Command::Key: {
      const std::string_view name = cursor.Word();
      // Word keeps a "#", so "key # note" is reported as a missing key rather than read as a key
      // named "#".
      if (name.empty() || name[0] == '#') throw LineError{"key needs a key, such as Enter, Shift+Tab or Ctrl+Enter"};
      ReadKey(name, step);
      cursor.ExpectEnd(std::string(name));
      break;
    }
    case Command::Menu:
      step.text = cursor.Text(step.quoted);
      if (step.text.empty()) throw LineError{"menu needs an item: its caption path (编辑/新增单据) or its name"};
      // "/" separates captions, so a path starting or ending with "/" or holding "//" would name
      // an empty caption.
      if (step.text.front() == '/' || step.text.back() == '/' || step.text.find("//") != std::string::npos)
        throw LineError{"the menu path \"" + step.text + "\" has an empty caption"};
      cursor.ExpectEnd("the menu item");
      break;
    case Command::Answer:
      step.text = cursor.Text(step.quoted);
      RequireText(step, "answer", "a button (1-7, OK, Cancel, Abort, Retry, Ignore, Yes, No) or a dialog's answer");
      cursor.ExpectEnd("the answer");
      break;
    case Command::Expect:
      step.control = cursor.Control("expect");
      // AtEnd is tested before Text so a missing text is an error, while a quoted "" expects an
      // empty caption or cell.
      if (cursor.AtEnd())
        throw LineError{"expect needs the text after the control; write \"\" for an empty one"};
      step.text = cursor.Text(step.quoted);
      cursor.ExpectEnd("the expected text");
      break;
    case Command::Picture: {
      const std::string_view name = cursor.Word();
      if (name.empty() || name[0] == '#') throw LineError{"picture needs a name for the file"};
      // A single word without "/" or "\\" and not "." or "..", so the picture file lands directly
      // in the pictures folder.
      if (name == "." || name == ".." || name.find('/') != std::string_view::npos ||
          name.find('\\') != std::string_view::npos)
        throw LineError{"the picture's name \"" + std::string(name) + "\" must be a plain file name, without folders"};
      step.text = std::string(name);
      cursor.ExpectEnd(step.text);
      break;
    }
  }
  // The source is taken from a fresh Cursor over the whole line, then the loop below cuts the
  // comment while ignoring a "#" inside quotes. For example, expect lbl(0) "a # b" # note keeps
  // expect lbl(0) "a # b".
  step.source = std::string(Cursor(line).Rest());
  // The comment is not part of what the step says.
  bool inQuotes = false;
  for (std::size_t i = 0; i < step.source.size(); ++i) {
    const char c = step.source[i];
    // Skips the escaped byte so that \" does not end the quoted part.
    if (inQuotes && c == '\\') {
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (!inQuotes && c == '#' && i > 0 && IsBlank(step.source[i - 1])) {
      step.source.erase(i);
      while (!step.source.empty() && IsBlank(step.source.back())) step.source.pop_back();
      break;
    }
  }
  return step;
}

}  // namespace

std::string ControlRef::Text() const {
  const std::string named = form.empty() ? name : form + "." + name;
  // A cell's row and column are written in place of the index, with the dialog's name prefixed as
  // in frmMakeOrder.GrdCol(2,1).
  if (cell) return named + "(" + std::to_string(row) + "," + std::to_string(col) + ")";
  if (index >= 0) return named + "(" + std::to_string(index) + ")";
  return named;
}

bool Acts(Command command) {
  // Click, dblclick, rclick, type, key and menu act. Answer, expect and picture only prepare,
  // check or record.
  return command != Command::Answer && command != Command::Expect && command != Command::Picture;
}

Script Parse(std::string_view content, std::string file) {
  Script script;
  script.file = std::move(file);
  // The byte-order mark is dropped only at the very start of the text.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  int number = 0;
  while (!content.empty()) {
    ++number;
    // A last line without "\n" is still read, while a final "\n" adds no empty line because the
    // loop stops once nothing is left.
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The line number still counts, so later errors name the line an editor shows.
    if (!IsUtf8(line)) {
      script.errors.push_back({number, "the line is not UTF-8 text"});
      continue;
    }
    Cursor probe(line);
    // Blank and comment-only lines give no step but keep their number.
    if (probe.AtEnd()) continue;
    try {
      script.steps.push_back(ReadLine(line, number));
    } catch (const LineError& e) {
      script.errors.push_back({number, e.reason});
    }
  }
  return script;
}

Script ReadFile(const std::string& path) {
  auto unreadable = [&](const std::string& why) {
    Script script;
    script.file = path;
    script.errors.push_back({0, why});
    return script;
  };
  std::error_code ec;
  // The error_code form keeps is_directory from throwing when the path cannot be examined, and a
  // folder is reported by name before any open.
  if (std::filesystem::is_directory(path, ec)) return unreadable("it is a folder, not a script");
  // errno is cleared so a stale value is not reported; when the open sets none, ENOENT is reported
  // instead.
  errno = 0;
  // Binary mode passes CR bytes through unchanged, and Parse strips them itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable(std::string("it cannot be opened: ") + std::strerror(errno ? errno : ENOENT));
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return unreadable("it cannot be read");
  return Parse(content.str(), path);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // Works byte by byte through unsigned char, so the length never changes, which ReadKey relies
  // on.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace brennick::demo::script
