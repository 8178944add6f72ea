// Confirming the proposal: the checks, one purchase order per supplier with its lines, the items'
// quantities on order, the numbers and the host's notice, all in one transaction or nothing.
#include "fixture.h"

#include "platform/db/fault.h"

#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace make_order_test {
namespace {

class WriteTest : public MakeOrderTest {
 protected:
  // Marks the rows of these items.
  static void Choose(frmMakeOrder& d, std::initializer_list<const char*> codes) {
    for (const char* code : codes) ClickMark(d, RowOf(d, code));
  }
  // Everything a generation may touch, as text.
  std::string Snapshot() {
    std::ostringstream out;
    for (const char* sql :
         {"SELECT * FROM PurchaseOrder ORDER BY lngPurchaseOrderID",
          "SELECT * FROM PurchaseOrderDetail ORDER BY lngPurchaseOrderDetailID",
          "SELECT lngItemID, dblPOQuantity FROM Item ORDER BY lngItemID",
          "SELECT * FROM ReceiptNumber ORDER BY intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial",
          "SELECT * FROM KeyCounter ORDER BY strTableName"}) {
      auto rs = connection->OpenResultset(sql, db::CursorType::Static);
      for (; !rs->IsEOF(); rs->MoveNext()) {
        for (int c = 0; c < rs->ColumnCount(); ++c) out << (*rs)[c].toText() << '|';
        out << '\n';
      }
    }
    return out.str();
  }
  double OnOrder(long item) {
    return connection->Scalar("SELECT dblPOQuantity FROM Item WHERE lngItemID = ?1", {item}).toDouble();
  }

  // The company moved to a file of the test's own, handed to the library anew; a second connection to it,
  // another clerk's, is `other`: a write of theirs that finds the file held fails at once.
  void OnAFile() {
    {
      auto file = db::Connection::Open(path.string());
      sqlite3_backup* b = sqlite3_backup_init(file->Handle(), "main", connection->Handle(), "main");
      ASSERT_NE(b, nullptr);
      sqlite3_backup_step(b, -1);
      ASSERT_EQ(sqlite3_backup_finish(b), SQLITE_OK);
    }
    connection = db::Connection::Open(path.string());
    host = std::make_unique<refhost::ReferenceHost>(connection);
    controller_test::HandOver(host.get());
    other = db::Connection::Open(path.string());
    sqlite3_busy_timeout(other->Handle(), 0);
  }
  void TearDown() override {
    MakeOrderTest::TearDown();
    other.reset();
    connection.reset();
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix, ec);
  }

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("brennick-proposal-" + std::to_string(::getpid()) + ".db");
  std::shared_ptr<db::Connection> other;
};

