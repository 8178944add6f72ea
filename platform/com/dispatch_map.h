// Dual interfaces described once. A class whose interface derives from IDispatch lists its members in a
// DispatchMap (name, DISPID, kind, parameter types with the defaults of optional ones, result type,
// and the interface's own C++ member function); Dual<I> then answers GetIDsOfNames and Invoke from it,
// so a late-bound call runs the very member function that a vtable call runs.
//
//   struct _Bill : com::IDispatch {
//     virtual com::HRESULT Show(com::LONG id, com::VARIANT_BOOL focus) = 0;
//     virtual com::HRESULT get_Count(com::SHORT* result) = 0;
//     virtual com::HRESULT put_Title(com::BSTR value) = 0;
//     static const com::DispatchMap<_Bill>& dispatchMap();
//   };
//   const com::DispatchMap<_Bill>& _Bill::dispatchMap() {
//     using namespace com;
//     static const DispatchMap<_Bill> map("Demo.Bill", {
//         method(1, "Show", &_Bill::Show, arg<VT_I4>("id"), opt<VT_BOOL>("focus", true)),
//         propget(2, "Count", &_Bill::get_Count, ret<VT_I2>),
//         propput(3, "Title", &_Bill::put_Title, arg<VT_BSTR>("value")),
//     });
//     return map;
//   }
//   template <> struct com::InterfaceId<_Bill> { static constexpr IID value = com::guid("{...}"); };
//   class Bill : public com::DualObject<_Bill> { ... };   // not final, so a ClassFactory can count it
//
// Pairings of parameter type and C++ type: VT_I4 with LONG or a 32-bit enumeration, VT_I2 with SHORT,
// VT_BOOL with VARIANT_BOOL, VT_R8 with double, VT_BSTR with BSTR, VT_VARIANT with VARIANT (by value),
// VT_DISPATCH and VT_UNKNOWN with a pointer to any interface (other than IUnknown and IDispatch it is
// asked for by QueryInterface, so it needs an InterfaceId). A result is the member's last parameter,
// a pointer to one of those C++ types; a BSTR, VARIANT or interface given back there passes to the
// caller. Arguments stay the caller's: a member keeps a BSTR or a reference only by copying it.
//
// A parameter passed by reference is described by ref<VT>() and taken as a pointer: LONG*, SHORT*,
// double*, VARIANT_BOOL*, BSTR* or VARIANT*. The member reads and may change the value it points to
// (a BSTR or VARIANT it replaces it frees first); when the member succeeds, the value goes back to the
// caller's variable if the caller passed one by reference (VT_BYREF), converted to its type, and is
// dropped if the caller passed a value.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/error.h"

namespace com {

enum class MemberKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

struct ParamSpec {
  std::string name;
  VARTYPE vt = VT_VARIANT;
  bool optional = false;
  Variant defaultValue;  // for an optional parameter: the value it takes when left out
  bool byRef = false;    // the member's value goes back to a caller's variable passed by reference
};

// The untyped engine behind DispatchMap: the member table and the late-binding rules.
class DispatchTable {
 public:
  // Runs the member on self with the arguments already converted to the parameter types, in
  // declaration order; a by-reference parameter's argument holds the member's value afterwards. An
  // argument the member cannot take (an object without the interface asked for) sets *badArg to its
  // index and gives DISP_E_TYPEMISMATCH.
  using Caller = std::function<HRESULT(void* self, VARIANT* args, VARIANT* result, UINT* badArg)>;
  struct Member {
    std::string name;
    DISPID id = DISPID_UNKNOWN;
    MemberKind kind = MemberKind::Method;
    std::vector<ParamSpec> params;
    VARTYPE result = VT_EMPTY;  // VT_EMPTY: no result
    Caller call;
  };

  // Checks the description and throws std::logic_error naming the faulty member: one DISPID per name
  // (compared case-insensitively) and one name per DISPID, each kind at most once per DISPID, optional
  // parameters only after the required ones, defaults that convert to their parameter's type.
  DispatchTable(std::string source, std::vector<Member> members);

  // Case-insensitive: the first name is the member's, further names are its parameters' (their
  // DISPIDs are their positions, for named arguments).
  HRESULT getIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const;
  // The late-binding rules: arguments counted and matched (positional and named; the value of a
  // property write as DISPID_PROPERTYPUT), left-out optional ones given their defaults, each converted
  // to its parameter type (DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW with *argErr at the argument), the
  // result converted back. A member that fails gives DISP_E_EXCEPTION with its status code and the
  // thread's error record in *excepInfo, or its own status code when the caller passed no EXCEPINFO.
  HRESULT invoke(void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) const;

