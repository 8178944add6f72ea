// The whole bill checked before it is written: period, stored state, head dimensions, flexible field,
// locked partner and currency, every reference, the source-document options, prices, magnitudes, the
// host's row checks and data rights, required custom items and the partner's items.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/lines/line_figures.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/same.h"
#include "platform/ui/message_box.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

constexpr const char* kSave = "保存单据";

std::string DateText(std::string_view text) {
  const auto d = txt::TryParseDate(hostsvc::Trim(text));
  if (d) return txt::Format(*d);
  const auto login = txt::TryParseDate(hostsvc::Calendar()->LoginDate());
  return login ? txt::Format(*login) : std::string();
}

bool OptionOn(std::string_view name, std::string_view section) {
  return hostsvc::Upper(hostsvc::Options()->GetOption(name, section)) == "TRUE";
}

}  // namespace

bool clsOrder::PeriodChecked() const { return blnMayChange && !(IsPurchase() && IsStartPeriod); }

std::string clsOrder::PeriodRefusal(host::Integer check) {
  const std::string caption = hostsvc::Trim(Window().lblFieldCaption(3).Caption());
  return CalendarRefusal(check, caption, "制单日期已结账或账套、模块未启用或已停用，不能录入、修改单据！");
}

std::string clsOrder::PeriodCheckRefusal() {
  if (!PeriodChecked()) return {};
  const host::Integer check = hostsvc::CheckBillDate(Window().lblField(3).Caption(), lngReceiptTypeID_).returned;
  return check == 0 ? std::string() : PeriodRefusal(check);
}

void clsOrder::OpenField(int n) {
  NoteRefusalAt({RefusalPlace::Kind::HeadField, n});
  Field_Click(static_cast<host::Integer>(n), false);
}

