// The standing list inputs of the bill window (partner, item, BOM, stock position), the flexible-field
// input's services, and the entry IDs the head fields hold.
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "host/record_class.h"
#include "platform/db/db.h"
#include "platform/text/date.h"

namespace brennick {

using host::Long;

namespace {

// True when the text is empty once trimmed; case 2 below uses it so that an empty query opens no
// resultset.
bool blank(const std::string& text) { return hostsvc::Trim(text).empty(); }

}  // namespace

// Fills the list input numbered Index with its rows, query, tag and edit entries, then selects
// again the entry it held before. Any Index other than 1 to 4 returns before that last step, so
// the input is left untouched.
void clsOrder::setRefer(host::Integer Index) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // A record object of its own serves the item list for this call only.
  com::ComPtr<host::RecordClass> fresh;
  // Only case 2 uses this record object, to build the item list query.
  hostsvc::MainWindow().InitRecordClass(fresh);
  host::ListText& input = w.refInput(Index);
  // The held ID and trimmed text are read before any reload, so the closing step can put the
  // person's choice back over the new rows.
  const Long oldID = input.Id();
  const std::string oldText = hostsvc::Trim(input.Text());
  // Reads a cell of the grid's current row as a whole number; cases 3 and 4 take the item, unit
  // and custom IDs from it.
  const auto rowCell = [&](int col) { return lngGrdCell(grid.Row(), col); };