  const std::string& source() const { return source_; }
  const std::vector<Member>& members() const { return members_; }
  const Member* find(DISPID id, MemberKind kind) const;

 private:
  const Member* choose(DISPID id, WORD flags) const;
  std::string source_;
  std::vector<Member> members_;
};

// One member, bound to interface I.
template <class I>
struct MemberDef {
  DispatchTable::Member member;
};

template <class I>
class DispatchMap {
 public:
  // source names the object in the EXCEPINFO of its failures (a ProgID or a class name).
  DispatchMap(std::string source, std::initializer_list<MemberDef<I>> members)
      : table_(std::move(source), unwrap(members)) {}
  DispatchMap(std::string source, const std::vector<MemberDef<I>>& members)
      : table_(std::move(source), unwrap(members)) {}
  HRESULT getIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
    return table_.getIDsOfNames(riid, names, count, ids);
  }
  HRESULT invoke(I& self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) const {
    return table_.invoke(&self, id, riid, flags, params, result, excepInfo, argErr);
  }
  const DispatchTable& table() const { return table_; }

 private:
  template <class List>
  static std::vector<DispatchTable::Member> unwrap(const List& members) {
    std::vector<DispatchTable::Member> out;
    for (const auto& m : members) out.push_back(m.member);
    return out;
  }
  DispatchTable table_;
};

// ---- parameter and result descriptions ----

template <VARTYPE VT>
struct RequiredParam {
  static constexpr VARTYPE vt = VT;
  const char* name;
};
template <VARTYPE VT>
struct OptionalParam {
  static constexpr VARTYPE vt = VT;
  const char* name;
  Variant defaultValue;
};
template <VARTYPE VT>
struct RefParam {
  static constexpr VARTYPE vt = VT;
  const char* name;
};
template <VARTYPE VT>
struct ResultType {
  static constexpr VARTYPE vt = VT;
};

template <VARTYPE VT>
RequiredParam<VT> arg(const char* name) {
  return {name};
}
// An optional parameter with its default (converted to VT when the map is built).
template <VARTYPE VT, class D>
OptionalParam<VT> opt(const char* name, D&& defaultValue) {
  return {name, Variant(std::forward<D>(defaultValue))};
}
// An optional VT_VARIANT parameter without a default: the member sees Variant::missing().
template <VARTYPE VT>
OptionalParam<VT> opt(const char* name) {
  static_assert(VT == VT_VARIANT, "an optional parameter of a fixed type needs a default");
  return {name, Variant::missing()};
}
// A parameter passed by reference (see the top of this file).
template <VARTYPE VT>
RefParam<VT> ref(const char* name) {
  return {name};
}
template <VARTYPE VT>
inline constexpr ResultType<VT> ret{};

