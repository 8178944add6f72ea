/*
 * Holds the built-in defaults of the head fields in a table built at compile time, and turns one
 * entry into a fresh HeadFieldDescriptor on request. Callers either read the whole table or take a
 * descriptor by index, which is range-checked.
 */
#include "controller/descriptors.h"

#include <stdexcept>

#include "controller/bill_grid.h"

namespace brennick {

namespace {

// index, caption, line, position, kind, list type, allow-add, read-only, full width, starting width,
// input limit (the kinds' short names are the table's own)
constexpr std::array<HeadFieldDefault, HeadFieldCount> kHeadFields = [] {
  using host::Long;
  // The short names keep each row of the table on one line.
  constexpr Long T = FieldKind::Text, N = FieldKind::Number, D = FieldKind::Date, L = FieldKind::List,
                 B = FieldKind::BillNumber, SA = FieldKind::SmartAccounting;
  return std::array<HeadFieldDefault, HeadFieldCount>{{
      {0, "单位", 0, 0, T, 0, false, true, 16, 12, 0},
      {1, "本单位", 0, 1, T, 0, false, true, 16, 12, 0},
      {2, "单据号", 1, 1, B, 0, false, false, 16, 12, 10},
      {3, "制单日期", 1, 2, D, 0, false, false, 16, 14, 0},
      {4, "职员", 2, 1, L, 55, true, false, 16, 14, 0},
      {5, "科室", 2, 2, L, 2, true, false, 60, 16, 0},
      {6, "项目", 3, 1, L, 17, true, false, 16, 14, 0},
      {7, "统计", 3, 2, L, 4, true, false, 16, 14, 0},
      {8, "汇率", 4, 1, N, 0, false, false, 16, 14, 0},
      {9, "币种", 4, 2, L, 5, true, false, 16, 14, 0},
      {10, "到期日", 4, 3, D, 0, false, false, 16, 12, 0},
      {11, "开票日", 4, 4, D, 0, false, false, 16, 14, 0},
      {12, "付款条件", 4, 5, L, 6, true, false, 16, 10, 0},
      {13, "合同号", 4, 6, T, 0, false, false, 12, 8, 30},
      {14, "自定义项目2", 4, 7, T, 0, false, false, 10, 14, 10},
      {15, "自定义项目1", 4, 8, T, 0, false, false, 30, 8, 30},
      {16, "机构来源", 1, 3, T, 0, false, true, 16, 14, 0},
      {17, "智能核算", 5, 1, SA, 0, false, false, 60, 16, 0},
  }};
}();

}  // namespace

// Returns the table itself, so the index and inputLimit columns that DefaultHeadField does not
// copy stay readable here.
const std::array<HeadFieldDefault, HeadFieldCount>& HeadFieldDefaults() { return kHeadFields; }

HeadFieldDescriptor DefaultHeadField(int index) {
  if (index < 0 || index >= HeadFieldCount) throw std::out_of_range("head field " + std::to_string(index));
  const HeadFieldDefault& d = kHeadFields[static_cast<std::size_t>(index)];
  HeadFieldDescriptor out;
  out.bytLine = d.line;
  out.bytPosition = d.position;
  out.strCaption = d.caption;
  out.bytWidth = d.fullWidth;
  out.bytMinWidth = d.startWidth;
  out.lngKind = d.kind;
  out.lngListType = d.listType;
  out.blnAllowAdd = d.allowAdd;
  out.blnReadOnly = d.readOnly;
  return out;
}

}  // namespace brennick
