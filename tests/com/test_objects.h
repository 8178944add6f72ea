// Small component objects shared by the tests of the component runtime: a dual interface in the shape
// the library's boundary has (optional arguments with defaults, a text property converted to a number,
// object properties set by reference, a factory method that may give Nothing), and a plain interface
// to pass into it.
#pragma once
#include <string>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/dispatch_map.h"
#include "platform/com/safearray.h"

namespace comtest {

using namespace com;

// ShowNew's moduleType option defaults to 1 in the dispatch map, so a late-bound call that leaves
// it out arrives as Mode::Normal.
enum class Mode : LONG { Normal = 1, Audit = 2 };

// A plain interface, reachable only through QueryInterface.
struct IGreeter : IUnknown {
  virtual HRESULT Hello(BSTR* text) = 0;

 protected:
  // Protected so that no one can delete an object through an IGreeter pointer; its lifetime goes
  // through the reference count instead.
  ~IGreeter() = default;
};

}  // namespace comtest

template <>
struct com::InterfaceId<comtest::IGreeter> {
  // Gives iidOf<IGreeter>() the identifier that Greeter::answers compares a requested interface
  // against.
  static constexpr IID value = com::guid("{6B1D3E2A-0C4F-4B8E-9A51-3D2E7F601A11}");
};

namespace comtest {

struct ILedger : IDispatch {
  virtual HRESULT put_VersionType(BSTR text) = 0;
  virtual HRESULT get_VersionType(LONG* value) = 0;
  virtual HRESULT putref_Greeter(IGreeter* greeter) = 0;
  virtual HRESULT putref_Owner(IDispatch* owner) = 0;
  virtual HRESULT ShowNew(LONG currentId, VARIANT_BOOL getBillNo, Mode mode) = 0;
  virtual HRESULT Add(LONG amount, SHORT times, LONG* total) = 0;
  virtual HRESULT Describe(double amount, BSTR* text) = 0;
  virtual HRESULT NewFrom(LONG kind, IDispatch** object) = 0;
  virtual HRESULT get_IsNothing(VARIANT_BOOL* value) = 0;
  virtual HRESULT Echo(VARIANT value, VARIANT* result) = 0;
  virtual HRESULT GreetThrough(BSTR* text) = 0;
  virtual HRESULT Fail() = 0;
  // By reference: counts the call into *count and names it in *note; fills every element of the array
  // in *shelf with its index as text.
  virtual HRESULT Tally(LONG* count, BSTR* note) = 0;
  virtual HRESULT Shelve(VARIANT* shelf) = 0;
  // The table that late-bound calls go through: it maps each name and dispatch id onto one of the
  // members above.
  static const DispatchMap<ILedger>& dispatchMap();

 protected:
  ~ILedger() = default;
};

}  // namespace comtest

template <>
struct com::InterfaceId<comtest::ILedger> {
  static constexpr IID value = com::guid("{0E7C5D84-2F7B-4D3A-8C11-5A9B6E4F2C30}");
};

