// What the reference host gives bill lines: the demo items of every kind, sale prices by quantity, the
// sale-order lines a purchase line may take, kit expansion, the record object's lists and entries, list
// inputs that follow typed codes and let a person pick, and seeking stored lines.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"
#include "host/business_rules.h"
#include "host/objects.h"
#include "host/public_forms.h"
#include "host/record_class.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/text/convert.h"
#include "refhost/host_controls.h"

namespace refhost_test {
namespace {

double txt_number(const std::string& text) { return txt::Val(text); }

class Lines : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    responder = &ui::TestResponder::install();
  }
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }
  com::ComPtr<host::RecordClass> record() { return host->Objects()->CreateRecordClass(); }
  std::vector<std::vector<std::string>> Rows(db::Resultset& rs) {
    std::vector<std::vector<std::string>> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<std::string> row;
      for (int c = 0; c < rs.ColumnCount(); ++c) row.push_back(rs[c].toText());
      out.push_back(row);
    }
    return out;
  }

  ui::TestResponder* responder = nullptr;
};

TEST_F(Lines, DemoItemsOfEveryKind) {
  struct Case {
    host::Long item;
    host::Byte side;  // 1 purchase, 2 sale
    host::Long unit;
    double factor;
    host::Long auxUnit;
    host::Byte productKind, bomKind;
  } cases[] = {
      {101, 2, 1, 1, 0, 1, 0},      // plain
      {102, 2, 101, 1, 0, 1, 0},    // sold by the ream
      {102, 1, 102, 10, 0, 1, 0},   // bought by the box of ten reams
      {103, 2, 3, 1, 4, 1, 0},      // kilograms, tonnes beside
      {104, 2, 5, 1, 0, 3, 0},      // kit
      {105, 2, 1, 1, 0, 1, 2},      // BOM item
      {106, 2, 6, 1, 0, 1, 0},      // service
  };
  for (auto& c : cases) {
    double group = 0, factor = 0, auxFactor = 0;
    host::Long unit = 0, digits = 0, aux = 0, auxDigits = 0, v1 = 0, v2 = 0;
    std::string unitName, auxName;
    ASSERT_TRUE(rules().GetItemUnitInfo(c.side, c.item, group, unit, unitName, factor, digits, aux, auxName, auxFactor,
                                        auxDigits, v1, v2))
        << c.item;
    EXPECT_EQ(unit, c.unit) << c.item;
    EXPECT_EQ(factor, c.factor) << c.item;
    EXPECT_EQ(aux, c.auxUnit) << c.item;
    host::ItemInfoRecord info;
    ASSERT_EQ(rules().LoadItemProperties(c.item, info, 1, "", 0), -1);
    EXPECT_EQ(info.bytProductKind, c.productKind) << c.item;
    EXPECT_EQ(info.bytBomKind, c.bomKind) << c.item;
  }
  // Tonnes beside kilograms: the group factor the library derives is 1 x 1 / 1000.
  double group = 0, factor = 0, auxFactor = 0;
  host::Long unit = 0, digits = 0, aux = 0, auxDigits = 0, v1 = 0, v2 = 0;
  std::string unitName, auxName;
  rules().GetItemUnitInfo(2, 103, group, unit, unitName, factor, digits, aux, auxName, auxFactor, auxDigits, v1, v2);
  EXPECT_EQ(group * factor / auxFactor, 0.001);
  EXPECT_EQ(auxName, "吨");
  // The required custom items of 工作服 come with their defaults; the inactive item is not listed.
  host::ItemInfoRecord work;
  rules().LoadItemProperties(108, work, 0, "", 0);
  EXPECT_EQ(work.bytCustomRequired[0], 1);
  EXPECT_EQ(work.strDefaultCustom[1], "S 标准款");
  EXPECT_EQ(work.bytCustomFixed[1], 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Item WHERE lngItemID = 107 AND blnIsInActive = 1"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CustomerAssignItem WHERE lngCustomerID = 101"), 3);
}

