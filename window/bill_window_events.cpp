// The events of the bill window's controls: mouse presses on the sheet, the head and the grid, the check
// boxes, the command buttons, and the host's input controls. Most only decide whether the event applies
// (the bill may be edited, which button, where the input stands) and hand it to the controller.
#include <memory>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "platform/db/db.h"
#include "platform/ui/basics.h"
#include "platform/ui/message_box.h"
#include "window/bill_window.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {

constexpr Long kGridWithoutInput = 10;
constexpr int kCustomPointer = 99;
// The executed quantity says a line is closed when it reaches the quantity.
bool FullyExecuted(clsOrder& order, long row) {
  const std::string quantity = order.strGrdCell(row, BillGrid::colQuantity, true);
  return MP::StrToDbl(quantity) != 0 && order.strGrdCell(row, BillGrid::colDoneQuantity, true) == quantity;
}

// What a box's click may change of the window before its work fails part-way (a void tick takes the bill's
// editing, its close box and its commands away, a void taken back gives them again), to be put back as it
// was. Reading it reads nothing from the database.
class WindowAsItWas {
 public:
  explicit WindowAsItWas(BillWindow& w)
      : w_(w), changed_(w.Controller()->blnIsChanged), edit_(w.blnEdit), orderEdit_(w.Controller()->EditFlag()) {
    for (ui::Window* control : Controls()) enabled_.push_back(control->Enabled());
  }
  void PutBack() {
    clsOrder& order = *w_.Controller();
    order.blnIsChanged = changed_;
    w_.blnEdit = edit_;
    order.mblnEdit(orderEdit_);
    std::size_t i = 0;
    for (ui::Window* control : Controls())
      if (i < enabled_.size()) control->Enabled(enabled_[i++]);
  }

 private:
  std::vector<ui::Window*> Controls() {
    std::vector<ui::Window*> out;
    for (ui::CheckBox& box : w_.chkPrint) out.push_back(&box);
    for (ui::CommandButton& button : w_.cmdButton) out.push_back(&button);
    if (w_.CommandBom) out.push_back(w_.CommandBom.get());
    out.push_back(&w_.cmdConfirmInfo);
    return out;
  }

  BillWindow& w_;
  bool changed_, edit_, orderEdit_;
  std::vector<bool> enabled_;
};

}  // namespace

// The host's input controls answer through these.
class BillWindow::InputSinks {
 public:
  explicit InputSinks(BillWindow& w) : text(w), spin(w), amount(w), flexible(w) {
    for (int i = 0; i < w.refInputCount(); ++i) lists.push_back(std::make_unique<ListSink>(w, i));
  }

  struct TextSink final : host::TEditEvents {
    explicit TextSink(BillWindow& w) : w(w) {}
    void Change() override {
      if (w.controller_) w.controller_->txtInput_Change();
    }
    void Click() override {
      if (w.blnEdit) w.ToggleCloseMark();
    }
    void KeyPress(host::Integer& keyAscii) override {
      // The close column takes Space alone, as a toggle; every other key is swallowed there.
      if (!w.controller_ || w.controller_->bytRegion != InputRegion::GridCell ||
          w.controller_->lngOldCol != BillGrid::colClosed)
        return;
      const bool toggle = keyAscii == ui::key::Space;
      keyAscii = 0;
      if (toggle) w.ToggleCloseMark();
    }
    BillWindow& w;
  };
  struct SpinSink final : host::TEditEvents {
    explicit SpinSink(BillWindow& w) : w(w) {}
    void Change() override { w.OnShortTextChange(); }
    BillWindow& w;
  };
  struct AmountSink final : host::CalEditEvents {
    explicit AmountSink(BillWindow& w) : w(w) {}
    void Event(host::Integer eventNo, host::Integer code) override {
      if (!w.policy_.input.amountDropOpensDiscount || eventNo != 11 || code != 32 || !w.controller_) return;
      clsOrder& order = *w.controller_;
      if (order.bytRegion == InputRegion::GridCell && (order.lngOldCol == 4 || order.lngOldCol == 5)) {
        bool byMouse = false;
        order.GetDiscPrice(byMouse);
      }
    }
    BillWindow& w;
  };
  struct ListSink final : host::ListTextEvents {
    ListSink(BillWindow& w, int index) : w(w), index(index) {}
    void Choose() override {
      if (w.controller_) w.controller_->refInput_Choose(static_cast<host::Integer>(index));
    }
    void ReferNew() override { request(0); }
    void ReferEdit() override { request(1); }
    void ReferDelete() override { request(2); }
    void request(host::Integer kind) {
      if (w.controller_) w.controller_->refNewEditDel(kind);
    }
    BillWindow& w;
    int index;
  };
  struct FlexSink final : host::FlexibleInEvents {
    explicit FlexSink(BillWindow& w) : w(w) {}
    void FlexNew(Long segment, host::ListText* input) override { request(0, segment, input); }
    void FlexEdit(Long segment, host::ListText* input) override { request(1, segment, input); }
    void FlexDelete(Long segment, host::ListText* input) override { request(2, segment, input); }
    void FlexNotFound(Long segment, host::ListText* input, std::string_view text) override {
      w.OnFlexNotFound(segment, input, text);
    }
    void request(host::Integer kind, Long segment, host::ListText* input) {
      if (w.controller_) w.controller_->FlexEvent(kind, segment, input);
    }
    BillWindow& w;
  };

