// Every row of every table of a company file, to tell what a piece of work changed in it.
#pragma once
#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "platform/db/db.h"

namespace commands_test {

using EveryRow = std::map<std::string, std::vector<std::string>>;

// Each row as one text of "column=value|", sorted, under its table's name. Left out are what closing a
// window and saving remember for the operator's next bill, not the bill: the template's column widths
// and its last number prefix. Exact: a real number in the digits that give it back bit for bit, where
// the platform's text shows fifteen.
inline EveryRow Everything(db::Connection& c, bool exact = false) {
  const auto text = [exact](const db::Value& v) {
    if (v.isNull()) return std::string("NULL");
    if (!exact || !v.isReal()) return v.toText();
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v.toDouble()).ptr;
    return std::string(buf, end);
  };
  EveryRow out;
  std::vector<std::string> names;
  {
    auto tables = c.OpenResultset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (; !tables->IsEOF(); tables->MoveNext()) names.push_back((*tables)[0].toText());
  }
  for (const std::string& table : names) {
    if (table == "TemplateColumnWidth" || table == "TemplatePrefix") continue;
    auto rs = c.OpenResultset("SELECT * FROM \"" + table + "\"");
    std::vector<std::string>& rows = out[table];
    for (; !rs->IsEOF(); rs->MoveNext()) {
      std::string row;
      for (int col = 0; col < rs->ColumnCount(); ++col)
        row += rs->ColumnName(col) + "=" + text((*rs)[col]) + "|";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
  }
  return out;
}

// The rows that differ: "- table: row" as before, "+ table: row" as after.
inline std::string Differences(const EveryRow& before, const EveryRow& after) {
  std::string out;
  const std::vector<std::string> none;
  for (const auto& [table, rows] : before) {
    const auto it = after.find(table);
    const std::vector<std::string>& now = it == after.end() ? none : it->second;
    for (const std::string& r : rows)
      if (!std::binary_search(now.begin(), now.end(), r)) out += "- " + table + ": " + r + "\n";
    for (const std::string& r : now)
      if (!std::binary_search(rows.begin(), rows.end(), r)) out += "+ " + table + ": " + r + "\n";
  }
  return out;
}

// A copy of the whole file into another connection (an in-memory database), to work out what it should
// hold after a piece of work.
inline void CopyDatabase(db::Connection& from, db::Connection& to) {
  sqlite3_backup* b = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
  if (!b) throw db::Error(db::ErrorKind::Other, "cannot copy the company file");
  sqlite3_backup_step(b, -1);
  if (sqlite3_backup_finish(b) != SQLITE_OK) throw db::Error(db::ErrorKind::Other, "the copy of the company file failed");
}

}  // namespace commands_test
