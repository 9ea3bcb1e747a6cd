#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using platform::JsonData;

namespace {

struct WriteCase {
  const char* name;
  JsonData node;
  const char* json;  // compact JSON text
  const char* text;  // text form
};

class JsonWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(JsonWriteTest, CompactTextAndTextForm) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(platform::ToJson(c.node), c.json);
  EXPECT_EQ(platform::ToTextForm(c.node), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, JsonWriteTest,
    ::testing::Values(WriteCase{"WholeFloat", JsonData(5.0), "5.0", "5"},
                      WriteCase{"NegativeWholeFloat", JsonData(-3.0), "-3.0", "-3"},
                      WriteCase{"NegativeZero", JsonData(-0.0), "-0.0", "-0"},
                      WriteCase{"FractionFloat", JsonData(2.5), "2.5", "2.5"},
                      WriteCase{"SumRoundedTo15Digits", JsonData(0.1 + 0.2), "0.3", "0.3"},
                      WriteCase{"LargeFloatExponent", JsonData(1e15), "1E+15", "1E+15"},
                      WriteCase{"SmallFloatExponent", JsonData(0.00001), "1E-05", "1E-05"},
                      WriteCase{"LargestDoubleStaysReadable", JsonData(std::numeric_limits<double>::max()),
                                "1.7976931348623157E+308", "1.79769313486232E+308"},
                      WriteCase{"NaNIsNull", JsonData(std::numeric_limits<double>::quiet_NaN()), "null", "NaN"},
                      WriteCase{"Integer", JsonData(12), "12", "12"},
                      WriteCase{"NegativeInteger", JsonData(int64_t{-9223372036854775807 - 1}), "-9223372036854775808",
                                "-9223372036854775808"},
                      WriteCase{"Unsigned", JsonData(uint64_t{18446744073709551615u}), "18446744073709551615",
                                "18446744073709551615"},
                      WriteCase{"True", JsonData(true), "true", "True"},
                      WriteCase{"False", JsonData(false), "false", "False"},
                      WriteCase{"Null", JsonData(), "null", "JsonData (none)"},
                      WriteCase{"PlainString", JsonData("abc"), "\"abc\"", "abc"},
                      WriteCase{"EscapedString", JsonData("q\"b\\n\n\t\x01"), "\"q\\\"b\\\\n\\n\\t\\u0001\"",
                                "q\"b\\n\n\t\x01"},
                      WriteCase{"Utf8StaysRaw", JsonData("进入游戏"), "\"进入游戏\"", "进入游戏"},
                      WriteCase{"EmptyObject", JsonData::object(), "{}", "JsonData (object)"},
                      WriteCase{"EmptyArray", JsonData::array(), "[]", "JsonData (array)"},
                      WriteCase{"ObjectKeepsOrderAndNests",
                                JsonData{{"z", 1}, {"a", {{"f", 1.0}, {"n", nullptr}}}, {"l", {1, "x", false}}},
                                "{\"z\":1,\"a\":{\"f\":1.0,\"n\":null},\"l\":[1,\"x\",false]}", "JsonData (object)"},
                      WriteCase{"EscapedKey", JsonData{{"k\"", JsonData::array({JsonData::array()})}},
                                "{\"k\\\"\":[[]]}", "JsonData (object)"}),
    [](const ::testing::TestParamInfo<WriteCase>& p) { return std::string(p.param.name); });

TEST(JsonParseTest, NullMemberIsPresentAndAbsent) {
  auto doc = platform::ParseJson(R"({"k": null, "v": 1})");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(doc->contains("k"));
  EXPECT_TRUE(platform::IsAbsent(&(*doc)["k"]));
  EXPECT_FALSE(platform::IsAbsent(&(*doc)["v"]));
  EXPECT_TRUE(platform::IsAbsent(nullptr));
}

TEST(JsonParseTest, FloatsReadFromTextWriteBackWithFraction) {
  auto doc = platform::ParseJson(R"({"a":5.0,"b":1e2,"c":-0.25,"d":7})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(platform::ToJson(*doc), R"({"a":5.0,"b":100.0,"c":-0.25,"d":7})");
}

TEST(JsonParseTest, BadInputGivesMessageNotException) {
  struct Case {
    const char* text;
    const char* inMessage;
  };
  const Case cases[] = {
      {"", "parse_error"},          {"{\"a\":", "parse_error"},  {"[1,]", "parse_error"},
      {"1e400", "number overflow"}, {"\"\xff\"", "parse_error"}, {"{} x", "parse_error"},
  };
  for (const auto& c : cases) {
    auto doc = platform::ParseJson(c.text);
    ASSERT_FALSE(doc) << c.text;
    EXPECT_NE(doc.error().message().find(c.inMessage), std::string::npos) << c.text << " -> " << doc.error();
  }
}

TEST(JsonParseTest, ErrorPositionNamesLineAndColumnOnly) {
  struct Case {
    std::string text;
    platform::TextPosition at;
  };
  const Case cases[] = {
      {"", {1, 1}},
      {"{\"a\":", {1, 6}},
      {"{\n  \"key\": \"0123456789abcdef", {2, 27}},  // an open text runs to the end
      {"{\n\"a\": 1,\n\"b\": tru }", {3, 9}},         // the byte that broke the word
      {"[1,\n2,\n]", {3, 1}},
      {"{\"k\": \"se\ncret\"}", {1, 10}},  // a raw line break inside a text
      {"{\"k\":\n 1e400}", {2, 6}},
      {"{} x", {1, 4}},
      {"{\"a\": \"中文\" x}", {1, 16}},  // columns count bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const platform::TextPosition at = platform::JsonErrorPosition(c.text);
    EXPECT_EQ(at, c.at) << at.line << ":" << at.column;
  }
  EXPECT_EQ(platform::JsonErrorPosition(R"({"a": [1, 2.5, "x", null, true]})"), platform::TextPosition{});
}

TEST(JsonWriteDeepTest, DeepNestingNeedsNoRecursion) {
  // Deep enough to overflow a recursive writer's stack under sanitizers.
  constexpr int kDepth = 200000;
  std::string text(kDepth, '[');
  text.append(kDepth, ']');
  auto doc = platform::ParseJson(text);
  ASSERT_TRUE(doc);
  EXPECT_EQ(platform::ToJson(*doc), text);
}

TEST(JsonWriteDeepTest, WrittenTextReadsBackToTheSameText) {
  JsonData doc = {{"f", 1.0 / 3.0}, {"big", 1e300}, {"s", "a\x02"}, {"o", {{"x", {1.5, -2.0}}}}};
  std::string once = platform::ToJson(doc);
  auto again = platform::ParseJson(once);
  ASSERT_TRUE(again);
  EXPECT_EQ(platform::ToJson(*again), once);
  EXPECT_EQ(once, R"({"f":0.333333333333333,"big":1E+300,"s":"a\u0002","o":{"x":[1.5,-2.0]}})");
}

TEST(JsonWriteSingleTest, FloatsInShortestSingleForm) {
  struct Case {
    float value;
    const char* json;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.8666667f, "0.8666667"},
      {0.07f, "0.07"},
      {0.1f, "0.1"},  // 0.100000001490116 in the 15-digit form
      {1.0f, "1.0"},
      {-0.0f, "-0.0"},
      {35.0f, "35.0"},
      {1e20f, "1e+20"},
      {1.17549435e-38f, "1.1754944e-38"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {inf, "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) {
    std::string text = platform::ToJson(JsonData(c.value), platform::JsonFloatForm::ShortestSingle);
    EXPECT_EQ(text, c.json) << c.value;
    if (!std::isfinite(c.value)) continue;
    auto back = platform::ParseJson(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(static_cast<float>(back->get<double>()), c.value) << text;
  }
}

TEST(JsonWriteSingleTest, OnlyFloatsChangeAndTheDefaultStays) {
  JsonData doc = {{"targetNum", 1}, {"t", 0.07f},     {"b", true}, {"s", "x"},
                  {"n", nullptr},   {"a", {2, 0.5f}}, {"d", 1e300}};
  EXPECT_EQ(platform::ToJson(doc, platform::JsonFloatForm::ShortestSingle),
            R"({"targetNum":1,"t":0.07,"b":true,"s":"x","n":null,"a":[2,0.5],"d":null})");
  EXPECT_EQ(platform::ToJson(doc, platform::JsonFloatForm::General15), platform::ToJson(doc));
  EXPECT_EQ(platform::ToJson(doc),
            R"({"targetNum":1,"t":0.0700000002980232,"b":true,"s":"x","n":null,"a":[2,0.5],"d":1E+300})");
}

}  // namespace
