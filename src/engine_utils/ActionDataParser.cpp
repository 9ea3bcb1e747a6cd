#include "engine_utils/ActionDataParser.h"

#include <utility>

#include "engine_utils/proto_util.h"

namespace com::engine::action {

using platform::Error;
using platform::Result;

std::string EqualsTypeName(EqualsType type) {
  switch (type) {
    case EqualsType::Equals: return "Equals";
    case EqualsType::NotEqual: return "NotEqual";
    case EqualsType::Greater: return "Greater";
    case EqualsType::Less: return "Less";
  }
  return std::to_string(static_cast<int32_t>(type));
}

bool Matches(EqualsType type, int32_t value, int32_t state) {
  switch (type) {
    case EqualsType::Equals: return state == value;
    case EqualsType::NotEqual: return state != value;
    case EqualsType::Greater: return state > value;
    case EqualsType::Less: return state < value;
  }
  return false;
}

uint8_t ActionDataParser::PercentOf(int32_t timeCode) {
  const float product = static_cast<float>(timeCode) * 0.001f;
  const int64_t whole = product < 0 ? 0 : static_cast<int64_t>(product);
  return static_cast<uint8_t>(whole & 0xFF);
}

float ActionDataParser::FractionOf(uint8_t percent) {
  const float f = static_cast<float>(percent / 100.0);
  return f > 1.0f ? 1.0f : f;
}

namespace {

// Reads through the codec and keeps the first failure with where it happened
// (the role, state, event or rule being read, and the field). Once failed,
// every read gives a default and the loops stop. The place is only spelled
// out on a failure, so a good parse builds no messages.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : stream_(bytes) {}

  bool failed() const { return error_.has_value(); }
  Error TakeError() { return std::move(*error_); }

  // Where the next reads are; a role and state stay set until replaced.
  const std::string* role = nullptr;
  const std::string* state = nullptr;
  int64_t event = -1, rule = -1;

  uint8_t UByte(const char* field) { return Take(proto_util::readUByte(stream_), field); }
  uint16_t UShort(const char* field) { return Take(proto_util::readUShort(stream_), field); }
  int32_t Int(const char* field) { return Take(proto_util::readInt(stream_), field); }
  bool Bool(const char* field) { return Take(proto_util::readBool(stream_), field); }
  std::string Text(const char* field) { return Take(proto_util::readString(stream_), field); }

  void Fail(const std::string& message) {
    if (!error_) error_.emplace("act data: " + Place() + message);
  }

 private:
  std::string Place() const {
    std::string at;
    if (role) at += "role \"" + *role + "\", ";
    if (state) at += "state \"" + *state + "\", ";
    if (event >= 0) at += "event " + std::to_string(event) + ", ";
    if (rule >= 0) at += "rule " + std::to_string(rule) + ", ";
    return at;
  }
  template <class T>
  T Take(Result<T>&& r, const char* field) {
    if (failed()) return T{};
    if (!r) {
      Fail(std::string(field) + ": " + r.error().message());
      return T{};
    }
    return std::move(*r);
  }

  MemoryStream stream_;
  std::optional<Error> error_;
};

RulePtr ReadRule(Reader& in) {
  auto rule = std::make_shared<AEventStateCheckVo>();
  rule->eqType = static_cast<EqualsType>(in.UByte("comparison"));
  rule->value = in.Int("value");
  rule->actionId = in.Text("clip");
  return rule;
}

void ReadState(Reader& in, AStateVo& state) {
  const uint16_t events = in.UShort("event count");
  for (uint32_t e = 0; e < events && !in.failed(); ++e) {
    in.event = e;
    AEventVo event;
    event.time = ActionDataParser::PercentOf(in.Int("time"));
    event.functionIndex = in.Int("function index");
    event.intParameter = in.Int("int parameter");
    std::string text = in.Text("text parameter");
    if (!text.empty()) event.stringParameter = std::move(text);
    if (in.Bool("check flag")) event.aEventChange = ReadRule(in);
    if (!in.failed()) state.AEvents.push_back(std::move(event));
  }
  in.event = -1;
  const uint16_t rules = in.UShort("rule count");
  for (uint32_t r = 0; r < rules && !in.failed(); ++r) {
    in.rule = r;
    RulePtr rule = ReadRule(in);
    if (!in.failed()) state.AEventChanges.push_back(std::move(rule));
  }
  in.rule = -1;
}

// "Greater,3,attack": what a checked event hands to the driver.
std::string CheckText(const AEventStateCheckVo& check) {
  return EqualsTypeName(check.eqType) + "," + std::to_string(check.value) + "," + check.actionId;
}

}  // namespace

