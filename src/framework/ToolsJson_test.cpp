/*
 * Checks how the Tools JSON readers turn a member of a parsed document into an int, float, double,
 * byte, bool, string or node. Most tests walk a table: Doc parses the row's text, its pointer goes
 * to the reader with a key and a default, and the result is compared exactly. The rule shared by
 * the number and bool readers is that the default answers for a missing or null member, while a
 * present value of the wrong form reads as 0 or false. The last tests chain nodes into readers and
 * use documents built in code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "framework/Tools.h"

using platform::JsonData;
using Vexor::Tools;

namespace {

// A document read from text, or no document at all for a null text.
class Doc {
 public:
  // A text that does not parse records a failure but does not stop the test, and data_ stays
  // empty, so the row then runs as if it had no document.
  explicit Doc(const char* text) {
    if (text != nullptr) {
      auto doc = platform::ParseJson(text);
      EXPECT_TRUE(doc) << "fixture does not parse: " << text;
      if (doc) data_ = std::move(*doc);
    }
  }
  // The pointer refers into this object, so the Doc must outlive every node read from it.
  const JsonData* get() const { return data_ ? &*data_ : nullptr; }

 private:
  std::optional<JsonData> data_;
};

// One row for a reader: the default is chosen to differ from 0 or false where the row has to show
// whether the value or the default was used.
template <class T>
struct ReadCase {
  const char* doc;  // nullptr: no document
  T defaultValue;
  T expected;
};

constexpr const char* kNoDoc = nullptr;

// With the default 9, a result of 0 means a value was found but is not a 32-bit integer, and 9
// means no value was found. A root that is an array, string or number has no member "a" and so
// gives 9.
TEST(FixJsonDataToIntTest, DefaultOnlyWhenThereIsNoValue) {
  const ReadCase<int32_t> cases[] = {
      {R"({"a": 5})", 9, 5},
      {R"({"a": -2147483648})", 9, INT32_MIN},
      {R"({"a": "5"})", 9, 0},  // quoted number
      {R"({"a": 5.0})", 9, 0},  // written "5.0", not an integer
      {R"({"a": 1e2})", 9, 0},
      {R"({"a": 2147483648})", 9, 0},            // out of range
      {R"({"a": 18446744073709551615})", 9, 0},  // unsigned 64-bit
      {R"({"a": true})", 9, 0},
      {R"({"a": {"a": 1}})", 9, 0},
      {R"({"a": [5]})", 9, 0},
      {R"({})", 9, 9},
      {R"({"a": null})", 9, 9},
      {R"({"A": 5})", 9, 9},  // keys are case-sensitive
      {R"([5, 6])", 9, 9},
      {R"("a")", 9, 9},
      {R"(5)", 9, 9},
      {kNoDoc, 9, 9},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToInt(doc.get(), "a", c.defaultValue), c.expected) << (c.doc ? c.doc : "no document");
  }
}

// A quoted "5" keeps its quotes in compact JSON text, so it does not parse as a number and gives 0
// rather than 5.
TEST(FixJsonDataToFloatTest, ParsesTheCompactText) {
  const ReadCase<float> cases[] = {
      {R"({"a": "5"})", 1, 0},   {R"({"a": 2.5})", 1, 2.5f},
      {R"({"a": 3})", 1, 3},     {R"({"a": -0.1})", 1, -0.1f},
      {R"({"a": 1e39})", 1, 0},  // beyond float
      {R"({"a": false})", 1, 0}, {R"({})", 1, 1},
      {R"({"a": null})", 1, 1},  {kNoDoc, 1, 1},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToFloat(doc.get(), "a", c.defaultValue), c.expected) << (c.doc ? c.doc : "no document");
  }
}

// Fractions pass through text of 15 significant digits, so 0.12345678901234567 comes back as
// 0.123456789012346. Integers keep their digits: 9007199254740993 is 2^53 + 1, which no double
// holds, and rounds to 9007199254740992.
TEST(FixJsonDataToDoubleTest, SeesFifteenSignificantDigits) {
  const ReadCase<double> cases[] = {
      {R"({"a": 0.1})", 1, 0.1},
      {R"({"a": 1e300})", 1, 1e300},
      {R"({"a": 0.12345678901234567})", 1, 0.123456789012346},
      {R"({"a": 9007199254740993})", 1, 9007199254740992.0},  // integer text, nearest double
      {R"({"a": "1"})", 1, 0},
      {R"({"a": [1]})", 1, 0},
      {R"({"a": null})", 7, 7},
      {R"([])", 7, 7},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToDouble(doc.get(), "a", c.defaultValue), c.expected) << c.doc;
  }
}

// Out-of-range numbers are neither clamped nor wrapped: 256 does not become 255, and -1 does not
// become 255; both read as 0.
TEST(FixJsonDataToByteTest, RangeIsZeroTo255) {
  const ReadCase<uint8_t> cases[] = {
      {R"({"a": 255})", 9, 255}, {R"({"a": 0})", 9, 0},   {R"({"a": 256})", 9, 0}, {R"({"a": -1})", 9, 0},
      {R"({"a": 7.0})", 9, 0},   {R"({"a": "7"})", 9, 0}, {R"({})", 9, 9},         {R"({"a": null})", 9, 9},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToByte(doc.get(), "a", c.defaultValue), c.expected) << c.doc;
  }
}

// Rows such as {"b": 1} pass the default true, so their false result must come from the value
// itself being rejected.
TEST(FixJsonDataToBoolTest, OnlyJsonTrueIsTrue) {
  const ReadCase<bool> cases[] = {
      {R"({"b": true})", false, true},   {R"({"b": "true"})", false, false}, {R"({})", true, true},
      {R"({"b": null})", true, true},    {R"({"b": false})", true, false},   {R"({"b": 1})", true, false},
      {R"({"b": "True"})", true, false}, {R"({"b": {}})", true, false},      {kNoDoc, true, true},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToBool(doc.get(), "b", c.defaultValue), c.expected) << (c.doc ? c.doc : "no document");
  }
}

// Unlike the number readers, this one has no wrong form: a number, bool, object or array is turned
// into text, and a present empty string stays empty instead of becoming "x".
TEST(FixJsonDataToStringTest, TextFormOfAnyPresentValue) {
  struct Case {
    const char* doc;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"s": 12})", "12"},
      {R"({"s": null})", "x"},
      {R"({"s": false})", "False"},
      {R"({"s": true})", "True"},
      {R"({"s": "hi \"q\""})", "hi \"q\""},
      {R"({"s": ""})", ""},
      {R"({"s": 2.50})", "2.5"},
      {R"({"s": 5.0})", "5"},
      {R"({"s": -7})", "-7"},
      {R"({"s": {"t": 1}})", std::string(platform::kObjectTextForm)},
      {R"({"s": [1]})", std::string(platform::kArrayTextForm)},
      {R"({})", "x"},
      {R"(["s"])", "x"},
      {kNoDoc, "x"},
  };
  for (const auto& c : cases) {
    Doc doc(c.doc);
    EXPECT_EQ(Tools::FixJsonDataToString(doc.get(), "s", "x"), c.expected) << (c.doc ? c.doc : "no document");
  }
  Doc doc(R"({"s": null})");
  EXPECT_EQ(Tools::FixJsonDataToString(doc.get(), "s"), "");  // default of the default
}

TEST(FixJsonDataTest, NullMemberIsAnAbsentNodeNotTheDefault) {
  Doc doc(R"({"k": null, "o": {"n": 4}})");
  const JsonData fallback = "fallback";

  const JsonData* k = Tools::FixJsonData(doc.get(), "k", &fallback);
  EXPECT_NE(k, &fallback);
  EXPECT_TRUE(platform::IsAbsent(k));

  // Comparing addresses shows that the caller's own fallback pointer comes back, not a copy, so
  // the fallback must live as long as the result is used.
  EXPECT_EQ(Tools::FixJsonData(doc.get(), "missing", &fallback), &fallback);
  EXPECT_EQ(Tools::FixJsonData(nullptr, "k", &fallback), &fallback);
  EXPECT_EQ(Tools::FixJsonData(doc.get(), "missing"), nullptr);

  // Nodes feed the readers again, so nested members read the same way.
  const JsonData* o = Tools::FixJsonData(doc.get(), "o");
  EXPECT_EQ(Tools::FixJsonDataToInt(o, "n"), 4);
  EXPECT_EQ(Tools::FixJsonDataToInt(Tools::FixJsonData(o, "n"), "n", 3), 3);  // a number is no object
  EXPECT_EQ(Tools::FixJsonDataToInt(k, "n", 3), 3);
}

TEST(FixJsonDataTest, AbsentKeyGivesEveryReaderItsDefault) {
  Doc doc(R"({"": 1})");
  const JsonData fallback = 0;
  EXPECT_EQ(Tools::FixJsonData(doc.get(), std::nullopt, &fallback), &fallback);
  EXPECT_EQ(Tools::FixJsonDataToString(doc.get(), std::nullopt, "d"), "d");
  EXPECT_EQ(Tools::FixJsonDataToInt(doc.get(), std::nullopt, 9), 9);
  EXPECT_EQ(Tools::FixJsonDataToFloat(doc.get(), std::nullopt, 9), 9);
  EXPECT_EQ(Tools::FixJsonDataToDouble(doc.get(), std::nullopt, 9), 9);
  EXPECT_EQ(Tools::FixJsonDataToByte(doc.get(), std::nullopt, 9), 9);
  EXPECT_TRUE(Tools::FixJsonDataToBool(doc.get(), std::nullopt, true));
  // The empty key is a key like any other.
  EXPECT_EQ(Tools::FixJsonDataToInt(doc.get(), "", 9), 1);
}

TEST(FixJsonDataTest, ValuesBuiltInCodeReadAsTheyWouldBeWritten) {
  // 0.1 + 0.2 is written "0.3", so the readers see 0.3; 4.0 is written "4.0"
  // and is no integer, although it came from code rather than from text.
  JsonData doc = {{"sum", 0.1 + 0.2}, {"whole", 4.0}, {"n", 4}};
  // In doubles 0.1 + 0.2 is 0.30000000000000004, so this exact comparison holds only because the
  // value is cut to 15 digits first.
  EXPECT_EQ(Tools::FixJsonDataToDouble(&doc, "sum"), 0.3);
  EXPECT_EQ(Tools::FixJsonDataToInt(&doc, "whole", 9), 0);
  EXPECT_EQ(Tools::FixJsonDataToInt(&doc, "n", 9), 4);
  // The string reader shortens 4.0 to "4", while the integer reader above sees "4.0" and refuses
  // it; the two do not share one text form.
  EXPECT_EQ(Tools::FixJsonDataToString(&doc, "whole"), "4");
}

}  // namespace
