// FastInput: the head of the shown bill is kept before a new bill is started and put into it after.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {
// Grid column that loadBillFromPre grays once a carried head has been put into the new bill.
constexpr int kPartnerOrderNoColumn = 11;
// saveBillToNext and loadBillFromPre both skip fields 2 and 3 with this same test, so each side
// walks the same fields in the same order.
bool carriedField(int index) { return index != 2 && index != 3; }  // number and date belong to the new bill
}  // namespace

// Fills billCarryBuffer_ as one flat list of strings in a fixed order: template tag and name, then
// the tag and caption of head 0 and head 1, then for each carried field its tag, caption and nine
// descriptor values, then titles, notes, memo 1, the to-print box and the void flag.
// loadBillFromPre reads by position, so any item added or moved here must be mirrored there.
void clsOrder::saveBillToNext() {
  // The buffer is emptied before the form check, so with no form it stays empty and
  // loadBillFromPre carries nothing.
  billCarryBuffer_.clear();
  BillForm* w = form_;
  if (!w) return;
  // An item that cannot be read is left out; the rest is still kept.
  auto add = [&](auto&& read) {
    try {
      billCarryBuffer_.push_back(read());
    } catch (...) {
    }
  };
  add([&] { return w->lblHead(4).Tag(); });
  add([&] { return w->lblHead(5).Caption(); });
  for (int i : {0, 1}) {
    add([&] { return w->lblHead(i).Tag(); });
    add([&] { return w->lblHead(i).Caption(); });
  }
  for (int i = 0; i < HeadFieldCount(); ++i) {
    if (!carriedField(i)) continue;
    const HeadFieldDescriptor& d = headFields_[static_cast<std::size_t>(i)];
    add([&] { return w->lblField(i).Tag(); });
    add([&] { return w->lblField(i).Caption(); });
    // The nine descriptor values come from headFields_ rather than the window and are pushed
    // directly. On load the first three (visible, position, width) are skipped and the other six
    // are restored.
    billCarryBuffer_.push_back(d.blnVisible ? "1" : "0");
    billCarryBuffer_.push_back(std::to_string(d.bytPosition));
    billCarryBuffer_.push_back(std::to_string(d.bytWidth));
    billCarryBuffer_.push_back(std::to_string(d.lngListType));
    billCarryBuffer_.push_back(std::to_string(d.bytLine));
    billCarryBuffer_.push_back(std::to_string(d.lngKind));
    billCarryBuffer_.push_back(std::to_string(d.lngID));
    billCarryBuffer_.push_back(d.strCaption);
    billCarryBuffer_.push_back(d.strText);
  }
  // Title indices can have gaps, so only existing members are kept; loadBillFromPre walks the same
  // bounds with the same Exists test.
  for (int i = w->lblTitle.LBound(); i <= w->lblTitle.UBound(); ++i) {
    if (!w->lblTitle.Exists(i)) continue;
    add([&] { return w->lblTitle(i).Tag(); });
    add([&] { return w->lblTitle(i).Caption(); });
  }
  for (int i = w->lblNote.LBound(); i <= w->lblNote.UBound(); ++i)
    if (w->lblNote.Exists(i)) add([&] { return w->lblNote(i).Caption(); });
  add([&] { return w->lblMemo(1).Caption(); });
  // The to-print box value is stored as decimal text, and the void state as "1" or "0".
  add([&] { return std::to_string(w->chkPrint(0).Value()); });
  add([&] { return std::string(w->ShowsVoid() ? "1" : "0"); });
}

