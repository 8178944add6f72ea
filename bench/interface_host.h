// A company handed to the library the way a host hands it over: the library's class made through its
// class factory, the reference host's fifteen objects put into its properties, a responder for the
// boxes nobody answers and a settings file of its own (the user's stays untouched). Everything is
// taken back when it goes.
#pragma once
#include <memory>
#include <string>

#include "boundary/orer_bill_interface.h"

namespace db {
class Connection;
}
namespace refhost {
class ReferenceHost;
}
namespace ui {
class Form;
class TestResponder;
}  // namespace ui

namespace bench {

struct InterfaceHost {
  explicit InterfaceHost(std::shared_ptr<db::Connection> company);
  ~InterfaceHost();
  InterfaceHost(const InterfaceHost&) = delete;
  InterfaceHost& operator=(const InterfaceHost&) = delete;

  // A window of its own for bills of the receipt type (OrerBillInterface.NewBillFrom: 12 sale, 1
  // purchase), and its form.
  com::ComPtr<com::IDispatch> NewWindow(long receiptType);
  com::ComPtr<com::IDispatch> NewSaleWindow() { return NewWindow(12); }
  static ui::Form& FormOf(com::IDispatch* window);

  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
  com::ComPtr<brennick::_OrerBillInterface> library;
  ui::TestResponder* responder = nullptr;

 private:
  std::string settings_;
};

}  // namespace bench
