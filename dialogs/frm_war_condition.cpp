#include "dialogs/frm_war_condition.h"

#include <cmath>
#include <exception>

#include "boundary/module_public.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"

namespace brennick {

namespace {

constexpr const char* kAmountPattern = "##,##0.00";
constexpr long kMostDays = 999;
constexpr const char* kAlarmCaption = "采购订单报警设置";

// A text that is a number as the platform reads one ("1,000.00" included); an empty text is none.
std::optional<double> NumberOf(const std::string& text) {
  if (!txt::IsNumeric(text)) return std::nullopt;
  try {
    return txt::CDbl(text);
  } catch (...) {
    return std::nullopt;
  }
}

bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A day count the boxes accept: a whole number from 0 to 999.
std::optional<long> DaysOf(const std::string& text) {
  const auto n = NumberOf(text);
  if (!n || *n != std::floor(*n) || *n < 0 || *n > kMostDays) return std::nullopt;
  return static_cast<long>(*n);
}

}  // namespace

frmWarCondition::frmWarCondition()
    : ui::Form("frmWarCondition"),
      chkDayOver(this, "chkDayOver"),
      txtDayOver(this, "txtDayOver"),
      udDayOver(this, "udDayOver"),
      Label1(this, "Label1"),
      chkDayBefore(this, "chkDayBefore"),
      txtDayBefore(this, "txtDayBefore"),
      udDayBefore(this, "udDayBefore"),
      Label2(this, "Label2"),
      chkAmount(this, "chkAmount"),
      txtAmount(this, "txtAmount"),
      Label3(this, "Label3"),
      txtNote(this, "txtNote"),
      cmdOK(this, "cmdOK") {
  Caption(kAlarmCaption);
  BorderStyle(3);
  ShowInTaskbar(false);
  StartUpPosition(2);
  Move(0, 0, 5085, 4140);

  chkDayOver.Caption("超过到货日期");
  chkDayOver.Move(240, 240, 1575, 255);
  txtDayOver.Move(1860, 210, 615, 300);
  udDayOver.Move(2475, 210, 255, 300);
  Label1.Caption("天报警");
  Label1.Move(2820, 270, 735, 255);

  chkDayBefore.Caption("提前到货日期");
  chkDayBefore.Move(240, 720, 1575, 255);
  txtDayBefore.Move(1860, 690, 615, 300);
  udDayBefore.Move(2475, 690, 255, 300);
  Label2.Caption("天报警");
  Label2.Move(2820, 750, 735, 255);

  chkAmount.Caption("订单金额超过");
  chkAmount.Move(240, 1200, 1575, 255);
  txtAmount.Move(1860, 1170, 1875, 300);
  txtAmount.Alignment(ui::vbRightJustify);
  Label3.Caption("元报警");
  Label3.Move(3780, 1230, 735, 255);

  for (ui::TextBox* box : {&txtDayOver, &txtDayBefore}) box->MaxLength(3);
  txtAmount.MaxLength(26);
  // Design-time texts: set before the events are wired, as a designed form holds them.
  txtDayOver.Text("0");
  txtDayBefore.Text("0");
  txtAmount.Text("0");
  for (ui::UpDown* ud : {&udDayOver, &udDayBefore}) {
    ud->Min(0);
    ud->Max(kMostDays);
  }

  txtNote.MultiLine(true);
  txtNote.Locked(true);
  txtNote.Move(240, 1680, 4515, 1275);

  static constexpr const char* kTags[] = {"1001", "1002"};
  for (int i = 0; i < 2; ++i) {
    ui::CommandButton& button = cmdOK.Add(i);
    button.Style(1);
    button.Tag(kTags[i]);
    button.Move(2280 + i * 1275, 3150, 1215, 375);
  }
  cmdOK(1).Cancel(true);

  chkDayOver.Click = [this] { EnableCondition(chkDayOver); };
  chkDayBefore.Click = [this] { EnableCondition(chkDayBefore); };
  chkAmount.Click = [this] { EnableCondition(chkAmount); };
  txtDayOver.Change = [this] { DayChanged(txtDayOver); };
  txtDayBefore.Change = [this] { DayChanged(txtDayBefore); };
  txtAmount.Change = [this] { AmountChanged(); };
  txtAmount.LostFocus = [this] {
    if (const auto n = NumberOf(txtAmount.Text())) txtAmount.Text(txt::Format(*n, kAmountPattern));
  };
  udDayOver.UpClick = [this] { StepDays(txtDayOver, 1); };
  udDayOver.DownClick = [this] { StepDays(txtDayOver, -1); };
  udDayBefore.UpClick = [this] { StepDays(txtDayBefore, 1); };
  udDayBefore.DownClick = [this] { StepDays(txtDayBefore, -1); };

  cmdOK.Click = [this](int Index) {
    if (Index == 0 && !SaveWarnConditions()) return;
    ui::Unload(*this);
  };

  Load = [this] {
    // A failing step goes to the host, which decides: 0 tries the step again, anything else closes
    // the dialog.
    auto run = [this](auto&& work) {
      for (;;) {
        try {
          work();
          return true;
        } catch (...) {
          const std::exception_ptr failure = std::current_exception();
          com::IUnknown* object = nullptr;
          host::Long value = 0;
          host::Long answer = 1;
          try {
            answer = ModulePublic::HandleError(0, object, value);
          } catch (...) {
            // Without the host's handler nobody has heard of the error: it fails the load, and the
            // caller that showed the dialog.
            std::rethrow_exception(failure);
          }
          if (answer == 0) continue;
          try {
            ui::Unload(*this);
          } catch (...) {
          }
          return false;
        }
      }
    };
    run([this] { ModulePublic::RestoreFormLayout(this); }) && run([this] { LoadWarnConditions(); }) &&
        run([this] { UpdateConditionNote(); });
  };
}

frmWarCondition::~frmWarCondition() = default;

// ---- Reading and writing the row ---------------------------------------------------------------------------

void frmWarCondition::LoadWarnConditions() {
  const host::Long operatorID = hostsvc::Operator()->OperatorID();
  const host::Long organizationID = hostsvc::Organization()->OrganizationID();
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT * FROM WarnCondition WHERE lngOperatorID = ?1 AND lngOrganizationID = ?2", db::CursorType::Static,
      db::LockType::ReadOnly, {operatorID, organizationID});
  if (!rs->IsEOF()) {
    // A null reads as off, as a negative value does.
    auto on = [](const db::Value& v) { return !v.isNull() && v.toDouble() >= 0; };
    const db::Value& over = (*rs)["lngOverDate"];
    const db::Value& before = (*rs)["lngBeforeDate"];
    const db::Value& amount = (*rs)["dblAmount"];
    // The texts first: their Change events run with the boxes as the row says.
    txtDayOver.Text(on(over) ? std::to_string(over.toLong()) : std::string());
    chkDayOver.Value(on(over) ? 1 : 0);
    txtDayBefore.Text(on(before) ? std::to_string(before.toLong()) : std::string());
    chkDayBefore.Value(on(before) ? 1 : 0);
    txtAmount.Text(on(amount) ? txt::Format(amount.toDouble(), kAmountPattern) : std::string());
    chkAmount.Value(on(amount) ? 1 : 0);
  }
  for (ui::CheckBox* box : {&chkDayOver, &chkDayBefore, &chkAmount})
    if (box->Value() != 1) EnableCondition(*box);
  rs->Close();
}