Result<ActionDataVo> ActionDataParser::readRaw(std::string_view bytes) {
  Reader in(bytes);
  ActionDataVo data;
  const uint16_t functions = in.UShort("function count");
  for (uint32_t f = 0; f < functions && !in.failed(); ++f) {
    std::string name = in.Text("function name");
    if (!in.failed()) data.functionList.push_back(std::move(name));
  }
  const uint16_t roles = in.UShort("role count");
  for (uint32_t r = 0; r < roles && !in.failed(); ++r) {
    in.role = nullptr;
    in.state = nullptr;
    std::string id = in.Text("role id");
    if (in.failed()) break;
    auto [role, added] = data.roleList.try_emplace(std::move(id));
    if (!added) {
      in.Fail("role id \"" + role->first + "\" is given twice");
      break;
    }
    role->second.assetName = role->first;
    in.role = &role->first;
    const uint16_t states = in.UShort("state count");
    for (uint32_t s = 0; s < states && !in.failed(); ++s) {
      in.state = nullptr;
      std::string name = in.Text("state name");
      if (in.failed()) break;
      auto [state, fresh] = role->second.Astates.try_emplace(std::move(name));
      if (!fresh) {
        in.Fail("state \"" + state->first + "\" is given twice");
        break;
      }
      state->second.name = state->first;
      in.state = &state->first;
      ReadState(in, state->second);
    }
  }
  if (in.failed()) return in.TakeError();
  return data;
}

Result<RoleTable> ActionDataParser::build(ActionDataVo&& raw) {
  RoleTable table;
  for (auto& [id, rawRole] : raw.roleList) {
    auto role = std::make_shared<ARole>();
    role->id = id;
    for (auto& [name, rawState] : rawRole.Astates) {
      AState state;
      state.name = name;
      for (size_t e = 0; e < rawState.AEvents.size(); ++e) {
        AEventVo& in = rawState.AEvents[e];
        AEvent event;
        event.time = FractionOf(in.time);
        event.intParameter = in.intParameter;
        if (in.aEventChange) {
          event.functionName = "CheckStateString";
          event.stringParameter = CheckText(*in.aEventChange);
        } else {
          if (in.functionIndex < 0 || static_cast<size_t>(in.functionIndex) >= raw.functionList.size())
            return Error("act data: role \"" + id + "\", state \"" + name + "\", event " + std::to_string(e) +
                         ": function index " + std::to_string(in.functionIndex) + " is outside the " +
                         std::to_string(raw.functionList.size()) + " function names");
          event.functionName = raw.functionList[static_cast<size_t>(in.functionIndex)];
          event.stringParameter = std::move(in.stringParameter);
        }
        state.AEvents.push_back(std::move(event));
      }
      state.AEventChanges = std::move(rawState.AEventChanges);
      role->Astates.emplace(name, std::move(state));
    }
    table.emplace(id, std::move(role));
  }
  return table;
}

Result<RoleTable> ActionDataParser::parseActData(std::string_view bytes) {
  Result<ActionDataVo> raw = readRaw(bytes);
  if (!raw) return raw.error();
  return build(std::move(*raw));
}

}  // namespace com::engine::action
