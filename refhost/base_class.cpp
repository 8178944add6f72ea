#include "refhost/base_class.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace refhost {
namespace {

using host::Byte;
using host::Integer;
using host::Long;

std::string withoutCommas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

// The UTF-8 sequences of the characters of a text.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + n > text.size()) n = text.size() - i;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

class PublicFunctionsObject final : public com::RefCounted<host::PublicFunctions> {
 public:
  explicit PublicFunctionsObject(std::shared_ptr<BaseClassRecord> record) : record_(std::move(record)) {}

  // Tolerant: a text that reads no number, or one beyond 32 bits, gives 0.
  Long StrToLng(std::string_view text) override {
    const double v = StrToDbl(text);
    if (!(std::fabs(v) < 2147483647.5)) return 0;
    return txt::CLng(v);
  }

  double StrToDbl(std::string_view text) override {
    try {
      return txt::Val(withoutCommas(text));
    } catch (const txt::Error&) {
      return 0;
    }
  }

  double StrToDate(std::string_view text) override {
    const auto d = txt::TryParseDate(text);
    return d ? static_cast<double>(d->serial()) : 0.0;
  }

  std::string DecimalFormat(Long digits) override {
    std::string f = "#,##0";
    if (digits > 0) f += "." + std::string(static_cast<std::size_t>(std::min<Long>(digits, 15)), '0');
    return f;
  }

  bool GetReceiptInfoField(std::string& info, std::string& value, Integer fieldNo, Byte& separator) override {
    if (fieldNo < 1 || info.empty()) return false;
    const char sep = static_cast<char>(separator);
    std::size_t start = 0;
    for (Integer n = 1; n < fieldNo; ++n) {
      const auto at = info.find(sep, start);
      if (at == std::string::npos) return false;
      start = at + 1;
    }
    const auto end = info.find(sep, start);
    value = info.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
  }

  std::string RemoveChar(std::string_view text, std::string_view ch) override {
    return ReplaceText(ch, "", text, -1);
  }

  std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text,
                          Integer all) override {
    std::string out(text);
    if (find.empty()) return out;
    for (std::size_t at = out.find(find); at != std::string::npos; at = out.find(find, at + replacement.size())) {
      out.replace(at, find.size(), replacement);
      if (all == 0) break;
    }
    return out;
  }

  bool ContainsAnyChar(std::string_view text, std::string_view chars) override {
    for (const auto& c : characters(chars))
      if (text.find(c) != std::string_view::npos) return true;
    return false;
  }

  Long ShowMsg(Long hwnd, std::string_view text, Long style, std::string_view caption) override {
    return ui::MessageBoxA(hwnd, std::string(text), std::string(caption), style);
  }

  ui::Picture LoadResPicture(Long pictureID, Byte kind) override {
    record_->picturesLoaded.push_back(pictureID);
    ui::Picture p;
    p.Handle = pictureID;
    p.Type = kind == 1 ? 3 : kind == 2 ? 4 : 1;
    return p;
  }

  void ReleaseResPicture(Long pictureID) override { record_->picturesReleased.push_back(pictureID); }

  void DrawResPicture(Long, Long, Long, Long) override { throw host::NotProvided("PublicFunctions.DrawResPicture"); }
  void DrawGridLine(Long, Long, Long, Long, Long, Long) override {
    throw host::NotProvided("PublicFunctions.DrawGridLine");
  }
  void DrawCellBox(Long, Long, Long, Long, Long, Long, host::Rect&, Long, Long, Long) override {
    throw host::NotProvided("PublicFunctions.DrawCellBox");
  }
  void DrawFlatBar(Long, Long, Long, Long, Long, Long, Integer) override {
    throw host::NotProvided("PublicFunctions.DrawFlatBar");
  }
  void DrawCellFrame(Long, Long, Long, Long, Long, Long, host::Rect&, Long, Long, Long, Long) override {
    throw host::NotProvided("PublicFunctions.DrawCellFrame");
  }
  void DrawFrameRect(Long, Long, Long, Long, Long) override { throw host::NotProvided("PublicFunctions.DrawFrameRect"); }
  Long RepaintRect(Long, Long&, Long&, Long&, Long&) override { throw host::NotProvided("PublicFunctions.RepaintRect"); }
  void PostKey(Long, Integer) override { throw host::NotProvided("PublicFunctions.PostKey"); }

  Long LoWordOf(Long lParam) override { return static_cast<Long>(static_cast<std::uint32_t>(lParam) & 0xFFFFu); }
  Long HiWordOf(Long lParam) override {
    return static_cast<Long>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFFu);
  }

  void SetLabelValue(ui::Control* label, std::string_view text) override {
    requireLabel(label, "PublicFunctions.SetLabelValue").Caption(std::string(text));
  }
  std::string GetLabelValue(ui::Control* label) override {
    return requireLabel(label, "PublicFunctions.GetLabelValue").Caption();
  }

  void ApplyFormStyle(ui::Form* form) override { formCall("ApplyFormStyle", form); }
  void SaveFormLayout(ui::Form* form) override { formCall("SaveFormLayout", form); }
  void RestoreFormLayout(ui::Form* form) override { formCall("RestoreFormLayout", form); }

  void SetBillMenuState(Long receiptType, bool flag) override {
    record_->billMenuStates.push_back({receiptType, flag});
  }

  void CopyMenuItem(ui::Menu* sourceMenu, ui::Menu* targetMenu) override {
    if (!sourceMenu || !targetMenu) throw host::Error("PublicFunctions.CopyMenuItem: no menu given");
    targetMenu->Caption(sourceMenu->Caption());
    targetMenu->Enabled(sourceMenu->Enabled());
    targetMenu->Checked(sourceMenu->Checked());
    targetMenu->Visible(sourceMenu->Visible());
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::PublicFunctions>(); }

 private:
  static ui::Label& requireLabel(ui::Control* control, const char* member) {
    auto* label = dynamic_cast<ui::Label*>(control);
    if (!label) throw host::Error(std::string(member) + ": the control is not a label");
    return *label;
  }

  void formCall(const char* call, ui::Form* form) {
    if (!form) throw host::Error(std::string("PublicFunctions.") + call + ": no form given");
    record_->formCalls.push_back({call, form->Name()});
  }

  std::shared_ptr<BaseClassRecord> record_;
};

}  // namespace

BaseClass::BaseClass(std::shared_ptr<Session> session)
    : session_(std::move(session)), record_(std::make_shared<BaseClassRecord>()) {}

bool BaseClass::answers(com::REFIID riid) const { return riid == com::iidOf<host::BaseClassService>(); }

std::string BaseClass::MessageLog() { return messageLog_; }
void BaseClass::MessageLog(std::string_view text) { messageLog_ = std::string(text); }

com::ComPtr<host::PublicFunctions> BaseClass::PublicFunctions() {
  return com::make<PublicFunctionsObject>(record_);
}

Long BaseClass::HandleError(Integer, com::IUnknown*&, Long&, Long& result) {
  std::string what = "unknown error";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  } else {
    what = "no error is being handled";
  }
  record_->handledErrors.push_back(what);
  result = record_->handleErrorAnswer;
  return result;
}

void BaseClass::CancelUnload(bool cancel) {
  if (cancel) ++record_->cancelUnloads;
}

}  // namespace refhost