std::optional<long> frmWarCondition::DayValue(const ui::CheckBox& box, const ui::TextBox& text) const {
  if (box.Value() != 1) return -1;
  if (Blank(text.Text())) return 0;
  return DaysOf(text.Text());
}

std::optional<double> frmWarCondition::AmountValue() const {
  if (chkAmount.Value() != 1) return -1.0;
  if (Blank(txtAmount.Text())) return 0.0;
  // A negative amount would be stored as "off" while the box says on.
  const auto n = NumberOf(txtAmount.Text());
  if (!n || *n < 0) return std::nullopt;
  return *n;
}

bool frmWarCondition::Complain(const std::string& text) {
  ModulePublic::ShowMsg(hWnd(), text, 8240, kAlarmCaption);
  return false;
}

bool frmWarCondition::SaveWarnConditions() {
  const auto over = DayValue(chkDayOver, txtDayOver);
  if (!over) return Complain("超过到货日期的天数必须是0到999之间的整数！");
  const auto before = DayValue(chkDayBefore, txtDayBefore);
  if (!before) return Complain("提前到货日期的天数必须是0到999之间的整数！");
  const auto amount = AmountValue();
  if (!amount) return Complain("订单金额必须是不小于0的数字！");

  bool written = false;
  try {
    const host::Long operatorID = hostsvc::Operator()->OperatorID();
    const host::Long organizationID = hostsvc::Organization()->OrganizationID();
    host::AccountBaseService& base = hostsvc::Base();
    if (*over == -1 && *before == -1 && *amount == -1) {
      written = base.ExecuteSQL("DELETE FROM WarnCondition WHERE lngOperatorID = ?1 AND lngOrganizationID = ?2",
                                {operatorID, organizationID});
    } else {
      // One statement, so that another process saving the same operator's conditions between a
      // count and an insert cannot make this save fail on the row it has just written.
      written = base.ExecuteSQL(
          "INSERT INTO WarnCondition (lngOperatorID, lngOrganizationID, lngOverDate, lngBeforeDate, dblAmount) "
          "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (lngOperatorID, lngOrganizationID) DO UPDATE SET "
          "lngOverDate = excluded.lngOverDate, lngBeforeDate = excluded.lngBeforeDate, dblAmount = excluded.dblAmount",
          {operatorID, organizationID, *over, *before, *amount});
    }
  } catch (...) {
    written = false;
  }
  // The user is told, and the dialog stays with what was entered, rather than closing as if saved.
  if (!written) return Complain("报警条件没有保存，请稍后再试！");
  return true;
}

