/*
 * Exercises the IDispatch behaviour that a DispatchMap gives the test Ledger: case-blind name
 * lookup, argument counting and conversion, defaults for left-out arguments, named and
 * by-reference arguments, property writes, typed results, EXCEPINFO reporting, and the checks made
 * when a map is built. Most tests use the call, getProperty and putProperty helpers, which turn a
 * failing HRESULT into a thrown Error. rawInvoke and direct Invoke calls are used where the exact
 * HRESULT and the puArgErr index matter. The numeric DISPIDs passed directly belong to the
 * Ledger's map.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "com/test_objects.h"

namespace {

using namespace com;
using comtest::Greeter;
using comtest::ILedger;
using comtest::Ledger;
using comtest::Mode;
using comtest::ShowCall;

class DispatchTest : public ::testing::Test {
 protected:
  // A fresh Ledger per test, so recorded state such as shows and the running Add total starts
  // empty.
  ComPtr<Ledger> ledger = make<Ledger>();
  IDispatch* disp() { return ledger.get(); }

  // A raw Invoke with positional arguments given first to last.
  HRESULT rawInvoke(DISPID id, WORD flags, std::vector<Variant> args, VARIANT* result, UINT* argErr,
                    EXCEPINFO* info = nullptr, std::vector<DISPID> named = {}) {
    // DISPPARAMS expects arguments last to first, so the positional list is reversed: arguments
    // (a, b) become rgvarg {b, a}.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->raw());
    // rgdispidNamedArgs stays null when no names are given.
    DISPPARAMS params{reversed.data(), named.empty() ? nullptr : named.data(), static_cast<UINT>(reversed.size()),
                      static_cast<UINT>(named.size())};
    return disp()->Invoke(id, IID_NULL, 0, flags, &params, result, info, argErr);
  }
};

TEST_F(DispatchTest, NamesAreFoundWhateverTheirCase) {
  EXPECT_EQ(dispidOf(disp(), "ShowNew"), 4);
  EXPECT_EQ(dispidOf(disp(), "SHOWNEW"), 4);
  EXPECT_EQ(dispidOf(disp(), "versiontype"), 1);

  Bstr member("shownew"), param("BLNGETBILLNO"), unknown("nope");
  LPOLESTR names[] = {member.get(), param.get(), unknown.get()};
  DISPID ids[3];
  // With one unknown name the call as a whole returns DISP_E_UNKNOWNNAME, yet it still fills in
  // the ids it found; the first name is the member and the later ones are its parameters.
  EXPECT_EQ(disp()->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], 1);  // the parameter's position, for named arguments
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);

  // dispidOf reports a failed lookup by throwing an Error that carries the HRESULT.
  try {
    dispidOf(disp(), "NoSuchMember");
    FAIL() << "an unknown name was found";
  } catch (const Error& e) {
    EXPECT_EQ(e.hr(), DISP_E_UNKNOWNNAME);
  }
}

TEST_F(DispatchTest, LeftOutOptionalArgumentsTakeTheirDefaults) {
  call(disp(), "ShowNew");
  call(disp(), "ShowNew", {Variant(7)});
  call(disp(), "ShowNew", {Variant(7), Variant(false), Variant(2)});
  call(disp(), "ShowNew", {Variant::missing(), Variant(false)});  // a gap in the middle
  // Each ShowCall records what the member received. When left out, the second parameter defaults
  // to VARIANT_TRUE and the third to Normal. A missing marker in the first slot gives 0, just like
  // leaving it out. Passing 2 as the third gives Audit.
  const std::vector<ShowCall> expected{{0, VARIANT_TRUE, Mode::Normal},
                                       {7, VARIANT_TRUE, Mode::Normal},
                                       {7, VARIANT_FALSE, Mode::Audit},
                                       {0, VARIANT_FALSE, Mode::Normal}};
  EXPECT_EQ(ledger->shows, expected);
}

TEST_F(DispatchTest, LateAndEarlyBoundCallsRunTheSameMember) {
  LONG total = 0;
  // Add accumulates into the Ledger: 5 times 2 makes 10, then 10 + 3×1 = 13, then 13 + 4×2 = 21.
  ASSERT_EQ(ledger->Add(5, 2, &total), S_OK);                   // through the vtable: 10
  EXPECT_EQ(call(disp(), "Add", {Variant(3)}).toI4(), 13);    // times defaults to 1
  EXPECT_EQ(call(disp(), "add", {Variant("4"), Variant(2.5)}).toI4(), 21);  // "4" and 2.5 -> 2 (halves to even)
}

TEST_F(DispatchTest, ArgumentCountsAreChecked) {
  Variant result;
  UINT argErr = 99;
  // DISPID 5 is Add, which needs its first argument and takes at most two, so both no arguments
  // and three arguments are wrong counts.
  EXPECT_EQ(rawInvoke(5, DISPATCH_METHOD, {}, result.put(), &argErr), DISP_E_BADPARAMCOUNT);  // amount missing
  EXPECT_EQ(rawInvoke(5, DISPATCH_METHOD, {Variant(1), Variant(1), Variant(1)}, result.put(), &argErr),
            DISP_E_BADPARAMCOUNT);
  // A missing marker in a required slot gives a different error from a short list, and argErr
  // points at it: index 0, the only argument.
  EXPECT_EQ(rawInvoke(5, DISPATCH_METHOD, {Variant::missing()}, result.put(), &argErr), DISP_E_PARAMNOTOPTIONAL);
  EXPECT_EQ(argErr, 0u);
  try {
    call(disp(), "Add", {Variant(1), Variant(1), Variant(1)});
    FAIL() << "too many arguments were taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.hr(), DISP_E_BADPARAMCOUNT);
  }
}

TEST_F(DispatchTest, ArgumentsThatDoNotConvertNameTheirPosition) {
  struct Case {
    std::vector<Variant> args;
    HRESULT hr;
    UINT argErr;  // index into rgvarg, which runs last to first
  };
  // argErr counts from the end of the positional list, so with ("x", 1) the bad text is first and
  // gets index 1. The value 40000 fits the caller's VT_I4 but not the 16-bit parameter, so it
  // overflows rather than mismatches.
  const std::vector<Case> cases{
      {{Variant("abc")}, DISP_E_TYPEMISMATCH, 0},
      {{Variant(1), Variant("x")}, DISP_E_TYPEMISMATCH, 0},
      {{Variant("x"), Variant(1)}, DISP_E_TYPEMISMATCH, 1},
      {{Variant(1), Variant(40000)}, DISP_E_OVERFLOW, 0},  // times is 16-bit
      {{Variant::null()}, DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    Variant result;
    UINT argErr = 99;
    EXPECT_EQ(rawInvoke(5, DISPATCH_METHOD, c.args, result.put(), &argErr), c.hr);
    EXPECT_EQ(argErr, c.argErr);
    // A refused call leaves the result VT_EMPTY.
    EXPECT_TRUE(result.isEmpty());
  }
  // Adding 0 reads the running total without changing it; the total stays 0 only if no refused
  // call reached the member.
  LONG total = -1;
  ledger->Add(0, 1, &total);
  EXPECT_EQ(total, 0) << "a refused call ran the member";
}

TEST_F(DispatchTest, NamedArgumentsFillTheirParameters) {
  Variant result;
  UINT argErr = 0;
  // ShowNew(7, moduleType:=2): the named argument comes first in rgvarg.
  std::vector<VARIANT> args{Variant(2).detach(), Variant(7).detach()};
  DISPID named[] = {2};
  DISPPARAMS params{args.data(), named, 2, 1};
  ASSERT_EQ(disp()->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, result.put(), nullptr, &argErr), S_OK);
  EXPECT_EQ(ledger->shows.back(), (ShowCall{7, VARIANT_TRUE, Mode::Audit}));

  // A DISPID that names no parameter of ShowNew is refused, and argErr points at the named
  // argument's slot, index 0.
  DISPID badName[] = {9};
  params.rgdispidNamedArgs = badName;
  EXPECT_EQ(disp()->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, result.put(), nullptr, &argErr),
            DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argErr, 0u);
}

TEST_F(DispatchTest, PropertyWriteConvertsTextAndReadGivesItBack) {
  // The text "7" is converted to the property's integer type on the way in, and a read gives back
  // VT_I4.
  putProperty(disp(), "VersionType", Variant("7"));
  EXPECT_EQ(ledger->versionType, 7);
  EXPECT_EQ(getProperty(disp(), "VersionType").vt(), VT_I4);
  EXPECT_EQ(getProperty(disp(), "VersionType").toI4(), 7);

  // The member itself refuses the text: the failure and its description reach the caller.
  try {
    putProperty(disp(), "VersionType", Variant("abc"));
    FAIL() << "a text that is not a number was stored";
  } catch (const Error& e) {
    EXPECT_EQ(e.hr(), DISP_E_TYPEMISMATCH);
    EXPECT_NE(std::string(e.what()).find("\"abc\" is not a number"), std::string::npos) << e.what();
  }
  // The refused write leaves the earlier value in place.
  EXPECT_EQ(ledger->versionType, 7);
}

TEST_F(DispatchTest, ObjectPropertiesAreSetByReferenceAndAskedForTheirInterface) {
  auto greeter = make<Greeter>("早上好");
  // putRefProperty writes with DISPATCH_PROPERTYPUTREF, and the Ledger ends up holding the same
  // object pointer the caller passed.
  putRefProperty(disp(), "Greeter", Variant(greeter));
  EXPECT_EQ(ledger->greeter.get(), greeter.get());
  EXPECT_EQ(call(disp(), "GreetThrough").toString(), "早上好");

  // A write by value finds the by-reference accessor too, as script clients write objects.
  auto other = make<Ledger>();
  // The comparison goes through IDispatch*, the interface the Owner property holds.
  putProperty(disp(), "Owner", Variant(other));
  EXPECT_EQ(ledger->owner.get(), static_cast<IDispatch*>(other.get()));

  // An object without the interface is refused; Nothing is taken as Nothing.
  Variant result;
  UINT argErr = 99;
  DISPID put = DISPID_PROPERTYPUT;
  // A Plain object lacks the interface the property needs, so the put is refused with argErr 0 and
  // the earlier greeter stays; a property write carries DISPID_PROPERTYPUT as its one named
  // argument.
  std::vector<VARIANT> value{Variant(make<comtest::Plain>()).detach()};
  DISPPARAMS params{value.data(), &put, 1, 1};
  EXPECT_EQ(disp()->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUTREF, &params, nullptr, nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);
  // detach() handed this VARIANT's reference to the vector, so it has to be cleared here to
  // release the Plain object.
  VariantClear(&value[0]);
  EXPECT_EQ(ledger->greeter.get(), greeter.get());
  // A null object clears the property instead of being refused.
  putRefProperty(disp(), "Greeter", Variant(static_cast<IUnknown*>(nullptr)));
  EXPECT_FALSE(ledger->greeter);
}

TEST_F(DispatchTest, ResultsComeBackInTheirTypes) {
  // Each result arrives in its own VARTYPE: text as VT_BSTR, the flag as VT_BOOL, and objects as
  // VT_DISPATCH.
  const Variant text = call(disp(), "Describe", {Variant(12)});
  EXPECT_EQ(text.vt(), VT_BSTR);
  EXPECT_EQ(text.toString(), "金额 12");

  ledger->isNothing = true;
  const Variant flag = getProperty(disp(), "IsNothing");
  EXPECT_EQ(flag.vt(), VT_BOOL);
  EXPECT_EQ(flag.raw().boolVal, VARIANT_TRUE);

  // With 12, NewFrom gives a separate Ledger whose total starts at 0, so adding 2 returns 2; with
  // 5 it gives a null VT_DISPATCH rather than VT_EMPTY.
  const Variant made = call(disp(), "NewFrom", {Variant(12)});
  ASSERT_EQ(made.vt(), VT_DISPATCH);
  ASSERT_NE(made.raw().pdispVal, nullptr);
  EXPECT_NE(made.raw().pdispVal, disp());
  EXPECT_EQ(call(made.raw().pdispVal, "Add", {Variant(2)}).toI4(), 2);  // a live, separate object

  const Variant nothing = call(disp(), "NewFrom", {Variant(5)});
  EXPECT_EQ(nothing.vt(), VT_DISPATCH);
  EXPECT_EQ(nothing.raw().pdispVal, nullptr);
}

TEST_F(DispatchTest, AnyTypedParameterSeesMissingAndReferences) {
  // With no argument, the untyped parameter receives the missing marker, and Echo returns it
  // unchanged.
  EXPECT_TRUE(call(disp(), "Echo").isMissing());
  EXPECT_EQ(call(disp(), "Echo", {Variant("供应商")}).toString(), "供应商");

  // A by-reference argument, as a caller passing its variable, is read through.
  LONG number = 42;
  // The VARIANT points at number; the member reads through the reference and returns a plain VT_I4
  // holding 42.
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &number;
  const Variant echoed = call(disp(), "Echo", {Variant(byRef)});
  EXPECT_EQ(echoed.vt(), VT_I4);
  EXPECT_EQ(echoed.raw().lVal, 42);
}

// A caller's variable, passed by reference as a late-bound caller passes it.
template <class T>
Variant refTo(T* variable, VARTYPE vt) {
  // The result owns only the VARIANT, which points at variable; the caller keeps the variable and
  // must keep it alive through the call.
  VARIANT v;
  VariantInit(&v);
  v.vt = static_cast<VARTYPE>(VT_BYREF | vt);
  v.byref = variable;
  return Variant::attach(v);
}

TEST_F(DispatchTest, ByReferenceParametersGiveTheirValueBackToTheCallersVariable) {
  // The caller's variable in its own type.
  LONG count = 5;
  BSTR note = bstrFromUtf8("旧");
  // Tally adds one to the number and writes a text built from the new count into the second
  // variable: count 5 becomes 6, and the note is replaced.
  call(disp(), "Tally", {refTo(&count, VT_I4), refTo(&note, VT_BSTR)});
  EXPECT_EQ(count, 6);
  EXPECT_EQ(utf8FromBstr(note), "第6次");  // the old text was freed by the member
  SysFreeString(note);

  // Converted back to the variable's own type, or into a variant the caller holds.
  double real = 2;
  Variant held(static_cast<SHORT>(7));
  // The double goes from 2 to 3, and the new text replaces the SHORT 7 inside the caller's
  // Variant.
  call(disp(), "Tally", {refTo(&real, VT_R8), refTo(held.get(), VT_VARIANT)});
  EXPECT_EQ(real, 3);
  EXPECT_EQ(held.toString(), "第3次");

  // Values passed keep their value; a value that no longer fits the variable fails the call there.
  const Variant value(5);
  // Arguments passed by value are only copies, so value still reads 5 afterwards.
  call(disp(), "Tally", {value, Variant("x")});
  EXPECT_EQ(value.toI4(), 5);
  SHORT small = 32767;
  BSTR unused = nullptr;
  Variant result;
  UINT argErr = 99;
  // 32767 + 1 no longer fits the SHORT, so the call fails with DISP_E_OVERFLOW, and argErr names
  // the SHORT's slot.
  EXPECT_EQ(rawInvoke(12, DISPATCH_METHOD, {refTo(&small, VT_I2), refTo(&unused, VT_BSTR)}, result.put(), &argErr),
            DISP_E_OVERFLOW);
  EXPECT_EQ(argErr, 1u);  // the first argument, counted from the last
  // SysFreeString accepts null, so this holds whether or not the member filled unused.
  SysFreeString(unused);

  // An array passed by reference comes back filled, whether held directly or in a variant.
  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 1, 2);
  call(disp(), "Shelve", {refTo(&texts, VT_ARRAY | VT_BSTR)});
  for (LONG i : {1, 2}) {
    Bstr text;
    ASSERT_EQ(SafeArrayGetElement(texts, &i, text.put()), S_OK);
    EXPECT_EQ(text.utf8(), std::to_string(i));
  }
  SafeArrayDestroy(texts);
  VARIANT arrayOfVariants;
  VariantInit(&arrayOfVariants);
  arrayOfVariants.vt = VT_ARRAY | VT_VARIANT;
  arrayOfVariants.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  // attach takes over the VARIANT, so shelf frees the array when it goes.
  Variant shelf = Variant::attach(arrayOfVariants);
  call(disp(), "Shelve", {refTo(shelf.get(), VT_VARIANT)});
  LONG first = 0;
  Variant element;
  ASSERT_EQ(SafeArrayGetElement(shelf.raw().parray, &first, element.put()), S_OK);
  EXPECT_EQ(element.toString(), "0");
}

TEST_F(DispatchTest, AFailingMemberFillsExcepInfo) {
  Variant result;
  UINT argErr = 0;
  EXCEPINFO info{};
  // When an EXCEPINFO is given, a failing member yields DISP_E_EXCEPTION, and its own status,
  // source and description go into the record.
  EXPECT_EQ(rawInvoke(11, DISPATCH_METHOD, {}, result.put(), &argErr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_FAIL);
  EXPECT_EQ(utf8FromBstr(info.bstrSource), "Test.Ledger");
  EXPECT_EQ(utf8FromBstr(info.bstrDescription), "单据已删除");
  // clearExcepInfo frees the strings and nulls their fields.
  clearExcepInfo(&info);
  EXPECT_EQ(info.bstrDescription, nullptr);

  // Without an EXCEPINFO the caller gets the member's own status.
  EXPECT_EQ(rawInvoke(11, DISPATCH_METHOD, {}, result.put(), &argErr), E_FAIL);
  // A failure leaves no record behind for the next call to pick up.
  EXPECT_FALSE(takeErrorInfo().has_value());
}

TEST_F(DispatchTest, CallsThatDoNotFitAMemberAreRefused) {
  Variant result;
  UINT argErr = 0;
  // DISPID 99 is in no map entry, flags of 0 name no kind of call, and any IID other than IID_NULL
  // is refused.
  EXPECT_EQ(rawInvoke(99, DISPATCH_METHOD, {}, result.put(), &argErr), DISP_E_MEMBERNOTFOUND);
  // IsNothing has no write accessor; Fail has nothing to write.
  EXPECT_EQ(rawInvoke(8, DISPATCH_PROPERTYPUT, {Variant(true)}, nullptr, &argErr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(rawInvoke(11, 0, {}, result.put(), &argErr), E_INVALIDARG);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const IID other = guid("{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(disp()->Invoke(11, other, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_UNKNOWNINTERFACE);
  UINT count = 9;
  // The object offers no type information, so callers find members through GetIDsOfNames.
  EXPECT_EQ(disp()->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTest, TheObjectAnswersItsInterfaces) {
  EXPECT_TRUE(ledger.as<IDispatch>());
  EXPECT_TRUE(ledger.as<ILedger>());
  EXPECT_TRUE(ledger.as<IUnknown>());
  EXPECT_FALSE(ledger.as<comtest::IGreeter>());
}

// ---- faulty descriptions are caught when the map is built ----

struct IBad : IDispatch {
  virtual HRESULT A(LONG a, LONG b) = 0;
  virtual HRESULT B(LONG a) = 0;
};

TEST(DispatchMapTest, FaultyDescriptionsAreRefused) {
  using Build = std::function<void()>;
  // Each description breaks one rule: a DISPID used twice, one name used twice regardless of case,
  // a required parameter after an optional one, a default that does not convert to its type, and
  // DISPID -1. Each must throw std::logic_error from the map's constructor.
  const std::vector<std::pair<const char*, Build>> cases{
      {"two names for one DISPID",
       [] { DispatchMap<IBad>("x", {method(1, "A", &IBad::A, arg<VT_I4>("a"), arg<VT_I4>("b")),
                                     method(1, "B", &IBad::B, arg<VT_I4>("a"))}); }},
      {"two DISPIDs for one name",
       [] { DispatchMap<IBad>("x", {method(1, "A", &IBad::A, arg<VT_I4>("a"), arg<VT_I4>("b")),
                                     method(2, "a", &IBad::B, arg<VT_I4>("a"))}); }},
      {"required after optional",
       [] { DispatchMap<IBad>("x", {method(1, "A", &IBad::A, opt<VT_I4>("a", 0), arg<VT_I4>("b"))}); }},
      {"default that does not convert",
       [] { DispatchMap<IBad>("x", {method(1, "A", &IBad::A, arg<VT_I4>("a"), opt<VT_I4>("b", "many"))}); }},
      {"reserved DISPID", [] { DispatchMap<IBad>("x", {method(-1, "B", &IBad::B, arg<VT_I4>("a"))}); }},
  };
  for (const auto& [what, build] : cases) EXPECT_THROW(build(), std::logic_error) << what;
}

}  // namespace
