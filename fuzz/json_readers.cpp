// Arbitrary bytes through the tolerant JSON readers. The first line of the
// input is a key, the rest a document; the readers also get every key the
// document holds, at every level. Checks that go beyond "does not crash":
// an absent member yields the default, only a JSON true reads as true, a
// string member reads as its own text, and compact JSON text reads back
// to the same text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Tools.h"
#include "platform/core/Parse.h"

using platform::JsonData;
using Vexor::Tools;

namespace {

constexpr int kMaxDepth = 24;
constexpr int32_t kIntDefault = 1234567;
constexpr uint8_t kByteDefault = 77;
constexpr double kDoubleDefault = -4321.5;
constexpr float kFloatDefault = 8.25f;
const char* const kTextDefault = "\x01 default";

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void ReadAll(const JsonData* node, Tools::Key key) {
  const JsonData* member = Tools::FixJsonData(node, key, nullptr);
  const bool absent = platform::IsAbsent(member);

  const int32_t i = Tools::FixJsonDataToInt(node, key, kIntDefault);
  const uint8_t b = Tools::FixJsonDataToByte(node, key, kByteDefault);
  const double d = Tools::FixJsonDataToDouble(node, key, kDoubleDefault);
  const float f = Tools::FixJsonDataToFloat(node, key, kFloatDefault);
  const bool t = Tools::FixJsonDataToBool(node, key, true);
  const bool u = Tools::FixJsonDataToBool(node, key, false);
  const std::string s = Tools::FixJsonDataToString(node, key, kTextDefault);

  if (absent) {
    Check(i == kIntDefault && b == kByteDefault && d == kDoubleDefault && f == kFloatDefault);
    Check(t && !u);
    Check(s == kTextDefault);
    return;
  }
  const bool isTrue = member->is_boolean() && member->get<bool>();
  Check(t == isTrue && u == isTrue);
  if (member->is_string()) {
    Check(s == member->get_ref<const std::string&>());
    Check(i == 0 && b == 0 && d == 0 && f == 0);
  }
  if (member->is_structured()) Check(i == 0 && b == 0 && d == 0 && f == 0);
}

void Walk(const JsonData& node, int depth) {
  (void)platform::ToTextForm(node);
  if (depth > kMaxDepth) return;
  if (node.is_object()) {
    for (auto it = node.cbegin(); it != node.cend(); ++it) {
      ReadAll(&node, it.key());
      Walk(it.value(), depth + 1);
    }
  } else if (node.is_array()) {
    ReadAll(&node, "0");
    for (const JsonData& element : node) Walk(element, depth + 1);
  }
}

void CheckWriterReadsBack(const JsonData& doc) {
  const std::string once = platform::ToJson(doc);
  platform::Result<JsonData> again = platform::ParseJson(once);
  Check(again.has_value());
  Check(platform::ToJson(*again) == once);
}

void ConvertKeyText(std::string_view text) {
  (void)Tools::StrToInt(text, 3);
  (void)Tools::StrToLong(text, 3);
  const float f = Tools::StrToFloat(text, 3);
  (void)Tools::StrToVector3(text);
  (void)Tools::GetFileName(text);
  (void)Tools::GetPrefabName(text);
  try {
    (void)Tools::StringToColor(text, platform::Color::clear());
  } catch (const Vexor::FormatError&) {
  }
  const double d = platform::ParseDouble(text).value_or(0);
  (void)Tools::GetTwoDoubleValue(d);
  (void)Tools::GetThreeDoubleValue(d);
  (void)Tools::GetFourDoubleValue(d);
  (void)Tools::GetTwoFloatValue(f);
  (void)Tools::GetThreeFloatValue(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view key = input.substr(0, newline);
  const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  platform::Result<JsonData> doc = platform::ParseJson(text);
  const JsonData* root = doc ? &*doc : nullptr;
  ReadAll(root, key);
  ReadAll(root, std::nullopt);
  if (doc) {
    Walk(*doc, 0);
    CheckWriterReadsBack(*doc);
  }
  // The whole input as a document too, so that single-line inputs reach the parser.
  if (platform::Result<JsonData> whole = platform::ParseJson(input)) {
    Walk(*whole, 0);
    CheckWriterReadsBack(*whole);
  }
  ConvertKeyText(key);
  return 0;
}