bool clsOrder::DataValid() {
  BillForm& w = Window();
  const Long hwnd = w.hWnd();
  const bool sale = !IsPurchase();
  const std::string billDate = DateText(w.lblField(3).Caption());
  // The BOM questions and the preparation both load the item records: the host is asked again only where
  // the database moved meanwhile.
  const ItemRecordsOfOperation records(*this);

  // The BOM questions of the references (7.) come before every check that reads the database, so that
  // none is left behind an answer.
  if (!bomQuestionsAnswered_ && !AskBomQuestions()) return false;

  // 1.
  setAllItemproperty();
  SetBlnSelceted(false);

  // 2. The accounting period of the bill date.
  if (const std::string refusal = PeriodCheckRefusal(); !refusal.empty()) {
    ShowMsgOther(hwnd, refusal, kWarn, kSave);
    OpenField(3);
    return false;
  }

  // 3. The stored bill as it stands now.
  if (lngNowID != 0) {
    const StoredHead stored = ReadStoredHead(lngNowID);
    if (!stored.found) {
      ShowMsgOther(hwnd, "本单据已被他人删除，不能保存！", kWarn, "修改单据");
      return false;
    }
    if (stored.status != ModulePublic::StrToLng(w.lblMemo(5).Tag())) {
      ShowMsgOther(hwnd, "本单据已被他人审核、审批，不能保存！", kWarn, "修改单据");
      return false;
    }
  }

  // 4. Head dimensions: the host speaks to the user itself. It does not say which field it refused: a bill
  // saved unseen, whose refusal names the field, asks it again of each alone until one is refused.
  if (ModulePublic::CheckHeadDimensions(&w, lngReceiptTypeID_, getFieldID(5), getFieldID(4), getFieldID(7),
                                        getFieldID(6), 0, 0) != -1) {
    if (w.blnIsLoading) {
      for (const int field : {5, 4, 7, 6}) {
        const auto alone = [&](int n) { return n == field ? getFieldID(n) : 0; };
        if (getFieldID(field) == 0 ||
            ModulePublic::CheckHeadDimensions(&w, lngReceiptTypeID_, alone(5), alone(4), alone(7), alone(6), 0, 0) == -1)
          continue;
        NoteRefusalAt({RefusalPlace::Kind::HeadField, field});
        break;
      }
    }
    return false;
  }

  // 5. The flexible field.
  {
    std::string message;
    if (!hostsvc::Business().CheckFlexibleID(w.lblField(17).Tag(), hostsvc::Organization()->OrganizationID(),
                                             lngReceiptTypeID_, message)) {
      NoteRefusalAt({RefusalPlace::Kind::HeadField, 17});
      ModulePublic::ShowFormMessage(w, message, kWarn, "输入错误");
      if (w.Visible()) OpenField(17);
      return false;
    }
  }

  // 6. Lines used by stock documents lock the partner and the currency (lines executed while the bill
  // was being changed included).
  if (RefusedByExecutedLines(HeadLock::Partner, ModulePublic::StrToLng(w.lblHead(0).Tag()), kSave) ||
      RefusedByExecutedLines(HeadLock::Currency, getFieldID(9), kSave))
    return false;

  // 7. References: the entries the bill names are in use and open to the operator, and no line is agreed
  // before the bill's date. A bill filled from receipt records and saved unseen is held to them alike.
  if (!ValidateReferences(billDate)) return false;

  // 8. Source documents the options require.
  {
    std::string collected;
    // The refusal points at the first line without its source, at the first column that would name one.
    std::optional<RefusalPlace> first;
    auto require = [&](std::initializer_list<int> columns, const char* missing) {
      for (long r = 1; r < w.GrdCol.Rows(); ++r) {
        if (lngGrdCell(r, G::colItemID) <= 0) continue;
        bool has = false;
        for (int c : columns) has = has || lngGrdCell(r, c) != 0;
        if (has) continue;
        collected += "第" + std::to_string(r) + missing;
        if (!first) first = RefusalPlace{RefusalPlace::Kind::Line, -1, r, *columns.begin()};
      }
    };
    if (!sale) {
      if (OptionOn("必须根据销售订单生成", "采购订单"))
        require({G::colSourceDetailID}, "行未指定销售订单，");
      else if (OptionOn("必须根据请购单生成", "采购订单"))
        require({G::colAskPurchaseDetailID}, "行不是由请购单生成，");
      else if (OptionOn("必须根据询价单生成", "采购订单"))
        require({G::colQuoteDetailID}, "行不是由询价单生成，");
      else if (OptionOn("必须指定来源单据", "采购订单"))
        require({G::colSourceDetailID, G::colAskPurchaseDetailID, G::colQuoteDetailID}, "行未指定来源单据，");
    } else if (OptionOn("必须指定报价单", "销售订单")) {
      require({G::colQuoteDetailID}, "行未指定报价单，");
    }
    if (!collected.empty()) {
      NoteRefusalAt(*first);
      ShowMsgOther(hwnd, collected + "不能保存！", kWarn, kSave);
      return false;
    }
  }

  // 9. The item's price floor (the one the price cell holds to), for a seller who may not go below it (the
  // right as it stands now); the lowest price it was sold at so far is only a figure to show.
  if (sale && !MaySellBelowLowestPrice()) {
    const std::string priceFormat = ModulePublic::DecimalFormat(hostsvc::Base().PriceDecimals());
    for (long r = 1; r < w.GrdCol.Rows() && r < static_cast<long>(mItemInfo_.size()); ++r) {
      const double lowest = mItemInfo_[static_cast<std::size_t>(r)].dblMinAllowedSalePrice;
      if (lowest == 0) continue;
      const double minimum = ModulePublic::StrToDbl(
          txt::Format(ItemPriceInBill(lowest, dblGrdCell(r, G::colUnitFactor)), priceFormat));
      if (minimum <= dblGrdCell(r, G::colPrice)) continue;
      ShowMsgOther(hwnd, "第" + std::to_string(r) + "行的不含税单价不能小于" + txt::NumberText(minimum) + "！", kWarn,
                   kSave);
      if (w.GrdCol.ColWidth(G::colPrice) != 0)
        GotoGrdCell(r, G::colPrice);
      else if (w.GrdCol.ColWidth(G::colPriceTax) != 0)
        GotoGrdCell(r, G::colPriceTax);
      return false;
    }
  }

  // 10. and 11.
  return ValidateLines();
}