// Replays billCarryBuffer_ into the new bill's window and head descriptors with a read cursor,
// then refreshes the parts that depend on the carried head.
void clsOrder::loadBillFromPre() {
  BillForm& w = Window();
  // Nothing is carried when memo 5's tag trims to "2" or nothing was saved.
  if (hostsvc::Trim(w.lblMemo(5).Tag()) == "2" || billCarryBuffer_.empty()) return;
  std::size_t next = 0;
  // A buffer that lost items on the way in ends early: what is missing is left as the new bill has it.
  auto take = [&]() -> const std::string* {
    // Returns the next item and advances, or null once the buffer is used up; assign runs its
    // setter only when an item came back.
    return next < billCarryBuffer_.size() ? &billCarryBuffer_[next++] : nullptr;
  };
  auto assign = [&](auto&& set) {
    if (const std::string* v = take()) set(*v);
  };
  auto toByte = [](const std::string& v) { return static_cast<host::Byte>(MP::StrToLng(v)); };

  {
    // Both template items are always consumed. The template is replaced only when the saved ID
    // differs from the shown one: for example, a saved "7" over a shown "7" leaves both the tag
    // and the name as they are.
    const std::string* templateID = take();
    const std::string* templateName = take();
    if (templateID && *templateID != w.lblHead(4).Tag()) {
      w.lblHead(4).Tag(*templateID);
      if (templateName) w.lblHead(5).Caption(*templateName);
    }
  }
  assign([&](const std::string& v) {
    w.lblHead(0).Tag(v);
    // When head 2's tag reads 12, the credit message is rebuilt for the carried head 0 value.
    if (MP::StrToLng(w.lblHead(2).Tag()) == 12) w.InitCreditMessage(MP::StrToLng(v));
  });
  assign([&](const std::string& v) { w.lblHead(0).Caption(v); });
  assign([&](const std::string& v) { w.lblHead(1).Tag(v); });
  assign([&](const std::string& v) { w.lblHead(1).Caption(v); });

  for (int i = 0; i < HeadFieldCount(); ++i) {
    if (!carriedField(i)) continue;
    HeadFieldDescriptor& d = headFields_[static_cast<std::size_t>(i)];
    assign([&](const std::string& v) { w.lblField(i).Tag(v); });
    assign([&](const std::string& v) { w.lblField(i).Caption(v); });
    // Visibility, position and width belong to the template the new bill shows.
    take();
    take();
    take();
    assign([&](const std::string& v) { d.lngListType = MP::StrToLng(v); });
    assign([&](const std::string& v) { d.bytLine = toByte(v); });
    assign([&](const std::string& v) { d.lngKind = MP::StrToLng(v); });
    assign([&](const std::string& v) { d.lngID = MP::StrToLng(v); });
    assign([&](const std::string& v) { d.strCaption = v; });
    assign([&](const std::string& v) { d.strText = v; });
  }
  {
    Long amountDigits = 0, rateDigits = 0;
    // Field 9 is a carried field, so its lngID was just restored; the amount and rate formats are
    // rebuilt from that currency's decimals.
    MP::GetCurrencyDecimals(headFields_[9].lngID, amountDigits, rateDigits);
    strCurDec = MP::DecimalFormat(amountDigits);
    strRateDec = MP::DecimalFormat(rateDigits);
  }
  for (int i = w.lblTitle.LBound(); i <= w.lblTitle.UBound(); ++i) {
    if (!w.lblTitle.Exists(i)) continue;
    assign([&](const std::string& v) { w.lblTitle(i).Tag(v); });
    assign([&](const std::string& v) { w.lblTitle(i).Caption(v); });
  }
  for (int i = w.lblNote.LBound(); i <= w.lblNote.UBound(); ++i) {
    if (!w.lblNote.Exists(i)) continue;
    // Note 1 is the item information line of the old bill's current row.
    if (i == 1)
      take();
    else
      assign([&](const std::string& v) { w.lblNote(i).Caption(v); });
  }
  // Memo 1's saved caption is skipped and the new bill's memo 1 is cleared instead.
  take();
  w.lblMemo(1).Caption("");
  // The box is ticked only when the stored text parses to 1; any other value clears it.
  assign([&](const std::string& v) { w.chkPrint(0).Value(MP::StrToLng(v) == 1 ? 1 : 0); });
  take();  // a void mark is never carried

  ColIsGray(kPartnerOrderNoColumn, true);
  if (!IsPurchase()) MP::ClearDiscountRows(colDiscountRows_);
  // The partner button is counted back from the end of the button array, and the Exists check
  // covers an array with fewer than four buttons.
  const int partnerButton = w.cmdButton.Count() - 4;
  if (w.cmdButton.Exists(partnerButton)) w.cmdButton(partnerButton).Enabled(MP::StrToLng(w.lblHead(0).Tag()) != 0);
  setAllItemproperty();
  ModiRateReadOnly();
  // Set last, so the carried head counts as an unsaved edit of the new bill.
  blnIsChanged = true;
}

}  // namespace brennick