TEST_F(Lines, SalePricesByQuantity) {
  struct Case {
    host::Long customer, item, unit;
    double baseQuantity, rate;
    host::Integer kind;
    const char* price;
  } cases[] = {
      {1, 101, 1, 10, 1, 1, "2.7120"},     // customer 1's own price with tax
      {1, 101, 1, 10, 1, 0, "2.4000"},     // without tax
      {1, 101, 1, 500, 1, 1, "2.2600"},    // from 500 pieces
      {2, 101, 1, 150, 1, 1, "2.4860"},    // everyone's price from 100
      {2, 101, 1, 99.5, 1, 1, "2.8250"},
      {1, 102, 102, 30, 1, 1, "248.6000"}, // per box of ten reams
      {1, 101, 1, 10, 2, 0, "1.2000"},     // in a currency worth two
      {1, 2, 1, 10, 1, 1, ""},             // no prices by quantity
  };
  for (auto& c : cases) {
    host::Integer kind = c.kind;
    std::string price = "x";
    EXPECT_EQ(rules().GetSaleQuantityPrice(12, c.customer, c.item, c.unit, c.baseQuantity, 0, kind, price, false, c.rate),
              nullptr);
    EXPECT_EQ(price, c.price) << c.customer << " " << c.item << " " << c.baseQuantity;
  }
  host::Integer kind = 1;
  std::string price;
  EXPECT_EQ(rules().GetSaleQuantityPrice(1, 1, 101, 1, 10, 0, kind, price, false, 1), nullptr);
  EXPECT_EQ(price, "");  // purchase orders have none
  auto list = rules().GetSaleQuantityPrice(12, 1, 102, 102, 30, 0, kind, price, true, 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ColumnName(0), "起订数量");
  const auto rows = Rows(*list);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(txt_number(rows[1][0]), 2.0);    // 20 reams are two boxes
  EXPECT_NEAR(txt_number(rows[1][2]), 248.6, 1e-9);
  EXPECT_EQ(rules().GetSaleQuantityPrice(12, 1, 2, 1, 1, 0, kind, price, true, 1), nullptr);
}

TEST_F(Lines, SaleOrderLinesAPurchaseLineMayTake) {
  host::CustomIDs none{};
  // Line 1 is taken for good by purchase order 1: a new purchase order is not offered it, as the line
  // dialog offers it not; purchase order 1 itself is.
  auto fresh = rules().QuerySourceLines("采购订单选择销售订单", none, 1, true, 0, 0, 0, 0, 0, 0, 1, "", 0);
  const auto offered = Rows(*fresh);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0][1], "2");
  EXPECT_EQ(offered[1][1], "3");
  auto all = rules().QuerySourceLines("采购订单选择销售订单", none, 1, true, 0, 0, 1, 0, 0, 0, 1, "", 0);
  const auto rows = Rows(*all);
  ASSERT_EQ(rows.size(), 3u);  // lines 1, 2 and 3 are open to purchase order 1
  EXPECT_EQ(rows[0][1], "1");
  EXPECT_EQ(rows[0][2], "2026-03-10 XS0001");
  EXPECT_EQ(rows[0][3], "A001 办公椅 人体工学款");
  EXPECT_EQ(txt_number(rows[0][5]), 14.0);  // 24 ordered, 10 delivered
  EXPECT_EQ(txt_number(rows[0][6]), 14 * 339.0);
  EXPECT_EQ(txt_number(rows[2][5]), 2000.0);  // kilograms, the line's unit

  host::CustomIDs black{1, 0, 0, 0, 0, 0}, grey{2, 0, 0, 0, 0, 0};
  EXPECT_EQ(Rows(*rules().QuerySourceLines("", black, 1, true, 1, 0, 1, 0, 0, 0, 1, "", 0)).size(), 1u);
  EXPECT_EQ(Rows(*rules().QuerySourceLines("", grey, 1, true, 1, 0, 1, 0, 0, 0, 1, "", 0)).size(), 0u);
  EXPECT_EQ(Rows(*rules().QuerySourceLines("", none, 1, true, 2, 2, 1, 0, 0, 2, 0, "", 0)).size(), 1u);
  // A line delivered in full, closed, or on a void bill is no longer open.
  connection->Execute("UPDATE SaleOrderDetail SET dblSendQuantity = dblQuantity WHERE lngSaleOrderDetailID = 1");
  connection->Execute("UPDATE SaleOrderDetail SET blnIsClose = 1 WHERE lngSaleOrderDetailID = 2");
  connection->Execute("UPDATE SaleOrder SET blnIsVoid = 1 WHERE lngSaleOrderID = 2");
  EXPECT_EQ(Rows(*rules().QuerySourceLines("", none, 1, true, 0, 0, 0, 0, 0, 0, 1, "", 0)).size(), 0u);
}