namespace detail {

template <class T>
inline constexpr bool isResult = false;
template <VARTYPE VT>
inline constexpr bool isResult<ResultType<VT>> = true;
template <class T>
inline constexpr bool isParam = false;
template <VARTYPE VT>
inline constexpr bool isParam<RequiredParam<VT>> = true;
template <VARTYPE VT>
inline constexpr bool isParam<OptionalParam<VT>> = true;
template <VARTYPE VT>
inline constexpr bool isParam<RefParam<VT>> = true;
// The C++ types of by-reference parameters (a BSTR is itself a pointer, and is passed by value).
template <class T>
inline constexpr bool isRefPointer =
    std::is_same_v<T, LONG*> || std::is_same_v<T, SHORT*> || std::is_same_v<T, double*> || std::is_same_v<T, BSTR*> ||
    std::is_same_v<T, VARIANT*>;
template <class T>
inline constexpr bool isRef = false;
template <VARTYPE VT>
inline constexpr bool isRef<RefParam<VT>> = true;

template <VARTYPE VT>
inline constexpr bool isCarried = VT == VT_I2 || VT == VT_I4 || VT == VT_R8 || VT == VT_BSTR ||
                                  VT == VT_DISPATCH || VT == VT_BOOL || VT == VT_VARIANT || VT == VT_UNKNOWN;

template <class T>
inline constexpr bool isInterfacePtr =
    std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>> &&
    std::is_base_of_v<IUnknown, std::remove_cv_t<std::remove_pointer_t<T>>>;

inline IUnknown* unknownOf(const VARIANT& v) {
  return v.vt == VT_DISPATCH ? static_cast<IUnknown*>(v.pdispVal) : v.punkVal;
}

// Loads one converted argument (owned by the caller's argument array) into the C++ parameter.
template <VARTYPE VT, class A, class = void>
struct ArgSlot {
  static_assert(sizeof(A) == 0, "this C++ parameter type does not pair with its VARTYPE");
};
template <>
struct ArgSlot<VT_I4, LONG> {
  LONG v{};
  HRESULT load(const VARIANT& x) { v = x.lVal; return S_OK; }
  LONG get() const { return v; }
};
template <class E>
struct ArgSlot<VT_I4, E, std::enable_if_t<std::is_enum_v<E> && sizeof(E) == sizeof(LONG)>> {
  E v{};
  HRESULT load(const VARIANT& x) { v = static_cast<E>(x.lVal); return S_OK; }
  E get() const { return v; }
};
template <>
struct ArgSlot<VT_I2, SHORT> {
  SHORT v{};
  HRESULT load(const VARIANT& x) { v = x.iVal; return S_OK; }
  SHORT get() const { return v; }
};
template <>
struct ArgSlot<VT_BOOL, VARIANT_BOOL> {
  VARIANT_BOOL v{};
  HRESULT load(const VARIANT& x) { v = x.boolVal; return S_OK; }
  VARIANT_BOOL get() const { return v; }
};
template <>
struct ArgSlot<VT_R8, double> {
  double v{};
  HRESULT load(const VARIANT& x) { v = x.dblVal; return S_OK; }
  double get() const { return v; }
};
template <>
struct ArgSlot<VT_BSTR, BSTR> {
  BSTR v{};
  HRESULT load(const VARIANT& x) { v = x.bstrVal; return S_OK; }
  BSTR get() const { return v; }
};
template <>
struct ArgSlot<VT_VARIANT, VARIANT> {
  VARIANT v{};
  HRESULT load(const VARIANT& x) { v = x; return S_OK; }
  VARIANT get() const { return v; }
};
template <VARTYPE VT, class P>
struct ArgSlot<VT, P*, std::enable_if_t<(VT == VT_DISPATCH || VT == VT_UNKNOWN) && isInterfacePtr<P*>>> {
  ComPtr<P> v;
  HRESULT load(const VARIANT& x) {
    IUnknown* u = unknownOf(x);
    if (!u) return S_OK;  // Nothing stays nothing
    if constexpr (std::is_same_v<P, IUnknown>) {
      v = u;
    } else if constexpr (std::is_same_v<P, IDispatch>) {
      if (VT == VT_DISPATCH) v = x.pdispVal;
      else if (FAILED(u->QueryInterface(IID_IDispatch, v.putVoid()))) return DISP_E_TYPEMISMATCH;
    } else {
      if (FAILED(u->QueryInterface(iidOf<P>(), v.putVoid()))) return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  P* get() const { return v.get(); }
};

// A by-reference parameter points into the converted argument, which the engine hands back.
template <VARTYPE VT, class T, T VARIANT::*Field>
struct RefSlot {
  T* v{};
  HRESULT load(VARIANT& x) { v = &(x.*Field); return S_OK; }
  T* get() const { return v; }
};
template <>
struct ArgSlot<VT_I4, LONG*> : RefSlot<VT_I4, LONG, &VARIANT::lVal> {};
template <>
struct ArgSlot<VT_I2, SHORT*> : RefSlot<VT_I2, SHORT, &VARIANT::iVal> {};
template <>
struct ArgSlot<VT_R8, double*> : RefSlot<VT_R8, double, &VARIANT::dblVal> {};
template <>
struct ArgSlot<VT_BOOL, VARIANT_BOOL*> : RefSlot<VT_BOOL, VARIANT_BOOL, &VARIANT::boolVal> {};
template <>
struct ArgSlot<VT_BSTR, BSTR*> : RefSlot<VT_BSTR, BSTR, &VARIANT::bstrVal> {};
template <>
struct ArgSlot<VT_VARIANT, VARIANT*> {
  VARIANT* v{};
  HRESULT load(VARIANT& x) { v = &x; return S_OK; }
  VARIANT* get() const { return v; }
};

// Receives the member's result and hands it over as a VARIANT of type VT.
template <VARTYPE VT, class R, class = void>
struct ResultSlot {
  static_assert(sizeof(R) == 0, "this C++ result type does not pair with its VARTYPE");
};
template <>
struct ResultSlot<VT_I4, LONG> {
  LONG v{};
  LONG* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_I4; r.lVal = v; }
};
template <class E>
struct ResultSlot<VT_I4, E, std::enable_if_t<std::is_enum_v<E> && sizeof(E) == sizeof(LONG)>> {
  E v{};
  E* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_I4; r.lVal = static_cast<LONG>(v); }
};
template <>
struct ResultSlot<VT_I2, SHORT> {
  SHORT v{};
  SHORT* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_I2; r.iVal = v; }
};
template <>
struct ResultSlot<VT_BOOL, VARIANT_BOOL> {
  VARIANT_BOOL v{};
  VARIANT_BOOL* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_BOOL; r.boolVal = v; }
};
template <>
struct ResultSlot<VT_R8, double> {
  double v{};
  double* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_R8; r.dblVal = v; }
};
template <>
struct ResultSlot<VT_BSTR, BSTR> {
  BSTR v{};
  BSTR* out() { return &v; }
  void store(VARIANT& r) { r.vt = VT_BSTR; r.bstrVal = v; }
};
template <>
struct ResultSlot<VT_VARIANT, VARIANT> {
  VARIANT v{};
  VARIANT* out() { return &v; }
  void store(VARIANT& r) { r = v; }
};
template <VARTYPE VT, class P>
struct ResultSlot<VT, P*, std::enable_if_t<(VT == VT_DISPATCH || VT == VT_UNKNOWN) && isInterfacePtr<P*>>> {
  P* v{};
  P** out() { return &v; }
  void store(VARIANT& r) {
    if constexpr (VT == VT_UNKNOWN) {
      r.vt = VT_UNKNOWN;
      r.punkVal = v;
    } else if constexpr (std::is_base_of_v<IDispatch, P>) {
      r.vt = VT_DISPATCH;
      r.pdispVal = v;
    } else {
      // An object handed out as a dispatch object must be one; one that is not gives Nothing.
      r.vt = VT_DISPATCH;
      r.pdispVal = nullptr;
      if (v) {
        v->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&r.pdispVal));
        v->Release();
      }
    }
  }
};

