/*
 * Runs the sale-order-line dialog for a purchase order. The incoming ids and marks become
 * ChosenLine values. offeredLines collects the lines SaleLineFreeFor allows, plus the lines the
 * grid already holds that still exist. Both lists go to the responder as one key=value request.
 * Every part of the reply is parsed and checked against the offered list and for repeats before
 * ids and marks are replaced together. Also tests stock document types and describes an
 * ItemActivity row for display.
 */
#include "refhost/source_choices.h"

#include <algorithm>
#include <optional>

#include "platform/db/db.h"
#include "platform/ui/responder.h"
#include "refhost/detail.h"
#include "refhost/session.h"

namespace refhost {

using host::Long;

namespace {

// A line as the dialog names it: its ID, flagged with a trailing "*".
struct ChosenLine {
  Long id = 0;
  bool flagged = false;
};

// For example, {2 flagged, 3} gives "2*,3", the form both the request and the reply use.
std::string lineList(const std::vector<ChosenLine>& lines) {
  std::string out;
  for (const ChosenLine& l : lines) {
    if (!out.empty()) out += ",";
    out += std::to_string(l.id);
    if (l.flagged) out += "*";
  }
  return out;
}

std::optional<ChosenLine> parseLine(std::string part) {
  part = detail::Trim(part);
  ChosenLine line;
  if (!part.empty() && part.back() == '*') {
    line.flagged = true;
    part = detail::Trim(part.substr(0, part.size() - 1));
  }
  if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  line.id = static_cast<Long>(std::stol(part));
  return line;
}

// Lines that the dialog offers: open lines of sale orders in use that no purchase order has taken for
// good, and those this purchase order took itself.
std::vector<Long> offeredLines(Session& session, Long billID, const std::vector<Long>& held) {
  db::Connection& db = session.Db();
  // ?1 and ?2 match the parameter names given to SaleLineFreeFor. The ordering (order date, order
  // ID, row, detail ID) gives the dialog a stable order.
  auto rs = db.OpenResultset(
      "SELECT d.lngSaleOrderDetailID FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID "
      "WHERE " + SaleLineFreeFor("?1", "?2") + " ORDER BY h.strDate, h.lngSaleOrderID, d.lngRowID, d.lngSaleOrderDetailID",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID, session.OrganizationID()});
  std::vector<Long> out;
  for (; !rs->IsEOF(); rs->MoveNext()) out.push_back(static_cast<Long>(rs->operator[](0).toLong()));
  // What the grid holds stays choosable, as long as the line is still there.
  for (Long id : held) {
    // Non-positive IDs and lines already offered are skipped, so no line is offered twice. A held
    // line that no longer exists is dropped.
    if (id <= 0 || std::find(out.begin(), out.end(), id) != out.end()) continue;
    if (!db.Scalar("SELECT 1 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = ?1", {id}).isNull()) out.push_back(id);
  }
  return out;
}

}  // namespace

// Splices the given parameter names, not values, into the text, and the caller's statement must
// alias the line d and the order h. For example, ("?1","?2") gives "... h.lngOrganizationID = ?2
// ... WHERE lngPurchaseOrderID = ?1))".
std::string SaleLineFreeFor(std::string_view purchaseOrderParam, std::string_view organizationParam) {
  return "h.blnIsVoid = 0 AND d.blnIsClose = 0 AND d.dblQuantity > d.dblSendQuantity AND h.lngOrganizationID = " +
         std::string(organizationParam) +
         " AND (d.blnisclose2 = 0 OR d.lngSaleOrderDetailID IN (SELECT lngOrderDetailID FROM PurchaseOrderDetail "
         "WHERE lngPurchaseOrderID = " + std::string(purchaseOrderParam) + "))";
}

bool PickSaleOrderLines(Session& session, Long billTypeID, Long billID, std::string_view supplierName,
                        std::string_view dateText, Long currencyID, std::string_view classCaption,
                        std::vector<Long>& ids, std::vector<Long>& marks, bool closed) {
  std::vector<ChosenLine> chosen;
  // When marks is shorter than ids, the lines without a mark go out unflagged.
  for (std::size_t i = 0; i < ids.size(); ++i)
    chosen.push_back({ids[i], i < marks.size() && marks[i] != 0});
  const std::vector<Long> offered = offeredLines(session, billID, ids);
  std::string offeredText;
  for (Long id : offered) offeredText += (offeredText.empty() ? "" : ",") + std::to_string(id);

  const std::string detail = "billType=" + std::to_string(billTypeID) + " bill=" + std::to_string(billID) +
                             " supplier=" + std::string(supplierName) + " date=" + std::string(dateText) +
                             " currency=" + std::to_string(currencyID) + " class=" + std::string(classCaption) +
                             " closed=" + (closed ? "True" : "False") + " chosen=" + lineList(chosen) +
                             " offered=" + offeredText;
  const auto reply = ui::Responder::current().dialog("SaleOrderLines", detail);
  // No reply leaves ids and marks exactly as they came in.
  if (!reply) return false;

  const std::string text = detail::Trim(*reply);
  auto refuse = [&](const std::string& why) {
    return host::Error("BusinessRulesService.PickSaleOrderLines: the answer \"" + text + "\" " + why);
  };
  std::vector<ChosenLine> answer;
  std::size_t start = 0;
  // An empty reply produces no lines, so it chooses none. An empty part, as in "2,,3" or a
  // trailing comma in "2,", reaches parseLine as "" and is refused.
  while (!text.empty() && start <= text.size()) {
    const auto comma = text.find(',', start);
    const auto line = parseLine(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!line) throw refuse("names a line that is not a number");
    if (std::find(offered.begin(), offered.end(), line->id) == offered.end())
      throw refuse("names line " + std::to_string(line->id) + ", which the dialog does not offer");
    if (std::any_of(answer.begin(), answer.end(), [&](const ChosenLine& l) { return l.id == line->id; }))
      throw refuse("names line " + std::to_string(line->id) + " twice");
    answer.push_back(*line);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Reached only after every part has passed, so a refused answer never half-changes ids or marks.
  ids.clear();
  marks.clear();
  for (const ChosenLine& l : answer) {
    ids.push_back(l.id);
    marks.push_back(l.flagged ? 1 : 0);
  }
  return true;
}

bool IsStockDocumentType(Long type) {
  static constexpr Long kTypes[] = {2, 3, 4, 13, 15, 18};
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

std::string DescribeStockDocument(Session& session, Long type, Long activityID) {
  // The number is the trimmed receipt prefix followed by the receipt number padded to four digits;
  // for example, prefix "CK" and number 1 give "CK0001".
  auto rs = session.Db().OpenResultset(
      "SELECT CONCAT(LTRIM(strReceiptNO), LPAD(lngReceiptNO, 4, '0')), strDate, blnIsVoid FROM ItemActivity "
      "WHERE lngActivityID = ?1 AND lngActivityTypeId = ?2",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {activityID, type});
  if (rs->IsEOF())
    throw host::Error("HostMainWindow.ShowBill: no stock document of type " + std::to_string(type) + " with ID " +
                      std::to_string(activityID));
  std::string out = "number=" + (*rs)[0].toText() + " date=" + (*rs)[1].toText();
  if ((*rs)[2].toLong() != 0) out += " void=True";
  return out;
}

}  // namespace refhost