bool clsOrder::AskBomQuestions() {
  BillForm& w = Window();
  // A bill filled and saved unseen keeps the BOMs its records give, as the clerk's Yes keeps them: nobody
  // is there to ask, and the window would store the bill so.
  if (IsPurchase() || w.blnIsLoading) return true;
  const Long hwnd = w.hWnd();
  ui::FlexGrid& grid = w.GrdCol;
  const std::string billDate = DateText(w.lblField(3).Caption());
  // What the items need of a BOM as the database says now.
  setAllItemproperty();
  for (long j = 1; j < grid.Rows(); ++j) {
    const host::Byte bomKind = RowItemInfo(j).bytBomKind;
    if ((bomKind == 1 || bomKind == 2) && lngGrdCell(j, G::colBomID) == 0) {
      if (ShowMsgOther(hwnd, "第" + std::to_string(j) + "行的BOM单的编号为空, 是否继续？", kAskYesDefault, kSave) !=
          ui::vbYes) {
        GotoGrdCell(j, G::colBom);
        return false;
      }
      grid.TextMatrix(j, G::colBomType, "");
      if (hostsvc::Trim(grid.TextMatrix(j, G::colBomType)).empty()) {
        if (ShowMsgOther(hwnd, "第" + std::to_string(j) + "行的BOM单的类型为空, 是否继续？", kAskYesDefault, kSave) !=
            ui::vbYes) {
          GotoGrdCell(j, G::colBomType);
          return false;
        }
        grid.TextMatrix(j, G::colBomID, "");
      }
    }
    const Long bom = lngGrdCell(j, G::colBomID);
    if (bom != 0 && !BomValidOn(billDate, bom) &&
        ShowMsgOther(hwnd, "当前制单日期不在第" + std::to_string(j) + "行的BOM编号的日期有效日期内，是否继续？",
                     kAskYesDefault, kSave) != ui::vbYes) {
      GotoGrdCell(j, G::colBom);
      return false;
    }
  }
  return true;
}

