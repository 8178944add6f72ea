// The reference host's base-class service: the message log, the public functions (conversions,
// formats, the message box, resource pictures, form style and layout, the bill-menu bookkeeping and
// menu copies) and the error handler. What the host was asked to do with forms is kept for tests.
//
// The drawing members draw through the platform's device-context calls, so what they drew is in the
// drawing record of the window (gdi::Record, gdi::Shapes) and every pen, brush and context they make
// is given back. Coordinates are twips of the window drawn on, turned into the nearest pixel; update
// rectangles are pixels (as GetUpdateRect gives them); colours are 0x00BBGGRR or a system colour
// (0x80000000 | index). A device context that is not live, or a handle that names no window, is
// refused with host::Error.
//   DrawGridLine(hdc, x1, y1, x2, y2, colour)      a one-pixel line, not cut.
//   DrawCellBox(hdc, x1, y1, x2, y2, colour, update, 0, 0, 0)
//                                                  the same line, cut to the update rectangle (an empty
//                                                  one lets nothing through); the last three unused.
//   DrawFlatBar(hdc, left, top, right, bottom, colour, filled)
//                                                  filled (not 0): the bar filled; 0: its outline only.
//   DrawCellFrame(hdc, left, top, width, height, 0, update, faceColour, 0, 0, 0)
//                                                  a raised drop-down button with a down arrow, its face
//                                                  in faceColour, cut to the update rectangle.
//   DrawFrameRect(hwnd, left, top, right, bottom)  a one-pixel frame in the button-shadow colour.
//   DrawResPicture(hwnd, x, y, id)                 1024: the red framed void stamp "作废", 151 x 70
//                                                  pixels from (x, y); any other ID a 32-pixel box with
//                                                  its number.
//   RepaintRect(hwnd, left, top, right, bottom)    the window repaints the rectangle now (later when
//                                                  hidden); answers 1.
//   PostKey(hwnd, keyCode)                         posts key down, its character (none for Tab, nor for
//                                                  Enter or Esc the form turns into a button click) and
//                                                  key up; ui::DoEvents delivers them through the hooks.
//   LoWordOf / HiWordOf(lParam)                    the signed low and high 16-bit words.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/base_class.h"
#include "refhost/session.h"

namespace refhost {

// What the public functions and the error handler were asked, in order.
struct BaseClassRecord {
  struct FormCall {
    std::string call;  // "ApplyFormStyle", "SaveFormLayout", "RestoreFormLayout"
    std::string form;  // the form's Name
  };
  struct BillMenuState {
    host::Long receiptType = 0;
    bool closed = false;
  };
  std::vector<FormCall> formCalls;
  std::vector<BillMenuState> billMenuStates;
  std::vector<host::Long> picturesLoaded;
  std::vector<host::Long> picturesReleased;
  std::vector<std::string> handledErrors;  // what() of each error handed to HandleError
  int cancelUnloads = 0;
  host::Long handleErrorAnswer = 1;  // give up: the reference host never asks to retry
};

class BaseClass final : public com::RefCounted<host::BaseClassService> {
 public:
  explicit BaseClass(std::shared_ptr<Session> session);

  std::string MessageLog() override;
  void MessageLog(std::string_view text) override;
  com::ComPtr<host::PublicFunctions> PublicFunctions() override;
  host::Long HandleError(host::Integer kind, com::IUnknown*& object, host::Long& value, host::Long& result) override;
  void CancelUnload(bool cancel) override;

  const BaseClassRecord& Record() const { return *record_; }
  // What HandleError answers from now on (0 asks the caller to retry).
  void SetHandleErrorAnswer(host::Long answer) { record_->handleErrorAnswer = answer; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
  std::shared_ptr<BaseClassRecord> record_;
  // The one public-functions object the service hands out: callers fetch it for every call.
  com::ComPtr<host::PublicFunctions> publicFunctions_;
};

}  // namespace refhost
