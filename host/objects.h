// The host's creatable objects: what the library makes with New in the host's libraries (a print engine
// per print, a list-settings object per list, the controller's quantity editor, a record object) and the
// host input controls it places on its forms. The reference host hands this factory out; every object
// comes with one reference owned by the caller.
#pragma once
#include <memory>

#include "host/controls.h"
#include "host/list_settings.h"
#include "host/print_engine.h"
#include "host/quantity_editor.h"
#include "host/record_class.h"

namespace host {

struct HostObjects : com::IUnknown {
  virtual com::ComPtr<PrintEngine> CreatePrintEngine() = 0;
  virtual com::ComPtr<ListSettings> CreateListSettings() = 0;
  virtual com::ComPtr<QuantityEditor> CreateQuantityEditor() = 0;
  virtual com::ComPtr<RecordClass> CreateRecordClass() = 0;
  // Input controls placed on the form under the given name; the form owns their platform controls.
  virtual std::unique_ptr<ListText> CreateListText(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<TEdit> CreateTEdit(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<CalEdit> CreateCalEdit(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<Calendar> CreateCalendar(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<SpinEdit> CreateSpinEdit(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<ReceiptList> CreateReceiptList(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<PriceList> CreatePriceList(ui::Form* form, std::string_view name) = 0;
  virtual std::unique_ptr<FlexibleIn> CreateFlexibleIn(ui::Form* form, std::string_view name) = 0;

 protected:
  ~HostObjects() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::HostObjects> {
  static constexpr IID value{0x4ADB6922, 0x3FB6, 0x519B, {0xA9, 0x4C, 0xF0, 0x2B, 0x77, 0xDE, 0x52, 0x26}};
};
}  // namespace com