TEST_F(WriteTest, TwoSuppliersGetOneOrderEachInOneTransaction) {
  const host::Long first = Run([&](frmMakeOrder& d) {
    Choose(d, {"A001", "B001", "P203"});
    in::click(d.cmdOkCancel(0));
    EXPECT_FALSE(d.IsLoaded()) << "the dialog closes after writing";
  });
  // Rows in the order shown: A001 (V002) first, then B001 and P203 (V001) on one order.
  EXPECT_EQ(first, 23);
  auto heads = connection->OpenResultset(
      "SELECT lngPurchaseOrderID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, lngTemplateID, lngCustomerID, "
      "lngOrganizationID, strDate, lngOperatorID, lngCurrencyID, dblRate, strNote, strFlexibleID, strReceiptDate, "
      "strDueDate, blnIsPrinted, blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID > 22 ORDER BY 1",
      db::CursorType::Static);
  std::vector<std::string> rows;
  for (; !heads->IsEOF(); heads->MoveNext()) {
    std::string row;
    for (int c = 0; c < heads->ColumnCount(); ++c) row += (*heads)[c].toText() + "|";
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "23|2026|3|CG|2|2|4|1|2026-03-20|1|1|1|自动生成采购订单|3| | |0|0|",
                      "24|2026|3|CG|3|2|3|1|2026-03-20|1|1|1|自动生成采购订单|3| | |0|0|"}));

  struct Line {
    long order, row, item, unit;
    double quantity, price, priceTax, discount, amount, tax;
    long taxID;
    double factor, auxQuantity;
    long auxUnit, custom0;
    std::string promise;
  };
  // A001: 2.25 boxes of 12 at 2,712.00 = 6,102.00 with 13% tax, which the order window would show as 2
  // boxes: 27 pieces, in the base unit. B001: 1,000 kg at 5.085. P203: 1.092 t = 1,092 kg for 6,169.80.
  // The aux figures follow the item's units as the window shows and keeps them: a piece is a twelfth of a
  // box (the factor as the window writes it, 0.0833333333), and 27 pieces are shown as 2 whole boxes, 24
  // pieces; a kilogram is a thousandth of a tonne.
  const Line expected[] = {
      {23, 1, 1, 1, 27, 200, 226, 100, 5400, 702, 1, 0.0833333333, 24, 2, 1, "2026-03-20"},
      {24, 1, 3, 3, 1000, 4.5, 5.085, 98, 4500, 585, 1, 0.001, 1000, 4, 0, "2026-03-20"},
      {24, 2, 203, 4, 1092, 5, 5.65, 98, 5460, 709.8, 1, 0, 0, 0, 0, "2026-03-20"},
  };
  auto lines = connection->OpenResultset(
      "SELECT lngPurchaseOrderID, lngRowID, lngItemID, lngUnitID, dblQuantity, dblPrice, dblPriceTax, dblDiscountRate, "
      "dblAmount, dblTaxAmount, lngTaxID, dblFactor, dblQuantityAux, lngUnitIDAux, lngCustomID0, strPromiseDate, "
      "dblCurrAmount, dblCurrTaxAmount, dblReceiveQuantity, blnIsClose, lngPositionID, lngPurchaseOrderDetailID "
      "FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22 ORDER BY lngPurchaseOrderDetailID",
      db::CursorType::Static);
  for (const Line& e : expected) {
    ASSERT_FALSE(lines->IsEOF());
    const auto& l = *lines;
    EXPECT_EQ(l[0].toLong(), e.order);
    EXPECT_EQ(l[1].toLong(), e.row);
    EXPECT_EQ(l[2].toLong(), e.item);
    EXPECT_EQ(l[3].toLong(), e.unit);
    EXPECT_NEAR(l[4].toDouble(), e.quantity, 1e-9) << e.item;
    EXPECT_NEAR(l[5].toDouble(), e.price, 1e-9) << e.item;
    EXPECT_NEAR(l[6].toDouble(), e.priceTax, 1e-9) << e.item;
    EXPECT_EQ(l[7].toDouble(), e.discount);
    // Amounts and tax to the cent, as the order window stores them.
    EXPECT_EQ(l[8].toDouble(), e.amount) << e.item;
    EXPECT_EQ(l[9].toDouble(), e.tax) << e.item;
    EXPECT_EQ(l[10].toLong(), e.taxID);
    EXPECT_EQ(l[11].toDouble(), e.factor) << e.item;
    EXPECT_NEAR(l[12].toDouble(), e.auxQuantity, 1e-6) << e.item;
    EXPECT_EQ(l[13].toLong(), e.auxUnit);
    EXPECT_EQ(l[14].toLong(), e.custom0);
    EXPECT_EQ(l[15].toText(), e.promise);
    EXPECT_EQ(l[16].toDouble(), l[8].toDouble()) << "local money at rate 1";
    EXPECT_EQ(l[17].toDouble(), l[9].toDouble());
    EXPECT_EQ(l[18].toDouble(), 0);
    EXPECT_EQ(l[19].toLong(), 0);
    EXPECT_EQ(l[20].toLong(), 0);
    lines->MoveNext();
  }
  EXPECT_TRUE(lines->IsEOF());
  EXPECT_EQ(OnOrder(1), 24 + 27);
  EXPECT_EQ(OnOrder(3), 1000);
  EXPECT_EQ(OnOrder(203), 2000 + 1092);
  // Only the last order's number is booked after the commit; the first stays reserved.
  EXPECT_EQ(Count("SELECT bytState FROM ReceiptNumber WHERE intYear = 2026 AND bytPeriod = 3 AND lngBillTypeID = 1 "
                  "AND strPrefix = 'CG' AND lngSerial = 3"),
            2);
  EXPECT_EQ(Count("SELECT bytState FROM ReceiptNumber WHERE intYear = 2026 AND bytPeriod = 3 AND lngBillTypeID = 1 "
                  "AND strPrefix = 'CG' AND lngSerial = 2"),
            1);
  ASSERT_EQ(host->SystemObject().Notifications().size(), 1u);
  EXPECT_EQ(host->SystemObject().Notifications()[0], (refhost::Notification{0, 31}));
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(WriteTest, TheOrderShownDecidesTheOrdersAndTheirLines) {
  const host::Long first = Run([&](frmMakeOrder& d) {
    ClickHeader(d, F::colAmount);
    ClickHeader(d, F::colAmount);  // P203, A001, B001
    Choose(d, {"A001", "B001", "P203"});
    in::click(d.cmdOkCancel(0));
  });
  EXPECT_EQ(first, 23);
  EXPECT_EQ(Count("SELECT lngCustomerID FROM PurchaseOrder WHERE lngPurchaseOrderID = 23"), 3);
  EXPECT_EQ(Count("SELECT lngItemID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 AND lngRowID = 1"), 203);
  EXPECT_EQ(Count("SELECT lngItemID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 AND lngRowID = 2"), 3);
  EXPECT_EQ(Count("SELECT lngCustomerID FROM PurchaseOrder WHERE lngPurchaseOrderID = 24"), 4);
  // Each line's units are its own item's after the sort.
  EXPECT_EQ(Count("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngItemID = 1 AND lngPurchaseOrderID = 24"), 27);
}

