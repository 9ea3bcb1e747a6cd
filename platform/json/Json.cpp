#include "platform/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/Text.h"

namespace platform {
namespace {

void AppendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendFloat(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  std::string text = FormatGeneral(v, 15);
  // Next to the largest double the 15-digit form rounds past it and would
  // read back as an overflow; all 17 digits keep such values readable.
  if (std::fabs(v) > 1e308) {
    double back = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), back).ec == std::errc::result_out_of_range)
      text = FormatGeneral(v, 17);
  }
  out += text;
  if (text.find_first_of(".E") == std::string::npos) out += ".0";
}

void AppendSingle(std::string& out, double v) {
  const auto f = static_cast<float>(v);
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  (void)ec;  // 32 characters hold every float
  std::string_view text(buf, static_cast<size_t>(end - buf));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Writes a scalar, or the opening bracket of a container.
void AppendOpen(std::string& out, const JsonData& node, JsonFloatForm floats) {
  switch (node.type()) {
    case JsonData::value_t::object: out += '{'; break;
    case JsonData::value_t::array:
    case JsonData::value_t::binary: out += '['; break;
    case JsonData::value_t::string: AppendString(out, node.get_ref<const std::string&>()); break;
    case JsonData::value_t::boolean: out += node.get<bool>() ? "true" : "false"; break;
    case JsonData::value_t::number_integer: out += std::to_string(node.get<int64_t>()); break;
    case JsonData::value_t::number_unsigned: out += std::to_string(node.get<uint64_t>()); break;
    case JsonData::value_t::number_float:
      if (floats == JsonFloatForm::ShortestSingle) {
        AppendSingle(out, node.get<double>());
      } else {
        AppendFloat(out, node.get<double>());
      }
      break;
    case JsonData::value_t::null:
    case JsonData::value_t::discarded: out += "null"; break;
  }
}

}  // namespace

Result<JsonData> ParseJson(std::string_view text) {
  try {
    return JsonData::parse(text.begin(), text.end());
  } catch (const JsonData::exception& e) {
    return Error(e.what());
  }
}

namespace {

// Takes every event and keeps only where the reader gave up.
struct ErrorPlaceReader {
  size_t position = 0;
  bool failed = false;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(JsonData::number_integer_t) { return true; }
  bool number_unsigned(JsonData::number_unsigned_t) { return true; }
  bool number_float(JsonData::number_float_t, const JsonData::string_t&) { return true; }
  bool string(JsonData::string_t&) { return true; }
  bool binary(JsonData::binary_t&) { return true; }
  bool start_object(size_t) { return true; }
  bool key(JsonData::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t charsRead, const std::string&, const JsonData::exception&) {
    position = charsRead;
    failed = true;
    return false;
  }
};

}  // namespace

TextPosition JsonErrorPosition(std::string_view text) {
  ErrorPlaceReader reader;
  JsonData::sax_parse(text.begin(), text.end(), &reader);
  if (!reader.failed) return {};
  // The reader counts the byte it stopped at (one past the end at the end).
  const size_t stop = std::min(reader.position > 0 ? reader.position - 1 : 0, text.size());
  const std::string_view before = text.substr(0, stop);
  const size_t lineStart = before.rfind('\n');
  TextPosition at;
  at.line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  at.column = lineStart == std::string_view::npos ? stop + 1 : stop - lineStart;
  return at;
}

std::string ToJson(const JsonData& root) { return ToJson(root, JsonFloatForm::General15); }

std::string ToJson(const JsonData& root, JsonFloatForm floats) {
  std::string out;
  AppendOpen(out, root, floats);
  if (root.is_binary()) {
    // Never read from text; written as the array of its bytes.
    bool first = true;
    for (uint8_t b : root.get_binary()) {
      if (!first) out += ',';
      first = false;
      out += std::to_string(b);
    }
    out += ']';
    return out;
  }
  if (!root.is_structured()) return out;

  // An explicit stack rather than recursion: documents from outside may nest
  // deeper than the thread's stack would allow.
  struct Frame {
    const JsonData* node;
    JsonData::const_iterator it;
    bool first;
  };
  std::vector<Frame> stack;
  stack.push_back({&root, root.cbegin(), true});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.it == top.node->cend()) {
      out += top.node->is_object() ? '}' : ']';
      stack.pop_back();
      continue;
    }
    if (!top.first) out += ',';
    top.first = false;
    if (top.node->is_object()) {
      AppendString(out, top.it.key());
      out += ':';
    }
    const JsonData& child = *top.it;
    ++top.it;
    if (child.is_binary()) {
      out += ToJson(child, floats);
    } else {
      AppendOpen(out, child, floats);
      // `top` may dangle after the push; it is not used again this round.
      if (child.is_structured()) stack.push_back({&child, child.cbegin(), true});
    }
  }
  return out;
}

std::string ToTextForm(const JsonData& node) {
  switch (node.type()) {
    case JsonData::value_t::string: return node.get<std::string>();
    case JsonData::value_t::boolean: return ToText(node.get<bool>());
    case JsonData::value_t::number_integer: return std::to_string(node.get<int64_t>());
    case JsonData::value_t::number_unsigned: return std::to_string(node.get<uint64_t>());
    case JsonData::value_t::number_float: return ToText(node.get<double>());
    case JsonData::value_t::object: return std::string(kObjectTextForm);
    case JsonData::value_t::array:
    case JsonData::value_t::binary: return std::string(kArrayTextForm);
    case JsonData::value_t::null:
    case JsonData::value_t::discarded: return std::string(kNoneTextForm);
  }
  return std::string(kNoneTextForm);
}

}  // namespace platform