// A bill window's grid of 82 columns with a header row.
struct BillGrid {
  explicit BillGrid(const char* name = "FrmSaleOrder") : form(name), grid(&form, "GrdCol") {
    grid.Cols(82);
    grid.Rows(4);
  }
  ui::Form form;
  ui::FlexGrid grid;
};

TEST_F(Lines, KitExpandsIntoItsComponentRows) {
  BillGrid w;
  w.grid.TextMatrix(1, 1, "K101 文具套装");
  w.grid.TextMatrix(1, 16, "3");
  w.grid.TextMatrix(1, 53, "1");
  w.grid.TextMatrix(1, 60, "104");
  w.grid.TextMatrix(2, 60, "2");  // a line after the kit
  w.grid.Row(1);
  host::Long rows = 0;
  ASSERT_EQ(host->PublicForms()->ExpandKitItem(&w.form, 104, rows), 2);
  EXPECT_EQ(rows, 2);
  ASSERT_EQ(w.grid.Rows(), 5);
  struct Expect {
    long row;
    const char *item, *id, *unit, *quantity, *base;
  } expect[] = {{1, "P101 签字笔", "101", "个", "30", "30"}, {2, "P102 复印纸", "102", "包", "6", "6"}};
  for (auto& e : expect) {
    EXPECT_EQ(w.grid.TextMatrix(e.row, 1), e.item);
    EXPECT_EQ(w.grid.TextMatrix(e.row, 60), e.id);
    EXPECT_EQ(w.grid.TextMatrix(e.row, 15), e.unit);
    EXPECT_EQ(w.grid.TextMatrix(e.row, 16), e.quantity);
    EXPECT_EQ(w.grid.TextMatrix(e.row, 54), e.base);
    EXPECT_EQ(w.grid.TextMatrix(e.row, 22), "100.00");
    EXPECT_EQ(w.grid.TextMatrix(e.row, 62), "");  // priced by the library
  }
  EXPECT_EQ(w.grid.TextMatrix(3, 60), "2");
  // The purchase window takes the purchase units: the paper comes by the box.
  BillGrid p("FrmPurchaseOrder");
  p.grid.Row(1);
  ASSERT_EQ(host->PublicForms()->ExpandKitItem(&p.form, 104, rows), 2);
  EXPECT_EQ(p.grid.TextMatrix(1, 15), "个");
  // Two reams are a fifth of a box, which boxes (no decimals) cannot hold: the paper comes by the ream.
  EXPECT_EQ(p.grid.TextMatrix(2, 15), "包");
  EXPECT_EQ(p.grid.TextMatrix(2, 16), "2");
  p.grid.Row(1);
  p.grid.TextMatrix(1, 16, "5");
  p.grid.TextMatrix(1, 53, "1");
  ASSERT_EQ(host->PublicForms()->ExpandKitItem(&p.form, 104, rows), 2);
  EXPECT_EQ(p.grid.TextMatrix(2, 15), "箱10包");  // ten reams are a box
  EXPECT_EQ(p.grid.TextMatrix(2, 16), "1");
  EXPECT_EQ(p.grid.TextMatrix(2, 54), "10");
  // An item without components writes nothing; the header row is never written.
  EXPECT_EQ(host->PublicForms()->ExpandKitItem(&w.form, 2, rows), 0);
  EXPECT_EQ(rows, 0);
  w.grid.Row(0);
  EXPECT_THROW(host->PublicForms()->ExpandKitItem(&w.form, 104, rows), host::Error);
  EXPECT_THROW(host->PublicForms()->ExpandKitItem(nullptr, 104, rows), host::Error);
}