  TextSink text;
  SpinSink spin;
  AmountSink amount;
  FlexSink flexible;
  std::vector<std::unique_ptr<ListSink>> lists;
};

void BillWindow::InputSinksDeleter::operator()(InputSinks* sinks) const { delete sinks; }

void BillWindow::AdviseHostInputs() {
  inputSinks_.reset(new InputSinks(*this));
  txtInput_->Advise(&inputSinks_->text);
  spinInput_->Advise(&inputSinks_->spin);
  curInput_->Advise(&inputSinks_->amount);
  flexibleIn_->Advise(&inputSinks_->flexible);
  for (std::size_t i = 0; i < refInputs_.size(); ++i) refInputs_[i]->Advise(inputSinks_->lists[i].get());
}

// ---- Wiring ------------------------------------------------------------------------------------------------------

void BillWindow::WireControlEvents() {
  MouseDown = [this](int button, int, double, double) { OnWindowMouseDown(button); };
  MouseUp = [this](int button, int, double, double) {
    if (button == ui::RightButton) PopupBillMenu();
  };
  LblBack.MouseDown = [this](int button, int, double, double) {
    const bool forgiving = TakeFocus();
    AfterFocus(forgiving, [&] {
      if (controller_ && (button == ui::RightButton || blnEdit)) controller_->LblBack_MouseUp(button);
    });
  };
  LblBack.MouseUp = [this](int button, int, double, double) {
    if (button == ui::RightButton && controller_) PopupBillMenu();
  };

  lblHead.MouseDown = [this](int index, int button, int, double x, double y) { OnHeadMouseDown(index, button, x, y); };
  lblHead.MouseUp = [this](int, int button, int, double, double) {
    if (button == ui::RightButton) PopupBillMenu();
  };
  lblHead.Change = [this](int index) {
    if (index == 5) ApplyTemplateChange();
  };
  lblField.MouseDown = [this](int index, int button, int, double x, double y) { OnFieldMouseDown(index, button, x, y); };
  lblField.MouseUp = [this](int, int button, int, double, double) {
    if (button == ui::RightButton) PopupBillMenu();
  };
  lblField.Change = [this](int index) {
    // The company and partner fields may be wider than their box: the whole text shows as a tip.
    if (index == 0 || index == 1) lblField(index).ToolTipText(lblField(index).Caption());
  };
  lblFieldCaption.MouseDown = [this](int index, int button, int, double x, double y) {
    if (blnEdit && controller_) controller_->Field_MouseUp(static_cast<host::Integer>(index), button, x, y);
  };
  lblTitle.Click = [this](int index) {
    BuildCreditNoteMsg();
    if (blnEdit && controller_) controller_->lblTitle_Click(static_cast<host::Integer>(index), true);
  };
  lblTitle.Change = [this](int index) { lblTitle(index).ToolTipText(lblTitle(index).Caption()); };
  lblMemo.Click = [this](int index) {
    if (!blnEdit || !controller_) return;
    bool dropDown = false;
    controller_->Memo_Click(static_cast<host::Integer>(index), dropDown);
  };

  GrdCol.MouseDown = [this](int button, int shift, double x, double y) { OnGridMouseDown(button, shift, x, y); };
  GrdCol.MouseMove = [this](int, int, double x, double y) { OnGridMouseMove(x, y); };
  GrdCol.MouseUp = [this](int button, int shift, double x, double y) {
    if (button == ui::RightButton) {
      // The menu acts on the line clicked, made current first; a value the open input may not leave with
      // keeps the menu closed.
      if (!controller_ || controller_->GrdCol_RightMouseUp(x, y)) PopupLineMenu();
      return;
    }
    // The grid has taken the focus by now: the cell's input takes it over.
    if (button == ui::LeftButton && controller_) {
      if (!TakesTyping()) controller_->bytRegion = kGridWithoutInput;
      controller_->GrdCol_Mouseup(button, shift, x, y);
    }
  };
  GrdCol.Scroll = [this] {
    if (controller_) controller_->grdCol_Scroll();
  };

  chkPrint.Click = [this](int index) { OnCheckBoxClick(index); };
  cmdButton.Click = [this](int index) { OnCommandButtonClick(index); };
  cmdConfirmInfo.Click = [this] { ShowApprovalFlowInfo(); };
  cmbInput.Click = [this] {
    if (blnEdit) OnBillTypeChosen();
  };
}

