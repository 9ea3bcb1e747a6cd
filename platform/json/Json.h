#pragma once
// The JSON reader and writer of the engine, over nlohmann's ordered document
// (members keep the order they were read or added in, so texts written back
// list keys as they came).
//
// Absent nodes. Code that looks a member up holds `const JsonData*`: nullptr
// when there is no node at all (no document, a missing key), or a pointer to
// a JSON null value, which is what a member written as `null` in the text
// holds. Both read as absent (IsAbsent). A freshly made JsonData is null too,
// so a node "without kind yet" is absent as well. A pointer into a document
// stays valid while the document lives and is not changed.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace platform {

using JsonData = nlohmann::ordered_json;

inline bool IsAbsent(const JsonData* node) { return node == nullptr || node->is_null(); }

// Reads a whole document. Never throws for bad input: a syntax error, a
// number out of range or invalid UTF-8 is an Error with nlohmann's message.
// Duplicate keys keep the last value.
Result<JsonData> ParseJson(std::string_view text);

// Where a text stops being JSON: the line and column (both from 1; the column
// in bytes) of the byte the reader stopped at, or {0, 0} when the whole text
// is JSON. For messages that must not quote the text, which may hold a
// secret (nlohmann's message ends with an excerpt of it).
struct TextPosition {
  size_t line = 0;
  size_t column = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};
TextPosition JsonErrorPosition(std::string_view text);

// Compact JSON text:
// - floating point in general form with up to 15 significant digits, always
//   with a fraction or an exponent ("5.0", "0.3" for 0.1+0.2, "1E+15"); the
//   rounding to 15 digits is what lets the number readers see the value the
//   scripts wrote; a NaN or an infinity is written as null (JSON has no
//   spelling for them);
// - integers in decimal digits, booleans as true/false, null as null;
// - strings in double quotes, with '"', '\\' and control characters escaped
//   and every other byte (UTF-8 included) written as it is;
// - objects and arrays in full, without white space, at any depth.
std::string ToJson(const JsonData& node);

// How ToJson writes floating-point values.
enum class JsonFloatForm {
  // Up to 15 significant digits, as above.
  General15,
  // Each value as the 32-bit float it holds, in the shortest form that reads
  // back to that same float ("0.07", "0.8666667", "1e+20"), with ".0" added
  // when that form has neither a fraction nor an exponent ("1.0"). For
  // documents built from float fields: a double that is no float is written
  // as its nearest float, and one beyond the float range as null, like NaN
  // and the infinities.
  ShortestSingle,
};

// Compact JSON text as above, floating point in the given form.
std::string ToJson(const JsonData& node, JsonFloatForm floats);

// The node's text form, as scripts and logs see a value:
// - a string: its text, without quotes or escapes;
// - an integer: its decimal digits;
// - floating point: general form with 15 significant digits ("5", "2.5");
// - a boolean: "True" or "False";
// - the other kinds: the fixed texts below.
std::string ToTextForm(const JsonData& node);

inline constexpr std::string_view kObjectTextForm = "JsonData (object)";
inline constexpr std::string_view kArrayTextForm = "JsonData (array)";
inline constexpr std::string_view kNoneTextForm = "JsonData (none)";

}  // namespace platform