// ---- The explanation ------------------------------------------------------------------------------------------

void frmWarCondition::UpdateConditionNote() {
  std::string note;
  if (chkDayOver.Value() == 1) note = "对超过到货日期 " + txtDayOver.Text() + " 天";
  if (chkDayBefore.Value() == 1) {
    note += note.empty() ? "对提前到货日期 " : "\r\n或者提前到货日期 ";
    note += txtDayBefore.Text() + "天";
  }
  if (chkAmount.Value() == 1) {
    note += note.empty() ? "对订单金额超过" : "\r\n并且订单金额超过";
    // An empty amount is stored as 0 and explained so.
    note += txt::Format(NumberOf(txtAmount.Text()).value_or(0), kAmountPattern) + "元";
  }
  if (!note.empty()) note += "的未关闭订单报警。";
  txtNote.Text(note);
}

// ---- Control events ------------------------------------------------------------------------------------------

void frmWarCondition::EnableCondition(ui::CheckBox& box) {
  const bool on = box.Value() == 1;
  if (&box == &chkDayOver) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&txtDayOver, &Label1, &udDayOver}) c->Enabled(on);
  } else if (&box == &chkDayBefore) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&txtDayBefore, &Label2, &udDayBefore}) c->Enabled(on);
  } else {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&txtAmount, &Label3}) c->Enabled(on);
  }
  UpdateConditionNote();
}

void frmWarCondition::Refuse(ui::TextBox& box) {
  // Posted: the Backspace arrives after this Change event and takes back the character just typed.
  ModulePublic::PostKey(box.hWnd(), 8);
}

void frmWarCondition::DayChanged(ui::TextBox& box) {
  const std::string& text = box.Text();
  if (!Blank(text) && !DaysOf(text)) Refuse(box);
  if (Blank(box.Text())) box.Text("0");
  UpdateConditionNote();
}

void frmWarCondition::AmountChanged() {
  if (!Blank(txtAmount.Text()) && !NumberOf(txtAmount.Text())) Refuse(txtAmount);
  UpdateConditionNote();
}

void frmWarCondition::StepDays(ui::TextBox& box, int delta) {
  const long days = static_cast<long>(txt::Val(box.Text()));
  if ((delta > 0 && days < kMostDays) || (delta < 0 && days > 0)) box.Text(std::to_string(days + delta));
}

}  // namespace brennick
