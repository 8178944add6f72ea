// The purchase-order proposal ("自动生成采购订单"), shown modally from the purchase window: for a bill
// date, a period unit, a number of past periods and a warehouse position it proposes per item what to
// buy from the item's minimum stock, its average sales per period, its stock on hand and what is due
// to arrive; the buyer marks rows, may change quantity, price, amount and arrival date, and confirms;
// the dialog then writes one purchase order per supplier in one transaction.
//
// Quantities in the grid are purchase units, prices per purchase unit, amounts in local money; the
// database keeps base units. Each grid row's RowData is the number of its ProposalRow, so a row finds
// its item's units and tax after sorting. Columns are found by their header text, since the buyer may
// drag them; the logical numbers below (1 "选择" to 14 "约定到货日期") name them.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/types.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

namespace host {
struct CalEdit;
struct Calendar;
struct SpinEdit;
struct ListText;
}  // namespace host
namespace db {
class Value;
}

namespace brennick {

class Grid;

// What one proposed item brings from the calculation beside its shown figures.
struct ProposalRow {
  host::Long itemID = 0;
  host::Long supplierID = 0;
  host::Long unitID = 0;  // the purchase unit
  double unitFactor = 1;  // base units in one purchase unit
  host::Long baseUnitID = 0;
  host::Long taxID = 0;
  double taxFactor = 0;  // amount / (1 + taxFactor) is the amount without tax
  std::array<host::Long, 6> customIDs{};
  host::Long auxUnitID = 0;
  double auxFactor = 0;
  double groupFactor = 0;
  host::Long unitDigits = 0;
  host::Long auxDigits = 0;
};

class frmMakeOrder : public ui::Form {
 public:
  // Logical columns of the grid.
  enum Column : long {
    colChoose = 1,
    colItem,
    colStyle,
    colUnit,
    colSupplier,
    colMinStock,
    colAverage,
    colStock,
    colArriving,
    colPerPeriod,
    colSuggested,
    colPrice,
    colAmount,
    colPromiseDate,
    kColumns = 15  // with the hidden column 0
  };

  frmMakeOrder();
  ~frmMakeOrder() override;

  // Opens a new proposal dialog modally (owned by `owner` when given) and, once it has closed, answers
  // the ID of the first purchase order it wrote, or 0 when the user cancelled, chose nothing, or the
  // writing failed.
  static host::Long ShowMe(ui::Form* owner = nullptr);

  // The proposal query for a period unit ("年", "季", "月", "周" or "天"), over all positions
  // (position 0) or one. Bound values: ?1 the bill date, ?2 the first day of the sales window, ?3 the
  // day after the coming period, ?4 the number of periods (a real number), ?5 the position.
  static std::string ProposalSql(std::string_view unit, bool onePosition);

  ui::ControlArray<ui::Label> lblTitle;
  std::unique_ptr<host::Calendar> dtmInput;
  ui::ComboBox CboInput;
  std::unique_ptr<host::SpinEdit> SpinInput;
  std::unique_ptr<host::ListText> lstPosition;
  ui::FlexGrid GrdCol;
  ui::ControlArray<ui::CommandButton> cmdOkCancel;  // OK, Cancel, calculate, all, by condition, none
  ui::Frame Frame1;
  ui::ControlArray<ui::Label> Label1;
  std::unique_ptr<host::CalEdit> curInput;
  std::unique_ptr<host::Calendar> dtmPromise;
  ui::RemoteData DATA1;

  // ---- The proposal ----------------------------------------------------------------------------------
  // Recalculates every row from the inputs; all marks are cleared.
  void CalculateSuggestions();
  // The position filter: 0 for all positions.
  host::Long PositionFilter() const { return mlngPositionID; }
  const ProposalRow* RowRecord(long gridRow) const;
  // The ID of the first order written by this opening; 0 when none.
  host::Long FirstOrderID() const { return mlngFirstOrderID; }

  // ---- Rows and columns ------------------------------------------------------------------------------
  void SetRowChosen(long row, bool flag);
  // Marked and with a suggested quantity above 0: the rows the orders are written from.
  bool IsRowChosen(long row);
  // The header text without a trailing sort arrow.
  std::string HeaderTextWithoutArrow(long column) const;
  void MapColumnPositions();
  // Where a logical column stands now (after MapColumnPositions).
  long PhysicalColumn(long logical) const { return mColumnPlace[static_cast<std::size_t>(logical)]; }
  void SelectByCondition();
  void LoadColumnWidths();
  void DefaultColumnWidths();
  void SaveColumnWidths();

  // ---- Writing ------------------------------------------------------------------------------------------
  bool ValidateChosenRows();
  bool GenerateOrders();
  static double AuxUnitFactor(double groupFactor, double unitFactor, double auxFactor);

 private:
  struct ListEvents;
  struct SpinEvents;

  void Opening();
  void UnitChanged();
  void PeriodsChanged();
  void PeriodsValidate(bool& cancel);
  void DateValidate(bool& cancel);
  void PositionChosen();
  void PositionNotFound();
  void ButtonClicked(int index);
  void OkCommand();
  void Closing();
  bool Busy() const;
  void ShowPrompt(std::string_view text, std::string_view title);
  std::string BillDate() const;
  void TakeYearAndPeriod(const std::string& date);
  // Why the calendar takes no purchase order on the bill date now ("" when it takes them).
  std::string DateRefusal();
  // The date refused with the text: the buyer is told, and the date becomes the login date. False.
  bool RefuseDate(const std::string& text);
  // Takes the organization's default value of the purchase orders' flexible field into mstrFlexibleID;
  // why no order can carry it ("" when they can).
  std::string FlexibleDefaultRefusal();

  void FillProposalRow(long row);
  void SetupColumns();
  void EditableColumns();
  long LogicalColumn(long physical) const;
  double CellNumber(long row, long logical) const;
  void ChooseAll(bool flag);
  void ToggleRow(long row);
  void SortByHeader(double x);
  void GridKeyPress(int& KeyAscii);
  void GridMouseMove(double x, double y);
  void GridMouseUp(int button, double x, double y);
  void GridBeforeEdit(bool& cancel);
  void GridDataValid(bool& cancel);
  void GridBeforeSave(bool& cancel);

  bool WriteSupplierOrder(host::Long& orderID, long firstRow, std::string& prefix, std::string& serial);
  void NextFreeReceiptNo(std::string& number);
  host::Long ResolveOrderTemplate(host::Long templateID);
  double GetSupplierDiscountRate(host::Long supplierID);

  std::unique_ptr<Grid> mclsGrid;
  std::unique_ptr<ListEvents> mListEvents;
  std::unique_ptr<SpinEvents> mSpinEvents;
  ui::Picture mMarkPointer;
  std::string mstrAmountFormat;
  std::string mstrPriceFormat;
  host::Integer mintYear = 0;
  host::Byte mbytPeriod = 0;
  bool mblnCalculatePending = false;
  host::Long mlngFirstOrderID = 0;
  host::Long mlngPositionID = 0;
  std::string mstrUnit = "周";  // the unit of the last calculation
  std::array<std::string, kColumns> mHeaders;
  std::array<long, kColumns> mColumnPlace{};
  std::vector<ProposalRow> mRows;  // indexed by the row's number in the result, from 1
  bool mblnEditRefused = false;
  // What one generation writes into every head.
  host::Long mlngTemplateID = 0;
  std::string mstrFlexibleID;
  std::string mstrFailure;  // why the last order could not be written
};

}  // namespace brennick
