// The information line under the grid about the current line's item: stock, what usable positions hold,
// where it lies, the quantities on order and the reference prices of the bill's side, in the line's unit
// and per line unit in local money with tax.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

void clsOrder::BuildNoteMsg(bool) {
  try {
    WriteItemNote();
  } catch (...) {
    // The line is told about the line the clerk stands on; one that cannot be read now shows nothing,
    // and what the clerk does (a click, a commit, a cell opened) goes on without it.
    quietly([&] { Window().lblNote(1).Caption(""); });
  }
}

void clsOrder::WriteItemNote() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long R = grid.Row();
  if (R < 0 || static_cast<std::size_t>(R) >= mItemInfo_.size()) return;
  ui::Label& note = w.lblNote(1);
  const Long item = MP::StrToLng(strGrdCell(R, G::colItemID, true));
  if (!setItemproperty(static_cast<host::Integer>(R), item)) {
    // The host no longer knows the line's item. The line stays as the person typed it (nothing of it is
    // lost) and its record says what the host gave: nothing. The other lines did not change, and keep theirs.
    note.Caption("");
    return;
  }
  note.ToolTipText("");
  if (R < 1 || item == 0) {
    note.Caption("");
    return;
  }
  const host::ItemInfoRecord rec = mItemInfo_[static_cast<std::size_t>(R)];
  double f = MP::StrToDbl(grid.TextMatrix(R, G::colUnitFactor));
  if (f == 0) f = 1;
  const auto d = static_cast<Byte>(MP::StrToLng(grid.TextMatrix(R, G::colUnitDigits)));
  const auto Q = [&](double baseQuantity) { return MP::ConvertQuantity(txt::NumberText(baseQuantity), f, d, 0); };
  const double T = TaxFactor(MP::StrToLng(strGrdCell(R, G::colTaxID, true)), rec.bytCalcTax);
  strPriceDec_ = MP::DecimalFormat(hostsvc::Base().PriceDecimals());
  const auto P = [&](double value) { return txt::Format(value, strPriceDec_); };

  db::Connection& db = hostsvc::Connection();
  std::string line = " 库存量：" + Q(rec.dblStockQuantity);
  const db::Value available = db.Scalar(
      "SELECT SUM(dblStockQuantity) AS dblEndStockQuantity FROM PositionBalanceEx "
      "JOIN Position ON PositionBalanceEx.lngPositionID = Position.lngPositionID "
      "JOIN PositionStatus ON Position.lngPositionStatusID = PositionStatus.lngPositionStatusID "
      "WHERE PositionBalanceEx.lngItemID = ?1 AND PositionBalanceEx.lngOrganizationID = ?2 "
      "AND Position.blnIsInActive = 0 AND PositionStatus.blnIsUsable = 1",
      {rec.lngItemID, hostsvc::Organization()->OrganizationID()});
  line += " 可用量：" + Q(available.isNull() ? 0.0 : available.toDouble());
  if (rec.blnCheckStock) {
    auto rs = db.OpenResultset(
        "SELECT PosM.strPositionCode, PosM.strPositionName, SUM(PositionBalanceEx.dblStockQuantity) AS dblQuantity "
        "FROM Position PosM LEFT JOIN Position PosS ON (PosS.lngPositionID = PosM.lngPositionID OR "
        "PosS.strPositionCode LIKE PosM.strPositionCode || '-%') "
        "LEFT JOIN PositionBalanceEx ON PositionBalanceEx.lngPositionID = PosS.lngPositionID AND "
        "PositionBalanceEx.lngItemID = ?1 "
        "WHERE PosM.intLevel = 1 GROUP BY PosM.lngPositionID, PosM.strPositionCode, PosM.strPositionName "
        "ORDER BY PosM.strPositionCode",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {item});
    int shown = 0;
    for (; !rs->IsEOF() && shown < 3; rs->MoveNext()) {
      const db::Value quantity = (*rs)[2];
      if (quantity.isNull() || quantity.toDouble() == 0) continue;
      line += " 货位(" + (*rs)[0].toText() + " " + (*rs)[1].toText() + ")数量：" + Q(quantity.toDouble());
      ++shown;
    }
  }
  line += " 采购在订量：" + Q(rec.dblPurchaseOnOrder);
  line += " 销售在订量：" + Q(rec.dblSaleOnOrder);
  if (!IsPurchase()) {
    line += " 本币最近含税销售价：" + P(rec.dblLastSalePrice * T * f);
    if (rec.dblMaxSalePrice != 0) line += " 本币最高含税销售价：" + P(rec.dblMaxSalePrice * T * f);
    if (rec.dblLowestSalePrice != 0) line += " 本币最低含税销售价：" + P(rec.dblLowestSalePrice * T * f);
    if (rec.strCostMethod == "6") line += "本币计划价：" + P(rec.dblPlanPrice * f);
    line += "本币含税零售价：" + P(rec.dblRetailPriceTax * f);
  } else {
    const bool taxedOnly = grid.ColWidth(G::colPrice) < 400;
    line += " 本币最近含税采购价：" + P(rec.dblLastPurchasePriceTax != 0 && taxedOnly ? rec.dblLastPurchasePriceTax * f
                                                                                   : rec.dblLastPurchasePrice * T * f);
    if (rec.dblMaxPurchasePrice != 0) line += " 本币最高含税采购价：" + P(rec.dblMaxPurchasePrice * T * f);
    if (rec.dblMinPurchasePrice != 0) line += " 本币最低含税采购价：" + P(rec.dblMinPurchasePrice * T * f);
    if (rec.strCostMethod == "6") line += "本币计划价：" + P(rec.dblPlanPrice * f);
    if (rec.strCostMethod == "7") line += "本币含税零售价：" + P(rec.dblRetailPriceTax * f);
  }
  note.Caption(line);
}

}  // namespace brennick