  switch (Index) {
    case 1: {
      // Purchase bills pass 1 as the list key and all others pass -1.
      const Long kind = IsPurchase() ? 1 : -1;
      input.SeekCol("1,2,3");
      LoadListRows(input, *clsRecord2_, 1, kind);
      input.ListTag(ModulePublic::GetListRefTag(1));
      addEditEntries(input);
      break;
    }
    case 2: {
      const Long partner = ModulePublic::StrToLng(w.lblHead(0).Tag());
      const Long department = getFieldID(5);
      const Long employee = getFieldID(4);
      // The item list is rebuilt only when partner, department or employee differ from the ones it
      // was last built for. With partner 7, department 3 and employee 0 both times, the break
      // keeps the old rows and only the closing restore runs.
      if (partner == lngItemListPartnerID_ && department == lngItemListDepartmentID_ &&
          employee == lngItemListEmployeeID_)
        break;
      // These are stored before the query, so the next call compares against them.
      lngItemListPartnerID_ = partner;
      lngItemListDepartmentID_ = department;
      lngItemListEmployeeID_ = employee;
      input.SeekCol("1,2,3,4,5");
      std::string sql;
      // Purchase bills of receipt type 1 list every active item whose product type is not 4,
      // ordered by code. Every other bill gets its query from the record object, built from
      // partner, department and employee.
      if (IsPurchase() && lngReceiptTypeID_ == 1) {
        sql = "SELECT Item.lngItemID, Item.strItemCode, Item.strItemName, Item.strItemStyle, Item.strBarCode "
              "FROM Item LEFT JOIN ItemNature ON ItemNature.lngItemNatureID = Item.lngItemNatureID "
              "WHERE Item.blnIsInActive = 0 AND Item.bytProductType <> 4 ORDER BY Item.strItemCode";
      } else {
        com::IUnknown* none = nullptr;
        sql = fresh->GetItemListSQL(-22, partner, department, employee, 0, 0, none, 0,
                                    w.Policy().receiptType);
      }
      input.sql(sql);
      // An empty query leaves the input's current resultset in place.
      if (!blank(sql)) input.Recordset(hostsvc::Connection().OpenResultset(sql, db::CursorType::Static));
      input.ListTag(ModulePublic::GetListRefTag(33));
      addEditEntries(input);
      input.ColWidth(2, 1900);
      input.ColWidth(3, 3700);
      input.ColWidth(4, 1500);
      // A width of 0 hides the fifth column.
      input.ColWidth(5, 0);
      break;
    }
    case 3: {
      static constexpr const char* kCustomTerms[] = {" And mmbom.lngCustomID0=", " And mmbom.lngCustomID1=",
                                                     " And mmbom.lngCustomID2=", " And mmbom.lngCustomID3=",
                                                     " And mmbom.lngCustomID4=", " And mmbom.lngCustomID5="};
      // The condition is host SQL over the row's own IDs, which are whole numbers.
      std::string where;
      // Each custom column shown in the grid (width not 0) adds an equality on the matching BOM
      // custom ID, taken from the current row. With only columns 0 and 2 shown and row IDs 15 and
      // 4, this gives " And mmbom.lngCustomID0=15 And mmbom.lngCustomID2=4".
      for (int k = 0; k < 6; ++k)
        if (grid.ColWidth(BillGrid::colCustom0 + k) != 0)
          where += kCustomTerms[k] + std::to_string(rowCell(BillGrid::colCustomID0 + k));
      // Each of the two named BOM kinds narrows bytAttribute to 1 or to 5. The term added after
      // them limits every list to those two values.
      const std::string bomKind = strGrdCell(grid.Row(), BillGrid::colBomType, true);
      if (bomKind == "制造BOM")
        where += " And bytAttribute=1 ";
      else if (bomKind == "配置BOM")
        where += " And bytAttribute=5 ";
      where += " And (bytAttribute=1 OR  bytAttribute=5) ";
      // The condition is handed to clsRecord2_ through this member. It is cleared once both the
      // query and the resultset are built, so it does not carry over to later lists.
      strUserDefineWhere = where;
      std::string dateText;
      // Head field 3's date goes in only when it parses; otherwise an empty date text is passed.
      if (const auto date = txt::TryParseDate(hostsvc::Trim(w.lblField(3).Caption()))) dateText = txt::Format(*date);
      input.SeekCol("1,2,3");
      clsRecord2_->UserDefineWhere(strUserDefineWhere);
      Long item = rowCell(BillGrid::colItemID);
      input.sql(clsRecord2_->GetListSQL(49, 12, item, 0, 0, 0, 0, dateText));
      item = rowCell(BillGrid::colItemID);
      input.Recordset(clsRecord2_->GetListResultset(49, 12, item, 0, 0, 0, 0, dateText));
      strUserDefineWhere.clear();
      input.ListTag(ModulePublic::GetListRefTag(49));
      addEditEntries(input);
      break;
    }
    case 4: {
      // Zero-initialised, so hidden custom columns contribute 0.
      host::CustomIDs custom{};
      for (int k = 0; k < 6; ++k)
        custom[static_cast<std::size_t>(k)] =
            grid.ColWidth(BillGrid::colCustom0 + k) != 0 ? rowCell(BillGrid::colCustomID0 + k) : 0;
      Long item = rowCell(BillGrid::colItemID);
      const Long unit = rowCell(BillGrid::colUnitID);
      input.SeekCol("1,2,3,4");
      Long key = 0;
      input.sql(clsRecord->GetListSQLByIDs(10, custom, key, item, 0, unit, 0, 0, 0, ""));
      input.Recordset(clsRecord->GetListResultsetByIDs(10, custom, 0, item, 0, unit, 0, 0, ""));
      input.ListTag(ModulePublic::GetListRefTag(10));
      addEditEntries(input);
      // Columns 1 and 5 are hidden by a width of 0.
      input.ColWidth(1, 0);
      input.ColWidth(2, 1000);
      input.ColWidth(3, 1200);
      input.ColWidth(4, 1500);
      input.ColWidth(5, 0);
      break;
    }
    default:
      return;
  }
  // When the held ID was below 1, the trimmed typed text is put back. Otherwise the held ID is
  // sought again only if the reload changed the selection. For example, held ID 0 with text "abc"
  // restores "abc".
  if (oldID < 1)
    input.Text(oldText);
  else if (input.Id() != oldID)
    input.SeekId(oldID);
}

// Returns the ID held by head field Index, or 0 when Index falls outside either the label array or
// the head field count.
Long clsOrder::getFieldID(host::Integer Index) {
  BillForm& w = Window();
  if (Index < 0 || Index > w.lblField.UBound() || Index >= HeadFieldCount()) return 0;
  return HeadField(Index).lngID;
}

// Writes are dropped under the same range rule getFieldID uses.
void clsOrder::setFieldID(host::Integer Index, Long lngID) {
  BillForm& w = Window();
  if (Index < 0 || Index > w.lblField.UBound() || Index >= HeadFieldCount()) return;
  HeadField(Index).lngID = lngID;
}

}  // namespace brennick