bool clsOrder::ValidateReferences(const std::string& billDate) {
  BillForm& w = Window();
  const Long hwnd = w.hWnd();
  const bool sale = !IsPurchase();
  std::string hint;
  // A bill names the same few entries on many lines: an entry the host accepted is not asked about
  // again with the same words within this check (nothing is written meanwhile). A refusal is always
  // the host's own answer, told by the host.
  // Looked up by reference: the texts are copied only for an entry newly accepted.
  std::set<std::tuple<Long, Long, std::string, std::string, std::string>, std::less<>> accepted;
  auto invalid = [&](Long listType, Long id, const std::string& text, const std::string& title,
                     const std::string& withHint) {
    if (accepted.find(std::tie(listType, id, text, title, withHint)) != accepted.end()) return false;
    hint = withHint;
    if (ModulePublic::CheckReferenceValid(hwnd, listType, id, text, title, "", hint) == -1) return true;
    accepted.emplace(listType, id, text, title, withHint);
    return false;
  };
  auto tagOf = [](ui::Control& c) { return ModulePublic::StrToLng(c.Tag()); };
  // A refused head entry opens its input for the clerk; a bill saved unseen has nobody to open it for, and
  // names the place.
  using Kind = RefusalPlace::Kind;
  auto refusedAt = [&](RefusalPlace place, const std::function<void()>& open) {
    NoteRefusalAt(place);
    if (!w.blnIsLoading) open();
    return false;
  };
  bool dropDown = false;
  if (invalid(1, tagOf(w.lblHead(0)), w.lblHead(1).Caption(), "", ""))
    return refusedAt({Kind::HeadLabel, 1}, [&] { Head_Click(1, dropDown); });
  if (invalid(21, tagOf(w.lblHead(4)), w.lblHead(5).Caption(), "", ""))
    return refusedAt({Kind::HeadLabel, 5}, [&] { Head_Click(5, dropDown); });
  if (invalid(24, tagOf(w.lblTitle(0)), w.lblTitle(1).Caption(), "", ""))
    return refusedAt({Kind::Title, 1}, [&] { lblTitle_Click(1, false); });
  if (!sale && invalid(26, tagOf(w.lblTitle(2)), w.lblTitle(3).Caption(), "", ""))
    return refusedAt({Kind::Title, 3}, [&] { lblTitle_Click(3, false); });
  for (int i = 0; i < HeadFieldCount() && i <= w.lblField.UBound(); ++i) {
    const HeadFieldDescriptor& d = HeadField(i);
    if (d.lngKind != FieldKind::List) continue;
    std::string title = hostsvc::Trim(w.lblFieldCaption(i).Caption());
    if (title == "标题") title.clear();
    std::string currencyHint;
    if (i == 9 && w.GrdCol.Rows() > 1) {
      const double rate = BillRate();
      const double local = dblGrdCell(1, G::colAmount);
      const double curr = dblGrdCell(1, G::colCurrAmount);
      if ((rate > 1 && local > curr) || (rate < 1 && curr > local))
        currencyHint = "折算方式0";
      else if (rate != 1 && local != curr)
        currencyHint = "折算方式1";
    }
    if (invalid(d.lngListType, d.lngID, w.lblField(i).Caption(), title, currencyHint))
      return refusedAt({Kind::HeadField, i}, [&] { OpenField(i); });
  }

  ui::FlexGrid& grid = w.GrdCol;
  const long lastRow = grid.Rows() - 1;
  const long last = std::max<long>(G::ColumnCount - 1, lastRow);
  static const std::string kNoHint;  // most cells are checked without one: none is made for each
  // Every list column looks at each line's item and discount again; nothing in this pass writes them,
  // so each line's are read once.
  std::vector<Long> lineItems(static_cast<std::size_t>(lastRow + 1), 0);
  std::vector<double> lineDiscounts(static_cast<std::size_t>(lastRow + 1), 0);
  const int itemIDColumn = GridColumn(G::colItem).bytIDColumn;
  for (long j = 1; j <= lastRow; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    lineItems[k] = lngGrdCell(j, itemIDColumn);
    if (lineItems[k] > 0) lineDiscounts[k] = dblGrdCell(j, G::colDiscountRate);
  }
  for (long i = 1; i <= last; ++i) {
    if (i <= lastRow) {
      const std::string promise = hostsvc::Trim(grid.TextMatrix(i, G::colPromiseDate));
      if (!promise.empty() && promise < billDate) {
        ShowMsgOther(hwnd, "第" + std::to_string(i) + "行的" + grid.TextMatrix(0, G::colPromiseDate) + "不能小于制单日期!",
                     kWarn, kSave);
        GotoGrdCell(i, G::colPromiseDate);
        return false;
      }
    }
    if (i >= G::ColumnCount || GridColumn(static_cast<int>(i)).lngKind != FieldKind::List) continue;
    const GridColumnDescriptor& col = GridColumn(static_cast<int>(i));
    std::string title = hostsvc::Trim(grid.TextMatrix(0, i));
    if (title == "标题") title.clear();
    // Most lines repeat the line before: a cell whose ID text and words are those of the last cell
    // accepted in this column passes without its ID being converted. A number column's ID carries its
    // sign in the cell's colour, so it is always converted.
    const bool byText = col.bytIDColumn < grid.Cols() && !IsNumberColumn(col.bytIDColumn);
    bool haveLast = false;
    std::string lastIDText, lastText, lastHint;
    auto check = [&](long j, const std::string& withHint) {
      bool refused = false;
      const std::string& text = grid.TextMatrix(j, i);
      if (!byText) {
        refused = invalid(col.lngListType, lngGrdCell(j, col.bytIDColumn), text, title, withHint);
      } else {
        const std::string& idText = grid.TextMatrix(j, col.bytIDColumn);
        if (haveLast && txt::SameBytes(lastIDText, idText) && txt::SameBytes(lastText, text) &&
            txt::SameBytes(lastHint, withHint))
          return true;
        refused = invalid(col.lngListType, lngGrdCell(j, col.bytIDColumn), text, title, withHint);
        if (!refused) {
          haveLast = true;
          lastIDText = idText;
          lastText = text;
          lastHint = withHint;
        }
      }
      if (!refused) return true;
      GotoGrdCell(j, i);
      return false;
    };
    auto factorHint = [&](long j, int factorColumn) { return "折算因子" + strGrdCell(j, factorColumn, true); };
    if (col.lngListType == 28) {
      for (long j = 1; j <= lastRow; ++j)
        if (!check(j, factorHint(j, G::colUnitFactor))) return false;
      continue;
    }
    if (col.lngListType == 41)
      for (long j = 1; j <= lastRow; ++j)
        if (!check(j, factorHint(j, G::colAuxFactor))) return false;
    for (long j = 1; j <= lastRow; ++j) {
      if (lineItems[static_cast<std::size_t>(j)] > 0) {
        const double discount = lineDiscounts[static_cast<std::size_t>(j)];
        if (!(discount > 0 && discount <= 100)) {
          ShowMsgOther(hwnd, "“" + grid.TextMatrix(j, G::colItem) + "”输入的" + grid.TextMatrix(0, G::colDiscountRate) +
                                 "有效输入范围为０.０１～１００！",
                       kWarn, kSave);
          GotoGrdCell(j, G::colDiscountRate);
          return false;
        }
      }
      if (!check(j, kNoHint)) return false;
    }
  }
  return true;
}

