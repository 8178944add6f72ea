/*
 * Tests the BSTR wrapper and the allocation functions beneath it. UTF-8 text converts to UTF-16
 * units and back, and the memory holds a 4-byte byte-count prefix, then the units, then a zero. A
 * null BSTR counts as the empty string, and malformed text in either encoding raises
 * std::invalid_argument. GUIDs parse from the braced registry form and format back to it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace {

using namespace com;

TEST(BstrTest, ChineseTextRoundTrips) {
  // The list covers the empty string, a character outside the basic plane that takes two UTF-16
  // units, and an embedded NUL; the length constructor keeps all 10 bytes where a C-string
  // constructor would stop at the NUL.
  const std::vector<std::string> texts{"", "abc", "销售订单", "单据号重复！", "mixed 采购 order 1",
                                       "𠀋 beyond the basic plane", std::string("nul\0inside", 10)};
  for (const std::string& text : texts) {
    Bstr b(text);
    EXPECT_EQ(b.utf8(), text);
    // Copies and raw handling keep every unit, embedded zeros included.
    EXPECT_EQ(Bstr(b).utf8(), text);
    // copyOf gets only the raw handle, so it keeps the embedded NUL only if it copies by the
    // length prefix; a copy made by scanning for a zero would cut the text short.
    EXPECT_EQ(utf8FromBstr(Bstr::copyOf(b.get()).get()), text);
  }
}

TEST(BstrTest, LayoutIsByteLengthPrefixThenUnitsThenZero) {
  Bstr b("订单");
  ASSERT_NE(b.get(), nullptr);
  EXPECT_EQ(SysStringLen(b.get()), 2u);
  EXPECT_EQ(SysStringByteLen(b.get()), 4u);
  // Two basic-plane characters give 2 units and 4 bytes; the prefix lies in the 4 bytes just
  // before the pointer get() returns, and it holds the byte count, not the unit count.
  std::uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(b.get()) - 4, 4);
  EXPECT_EQ(prefix, 4u);
  EXPECT_EQ(b.get()[0], u'订');
  EXPECT_EQ(b.get()[1], u'单');
  EXPECT_EQ(b.get()[2], u'\0');
}

TEST(BstrTest, AllocationFunctions) {
  BSTR s = SysAllocString(u"订单号");
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(viewOf(s), u"订单号");
  SysFreeString(s);

  BSTR cut = SysAllocStringLen(u"abcdef", 3);
  EXPECT_EQ(viewOf(cut), u"abc");
  SysFreeString(cut);

  // With a null source and a length, the allocation still reserves that many units, and the test
  // expects them to be zero.
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(SysStringLen(zeros), 2u);
  EXPECT_EQ(zeros[0], 0);
  SysFreeString(zeros);

  // A null BSTR is the empty string everywhere.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(utf8FromBstr(nullptr), "");
  SysFreeString(nullptr);
  // A length whose byte count does not fit the prefix is refused, not wrapped.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

TEST(BstrTest, MalformedTextIsRefusedNotAltered) {
  const std::vector<std::string> badUtf8{"\xC3", "\xE9\x94", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                         "ok\xFFok"};
  // Each sequence must throw from the constructor itself; the streamed text tags a failure with
  // the input that caused it.
  for (const std::string& bad : badUtf8) EXPECT_THROW(Bstr{bad}, std::invalid_argument) << bad;
  const std::vector<std::u16string> badUtf16{std::u16string(1, u'\xD800'), std::u16string(1, u'\xDC00'),
                                             u"a" + std::u16string(1, u'\xD83D') + u"b"};
  for (const std::u16string& bad : badUtf16) {
    // Building from UTF-16 is expected not to throw; the unpaired surrogate is refused only when
    // the text is converted to UTF-8.
    Bstr b(bad);
    EXPECT_THROW(b.utf8(), std::invalid_argument);
  }
}

TEST(GuidTest, ParsesAndFormatsTheRegistryForm) {
  // guid() is constexpr, so the braced text is parsed at compile time; Data4 holds the last eight
  // bytes, starting with the two of the fourth group.
  constexpr GUID lib = guid("{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");
  EXPECT_EQ(lib.Data1, 0x2EA31BABu);
  EXPECT_EQ(lib.Data2, 0x6D99);
  EXPECT_EQ(lib.Data3, 0x4331);
  EXPECT_EQ(lib.Data4[0], 0xBF);
  EXPECT_EQ(lib.Data4[7], 0xC0);
  EXPECT_EQ(toString(lib), "{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");
  // Lower-case hex digits parse to the same GUID, and toString always writes upper case.
  EXPECT_EQ(guidFromString("{4200f2df-aedf-419c-9342-7c97ed2bba1e}"), guid("{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}"));
  EXPECT_EQ(toString(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");

  // Refused forms: empty text, no braces, one digit short, a dash out of place, and a non-hex
  // digit; parseGuid answers nullopt, while guidFromString throws.
  const std::vector<std::string> bad{"", "2EA31BAB-6D99-4331-BF19-16BF1103C6C0", "{2EA31BAB-6D99-4331-BF19-16BF1103C6C}",
                                     "{2EA31BAB-6D99-4331-BF1916BF1103C6C0-}", "{2EA31BAB-6D99-4331-BF19-16BF1103C6CG}"};
  for (const std::string& text : bad) {
    EXPECT_FALSE(parseGuid(text).has_value()) << text;
    EXPECT_THROW(guidFromString(text), std::invalid_argument) << text;
  }
}

}  // namespace