template <class... D>
constexpr bool lastIsResult() {
  if constexpr (sizeof...(D) == 0) return false;
  else return isResult<std::tuple_element_t<sizeof...(D) - 1, std::tuple<D...>>>;
}

template <class F>
struct MemberFn;
template <class C, class... A>
struct MemberFn<HRESULT (C::*)(A...)> {
  using Class = C;
  using Args = std::tuple<A...>;
};
template <class C, class... A>
struct MemberFn<HRESULT (C::*)(A...) noexcept> {
  using Class = C;
  using Args = std::tuple<A...>;
};

template <class Desc>
ParamSpec specOf(const Desc& d) {
  if constexpr (requires { d.defaultValue; }) return ParamSpec{d.name, Desc::vt, true, d.defaultValue};
  else return ParamSpec{d.name, Desc::vt, false, Variant(), isRef<Desc>};
}

template <class I, class F, class Args, class Descs, bool HasResult, std::size_t... Is>
HRESULT callMember(I& self, F fn, [[maybe_unused]] VARIANT* args, [[maybe_unused]] VARIANT* result,
                   [[maybe_unused]] UINT* badArg, std::index_sequence<Is...>) {
  std::tuple<ArgSlot<std::tuple_element_t<Is, Descs>::vt, std::tuple_element_t<Is, Args>>...> slots;
  HRESULT hr = S_OK;
  const bool loaded = ([&] {
    hr = std::get<Is>(slots).load(args[Is]);
    if (FAILED(hr)) *badArg = static_cast<UINT>(Is);
    return SUCCEEDED(hr);
  }() && ...);
  if (!loaded) return hr;
  if constexpr (HasResult) {
    using Out = std::tuple_element_t<sizeof...(Is), Args>;
    static_assert(std::is_pointer_v<Out>, "a member with a result takes a pointer to it last");
    ResultSlot<std::tuple_element_t<sizeof...(Is), Descs>::vt, std::remove_pointer_t<Out>> out;
    hr = (self.*fn)(std::get<Is>(slots).get()..., out.out());
    if (SUCCEEDED(hr)) out.store(*result);
  } else {
    hr = (self.*fn)(std::get<Is>(slots).get()...);
  }
  return hr;
}

