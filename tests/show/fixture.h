// Showing bills as a host does: the library's class made through its factory, the reference host's
// services handed over, the default windows (and NewBillFrom's) driven through _OrerBillInterface, and
// the host's message loop run after each call. A settings file of the test's own keeps the user's away.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "boundary/fixture.h"
#include "boundary/orer_bill_interface.h"
#include "controller/cls_order.h"
#include "platform/com/class_factory.h"
#include "platform/com/exports.h"
#include "platform/settings/settings.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"

namespace show_test {

using brennick::FrmPurchaseOrder;
using brennick::FrmSaleOrder;
using brennick::ModuleType;
using brennick::_OrerBillInterface;

class ShowTest : public boundary_test::BoundaryTest {
 protected:
  void SetUp() override {
    BoundaryTest::SetUp();
    std::random_device rd;
    settingsFile = (std::filesystem::temp_directory_path() / ("brennick-show-" + std::to_string(rd()) + ".ini")).string();
    prefs::SetStoreFile(settingsFile);
    com::ComPtr<com::IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
              com::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, brennick::IID__OrerBillInterface, object.putVoid()), com::S_OK);
    HandOver();
  }
  void TearDown() override {
    // What a test left changed or typed is dropped, so that unloading asks nothing.
    for (brennick::BillWindow* w : {static_cast<brennick::BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                                    static_cast<brennick::BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())})
      if (w && w->Controller()) {
        w->Controller()->InputCtrInvisible(false);
        w->Controller()->blnIsChanged = false;
      }
    object.reset();
    BoundaryTest::TearDown();
    std::error_code ec;
    std::filesystem::remove(settingsFile, ec);
    std::filesystem::remove(settingsFile + ".lock", ec);
  }

  // The host's services through the interface's own properties.
  void HandOver() {
    ASSERT_EQ(object->putref_mgclsTemplate(host->Template().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsReportBook(host->ReportBook().get()), com::S_OK);
    ASSERT_EQ(object->putref_mfrmMain(host->MainWindow().get()), com::S_OK);
    ASSERT_EQ(object->putref_mfrmMainOther(host->OwnerWindow().get()), com::S_OK);
    ASSERT_EQ(object->putref_mMsgForm(host->MessageForm().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsEniv(host->Environment().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsSys(host->System().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsBase(host->AccountBase().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsBusinessPub(host->BusinessRules().get()), com::S_OK);
    ASSERT_EQ(object->putref_mFilter(host->Filter().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsFlow(host->Flow().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsBaseClass(host->BaseClass().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsRight(host->Rights().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsPublicForm(host->PublicForms().get()), com::S_OK);
    ASSERT_EQ(object->putref_mgclsAccount(host->Account().get()), com::S_OK);
  }

  // Logs in as another operator of the demo data (before any window is touched).
  void LoginAs(host::Long operatorID) {
    host = std::make_unique<refhost::ReferenceHost>(connection, refhost::Login{operatorID, 0, ""});
    HandOver();
  }

  // The host's message loop after a call: the windows paint, the library draws its sheet.
  static void Pump() { ui::DoEvents(); }

  bool SaleNothing() {
    com::VARIANT_BOOL flag = 0;
    EXPECT_EQ(object->get_blnSaleBillIsNothing(&flag), com::S_OK);
    return flag != 0;
  }
  bool PurchaseNothing() {
    com::VARIANT_BOOL flag = 0;
    EXPECT_EQ(object->get_blnPurchaseBillIsNothing(&flag), com::S_OK);
    return flag != 0;
  }
  void ShowSale(host::Long id, ModuleType type = ModuleType::Normal) {
    ASSERT_EQ(object->FrmSaleOrder_ShowAOldBill(id, type), com::S_OK);
    Pump();
  }
  void ShowPurchase(host::Long id, ModuleType type = ModuleType::Normal) {
    ASSERT_EQ(object->FrmPurchaseOrder_ShowAOldBill(id, type), com::S_OK);
    Pump();
  }  // A stored bill of the kind, shown by the host; its window.
  brennick::BillWindow& ShowStored(bool sale, host::Long id) {
    if (sale)
      ShowSale(id);
    else
      ShowPurchase(id);
    return sale ? static_cast<brennick::BillWindow&>(Sale()) : Purchase();
  }

  void NewSale(ModuleType type = ModuleType::Normal) {
    ASSERT_EQ(object->ShowANewBill(0, com::VARIANT_TRUE, type), com::S_OK);
    Pump();
  }
  void NewPurchase(ModuleType type = ModuleType::Normal) {
    ASSERT_EQ(object->FrmPurchaseOrder_ShowANewBill(0, com::VARIANT_TRUE, com::VARIANT_TRUE, type), com::S_OK);
    Pump();
  }
  static FrmSaleOrder& Sale() { return *FrmSaleOrder::DefaultIfCreated(); }
  static FrmPurchaseOrder& Purchase() { return *FrmPurchaseOrder::DefaultIfCreated(); }

  // The grid's line menu, opened with the right button on the current line; the item with that caption
  // is chosen when one is named. The record of the menu as it showed.
  ui::PopupRecord LineMenu(brennick::BillWindow& w, const std::string& choose = "") {
    if (!choose.empty()) responder->choose(choose);
    const std::size_t before = responder->popups().size();
    const long row = w.GrdCol.Row();
    ui::input::mouseUp(w.GrdCol, 300, w.GrdCol.RowPos(row) + w.GrdCol.RowHeight(row) / 2, ui::RightButton);
    Pump();
    EXPECT_EQ(responder->popups().size(), before + 1);
    return responder->popups().empty() ? ui::PopupRecord{} : responder->popups().back();
  }
  // The bill's pop-up menu, opened with a right click on the sheet (which first commits and parks an
  // open input); the item with that caption is chosen when one is named. The record of the menu as it
  // showed.
  ui::PopupRecord BillMenu(brennick::BillWindow& w, const std::string& choose = "") {
    if (!choose.empty()) responder->choose(choose);
    const std::size_t before = responder->popups().size();
    ui::input::clickAt(w.LblBack, 300, 300, ui::RightButton);
    Pump();
    EXPECT_EQ(responder->popups().size(), before + 1);
    return responder->popups().empty() ? ui::PopupRecord{} : responder->popups().back();
  }

  // The reserved and booked numbers of the host's numbering, one text per row.
  std::string Numbering() {
    auto rs = connection->OpenResultset(
        "SELECT intYear || '/' || bytPeriod || '/' || lngBillTypeID || '/' || strPrefix || '/' || lngSerial || '/' || "
        "bytState FROM ReceiptNumber ORDER BY 1");
    std::string out;
    for (; !rs->IsEOF(); rs->MoveNext()) out += (*rs)[0].toText() + ";";
    return out;
  }
  long long Count(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toLong();
  }

  com::ComPtr<_OrerBillInterface> object;
  std::string settingsFile;
};

}  // namespace show_test