// The kits are the clerk's count on the row: its quantity in the row's own unit, with its sign (a
// negative drawn red), held to the kit's unit (套, no digits), one where that holds none. K101 is ten
// pens and two reams a kit; on a purchase ten reams come as a box.
TEST_F(Lines, KitCountsTheKitsTheClerkCountedOnTheRow) {
  const ui::COLORREF red = ui::RGB(255, 0, 0);
  struct Case {
    const char* name;
    const char* form;
    const char *quantity, *factor;
    bool drawnRed;
    const char *pens, *paperUnit, *paper, *paperBase;
  } cases[] = {
      {"three pieces", "FrmSaleOrder", "3", "1", false, "30", "包", "6", "6"},
      {"two boxes of twelve: two kits", "FrmSaleOrder", "2", "12", false, "20", "包", "4", "4"},
      {"1.255 tonnes: one kit", "FrmPurchaseOrder", "1.255", "1000", false, "10", "包", "2", "2"},
      {"1.5 boxes: two kits", "FrmSaleOrder", "1.5", "12", false, "20", "包", "4", "4"},
      {"0.4 hours, held to none: one kit", "FrmPurchaseOrder", "0.4", "1", false, "10", "包", "2", "2"},
      {"an empty row: one kit", "FrmSaleOrder", "", "", false, "10", "包", "2", "2"},
      {"five drawn red: a return of five kits", "FrmPurchaseOrder", "5", "1", true, "-50", "箱10包", "-1", "-10"},
      {"a plain -3: a return of three kits", "FrmSaleOrder", "-3", "1", false, "-30", "包", "-6", "-6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BillGrid w(c.form);
    w.grid.TextMatrix(1, 1, "X001 旧物资");
    w.grid.TextMatrix(1, 16, c.quantity);
    w.grid.TextMatrix(1, 53, c.factor);
    w.grid.TextMatrix(1, 60, "9");
    w.grid.Row(1);
    w.grid.Col(16);
    if (c.drawnRed) w.grid.CellForeColor(red);
    w.grid.Col(1);
    host::Long rows = 0;
    ASSERT_EQ(host->PublicForms()->ExpandKitItem(&w.form, 104, rows), 2);
    EXPECT_EQ(w.grid.TextMatrix(1, 1), "P101 签字笔");
    EXPECT_EQ(w.grid.TextMatrix(1, 16) + "|" + w.grid.TextMatrix(1, 54), std::string(c.pens) + "|" + c.pens);
    EXPECT_EQ(w.grid.TextMatrix(2, 15) + "|" + w.grid.TextMatrix(2, 16) + "|" + w.grid.TextMatrix(2, 54),
              std::string(c.paperUnit) + "|" + c.paper + "|" + c.paperBase);
  }
}

TEST_F(Lines, RecordListsByIDsAttributesAndFlexibleText) {
  auto r = record();
  host::CustomIDs none{};
  host::Long key = 0;
  const auto positions = Rows(*r->GetListResultsetByIDs(10, none, 0, key, 0, 1, 0, 0, ""));
  std::vector<std::string> codes;
  for (auto& p : positions) codes.push_back(p[1]);
  EXPECT_EQ(codes, (std::vector<std::string>{"01-01", "01-02", "02"}));  // not the parent, not the frozen one
  EXPECT_EQ(positions[0][5], positions[0][0]);
  EXPECT_FALSE(r->GetListSQLByIDs(10, none, key, 1, 0, 1, 0, 0, 0, "").empty());
  EXPECT_EQ(Rows(*r->GetListResultsetByIDs(24, none, 1, key, 0, 0, 0, 0, "")).size(), 2u);

  EXPECT_EQ(r->GetAttributeListSQL(20, 2), "");  // 文件柜 takes no colour
  const std::string colours = r->GetAttributeListSQL(20, 108);
  EXPECT_EQ(Rows(*connection->OpenResultset(colours, db::CursorType::Static)).size(), 2u);
  EXPECT_EQ(Rows(*connection->OpenResultset(r->GetAttributeListSQL(12, 108), db::CursorType::Static)).size(), 2u);
  EXPECT_THROW(r->GetAttributeListSQL(33, 1), host::Error);

  ui::Form form("FrmSaleOrder");
  auto flexible = host->Objects()->CreateFlexibleIn(&form, "ctlFlexibleIn");
  flexible->ReceiptTypeID(12);
  EXPECT_EQ(r->GetFlexibleText(1, 1, flexible->Control()), "销售区域");
  flexible->ReceiptTypeID(1);
  EXPECT_EQ(r->GetFlexibleText(1, 1, flexible->Control()), "采购类别");
  EXPECT_EQ(r->GetFlexibleText(2, 1, flexible->Control()), "");
  key = 5;
  EXPECT_EQ(Rows(*r->GetListResultset(49, 12, key, 0, 0, 0, 0, "2026-03-20")).size(), 2u);  // the table's BOMs
  key = 105;
  EXPECT_EQ(Rows(*r->GetListResultset(49, 12, key, 0, 0, 0, 0, "2026-02-10")).size(), 1u);  // V2 from March
}

TEST_F(Lines, EntriesAreAddedChangedAndDeletedFromAListInput) {
  ui::Form form("FrmSaleOrder");
  auto list = host->Objects()->CreateListText(&form, "refInput(2)");
  list->ListTag(rules().GetListRefTag(33));
  auto& control = dynamic_cast<refhost::ListTextControl&>(*list);
  auto r = record();
  bool done = false;

  responder->reply("AddRecord", "P999 新款文件夹");
  r->AddRecord(list->Control(), "P999", 0, 12, 0, 12, 0, 0, 0, 0, done);
  EXPECT_TRUE(done);
  const long id = connection->Scalar("SELECT lngItemID FROM Item WHERE strItemCode = 'P999'").toLong();
  ASSERT_GT(id, 108);
  EXPECT_EQ(connection->Scalar("SELECT strItemName FROM Item WHERE lngItemID = ?1", {id}).toText(), "新款文件夹");
  EXPECT_EQ(list->Id(), id);
  EXPECT_EQ(list->Text(), "P999 新款文件夹");

  // A code already there is refused; a cancelled dialog adds nothing.
  responder->reply("AddRecord", "P101 另一支笔");
  r->AddRecord(list->Control(), "", 0, 12, 0, 12, 0, 0, 0, 0, done);
  EXPECT_FALSE(done);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "编码“P101”已存在！");
  r->AddRecord(list->Control(), "", 0, 12, 0, 12, 0, 0, 0, 0, done);
  EXPECT_FALSE(done);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Item WHERE strItemCode LIKE 'P9%'"), 1);

  db::Value unused;
  responder->reply("EditRecord", "P998 蓝色文件夹");
  r->EditRecord(list->Control(), static_cast<host::Long>(id), "", 0, done, 0, 0, 0, unused);
  EXPECT_TRUE(done);
  EXPECT_EQ(connection->Scalar("SELECT strItemCode FROM Item WHERE lngItemID = ?1", {id}).toText(), "P998");
  EXPECT_EQ(control.FindRow("P998"), control.FindRow("蓝色文件夹"));

  // An item on stored bills stays; a new one goes on Yes only.
  responder->answer(ui::IDYES);
  r->DeleteRecord(list->Control(), 1, 0, 0, 0, 0, done);
  EXPECT_FALSE(done);
  EXPECT_EQ(responder->boxes().back().text, "“A001 办公椅”已被使用，不能删除！");
  responder->answer(ui::IDNO);
  r->DeleteRecord(list->Control(), static_cast<host::Long>(id), 0, 0, 0, 0, done);
  EXPECT_FALSE(done);
  responder->answer(ui::IDYES);
  r->DeleteRecord(list->Control(), static_cast<host::Long>(id), 0, 0, 0, 0, done);
  EXPECT_TRUE(done);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Item WHERE lngItemID = ?1", {id}), 0);
  EXPECT_EQ(control.FindRow("P998"), -1);

  // A partner's address takes the partner.
  auto addresses = host->Objects()->CreateListText(&form, "refInput(0)");
  addresses->ListTag(rules().GetListRefTag(24));
  responder->reply("AddRecord", "A09 杭州市滨江区江南大道1号");
  r->AddRecord(addresses->Control(), "", 101, 12, 0, 0, 0, 0, 0, 0, done);
  EXPECT_TRUE(done);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CustomerAddress WHERE lngCustomerID = 101"), 2);
  ui::TextBox stray(&form, "txtStray");
  EXPECT_THROW(r->AddRecord(&stray, "", 0, 12, 0, 0, 0, 0, 0, 0, done), host::Error);
}