template <MemberKind K, class F, class... D>
MemberDef<typename MemberFn<F>::Class> makeMember(DISPID id, const char* name, F fn, D... descs) {
  using I = typename MemberFn<F>::Class;
  using Args = typename MemberFn<F>::Args;
  using Descs = std::tuple<D...>;
  static constexpr bool hasResult = lastIsResult<D...>();
  static constexpr std::size_t paramCount = sizeof...(D) - (hasResult ? 1 : 0);
  static_assert(std::tuple_size_v<Args> == paramCount + (hasResult ? 1 : 0),
                "the member function's parameters do not match its description");
  static_assert([]<std::size_t... Is>(std::index_sequence<Is...>) {
    return (isParam<std::tuple_element_t<Is, Descs>> && ...);
  }(std::make_index_sequence<paramCount>{}), "parameters are described by arg<VT>() or opt<VT>(), a result by ret<VT> last");
  static_assert(((isCarried<D::vt>) && ...), "a type this runtime does not carry");
  static_assert([]<std::size_t... Is>(std::index_sequence<Is...>) {
    return ((isRef<std::tuple_element_t<Is, Descs>> ==
             isRefPointer<std::tuple_element_t<Is, Args>>) && ...);
  }(std::make_index_sequence<paramCount>{}), "a parameter described by ref<VT>() is taken as a pointer, and only such a one");
  static_assert(K != MemberKind::PropertyGet || hasResult, "a property read has a result");
  static_assert((K != MemberKind::PropertyPut && K != MemberKind::PropertyPutRef) || (!hasResult && paramCount >= 1),
                "a property write takes its value last and has no result");

  DispatchTable::Member m;
  m.name = name;
  m.id = id;
  m.kind = K;
  if constexpr (hasResult) m.result = std::tuple_element_t<sizeof...(D) - 1, Descs>::vt;
  [&]<std::size_t... Is>(std::index_sequence<Is...>) {
    (m.params.push_back(specOf(std::get<Is>(std::tie(descs...)))), ...);
  }(std::make_index_sequence<paramCount>{});
  m.call = [fn](void* self, VARIANT* args, VARIANT* result, UINT* badArg) {
    return callMember<I, F, Args, Descs, hasResult>(*static_cast<I*>(self), fn, args, result, badArg,
                                                    std::make_index_sequence<paramCount>{});
  };
  return MemberDef<I>{std::move(m)};
}

}  // namespace detail

// A member described on a base interface B, for the map of an interface I derived from it: interfaces
// that share members describe them once.
template <class I, class B>
MemberDef<I> inherited(MemberDef<B> def) {
  static_assert(std::is_base_of_v<B, I>, "a member is inherited from a base interface");
  def.member.call = [call = std::move(def.member.call)](void* self, VARIANT* args, VARIANT* result, UINT* badArg) {
    return call(static_cast<B*>(static_cast<I*>(self)), args, result, badArg);
  };
  return MemberDef<I>{std::move(def.member)};
}

template <class F, class... D>
auto method(DISPID id, const char* name, F fn, D... descs) {
  return detail::makeMember<MemberKind::Method>(id, name, fn, std::move(descs)...);
}
template <class F, class... D>
auto propget(DISPID id, const char* name, F fn, D... descs) {
  return detail::makeMember<MemberKind::PropertyGet>(id, name, fn, std::move(descs)...);
}
template <class F, class... D>
auto propput(DISPID id, const char* name, F fn, D... descs) {
  return detail::makeMember<MemberKind::PropertyPut>(id, name, fn, std::move(descs)...);
}
template <class F, class... D>
auto propputref(DISPID id, const char* name, F fn, D... descs) {
  return detail::makeMember<MemberKind::PropertyPutRef>(id, name, fn, std::move(descs)...);
}

// IDispatch answered from I::dispatchMap(). No type information is offered.
template <class I>
class Dual : public I {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    try {
      return I::dispatchMap().getIDsOfNames(riid, names, count, ids);
    } catch (...) {
      return reportException("dispatch map");
    }
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    try {
      return I::dispatchMap().invoke(*this, id, riid, flags, params, result, excepInfo, argErr);
    } catch (...) {
      return reportException("dispatch map");
    }
  }
};

// A reference-counted object implementing the dual interface I: it answers IUnknown, IDispatch and I.
template <class I>
class DualObject : public RefCounted<Dual<I>> {
 protected:
  bool answers(REFIID riid) const override { return riid == IID_IDispatch || riid == iidOf<I>(); }
};

}  // namespace com