// ---- Focus and the mouse -------------------------------------------------------------------------------------------

// A press on a window that is not the host's active child makes it active first; from then on the
// press's remaining steps may fail without stopping the others. True in that case.
bool BillWindow::TakeFocus() {
  try {
    if (hostsvc::MainWindow().ActiveForm() == this) return false;
  } catch (...) {
    // Without the host's main window nothing tells which window is active.
  }
  try {
    SetFocus();
  } catch (...) {
    // A window that cannot take the focus still handles the press.
  }
  return true;
}

template <class F>
void BillWindow::AfterFocus(bool forgiving, F&& f) {
  if (!forgiving) {
    f();
    return;
  }
  try {
    f();
  } catch (...) {
    // The press went to a window that had to be activated first: what failed is skipped.
  }
}

void BillWindow::OnWindowMouseDown(int button) {
  const bool forgiving = TakeFocus();
  AfterFocus(forgiving, [&] {
    if (controller_ && (button == ui::RightButton || blnEdit)) controller_->Form_MouseUp(button);
  });
}

void BillWindow::OnHeadMouseDown(int index, int button, double x, double y) {
  const bool forgiving = TakeFocus();
  if (button != ui::RightButton && !blnEdit) return;
  if (button == ui::RightButton) {
    AfterFocus(forgiving, [&] {
      if (controller_) controller_->Form_MouseUp(button);
    });
    return;
  }
  if (button != ui::LeftButton) return;
  AfterFocus(forgiving, [&] { BuildCreditNoteMsg(); });
  // Only the value labels open an input; the captions beside them do not.
  if (index % 2 == 0 || !controller_) return;
  AfterFocus(forgiving, [&] {
    const ui::Label& label = lblHead(index);
    bool dropDown = x >= label.Width() - clsOrder::DropButtonWidth() && x <= label.Width() && y >= 0 &&
                    y <= label.Height();
    controller_->Head_Click(static_cast<host::Integer>(index), dropDown);
    controller_->UpdateMainEditMenu();
  });
}

void BillWindow::OnFieldMouseDown(int index, int button, double x, double y) {
  const bool forgiving = TakeFocus();
  if (button == ui::LeftButton) AfterFocus(forgiving, [&] { BuildCreditNoteMsg(); });
  if (!controller_ || (button != ui::RightButton && !blnEdit)) return;
  AfterFocus(forgiving,
             [&] { controller_->Field_MouseUp(static_cast<host::Integer>(index), button, x, y); });
}

void BillWindow::OnGridMouseDown(int button, int shift, double x, double y) {
  const bool forgiving = TakeFocus();
  if (!controller_) return;
  AfterFocus(forgiving, [&] {
    // A bill that takes no typing opens no input in its grid; the left button acts when it is released.
    if (button != ui::RightButton && !TakesTyping()) controller_->bytRegion = kGridWithoutInput;
    if (button != ui::LeftButton) controller_->GrdCol_Mouseup(button, shift, x, y);
  });
}

void BillWindow::OnGridMouseMove(double x, double y) {
  // Over the close column the grid shows the window's own pointer.
  const long left = GrdCol.LeftCol();
  if (left > 12) return;
  double edge = GrdCol.ColWidth(1);
  for (long c = left; c <= BillGrid::colClosed - 1; ++c) edge += GrdCol.ColWidth(c);
  const bool over = x > edge && x < edge + GrdCol.ColWidth(BillGrid::colClosed) && y > GrdCol.RowHeight(0);
  GrdCol.MousePointer(over ? kCustomPointer : ui::vbDefault);
}

// ---- Check boxes and buttons ------------------------------------------------------------------------------------

void BillWindow::OnCheckBoxClick(int index) {
  if (!controller_ || !controller_->blnChangeEvent) return;
  ui::CheckBox& box = chkPrint(index);
  const int clicked = box.Value();
  const int shownBefore = clicked == 1 ? 0 : 1;
  WindowAsItWas asItWas(*this);
  try {
    CheckBoxClicked(index);
  } catch (const std::exception& e) {
    // A click whose work could not be done (a read that failed) leaves the box and the bill as they were
    // (a bill not changed before asks nothing and saves nothing after it), and the clerk learns why
    // instead of the host's event failing in silence.
    if (!controller_) return;
    clsOrder& order = *controller_;
    if (box.Value() != shownBefore) {
      RestoreOnExit quiet(order.blnChangeEvent, false);
      box.Value(shownBefore);
    }
    asItWas.PutBack();
    if (index == 1) quietly([&] { shownBefore == 1 ? DrawVoidStamp() : EraseVoidStamp(); });
    quietly([&] { order.ShowMsgOther(hWnd(), NotDoneBecause(e, "单据没有改变"), kWarn, "修改单据"); });
  }
}