// Records what a list input tells its window.
struct Sink : host::ListTextEvents {
  int chosen = 0, added = 0;
  void Choose() override { ++chosen; }
  void ReferNew() override { ++added; }
};

TEST_F(Lines, ListInputFollowsTypedCodesAndLetsAPersonPick) {
  ui::Form form("FrmSaleOrder");
  auto list = host->Objects()->CreateListText(&form, "refInput(2)");
  Sink sink;
  list->Advise(&sink);
  list->SeekCol("1,2,3,4,5");
  com::IUnknown* none = nullptr;
  list->sql(record()->GetItemListSQL(-22, 1, 1, 1, 0, 0, none, 0, 12));
  for (const char* e : {"<新增>", "<修改>", "<删除>"}) list->AddRefer(e);

  struct Typed {
    const char* text;
    host::Long id;
  } typed[] = {{"P101", 101},         {"p101", 101},    {"6902000001028", 102},  // by barcode
               {"电解铜", 103},       {"A101 工作服", 108}, {"X101", 0},          // inactive: not listed
               {"nothing", 0},        {"", 0}};
  for (auto& t : typed) {
    list->Text(t.text);
    EXPECT_EQ(list->Id(), t.id) << t.text;
  }

  // Dropped down by the library, the list is picked from once the library's call has returned.
  responder->reply("ListText", "M101");
  list->PopRefer(true);
  EXPECT_EQ(sink.chosen, 0);
  ui::DoEvents();
  EXPECT_EQ(sink.chosen, 1);
  EXPECT_EQ(list->Id(), 105);
  EXPECT_FALSE(list->ReferVisible());
  ASSERT_FALSE(responder->dialogs().empty());
  EXPECT_EQ(responder->dialogs().back().kind, "ListText");
  EXPECT_EQ(responder->dialogs().back().detail.rfind("name=refInput(2) rows=", 0), 0u);
  responder->reply("ListText", "<新增>");
  list->PopRefer(true);
  ui::DoEvents();
  EXPECT_EQ(sink.added, 1);
  list->PopRefer(true);  // nobody picks
  ui::DoEvents();
  EXPECT_FALSE(list->ReferVisible());
  EXPECT_EQ(sink.chosen, 1);

  // Without rows or SQL from the library, a list input offers its list type from the database.
  auto currencies = host->Objects()->CreateListText(&form, "refInput(0)");
  currencies->ListTag(rules().GetListRefTag(5));
  currencies->Text("USD");
  EXPECT_EQ(currencies->Id(), 2);
  EXPECT_EQ(dynamic_cast<refhost::ListTextControl&>(*currencies).ListRows(), 3);
}

