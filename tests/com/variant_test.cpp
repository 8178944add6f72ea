/*
 * Tests the variant layer. Static checks pin the binary layout of VARIANT and DISPPARAMS. The
 * tests then cover conversions to numbers, text, booleans, objects and arrays, both through
 * VariantChangeType and through the Variant wrapper, and the reference counts of objects kept in
 * variants. Most cases go through convert, which starts from an empty target and hands the status
 * back separately, so a test can check the status and also that a failed conversion left its
 * target empty. The array tests build SAFEARRAYs by hand and read their strings back with textsOf.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "com/test_objects.h"
#include "platform/com/error.h"
#include "platform/com/safearray.h"

namespace {

using namespace com;

// The type word and three reserved words take bytes 0 to 7, and the value union sits at byte 8, so
// raw structures built in the tests match what the runtime reads.
static_assert(sizeof(VARIANT) == 16);
static_assert(offsetof(VARIANT, vt) == 0 && offsetof(VARIANT, wReserved1) == 2 && offsetof(VARIANT, wReserved3) == 6);
static_assert(offsetof(VARIANT, dblVal) == 8 && offsetof(VARIANT, bstrVal) == 8 && offsetof(VARIANT, pdispVal) == 8);
// Two 8-byte pointers come before cArgs, at byte 16.
static_assert(sizeof(DISPPARAMS) == 24 && offsetof(DISPPARAMS, cArgs) == 16 && offsetof(DISPPARAMS, cNamedArgs) == 20);

// The target starts as VT_EMPTY, which is what a failed conversion must leave behind.
Variant convert(const Variant& from, VARTYPE to, HRESULT& hr) {
  Variant out;
  hr = VariantChangeType(out.get(), &from.raw(), 0, to);
  return out;
}

// Rounding sends halves to the even number: "2.5" and -2.5 go to 2 and -2, and "3.5" goes to 4.
// Empty converts to 0, but null and missing are refused. True becomes -1, and 1e-400 underflows to
// 0 without an error, while 1e400 overflows.
TEST(VariantTest, ConversionsToNumbers) {
  struct Case {
    Variant from;
    VARTYPE to;
    HRESULT hr;
    double expected;
  };
  const std::vector<Case> cases{
      {Variant("7"), VT_I4, S_OK, 7},
      {Variant(" -12 "), VT_I4, S_OK, -12},
      {Variant("2.5"), VT_I4, S_OK, 2},  // halves go to the even number
      {Variant("3.5"), VT_I4, S_OK, 4},
      {Variant(-2.5), VT_I4, S_OK, -2},
      {Variant("1e3"), VT_I2, S_OK, 1000},
      {Variant("+.5"), VT_R8, S_OK, 0.5},
      {Variant("1.25"), VT_R8, S_OK, 1.25},
      {Variant(true), VT_I4, S_OK, -1},
      {Variant(false), VT_I2, S_OK, 0},
      {Variant(), VT_I4, S_OK, 0},
      {Variant("abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant(""), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant("1,234"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant("7x"), VT_R8, DISP_E_TYPEMISMATCH, 0},
      {Variant("inf"), VT_R8, DISP_E_TYPEMISMATCH, 0},
      {Variant("0x10"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant("中文"), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant::null(), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant::missing(), VT_I4, DISP_E_TYPEMISMATCH, 0},
      {Variant("2147483648"), VT_I4, DISP_E_OVERFLOW, 0},
      {Variant(2147483647.4), VT_I4, S_OK, 2147483647},
      {Variant(32768), VT_I2, DISP_E_OVERFLOW, 0},
      {Variant("1e400"), VT_R8, DISP_E_OVERFLOW, 0},
      {Variant("1e-400"), VT_R8, S_OK, 0},
  };
  for (const Case& c : cases) {
    HRESULT hr;
    const Variant out = convert(c.from, c.to, hr);
    // &c - cases.data() is the case's index, printed so that a failure names its row.
    EXPECT_EQ(hr, c.hr) << "from type " << c.from.vt() << " to " << c.to << " case " << &c - cases.data();
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(out.vt(), c.to);
      // Exact comparison is fine here, since every expected value is a whole number or a short
      // binary fraction.
      EXPECT_EQ(out.toR8(), c.expected);
    } else {
      EXPECT_TRUE(out.isEmpty()) << "a failed conversion touched its target";
    }
  }
}

// Text output uses "True" and the exponent form for 1e20, and empty becomes "". Text to boolean
// accepts True and false even with spaces around them, and "0"; any other number becomes true, and
// "yes" is refused.
TEST(VariantTest, ConversionsToTextAndBoolean) {
  struct Case {
    Variant from;
    VARTYPE to;
    Variant expected;
  };
  const std::vector<Case> cases{
      {Variant(7), VT_BSTR, Variant("7")},
      {Variant(static_cast<std::int16_t>(-3)), VT_BSTR, Variant("-3")},
      {Variant(1.5), VT_BSTR, Variant("1.5")},
      {Variant(0.1), VT_BSTR, Variant("0.1")},
      {Variant(1e20), VT_BSTR, Variant("1E+20")},
      {Variant(true), VT_BSTR, Variant("True")},
      {Variant(), VT_BSTR, Variant("")},
      {Variant("True"), VT_BOOL, Variant(true)},
      {Variant(" false "), VT_BOOL, Variant(false)},
      {Variant("0"), VT_BOOL, Variant(false)},
      {Variant(3), VT_BOOL, Variant(true)},
  };
  for (const Case& c : cases) {
    HRESULT hr;
    const Variant out = convert(c.from, c.to, hr);
    ASSERT_EQ(hr, S_OK) << "case " << &c - cases.data();
    ASSERT_EQ(out.vt(), c.to);
    if (c.to == VT_BSTR) EXPECT_EQ(out.toString(), c.expected.toString());
    else EXPECT_EQ(out.raw().boolVal, c.expected.raw().boolVal) << "case " << &c - cases.data();
  }
  HRESULT hr;
  convert(Variant("yes"), VT_BOOL, hr);
  EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
  // True is -1, the platform's all-bits-set.
  EXPECT_EQ(Variant(true).raw().boolVal, -1);
}

// The wrapper's toI4 throws an Error carrying the converter's status instead of returning it.
TEST(VariantTest, WrapperConversionsThrowTheStatus) {
  EXPECT_EQ(Variant("7").toI4(), 7);
  try {
    Variant("abc").toI4();
    FAIL() << "\"abc\" converted";
  } catch (const Error& e) {
    EXPECT_EQ(e.hr(), DISP_E_TYPEMISMATCH);
  }
}

// Inside the scope the module counts one object, the ledger, with a, b, asUnknown and back all
// holding it. Leaving the scope must release all of them and bring the count to 0.
TEST(VariantTest, ObjectsAreCountedThroughCopyConvertAndClear) {
  ServerModule module;
  {
    ComPtr<comtest::Ledger> ledger = module.make<comtest::Ledger>();
    Variant a(ledger);
    Variant b = a;                                            // AddRef
    HRESULT hr;
    Variant asUnknown = convert(b, VT_UNKNOWN, hr);
    EXPECT_EQ(asUnknown.vt(), VT_UNKNOWN);
    const Variant back = convert(asUnknown, VT_DISPATCH, hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(back.raw().pdispVal, static_cast<IDispatch*>(ledger.get()));
    VARIANT raw;
    VariantInit(&raw);
    ASSERT_EQ(VariantCopy(&raw, &a.raw()), S_OK);
    // Without this clear the raw copy would keep its reference and the final count would stay at
    // 1.
    ASSERT_EQ(VariantClear(&raw), S_OK);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    // An object without IDispatch does not become a dispatch object.
    convert(Variant(make<comtest::Plain>()), VT_DISPATCH, hr);
    EXPECT_EQ(hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(module.objects(), 1);
  }
  EXPECT_EQ(module.objects(), 0) << "a reference was kept";
}

TEST(VariantTest, ChangeInPlaceAndThroughReferences) {
  Variant v("42");
  ASSERT_EQ(v.changeType(VT_I4), S_OK);
  EXPECT_EQ(v.vt(), VT_I4);
  EXPECT_EQ(v.raw().lVal, 42);
  Variant text("x");
  EXPECT_EQ(text.changeType(VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(text.toString(), "x");  // untouched

  // The by-reference variant points at slot, so the conversion reads the string through it, and
  // the clear must leave the string itself alone.
  Bstr target("3.5");
  BSTR slot = target.get();
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &slot;
  Variant out;
  ASSERT_EQ(VariantChangeType(out.get(), &byRef, 0, VT_R8), S_OK);
  EXPECT_EQ(out.raw().dblVal, 3.5);
  EXPECT_EQ(VariantClear(&byRef), S_OK);  // a reference owns nothing
  EXPECT_EQ(target.utf8(), "3.5");
}

// The texts of a BSTR array, from its lower bound.
std::vector<std::string> textsOf(SAFEARRAY* a) {
  // Starting at 0 and -1 gives an empty result if the bound calls fail.
  LONG lower = 0, upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(a, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(a, 1, &upper), S_OK);
  std::vector<std::string> out;
  for (LONG i = lower; i <= upper; ++i) {
    Bstr text;
    EXPECT_EQ(SafeArrayGetElement(a, &i, text.put()), S_OK);
    out.push_back(text.utf8());
  }
  return out;
}

TEST(VariantTest, ArraysAreCopiedClearedAndConvertOnlyToTheirOwnType) {
  // Lower bound 1 and three elements: valid indices are 1 to 3, which is why 0 and 4 give
  // DISP_E_BADINDEX.
  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 1, 3);
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(SafeArrayGetDim(texts), 1u);
  LONG index = 2;
  Bstr chair("办公椅");
  ASSERT_EQ(SafeArrayPutElement(texts, &index, chair.get()), S_OK);
  EXPECT_EQ(textsOf(texts), (std::vector<std::string>{"", "办公椅", ""}));
  for (LONG outside : {0, 4}) {
    Bstr ignored;
    EXPECT_EQ(SafeArrayGetElement(texts, &outside, ignored.put()), DISP_E_BADINDEX) << outside;
    EXPECT_EQ(SafeArrayPutElement(texts, &outside, chair.get()), DISP_E_BADINDEX) << outside;
  }
  EXPECT_EQ(SafeArrayCreateVector(VT_DISPATCH, 0, 1), nullptr) << "an element type not carried";

  VARIANT held;
  VariantInit(&held);
  held.vt = VT_ARRAY | VT_BSTR;
  held.parray = texts;
  // From here array frees texts when it goes away, so texts stays usable only as long as array
  // does. The copy must be a separate array with the same strings.
  Variant array = Variant::attach(held);  // owns it from here
  Variant copy(array);
  ASSERT_NE(copy.raw().parray, texts);
  EXPECT_EQ(textsOf(copy.raw().parray), textsOf(texts));

  // Read through a reference; converted only to its own type.
  SAFEARRAY* slot = texts;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_ARRAY | VT_BSTR;
  byRef.pparray = &slot;
  Variant same;
  // An array reached by reference converts only to its own type; every other target, including an
  // array of another element type, fails.
  ASSERT_EQ(VariantChangeType(same.get(), &byRef, 0, VT_ARRAY | VT_BSTR), S_OK);
  EXPECT_EQ(textsOf(same.raw().parray)[1], "办公椅");
  for (VARTYPE other : std::vector<VARTYPE>{VT_BSTR, VT_I4, VT_ARRAY | VT_I4}) {
    Variant out;
    EXPECT_EQ(VariantChangeType(out.get(), &byRef, 0, other), DISP_E_TYPEMISMATCH) << other;
  }
  Variant number(5);
  EXPECT_EQ(number.changeType(VT_ARRAY | VT_BSTR), DISP_E_TYPEMISMATCH);

  // An array of variants owns the values in it.
  SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  Variant text("供应商");
  index = 1;
  ASSERT_EQ(SafeArrayPutElement(values, &index, text.get()), S_OK);
  Variant back;
  ASSERT_EQ(SafeArrayGetElement(values, &index, back.put()), S_OK);
  EXPECT_EQ(back.toString(), "供应商");
  EXPECT_EQ(SafeArrayDestroy(values), S_OK);
}

TEST(VariantTest, TypesNotCarriedAreRefused) {
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = 7;  // a date
  Variant out;
  EXPECT_EQ(VariantChangeType(out.get(), &odd, 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  // VT_VARIANT is refused as a conversion target as well.
  EXPECT_EQ(Variant(1).changeType(VT_VARIANT), DISP_E_BADVARTYPE);
}

}  // namespace