bool clsOrder::ValidateLines() {
  BillForm& w = Window();
  const Long hwnd = w.hWnd();
  ui::FlexGrid& grid = w.GrdCol;
  const Long partner = ModulePublic::StrToLng(w.lblHead(0).Tag());
  const Long department = getFieldID(5), employee = getFieldID(4);
  std::vector<Long> items;
  // The data rights granted so far in this check: most lines name the same entries.
  std::set<std::pair<Long, Long>> granted;
  std::array<std::pair<bool, Long>, 9> lastGranted{};
  // The lines the host's line check passed so far, by item and custom IDs handed in, with the custom IDs
  // it handed back: a line that names the same is passed alike without asking again (a refusal names
  // its line, and is always the host's own answer).
  std::map<std::pair<Long, host::CustomIDs>, host::CustomIDs> passed;
  for (long k = 1; k < grid.Rows(); ++k) {
    host::CustomIDs customs{};
    for (int n = 0; n < 6; ++n) customs[static_cast<std::size_t>(n)] = lngGrdCell(k, G::colCustomID0 + n);
    const Long item = lngGrdCell(k, G::colItemID);
    items.push_back(item);
    lngItemListPartnerID_ = partner;
    lngItemListDepartmentID_ = department;
    lngItemListEmployeeID_ = employee;

    // The host may rewrite the custom IDs it is handed; the rights below are those the line names.
    const host::CustomIDs lineCustoms = customs;
    const std::string quantityText = strGrdCell(k, G::colQuantity, true);
    std::string refusal = LineFiguresRefusal(k, dblGrdCell(k, G::colAmount), NumberOfText(quantityText));
    if (refusal.empty()) {
      double factor = dblGrdCell(k, G::colUnitFactor);
      if (factor == 0) factor = 1;
      refusal = BaseQuantityRefusal(k, NumberOfText(BaseQuantityText(
                                           quantityText, factor, static_cast<host::Byte>(lngGrdCell(k, G::colUnitDigits)))));
    }
    if (!refusal.empty()) {
      ShowMsgOther(hwnd, refusal, kWarn, kSave);
      GotoGrdCell(k, G::colQuantity);
      return false;
    }
    // The blank input line at the end is no line of the bill; a filled last line is checked like the
    // others, also when its item's name was never shown (a bill filled from a receipt record).
    const bool emptyLast = k == grid.Rows() - 1 && hostsvc::IsBlank(grid.TextMatrix(k, G::colItem)) &&
                           !blnNotNullRow(k);
    if (!emptyLast) {
      const auto asked = std::pair{item, customs};
      if (const auto known = passed.find(asked); known != passed.end()) {
        customs = known->second;
      } else {
        std::string message;
        if (ModulePublic::CheckRowInput(item, partner, department, employee, customs, message, k, 0, 0, 0) != -1) {
          NoteRefusalAt({RefusalPlace::Kind::Line, -1, k});
          ShowMsgOther(hwnd, message, kWarn, "输入错误");
          return false;
        }
        passed.emplace(asked, customs);
      }
    }
    // The position, the item, the job, then the six custom items; the item and the custom items are
    // the values read above (nothing has written the line since).
    struct RightCheck {
      Long kind;
      Long entry;
      int custom;  // -1: none
      const char* text;
      long column;  // the line's cell that names the entry
    };
    const RightCheck rights[] = {
        {10, lngGrdCell(k, G::colPositionID), -1, "货位权限错误!", G::colPosition},
        {8, item, -1, "物资权限错误!", G::colItem},
        {9, lngGrdCell(k, G::colJobID), -1, "工程权限错误!", G::colJob},
        {20, lineCustoms[0], 0, nullptr, G::colCustom0},
        {12, lineCustoms[1], 1, nullptr, G::colCustom1},
        {13, lineCustoms[2], 2, nullptr, G::colCustom2},
        {14, lineCustoms[3], 3, nullptr, G::colCustom3},
        {15, lineCustoms[4], 4, nullptr, G::colCustom4},
        {16, lineCustoms[5], 5, nullptr, G::colCustom5}};
    for (std::size_t n = 0; n < std::size(rights); ++n) {
      const RightCheck& r = rights[n];
      // Mostly the entry the line before named under this right.
      if (lastGranted[n].first && lastGranted[n].second == r.entry) continue;
      const std::pair<Long, Long> right{r.kind, r.entry};
      if (granted.count(right) || ModulePublic::HasDataRight(right.first, right.second)) {
        granted.insert(right);
        lastGranted[n] = {true, r.entry};
        continue;
      }
      const std::string text = r.text ? std::string(r.text)
                                      : "自定义项目" + std::to_string(r.custom) +
                                            grid.TextMatrix(k, G::colCustom0 + r.custom) + "权限错误!";
      NoteRefusalAt({RefusalPlace::Kind::Line, -1, k, r.column});
      ModulePublic::ShowAccountMessage(&w, text, "权限错误", kWarn);
      return false;
    }
    if (static_cast<std::size_t>(k) < mItemInfo_.size()) {
      const host::ItemInfoRecord& info = mItemInfo_[static_cast<std::size_t>(k)];
      for (int n = 0; n < 6; ++n) {
        if (!info.bytCustomRequired[static_cast<std::size_t>(n)] || customs[static_cast<std::size_t>(n)] != 0) continue;
        if (item == 0) continue;
        ShowMsgOther(hwnd, "物资“" + grid.TextMatrix(k, G::colItem) + "”的" + grid.TextMatrix(0, G::colCustom0 + n) +
                               "不能为空！",
                     kWarn, kSave);
        GotoGrdCell(k, G::colCustom0 + n);
        return false;
      }
    }
  }
  return CheckCustomerItems(items);
}