TEST_F(Lines, SeekingStoredLinesWalksOnFromWhereTheSetStands) {
  for (int id = 100; id < 110; ++id)
    connection->Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID) "
                        "VALUES (?1, 2, ?1, 2)",
                        {id});
  auto lines = connection->OpenResultset(
      "SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = 2 ORDER BY lngSaleOrderDetailID", db::CursorType::Dynamic,
      db::LockType::Values);
  db::Value found;
  for (host::Long id : {3, 100, 105, 101, 109, 3, 104, 104}) {
    ASSERT_TRUE(rules().SeekDetailRow(*lines, id, found, "lngSaleOrderDetailID")) << id;
    EXPECT_EQ(found.toLong(), id);
    EXPECT_EQ((*lines)["lngSaleOrderDetailID"].toLong(), id);
  }
  EXPECT_FALSE(rules().SeekDetailRow(*lines, 1, found, "lngSaleOrderDetailID"));  // another bill's line
  ASSERT_TRUE(rules().SeekDetailRow(*lines, 102, found, ""));  // the detail-ID column found by its name
  lines->Edit();
  lines->Set("dblQuantity", 7.0);
  lines->Update();
  EXPECT_EQ(connection->Scalar("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 102").toDouble(), 7.0);
}

}  // namespace
}  // namespace refhost_test