TEST_F(WriteTest, EveryFailingStatementLeavesTheDatabaseAsItWasAndTheDialogOpen) {
  const std::string before = Snapshot();
  int failures = 0;
  const host::Long first = Run([&](frmMakeOrder& d) {
    Choose(d, {"A001", "B001", "P203"});
    // Every statement the confirmation runs on the company's connection fails once, in turn.
    for (long k = 1; k <= 1000; ++k) {
      responder->clearRecords();
      {
        db::fault::Plan plan(*connection, k);
        try {
          in::click(d.cmdOkCancel(0));
        } catch (const std::exception& e) {
          ADD_FAILURE() << "statement " << k << " escaped the dialog: " << e.what();
          return;
        }
        if (!plan.Fired()) break;  // every statement of the confirmation has failed once
      }
      if (!d.IsLoaded()) break;  // a step after the commit failed: the orders stand
      ++failures;
      ASSERT_EQ(responder->boxes().size(), 1u) << k;
      EXPECT_EQ(responder->boxes()[0].text.rfind("采购订单没有生成：", 0), 0u) << responder->boxes()[0].text;
      EXPECT_EQ(Snapshot(), before) << "statement " << k;
      EXPECT_EQ(d.FirstOrderID(), 0);
      EXPECT_EQ(d.GrdCol.TextMatrix(RowOf(d, "P203"), 1), "√") << "rows and marks stay";
      EXPECT_EQ(d.MousePointer(), ui::vbDefault);
    }
  });
  // Two heads, three lines, four IDs, a reservation and three items: every write was made to fail.
  EXPECT_GE(failures, 13);
  EXPECT_EQ(first, 23);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID > 22"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22"), 3);
  EXPECT_EQ(OnOrder(203), 2000 + 1092) << "counted once";
  EXPECT_EQ(host->SystemObject().Notifications().size(), 1u);
}

