// Bill windows of one kind opened on stored bills, for the loading and writing tests of both windows.
#pragma once
#include <memory>
#include <vector>

#include "boundary/module_public.h"
#include "controller/fixture.h"

namespace controller_test {

template <class Window>
class StoredBillTest : public BillTest {
 protected:
  void TearDown() override {
    for (auto& w : windows) {
      if (w->Controller()) w->Controller()->blnIsChanged = false;
      ui::Unload(*w);
    }
    windows.clear();
    BillTest::TearDown();
  }

  // Logs in as another operator of the demo data (before any window is opened).
  void LoginAs(host::Long operatorID) {
    HandOver(nullptr);
    refhost::Login login;
    login.operatorID = operatorID;
    host = std::make_unique<refhost::ReferenceHost>(connection, login);
    HandOver(host.get());
  }

  // A loaded window, prepared the way showing a stored bill prepares it.
  Window& Prepared(host::Long billID) {
    windows.push_back(std::make_unique<Window>());
    Window& w = *windows.back();
    ui::Load(w);
    w.blnEdit = true;
    w.Controller()->lngNowID = billID;
    w.Controller()->blnRefresh = false;
    w.Controller()->mblnEdit(true);
    return w;
  }

  static double Number(Window& w, long row, int col) {
    return brennick::ModulePublic::StrToDbl(w.Controller()->strGrdCell(row, col, false));
  }

  std::vector<std::unique_ptr<Window>> windows;
};

}  // namespace controller_test
