#pragma once
// Test and benchmark support: act data written from a plain description with
// the codec's own writers, so a blob can be read back field by field.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_utils/proto_util.h"

namespace engine_utils_testing {

struct Rule {
  uint8_t eqType = 0;
  int32_t value = 0;
  std::string actionId;
};
struct Event {
  int32_t timeCode = 0;
  int32_t functionIndex = 0;
  int32_t intParameter = 0;
  std::string text;
  std::optional<Rule> check;
};
struct State {
  std::string name;
  std::vector<Event> events;
  std::vector<Rule> rules;
};
struct Role {
  std::string id;
  std::vector<State> states;
};
struct ActData {
  std::vector<std::string> functions;
  std::vector<Role> roles;
};

inline void Text(com::engine::MemoryStream& s, const std::string& text) {
  if (!com::engine::proto_util::writeString(s, text)) throw std::logic_error("test text too long: " + text);
}

inline void WriteRule(com::engine::MemoryStream& s, const Rule& r) {
  using com::engine::proto_util;
  proto_util::writeUByte(s, r.eqType);
  proto_util::writeInt(s, r.value);
  Text(s, r.actionId);
}

inline std::string Write(const ActData& data) {
  using com::engine::proto_util;
  com::engine::MemoryStream s;
  proto_util::writeUShort(s, static_cast<uint16_t>(data.functions.size()));
  for (const auto& f : data.functions) Text(s, f);
  proto_util::writeUShort(s, static_cast<uint16_t>(data.roles.size()));
  for (const Role& role : data.roles) {
    Text(s, role.id);
    proto_util::writeUShort(s, static_cast<uint16_t>(role.states.size()));
    for (const State& state : role.states) {
      Text(s, state.name);
      proto_util::writeUShort(s, static_cast<uint16_t>(state.events.size()));
      for (const Event& e : state.events) {
        proto_util::writeInt(s, e.timeCode);
        proto_util::writeInt(s, e.functionIndex);
        proto_util::writeInt(s, e.intParameter);
        Text(s, e.text);
        proto_util::writeBool(s, e.check.has_value());
        if (e.check) WriteRule(s, *e.check);
      }
      proto_util::writeUShort(s, static_cast<uint16_t>(state.rules.size()));
      for (const Rule& r : state.rules) WriteRule(s, r);
    }
  }
  return s.bytes();
}

}  // namespace engine_utils_testing