void BillWindow::CheckBoxClicked(int index) {
  clsOrder& order = *controller_;
  // What the bill takes decides whether the click stands (the controller puts a refused one back).
  if (!order.CHK_CLICK(static_cast<host::Integer>(index))) return;
  const bool followOrganization = policy_.input.boxesFollowBillOrganization;
  if (!followOrganization) order.blnIsChanged = true;
  switch (index) {
    case 0:
      order.blnIsChanged = true;
      if (!followOrganization) return;
      break;
    case 1:
      VoidBill();
      break;
    case 2: {
      ui::CheckBox& box = chkPrint(2);
      if (order.lngNowID == 0) {
        // Only a stored bill can be closed.
        RestoreOnExit quiet(order.blnChangeEvent, false);
        box.Value(0);
        return;
      }
      const bool closed = box.Value() == 1;
      for (long r = 1; r < GrdCol.Rows(); ++r) {
        if (closed && !order.blnNotNullRow(r)) continue;
        order.WriteGrd(closed ? "√" : "", r, BillGrid::colClosed, true);
      }
      break;
    }
    default:
      break;
  }
  if (!followOrganization) order.UpdateMainEditMenu();
}

void BillWindow::OnCommandButtonClick(int index) {
  if (mblnButtonBusy) return;
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{mblnButtonBusy};
  mblnButtonBusy = true;
  if (index != 5 && controller_) {
    // What is typed goes in first; a commit that fails (a read it needs) says why, as the command itself
    // would have, and the button does nothing.
    if (!CommitOpenInput()) return;
    host::Integer at = static_cast<host::Integer>(index);
    if (!controller_->cmdButton_Click(at)) return;
  }
  RunCommandButton(index);
}

// ---- The host's inputs --------------------------------------------------------------------------------------------

void BillWindow::OnBillTypeChosen() {
  if (!controller_) return;
  controller_->SaveInput2Form(true);
  if (controller_->bytRegion != InputRegion::HeadLabel) return;
  const db::Value value = MP::QueryListValue(21, MP::LookupIDByText(cmbInput.Text()), 0);
  const Long templateID = value.isNull() ? 0 : static_cast<Long>(value.toLong());
  std::string code, name;
  MP::GetListItemCodeName(21, templateID, code, name);
  // The ID first: the new name applies the template that the ID names.
  lblHead(4).Tag(std::to_string(templateID));
  lblHead(5).Caption(name);
}

void BillWindow::OnShortTextChange() {
  if (!spinInput_) return;
  // These characters would end the texts the bill's statements are built of.
  if (!MP::ContainsAnyChar(spinInput_->Text(), "'\"/$")) return;
  ui::Beep();
  MP::PostKey(spinInput_->hWnd(), ui::key::Back);
}

void BillWindow::ToggleCloseMark() {
  if (!controller_ || !txtInput_) return;
  clsOrder& order = *controller_;
  if (order.bytRegion != InputRegion::GridCell || order.lngOldCol != BillGrid::colClosed) return;
  host::TEdit& input = *txtInput_;
  const long row = GrdCol.Row();
  RestoreOnExit quiet(order.blnChangeEvent, false);
  if (!input.Text().empty()) {
    if (FullyExecuted(order, row)) return;
    input.Text("");
    if (chkPrint(2).Value() == 1) chkPrint(2).Value(0);
    return;
  }
  input.Text("√");
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    if (r == row || !order.blnNotNullRow(r)) continue;
    if (hostsvc::Trim(GrdCol.TextMatrix(r, BillGrid::colClosed)) != "√") return;
  }
  chkPrint(2).Value(1);
}

void BillWindow::OnFlexNotFound(Long segment, host::ListText* segmentInput, std::string_view text) {
  if (!segmentInput || !controller_) return;
  const std::string question =
      std::string(text) + "“" + segmentInput->Text() + "”不存在或不可用，是否新增？";
  if (MP::ShowMsg(static_cast<Long>(hWnd()), question, 8228, "填制单据") == ui::vbYes)
    controller_->FlexEvent(0, segment, segmentInput);
  else
    segmentInput->Text("");
}

}  // namespace brennick
