// The host's base-class service (held by the library in mgclsBaseClass): the message log, the shared
// public functions (conversions, formats, the message box, pictures, drawing, keys, form styles) and
// error handling.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct PublicFunctions : com::IUnknown {

  // ---- Conversions and formats (an empty text gives 0) -----------------------------------------------
  // A whole number read the way the platform's Val reads, after "," was removed; 0 for no number.
  virtual Long StrToLng(std::string_view text) = 0;
  // A number read the way Val reads after every "," was removed ("1,234.50" gives 1234.5).
  virtual double StrToDbl(std::string_view text) = 0;
  // A date text ("yyyy-mm-dd", also "yyyy-m-d" and "yyyy/mm/dd") as a date value; 0 for an empty text or
  // one that is not a date.
  virtual double StrToDate(std::string_view text) = 0;
  // The number format for that many decimals: "#,##0" followed by "." and the zeros when above 0.
  virtual std::string DecimalFormat(Long digits) = 0;
  // Field fieldNo (from 1) of info, the fields separated by the character of code separator (9 = tab):
  // True puts the field's text into value; False when info has no such field (value is left alone).
  virtual bool GetReceiptInfoField(std::string& info, std::string& value, Integer fieldNo, Byte& separator) = 0;
  // The text without every occurrence of ch.
  virtual std::string RemoveChar(std::string_view text, std::string_view ch) = 0;
  // The text with find replaced (every occurrence when all is not 0, else the first).
  virtual std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text,
                                  Integer all) = 0;
  // True when the text holds one of the characters.
  virtual bool ContainsAnyChar(std::string_view text, std::string_view characters) = 0;

  // ---- Message box, pictures, drawing, keys ----------------------------------------------------------
  // The host's message box owned by the window; style is a sum of message-box flags; the answer is the
  // button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
  virtual Long ShowMsg(Long hwnd, std::string_view text, Long style, std::string_view caption) = 0;
  // A picture of the host's resources (kind 0 bitmap, 1 icon, 2 cursor).
  virtual ui::Picture LoadResPicture(Long pictureID, Byte kind) = 0;
  virtual void ReleaseResPicture(Long pictureID) = 0;
  // Draws a resource picture on the window (1024 is the void stamp).
  virtual void DrawResPicture(Long hwnd, Long x, Long y, Long pictureID) = 0;
  virtual void DrawGridLine(Long hdc, Long x1, Long y1, Long x2, Long y2, Long colour) = 0;
  // Draws inside the update rectangle of the paint in progress.
  virtual void DrawCellBox(Long hdc, Long left, Long top, Long right, Long bottom, Long value,
                           Rect& updateRect, Long value1, Long value2, Long value3) = 0;
  virtual void DrawFlatBar(Long hdc, Long left, Long top, Long right, Long bottom, Long colour, Integer flag) = 0;
  // Draws a drop-down button (width 285 twips).
  virtual void DrawCellFrame(Long hdc, Long left, Long top, Long width, Long height, Long value, Rect& rect,
                             Long value1, Long value2, Long value3, Long value4) = 0;
  virtual void DrawFrameRect(Long hwnd, Long left, Long top, Long right, Long bottom) = 0;
  // The host repaints that rectangle of the window; the answer is the host's status (not used).
  virtual Long RepaintRect(Long hwnd, Long& left, Long& top, Long& right, Long& bottom) = 0;
  // Sends the key to the window (8 Backspace removes the character before the caret, 9 Tab moves on).
  virtual void PostKey(Long hwnd, Integer keyCode) = 0;
  virtual Long LoWordOf(Long lParam) = 0;
  virtual Long HiWordOf(Long lParam) = 0;
  virtual void SetLabelValue(ui::Control* label, std::string_view text) = 0;
  virtual std::string GetLabelValue(ui::Control* label) = 0;

  // ---- Form style, layout and menus ------------------------------------------------------------------
  virtual void ApplyFormStyle(ui::Form* form) = 0;
  virtual void SaveFormLayout(ui::Form* form) = 0;
  virtual void RestoreFormLayout(ui::Form* form) = 0;
  // The host's bookkeeping of open bill windows: flag False when a window of the receipt type (12 or 1)
  // opened, True when it closed.
  virtual void SetBillMenuState(Long receiptType, bool flag) = 0;
  // Makes a pop-up menu item a copy of a host main-menu item (caption, enabled state, separator).
  virtual void CopyMenuItem(ui::Menu* sourceMenu, ui::Menu* targetMenu) = 0;

 protected:
  ~PublicFunctions() = default;
};

struct BaseClassService : com::IUnknown {
  // The message log: the texts a hidden bill window would have shown, one after the other.
  virtual std::string MessageLog() = 0;
  virtual void MessageLog(std::string_view text) = 0;
  virtual com::ComPtr<host::PublicFunctions> PublicFunctions() = 0;
  // The host's decision on the error being handled (call it inside the catch block: the host reads
  // std::current_exception() and reports it itself). 0 = run the failing statement again; any other
  // value = give up. The answer is also put into result.
  virtual Long HandleError(Integer kind, com::IUnknown*& object, Long& value, Long& result) = 0;
  // Tells the host that the user cancelled the closing of a bill window.
  virtual void CancelUnload(bool cancel) = 0;

 protected:
  ~BaseClassService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::PublicFunctions> {
  static constexpr IID value{0xA5D65997, 0xD11A, 0x5B19, {0xBE, 0x20, 0x60, 0xB9, 0xBA, 0x8A, 0x31, 0x21}};
};
template <>
struct InterfaceId<host::BaseClassService> {
  static constexpr IID value{0x66CBB0F4, 0x91BE, 0x5DC7, {0xBC, 0x9A, 0xA7, 0xC4, 0x4B, 0x9A, 0x13, 0x2D}};
};
}  // namespace com