bool clsOrder::CheckCustomerItems(const std::vector<Long>& itemIDs) {
  BillForm& w = Window();
  const Long partner = ModulePublic::StrToLng(w.lblHead(0).Tag());
  if (partner == 0) return true;
  db::Connection& c = hostsvc::Connection();
  if (c.Scalar("SELECT blnIsAllItem FROM Customer WHERE lngCustomerID = ?1", {partner}).toLong() == 1) return true;
  std::vector<Long> distinct;
  std::set<Long> seen;
  for (Long id : itemIDs)
    if (seen.insert(id).second) distinct.push_back(id);
  if (distinct.empty()) return true;
  // The IDs travel as bound values, in lists of at most 1000 as the source server takes them.
  std::string condition = "(";
  db::Params params{partner};
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (i % 1000 == 0) condition += i == 0 ? "Item.lngItemID IN (" : ") OR Item.lngItemID IN (";
    else condition += ",";
    params.emplace_back(distinct[i]);
    condition += "?" + std::to_string(params.size());
  }
  condition += "))";
  auto rs = c.OpenResultset(
      "SELECT Item.strItemCode || ' ' || Item.strItemName AS strItemName, CustomerAssignItem.lngCustomerID, "
      "Item.lngItemID FROM Item LEFT JOIN CustomerAssignItem ON Item.lngItemID = CustomerAssignItem.lngItemID AND "
      "CustomerAssignItem.lngCustomerID = ?1 WHERE " + condition,
      db::CursorType::Static, db::LockType::ReadOnly, params);
  std::string list;
  std::set<Long> refused;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    if (!(*rs)[1].isNull()) continue;
    if (!list.empty()) list += "，";
    list += (*rs)[0].toText();
    refused.insert(static_cast<Long>((*rs)[2].toLong()));
  }
  if (list.empty()) return true;
  // The refusal points at the first line of an item the partner may not take (line k holds itemIDs[k - 1]).
  const auto at = std::find_if(itemIDs.begin(), itemIDs.end(), [&](Long id) { return refused.count(id) != 0; });
  if (at != itemIDs.end())
    NoteRefusalAt({RefusalPlace::Kind::Line, -1, static_cast<long>(at - itemIDs.begin()) + 1, G::colItem});
  ShowMsgOther(w.hWnd(), "往来单位（" + w.lblHead(1).Caption() + "）没有使用物资（" + list + "）的权限", kWarn, kSave);
  return false;
}

bool clsOrder::BomValidOn(const std::string& dateText, Long bomID) {
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT 1 FROM MMBOM WHERE BlnIsInActive = 0 AND lngBOMID = ?1 AND NOT (?2 >= StrBeginDate AND ?2 <= StrEndDate)",
      db::CursorType::Static, db::LockType::ReadOnly, {bomID, dateText});
  return rs->IsEOF();
}

}  // namespace brennick
