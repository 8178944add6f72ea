/*
 * Implements the shared helpers with no state of their own, so they may be called in any order.
 * Bill numbers lose their leading blanks before ModulePublic splits them, and database values
 * become the empty text or zero that cells show for null. Refusal texts treat a busy database
 * apart from every other failure. The paste rule is a fixed set of grid columns.
 */
#include "controller/shared.h"

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/host_access.h"
#include "host/controls.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/dbcs.h"

namespace brennick {

std::string LTrim(std::string_view s) {
  // Only spaces count as blanks; a tab stays. An empty or all-blank text finds npos and gives an
  // empty string, so "  A12" becomes "A12" and "   " becomes "".
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string ReceiptNoPrefix(std::string_view receiptNo) {
  // The number is trimmed before splitting so leading blanks never use up any of the six bytes
  // kept.
  return txt::SubStr(ModulePublic::GetReceiptNoPrefix(LTrim(receiptNo)), 1, 6);
}

host::Long ReceiptNoSerial(std::string_view receiptNo) {
  return ModulePublic::StrToLng(ModulePublic::GetReceiptNoSerial(LTrim(receiptNo)));
}

void ExecuteOnHost(const std::string& sql, const std::vector<db::Value>& params) {
  hostsvc::Connection().Execute(sql, params);
}

std::string plain(double value) { return txt::NumberText(value); }

std::string withoutCommas(std::string text) {
  // Every comma goes, not only the thousands places: "1,234.50" becomes "1234.50" before the trim.
  std::erase(text, ',');
  return hostsvc::Trim(text);
}

std::string textOf(const db::Value& v) { return v.isNull() ? std::string() : v.toText(); }
// The long read from the database is narrowed to host::Long.
host::Long idOf(const db::Value& v) { return v.isNull() ? 0 : static_cast<host::Long>(v.toLong()); }
double numberOf(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }

std::string NotDoneBecause(const std::exception& e, const std::string& notDone) {
  // An exception that is not a db::Error casts to null and is reported by its what() text.
  const auto* dbError = dynamic_cast<const db::Error*>(&e);
  if (dbError && dbError->kind() == db::ErrorKind::Busy) return "数据库正忙，" + notDone + "，请稍后再试！";
  return notDone + "：" + (dbError ? dbError->message() : std::string(e.what()));
}

std::string BusyFileText(const std::string& notDone, const std::string& again) {
  return "数据库正被其他操作占用，" + notDone + "，请稍后再" + again + "！";
}

std::string NewBillRefusal(const std::exception& e) {
  const auto* dbError = dynamic_cast<const db::Error*>(&e);
  // The busy case reuses the save's wording, with "试" completing its "请稍后再…" tail.
  if (dbError && dbError->kind() == db::ErrorKind::Busy) return BusyFileText("不能新增单据", "试");
  return std::string("不能新增单据：") + (dbError ? dbError->message() : std::string(e.what()));
}

std::string CalendarRefusal(host::Integer check, const std::string& caption, std::string_view otherwise) {
  // Any other answer, including 0, returns `otherwise` unchanged.
  if (check == 1) return "“" + caption + "”不能小于账套启用日期！";
  if (check == 2) return "“" + caption + "”不能大于账套结束日期！";
  return std::string(otherwise);
}

void addEditEntries(host::ListText& input) {
  input.AddRefer("<新增>");
  input.AddRefer("<修改>");
  input.AddRefer("<删除>");
}

bool keptOnPaste(long col) {
  // Ten columns are kept; any other column returns false, so the paste overwrites it.
  switch (col) {
    case BillGrid::colDoneQuantity:
    case BillGrid::colDoneQuantityAux:
    case BillGrid::colClosed:
    case BillGrid::colLoadedBaseQuantity:
    case BillGrid::colPlanID:
    case BillGrid::colStoredQuantity:
    case BillGrid::colStoredQuantityAux:
    case BillGrid::colStoredItemID:
    case BillGrid::colLoadedSourceMark:
    case BillGrid::colShownFigures:
      return true;
    default:
      return false;
  }
}

}  // namespace brennick
