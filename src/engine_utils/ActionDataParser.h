#pragma once
// The act data reader: the big-endian bytes Lua hands over (function names,
// then roles with their states, each state's clip events and change rules)
// into the role table. Layout and rules: README.md, "Act data".

#include <string_view>

#include "engine_utils/ActionRecords.h"
#include "platform/core/Result.h"

namespace com::engine::action {

class ActionDataParser {
 public:
  ActionDataParser() = default;

  // The role table, or an Error saying what was wrong and at which byte:
  // data that ends before its layout does, a negative text length, a repeated
  // role id or state name within a role, an event without a check whose
  // function index is outside the function list. Bytes after the last role
  // are not read.
  static platform::Result<RoleTable> parseActData(std::string_view bytes);

  // The same parse in two passes: the bytes into the raw records, and the
  // raw records into the role table (events get their function names and
  // fractions there, checked events their check text). parseActData walks
  // the bytes once and builds the table as it goes.
  static platform::Result<ActionDataVo> readRaw(std::string_view bytes);
  static platform::Result<RoleTable> build(ActionDataVo&& raw);

  // The fraction of a clip an event's time code gives: t × 0.001 in single
  // precision, cut to a whole percent (a negative product gives 0), kept in a
  // byte (so modulo 256), then divided by 100 and capped at 1.
  static uint8_t PercentOf(int32_t timeCode);
  static float FractionOf(uint8_t percent);
};

}  // namespace com::engine::action
