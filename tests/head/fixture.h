// Typing a bill's head as a person does: the bill shown through the interface, then clicks on its labels
// and keys through the platform's input driver (the key hook first, then the window's key preview, then
// the focused input).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "host/controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "refhost/host_controls.h"
#include "show/fixture.h"
#include "window/bill_window.h"

namespace head_test {

using brennick::BillWindow;
using brennick::clsOrder;
using show_test::FrmPurchaseOrder;
using show_test::FrmSaleOrder;
namespace key = ui::key;
namespace input = ui::input;

class HeadTest : public show_test::ShowTest {
 protected:
  static clsOrder& Order(BillWindow& w) { return *w.Controller(); }
  // The input now placed by the controller (nullptr when none).
  static host::HostControl* Input(BillWindow& w) { return Order(w).CurrentInput(); }
  // Where the input stands: "region/index", or "parked" when it stands off the sheet.
  static std::string Place(BillWindow& w) {
    clsOrder& o = Order(w);
    if (!o.CurrentInput() || o.CurrentInput()->Left() < 0) return "parked";
    return std::to_string(o.bytRegion) + "/" + std::to_string(o.bytIndex);
  }
  static bool InputHasFocus(BillWindow& w) {
    return Input(w) && Input(w)->Control() && Input(w)->Control()->HasFocus();
  }
  // A left click in the middle of a head field (away from its drop button).
  static void ClickField(BillWindow& w, int index) {
    ui::Label& f = w.lblField(index);
    input::clickAt(f, f.Width() / 3, f.Height() / 2);
  }
  // What a person types replaces the value the input shows selected; an empty text clears it.
  static void Type(const std::string& text) {
    input::press(key::Delete);
    input::typeText(text);
  }
  static void Tab() { input::press(key::Tab); }
  // A place of the head opened by a click (the partner for place -1, else head field `place`), the text
  // typed into it and the place left with Tab.
  static void TypeInto(BillWindow& w, int place, const std::string& text) {
    if (place < 0)
      input::click(w.lblHead(1));
    else
      ClickField(w, place);
    Type(text);
    Tab();
  }
  // Shift held down as a person holds it while pressing Tab.
  static void ShiftTab() {
    input::keyDown(key::Shift, ui::ShiftMask);
    input::press(key::Tab, ui::ShiftMask);
    input::keyUp(key::Shift);
  }
  std::string LastBox() const { return responder->boxes().empty() ? "" : responder->boxes().back().text; }
  // The grid's rows from `first` on (only those that hold an item when `filledOnly`), every cell, a row a
  // line: what tells that nothing changed.
  static std::string GridText(BillWindow& w, long first = 0, bool filledOnly = false) {
    std::string out;
    for (long r = first; r < w.GrdCol.Rows(); ++r) {
      if (filledOnly && Order(w).lngGrdCell(r, brennick::BillGrid::colItemID) == 0) continue;
      for (long c = 0; c < w.GrdCol.Cols(); ++c) out += w.GrdCol.TextMatrix(r, c) + "\t";
      out += "\n";
    }
    return out;
  }
};

}  // namespace head_test