namespace comtest {

inline const DispatchMap<ILedger>& ILedger::dispatchMap() {
  // VersionType's put and get share id 1 and differ only in kind. Options missing from a call are
  // filled before the member runs: a bare ShowNew reaches the object as (0, true, Normal), and
  // Add(5) as Add(5, 1). Tally and Shelve take their arguments by reference, so the caller sees
  // what the member writes into them.
  static const DispatchMap<ILedger> map(
      "Test.Ledger",
      {
          propput(1, "VersionType", &ILedger::put_VersionType, arg<VT_BSTR>("text")),
          propget(1, "VersionType", &ILedger::get_VersionType, ret<VT_I4>),
          propputref(2, "Greeter", &ILedger::putref_Greeter, arg<VT_UNKNOWN>("greeter")),
          propputref(3, "Owner", &ILedger::putref_Owner, arg<VT_DISPATCH>("owner")),
          method(4, "ShowNew", &ILedger::ShowNew, opt<VT_I4>("CurrentID", 0), opt<VT_BOOL>("blnGetBillNo", true),
                 opt<VT_I4>("moduleType", 1)),
          method(5, "Add", &ILedger::Add, arg<VT_I4>("amount"), opt<VT_I2>("times", 1), ret<VT_I4>),
          method(6, "Describe", &ILedger::Describe, arg<VT_R8>("amount"), ret<VT_BSTR>),
          method(7, "NewFrom", &ILedger::NewFrom, arg<VT_I4>("kind"), ret<VT_DISPATCH>),
          propget(8, "IsNothing", &ILedger::get_IsNothing, ret<VT_BOOL>),
          method(9, "Echo", &ILedger::Echo, opt<VT_VARIANT>("value"), ret<VT_VARIANT>),
          method(10, "GreetThrough", &ILedger::GreetThrough, ret<VT_BSTR>),
          method(11, "Fail", &ILedger::Fail),
          method(12, "Tally", &ILedger::Tally, ref<VT_I4>("count"), ref<VT_BSTR>("note")),
          method(13, "Shelve", &ILedger::Shelve, ref<VT_VARIANT>("shelf")),
      });
  // Built once, on the first call, as a function-local static, and shared by every Ledger after
  // that.
  return map;
}

// One recorded ShowNew call; the defaulted == lets a test compare the whole shows vector with a
// list it expects.
struct ShowCall {
  LONG currentId;
  VARIANT_BOOL getBillNo;
  Mode mode;
  bool operator==(const ShowCall&) const = default;
};

// Records what its members were called with, whichever way the call came.
class Ledger : public DualObject<ILedger> {
 public:
  // The text goes through the same conversion as a late-bound number: "12" stores 12, while "abc"
  // fails with the converter's status, the message quoting the text, and versionType keeps its old
  // value.
  HRESULT put_VersionType(BSTR text) override {
    Variant v(Bstr::copyOf(text));
    if (HRESULT hr = v.changeType(VT_I4); FAILED(hr))
      return reportError(hr, "Test.Ledger", "the version type \"" + utf8FromBstr(text) + "\" is not a number");
    // Read only after changeType has succeeded, when the variant holds a VT_I4.
    versionType = v.raw().lVal;
    return S_OK;
  }
  HRESULT get_VersionType(LONG* value) override {
    *value = versionType;
    return S_OK;
  }
  // Kept for GreetThrough; if it is never set, or set to null, GreetThrough fails with E_POINTER.
  HRESULT putref_Greeter(IGreeter* g) override {
    greeter = g;
    return S_OK;
  }
  HRESULT putref_Owner(IDispatch* o) override {
    owner = o;
    return S_OK;
  }
  // Appends every call, repeats included, so a test can see which defaults the dispatch map filled
  // in.
  HRESULT ShowNew(LONG currentId, VARIANT_BOOL getBillNo, Mode mode) override {
    shows.push_back({currentId, getBillNo, mode});
    return S_OK;
  }
  // The total runs on across calls: Add(5) gives 5, and Add(2, 3) after it gives 11.
  HRESULT Add(LONG amount, SHORT times, LONG* total) override {
    total_ += amount * times;
    *total = total_;
    return S_OK;
  }
  // static_cast<long> cuts the fraction toward zero: 12.9 gives the number 12 and -3.7 gives -3.
  HRESULT Describe(double amount, BSTR* text) override {
    *text = bstrFromUtf8("金额 " + std::to_string(static_cast<long>(amount)));
    return S_OK;
  }
  // Only kind 12 makes a new Ledger, and detach hands its reference to the caller. Any other kind
  // still returns S_OK with a null object, which reaches a late-bound caller as Nothing.
  HRESULT NewFrom(LONG kind, IDispatch** object) override {
    *object = nullptr;
    if (kind == 12) {
      ComPtr<Ledger> made = make<Ledger>();
      *object = made.detach();
    }
    return S_OK;
  }
  HRESULT get_IsNothing(VARIANT_BOOL* value) override {
    *value = toVariantBool(isNothing);
    return S_OK;
  }
  // Returns VariantCopy's own status, so a value it cannot copy fails the call.
  HRESULT Echo(VARIANT value, VARIANT* result) override { return VariantCopy(result, &value); }
  HRESULT GreetThrough(BSTR* text) override {
    if (!greeter) return reportError(E_POINTER, "Test.Ledger", "no greeter was set");
    return greeter->Hello(text);
  }
  HRESULT Fail() override { return reportError(E_FAIL, "Test.Ledger", "单据已删除"); }
  // The old note is freed before the new one replaces it, so the by-reference string does not
  // leak. A count of 2 comes back as 3, with the note naming the third call.
  HRESULT Tally(LONG* count, BSTR* note) override {
    ++*count;
    SysFreeString(*note);
    *note = bstrFromUtf8("第" + std::to_string(*count) + "次");
    return S_OK;
  }
  // Only the first dimension is walked. The bounds start as 0 and -1, so the loop runs no times if
  // the bound calls fail. With bounds 1..3 the elements become "1", "2" and "3".
  HRESULT Shelve(VARIANT* shelf) override {
    if (!(shelf->vt & VT_ARRAY)) return reportError(DISP_E_TYPEMISMATCH, "Test.Ledger", "not an array");
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(shelf->parray, 1, &lower);
    SafeArrayGetUBound(shelf->parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
      Variant text(std::to_string(i));
      // Variant arrays take the whole variant; every other array is handed the bare string, which
      // fits only arrays of strings.
      if ((shelf->vt & ~VT_ARRAY) == VT_VARIANT) SafeArrayPutElement(shelf->parray, &i, text.get());
      else SafeArrayPutElement(shelf->parray, &i, text.raw().bstrVal);
    }
    return S_OK;
  }

  // These fields are public so that tests can set them and read back what the calls did.
  LONG versionType = 0;
  ComPtr<IGreeter> greeter;
  ComPtr<IDispatch> owner;
  std::vector<ShowCall> shows;
  bool isNothing = false;

 private:
  // Reachable only through the totals that Add returns.
  LONG total_ = 0;
};

class Greeter : public RefCounted<IGreeter> {
 public:
  explicit Greeter(std::string text = "你好") : text_(std::move(text)) {}
  HRESULT Hello(BSTR* text) override {
    *text = bstrFromUtf8(text_);
    return S_OK;
  }

 protected:
  // True only for IGreeter's identifier.
  bool answers(REFIID riid) const override { return riid == iidOf<IGreeter>(); }

 private:
  std::string text_;
};

// An object that answers IUnknown alone.
class Plain : public RefCounted<IUnknown> {};

}  // namespace comtest
