// Two sessions on one company file, each with its own connection and its own bill window: what one
// saves meanwhile is never undone or counted twice by the other's save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/cls_order.h"
#include "platform/ui/message_box.h"
#include "save/fixture.h"

namespace save_test {
namespace {

class TwoOperatorsTest : public show_test::ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    // The company in a file, and both sessions logged in as operator 1, made the maker of sale order 2.
    connection = db::Connection::Open(file.path().string());
    refhost::LoadSchema(*connection, true);
    connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
    host = std::make_unique<refhost::ReferenceHost>(connection, refhost::Login{1, 0, ""});
    other = db::Connection::Open(file.path().string());
    otherHost = std::make_unique<refhost::ReferenceHost>(other, refhost::Login{1, 0, ""});
    HandOver();
  }
  void TearDown() override {
    if (theirs) {
      theirs->Controller()->blnIsChanged = false;
      AsThem([&] { ui::Unload(*theirs); });
    }
    ShowTest::TearDown();
    otherHost.reset();
    other.reset();
    connection.reset();
    // The engine's journal files of the company file go with it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      std::filesystem::remove(file.path().string() + suffix, ec);
  }

  // Runs f with the other session's services in the library.
  template <class F>
  void AsThem(F&& f) {
    std::swap(host, otherHost);
    HandOver();
    f();
    std::swap(host, otherHost);
    HandOver();
  }
  // The other session opens the stored sale order in a window of its own and saves it with quantity q.
  void TheySave(host::Long id, const char* quantity) {
    AsThem([&] {
      theirs = std::make_unique<FrmSaleOrder>();
      ui::Load(*theirs);
      theirs->ShowAOldBill(id);
      ASSERT_EQ(theirs->Controller()->lngNowID, id);
      theirs->Controller()->WriteGrd(quantity, 1, G::colQuantity, false);
      theirs->Controller()->blnIsChanged = true;
      ASSERT_TRUE(theirs->SaveBill()) << Boxes() << host->BaseClassObject().MessageLog();
      theirs->Controller()->blnIsChanged = false;
      ui::Unload(*theirs);
      theirs.reset();
    });
  }
  double Steel() { return connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 3").toDouble(); }
  double Stored() {
    return connection->Scalar("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3").toDouble();
  }
  std::string Boxes() {
    std::string all;
    for (const auto& b : responder->boxes()) all += b.text + "|";
    return all;
  }

  boundary_test::TempPath file{".db"};
  std::shared_ptr<db::Connection> other;
  std::unique_ptr<refhost::ReferenceHost> otherHost;
  std::unique_ptr<FrmSaleOrder> theirs;
};

TEST_F(TwoOperatorsTest, ABillSavedByTheOtherSessionMeanwhileIsRefusedAndTheQuantitiesComeFromWhatIsStored) {
  const double steel = Steel();  // bill 2 has one line: 2000 kg of steel (item 3)
  ShowSale(2);
  FrmSaleOrder& mine = Sale();
  ASSERT_EQ(mine.Controller()->lngNowID, 2);
  mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);  // kg
  mine.Controller()->blnIsChanged = true;

  TheySave(2, "3000");
  ASSERT_DOUBLE_EQ(Stored(), 3000);
  ASSERT_DOUBLE_EQ(Steel(), steel + 1000);

  responder->clearRecords();
  EXPECT_FALSE(mine.SaveBill());
  EXPECT_NE(Boxes().find("本单据已被他人修改，不能保存！"), std::string::npos) << Boxes();
  EXPECT_DOUBLE_EQ(Stored(), 3000) << "their save stands";
  EXPECT_DOUBLE_EQ(Steel(), steel + 1000);

  // Shown again, the change made once more: it moves the quantity from what they stored.
  mine.Controller()->blnIsChanged = false;
  ShowSale(2);
  mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);
  mine.Controller()->blnIsChanged = true;
  ASSERT_TRUE(mine.SaveBill()) << Boxes();
  EXPECT_DOUBLE_EQ(Stored(), 2500);
  EXPECT_DOUBLE_EQ(Steel(), steel + 500);
}

TEST_F(TwoOperatorsTest, ABillDeletedOrApprovedMeanwhileIsRefusedWithItsMessage) {
  struct Case {
    const char* what;
    const char* sql;
    const char* told;
  };
  const Case cases[] = {
      {"approved", "UPDATE SaleOrder SET bytStatus = 2 WHERE lngSaleOrderID = 2", "本单据已被他人审批，不能保存！"},
      {"deleted", "DELETE FROM SaleOrder WHERE lngSaleOrderID = 2", "本单据已被他人删除，不能保存！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowSale(2);
    FrmSaleOrder& mine = Sale();
    ASSERT_EQ(mine.Controller()->lngNowID, 2);
    mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);
    mine.Controller()->blnIsChanged = true;
    const double steel = Steel();
    other->Execute("BEGIN");
    if (std::string(c.what) == "deleted") other->Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = 2");
    other->Execute(c.sql);
    other->Execute("COMMIT");
    responder->clearRecords();
    EXPECT_FALSE(mine.SaveBill());
    EXPECT_NE(Boxes().find(c.told), std::string::npos) << Boxes();
    EXPECT_DOUBLE_EQ(Steel(), steel);
    mine.Controller()->blnIsChanged = false;
  }
}

}  // namespace
}  // namespace save_test