// The company file is shared with another program, which closes the bill date's period before each
// statement of the confirmation in turn: the orders are refused with the date's refusal and nothing is
// written; once the confirmation holds the file, the close waits, and the orders stand.
// Another clerk closes the bill date's period, or takes the purchase class's default value away, before
// any one statement of the confirmation: whatever the statement, the orders are written (the change came
// after them) or refused with the check's own words and nothing stored.
TEST_F(WriteTest, APeriodClosedOrADefaultTakenBeforeAnyStatementOfTheConfirmationRefusesTheOrders) {
  OnAFile();
  const std::string defaultValue =
      connection->Scalar("SELECT lngDefaultValueID FROM FlexSegment WHERE lngFlexSegmentID = 2").toText();
  struct Case {
    const char* what;
    std::string theirs;  // ?1: 1 makes the change, 0 undoes it
    const char* told;
  };
  const Case cases[] = {
      {"period closed", "UPDATE AccountPeriod SET blnIsClosed = ?1 WHERE intYear = 2026 AND bytPeriod = 3",
       "制单日期所在的会计期间已结账，不能生成采购订单！"},
      {"default value taken away",
       "UPDATE FlexSegment SET lngDefaultValueID = CASE ?1 WHEN 1 THEN 0 ELSE " + defaultValue +
           " END WHERE lngFlexSegmentID = 2",
       "请设置好此智能段段的默认值！智能段“采购类别”不能为空！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    connection->Execute("DELETE FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22");
    connection->Execute("DELETE FROM PurchaseOrder WHERE lngPurchaseOrderID > 22");
    const std::string before = Snapshot();
    long refused = 0;
    bool written = false;
    Run([&](frmMakeOrder& d) {
      Choose(d, {"A001", "B001"});
      for (long k = 1; k < 1000 && !written; ++k) {
        SCOPED_TRACE(k);
        other->Execute(c.theirs, {0});
        responder->clearRecords();
        bool changed = false;
        {
          db::fault::Plan plan(*connection, k, [&] {
            try {
              changed = other->Execute(c.theirs, {1}) > 0;
            } catch (const db::Error& e) {
              EXPECT_EQ(e.kind(), db::ErrorKind::Busy) << e.what();
            }
          });
          in::click(d.cmdOkCancel(0));
          ASSERT_TRUE(plan.Fired());
        }
        written = !d.IsLoaded();
        EXPECT_NE(changed, written);
        if (written) break;
        ++refused;
        ASSERT_EQ(responder->boxes().size(), 1u);
        EXPECT_EQ(responder->boxes()[0].text, c.told);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(d.GrdCol.TextMatrix(RowOf(d, "B001"), 1), "√") << "rows and marks stay";
      }
    });
    other->Execute(c.theirs, {0});
    EXPECT_TRUE(written);
    EXPECT_GE(refused, 3) << "checked before the write, and in it";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID > 22"), 2);
  }
}

TEST_F(WriteTest, ChosenRowsAreCheckedBeforeAnythingIsWritten) {
  const std::string nothing = "SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID > 22";
  Run([&](frmMakeOrder& d) {
    // The pen has no price.
    Choose(d, {"A001", "P207"});
    in::click(d.cmdOkCancel(0));
    EXPECT_TRUE(d.IsLoaded());
    // A bill date later than the rows' arrival dates.
    ClickMark(d, RowOf(d, "P207"));
    in::setFocus(*d.dtmInput->Control());
    d.dtmInput->Text("2026-03-25");
    in::click(d.cmdOkCancel(0));
    EXPECT_EQ(Cell(d, RowOf(d, "A001"), F::colPromiseDate), "2026-03-25");
    // An amount of 0.
    // An amount that rounds to nothing, with a price that does not.
    GoTo(d, RowOf(d, "A001"), F::colAmount);
    in::typeText("0.001");
    in::press(13);
    in::click(d.cmdOkCancel(0));
    // An empty date and a date that is none.
    d.dtmInput->Text("");
    in::click(d.cmdOkCancel(0));
    EXPECT_EQ(d.dtmInput->Text(), "2026-03-20");
    d.dtmInput->Text("2026-13-01");
    in::click(d.cmdOkCancel(0));
    d.dtmInput->Text("2027-03-01");
    in::click(d.cmdOkCancel(0));
    // A date of a closed period.
    d.dtmInput->Text("2026-02-10");
    in::click(d.cmdOkCancel(0));
    in::click(d.cmdOkCancel(1));
  });
  std::vector<std::string> texts;
  for (const auto& b : responder->boxes()) texts.push_back(b.text + "|" + b.caption + "|" + std::to_string(b.style));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "第9行的本币含税单价必须大于0！|提示信息|8240",
                       "第1行的约定到货日期不能小于制单日期！|提示信息|8240",
                       "第1行的本币含税金额必须大于0！|提示信息|8240",
                       "制单日期不能为空！|提示信息|8240",
                       "制单日期非法！|提示信息|8240",
                       "制单日期不在会计期间内，不能生成采购订单！|提示信息|8240",
                       "制单日期所在的会计期间已结账，不能生成采购订单！|提示信息|8240",
                   }));
  EXPECT_EQ(Count(nothing), 0);
}

