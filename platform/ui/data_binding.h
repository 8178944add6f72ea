// Rows of a result set for the remote-data control: any result set with ColumnCount, ColumnName,
// IsEOF and GetRows (of values with isNull and toText) — the database layer's db::Resultset.
#pragma once
#include <optional>
#include <string>

#include "platform/ui/controls.h"

namespace ui {

// Reads the result set from its current row to its end.
template <class ResultsetT>
DataTable MakeDataTable(ResultsetT& rs) {
  DataTable table;
  for (int i = 0; i < rs.ColumnCount(); ++i) table.columns.push_back(rs.ColumnName(i));
  while (!rs.IsEOF()) {
    auto batch = rs.GetRows(1000);
    if (batch.empty()) break;
    for (auto& row : batch) {
      std::vector<std::optional<std::string>> out;
      out.reserve(row.size());
      for (auto& v : row) out.push_back(v.isNull() ? std::nullopt : std::optional<std::string>(v.toText()));
      table.rows.push_back(std::move(out));
    }
  }
  return table;
}

}  // namespace ui