TEST_F(WriteTest, NothingChosenClosesWithoutWriting) {
  const auto before = Snapshot();
  EXPECT_EQ(Run([&](frmMakeOrder& d) {
              Choose(d, {"P201"});  // marked, with nothing to buy
              in::click(d.cmdOkCancel(0));
              EXPECT_FALSE(d.IsLoaded());
            }),
            0);
  EXPECT_EQ(Run([&](frmMakeOrder& d) {
              Choose(d, {"A001"});
              in::click(d.cmdOkCancel(1));
            }),
            0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(host->SystemObject().Notifications().empty());
}

// The buyer is told while nobody waits on the database: another clerk saves while the box is open.
TEST_F(WriteTest, WithoutADefaultFlexibleValueNothingIsWritten) {
  OnAFile();
  connection->Execute("UPDATE FlexSegment SET lngDefaultValueID = 0 WHERE lngFlexSegmentID = 2");
  const auto before = Snapshot();
  responder->onBox([&](const ui::BoxRecord&) -> std::optional<int> {
    EXPECT_NO_THROW(other->Execute("UPDATE Customer SET strCustomerName = strCustomerName || '' WHERE lngCustomerID = 4"));
    return std::nullopt;
  });
  EXPECT_EQ(Run([&](frmMakeOrder& d) {
              Choose(d, {"A001"});
              in::click(d.cmdOkCancel(0));
              EXPECT_TRUE(d.IsLoaded());
              in::click(d.cmdOkCancel(1));
            }),
            0);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "请设置好此智能段段的默认值！智能段“采购类别”不能为空！");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WriteTest, ANumberTakenMeanwhileIsReplacedByTheNextFreeOne) {
  // Another user stores an order under the number just handed out ...
  connection->ExecuteScript(
      "CREATE TEMP TRIGGER taken AFTER INSERT ON main.ReceiptNumber WHEN NEW.lngSerial = 2 AND NEW.bytState = 1 "
      "BEGIN INSERT INTO PurchaseOrder (lngPurchaseOrderID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, "
      "lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID) VALUES (90, 2026, 3, 'CG', 2, 2, 4, "
      "'2026-03-20', 2, 1); END;");
  // ... and, for the second order, just before its head is stored.
  connection->ExecuteScript(
      "CREATE TEMP TRIGGER clash AFTER UPDATE ON main.KeyCounter WHEN NEW.strTableName = 'PurchaseOrder' AND "
      "NEW.lngLastID = 92 BEGIN INSERT INTO PurchaseOrder (lngPurchaseOrderID, intYear, bytPeriod, strReceiptNo, "
      "lngReceiptNo, lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID) VALUES (95, 2026, 3, 'CG', "
      "4, 2, 4, '2026-03-20', 2, 1); END;");
  const host::Long first = Run([&](frmMakeOrder& d) {
    Choose(d, {"A001", "B001"});
    in::click(d.cmdOkCancel(0));
  });
  EXPECT_EQ(first, 91);
  // The first order took the greatest CG number plus one (3), booked at once; the second was handed 4,
  // found it taken when its head was stored, and took 5.
  EXPECT_EQ(connection->Scalar("SELECT strReceiptNo || lngReceiptNo FROM PurchaseOrder WHERE lngPurchaseOrderID = 91")
                .toText(),
            "CG3");
  EXPECT_EQ(connection->Scalar("SELECT strReceiptNo || lngReceiptNo FROM PurchaseOrder WHERE lngPurchaseOrderID = 92")
                .toText(),
            "CG5");
  EXPECT_EQ(Count("SELECT bytState FROM ReceiptNumber WHERE bytPeriod = 3 AND lngBillTypeID = 1 AND lngSerial = 3"), 2);
  EXPECT_EQ(Count("SELECT bytState FROM ReceiptNumber WHERE bytPeriod = 3 AND lngBillTypeID = 1 AND lngSerial = 5"), 2);
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(WriteTest, ATemplateThatExpandsLinesGivesWayToAPlainOne) {
  connection->Execute("UPDATE BillType SET lngDefaultTemplateID = 3 WHERE lngBillTypeID = 1");
  connection->Execute(
      "INSERT INTO Template (lngTemplateID, strTemplateCode, strTemplateName, lngReceiptTypeID, strExpandCustom) "
      "VALUES (9, 'CG09', '采购订单备用格式', 1, ' ')");
  Run([&](frmMakeOrder& d) {
    Choose(d, {"A001"});
    in::click(d.cmdOkCancel(0));
  });
  EXPECT_EQ(Count("SELECT lngTemplateID FROM PurchaseOrder WHERE lngPurchaseOrderID = 23"), 2);
  // With no plain purchase template left the default one stays. (The chairs just ordered arrive this
  // week: the steel sheets are what is left to buy.)
  connection->Execute("UPDATE Template SET strExpandCustom = '自定项目1' WHERE lngReceiptTypeID = 1 AND lngTemplateID <> 3");
  Run([&](frmMakeOrder& d) {
    Choose(d, {"B001"});
    in::click(d.cmdOkCancel(0));
  });
  EXPECT_EQ(Count("SELECT lngTemplateID FROM PurchaseOrder WHERE lngPurchaseOrderID = 24"), 3);
}

TEST_F(WriteTest, AnOpenEditIsCommittedBeforeWritingAndARefusedOneStopsIt) {
  Run([&](frmMakeOrder& d) {
    const long pipe = RowOf(d, "P203");
    Choose(d, {"P203"});
    GoTo(d, pipe, F::colSuggested);
    in::typeText("-2");
    in::click(d.cmdOkCancel(0));
    EXPECT_TRUE(d.IsLoaded());
    GoTo(d, pipe, F::colSuggested);
    in::typeText("3");
    in::click(d.cmdOkCancel(0));
    EXPECT_FALSE(d.IsLoaded());
  });
  EXPECT_EQ(Count("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23"), 3000);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "建议本次采购量不能小于0！");
}

}  // namespace
}  // namespace make_order_test
