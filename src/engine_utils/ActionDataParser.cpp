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
  // The same, straight into `out` (one move less for each text of a record).
  void TextInto(const char* field, std::string& out) {
    auto r = proto_util::readString(stream_);
    if (failed()) return;
    if (!r) return Fail(std::string(field) + ": " + r.error().message());
    out = std::move(*r);
  }

  void Fail(const std::string& message) {
    if (!error_) error_.emplace("act data: " + Place() + message);
  }

 private:
  // "role "r", state "s", event 3: ", or "" before the first role.
  std::string Place() const {
    std::string at;
    auto add = [&](const std::string& part) { at += (at.empty() ? "" : ", ") + part; };
    if (role) add("role \"" + *role + "\"");
    if (state) add("state \"" + *state + "\"");
    if (event >= 0) add("event " + std::to_string(event));
    if (rule >= 0) add("rule " + std::to_string(rule));
    return at.empty() ? at : at + ": ";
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

// Room for this many elements of a list is made before they are read, never
// more: a count is only a claim until its elements have been read.
constexpr size_t kFirstRoom = 8;
size_t FirstRoom(uint16_t count) { return count < kFirstRoom ? count : kFirstRoom; }

void ReadRule(Reader& in, AEventStateCheckVo& rule) {
  rule.eqType = static_cast<EqualsType>(in.UByte("comparison"));
  rule.value = in.Int("value");
  in.TextInto("clip", rule.actionId);
}

// "Greater,3,attack": what a checked event hands to the driver.
std::string CheckText(const AEventStateCheckVo& check) {
  std::string text = EqualsTypeName(check.eqType);
  text += ',';
  text += std::to_string(check.value);
  text += ',';
  text += check.actionId;
  return text;
}

// One clip event as the data holds it, before a sink keeps it.
struct EventFields {
  uint8_t time = 0;
  int32_t functionIndex = 0;
  int32_t intParameter = 0;
  std::string text;
  std::optional<AEventStateCheckVo> check;
};

// Walks the layout once and hands each piece to the sink, which builds what
// it keeps: the raw records, or straight away the role table. A sink's
// Role and State return the place to fill, or nullptr for a repeated name.
template <class Sink>
void Walk(Reader& in, Sink& sink) {
  const uint16_t functions = in.UShort("function count");
  for (uint32_t f = 0; f < functions && !in.failed(); ++f) {
    std::string name = in.Text("function name");
    if (!in.failed()) sink.Function(std::move(name));
  }
  const uint16_t roles = in.UShort("role count");
  for (uint32_t r = 0; r < roles && !in.failed(); ++r) {
    in.role = nullptr;
    in.state = nullptr;
    std::string id = in.Text("role id");
    if (in.failed()) break;
    auto* role = sink.Role(std::move(id), in);
    if (role == nullptr) break;
    const uint16_t states = in.UShort("state count");
    for (uint32_t s = 0; s < states && !in.failed(); ++s) {
      in.state = nullptr;
      std::string name = in.Text("state name");
      if (in.failed()) break;
      auto* state = sink.State(*role, std::move(name), in);
      if (state == nullptr) break;
      const uint16_t events = in.UShort("event count");
      sink.Events(*state, FirstRoom(events));
      for (uint32_t e = 0; e < events && !in.failed(); ++e) {
        in.event = e;
        EventFields event;
        event.time = ActionDataParser::PercentOf(in.Int("time"));
        event.functionIndex = in.Int("function index");
        event.intParameter = in.Int("int parameter");
        in.TextInto("text parameter", event.text);
        if (in.Bool("check flag")) ReadRule(in, event.check.emplace());
        if (!in.failed()) sink.Event(*state, event, in);
      }
      in.event = -1;
      const uint16_t rules = in.UShort("rule count");
      sink.Rules(*state, FirstRoom(rules));
      for (uint32_t c = 0; c < rules && !in.failed(); ++c) {
        in.rule = c;
        AEventStateCheckVo& rule = state->AEventChanges.emplace_back();
        ReadRule(in, rule);
        if (in.failed()) state->AEventChanges.pop_back();
      }
      in.rule = -1;
    }
  }
}

Error BadFunctionIndex(int32_t index, size_t functions) {
  return Error("function index " + std::to_string(index) + " is outside the " + std::to_string(functions) +
               " function names");
}

// The raw records, as the first of the two passes reads them.
struct RawSink {
  ActionDataVo data;
  void Function(std::string name) { data.functionList.push_back(std::move(name)); }
  ARoleVo* Role(std::string id, Reader& in) {
    auto [role, added] = data.roleList.try_emplace(std::move(id));
    if (!added) {
      in.Fail("role id \"" + role->first + "\" is given twice");
      return nullptr;
    }
    role->second.assetName = role->first;
    in.role = &role->first;
    return &role->second;
  }
  AStateVo* State(ARoleVo& role, std::string name, Reader& in) {
    auto [state, fresh] = role.Astates.try_emplace(std::move(name));
    if (!fresh) {
      in.Fail("state \"" + state->first + "\" is given twice");
      return nullptr;
    }
    state->second.name = state->first;
    in.state = &state->first;
    return &state->second;
  }
  void Events(AStateVo& state, size_t room) { state.AEvents.reserve(room); }
  void Event(AStateVo& state, EventFields& in, Reader&) {
    AEventVo& event = state.AEvents.emplace_back();
    event.time = in.time;
    event.functionIndex = in.functionIndex;
    event.intParameter = in.intParameter;
    if (!in.text.empty()) event.stringParameter = std::move(in.text);
    event.aEventChange = std::move(in.check);
  }
  void Rules(AStateVo& state, size_t room) { state.AEventChanges.reserve(room); }
};

// The role table in the same walk: events get their function names (checked
// against the list, which the data gives first) and fractions as they come.
struct TableSink {
  std::vector<std::string> functions;
  RoleTable table;
  void Function(std::string name) { functions.push_back(std::move(name)); }
  ARole* Role(std::string id, Reader& in) {
    auto [role, added] = table.try_emplace(std::move(id));
    if (!added) {
      in.Fail("role id \"" + role->first + "\" is given twice");
      return nullptr;
    }
    role->second = std::make_shared<ARole>();
    role->second->id = role->first;
    in.role = &role->first;
    return role->second.get();
  }
  AState* State(ARole& role, std::string name, Reader& in) {
    auto [state, fresh] = role.Astates.try_emplace(std::move(name));
    if (!fresh) {
      in.Fail("state \"" + state->first + "\" is given twice");
      return nullptr;
    }
    state->second.name = state->first;
    in.state = &state->first;
    return &state->second;
  }
  void Events(AState& state, size_t room) { state.AEvents.reserve(room); }
  void Event(AState& state, EventFields& in, Reader& reader) {
    if (!in.check && (in.functionIndex < 0 || static_cast<size_t>(in.functionIndex) >= functions.size()))
      return reader.Fail(BadFunctionIndex(in.functionIndex, functions.size()).message());
    AEvent& event = state.AEvents.emplace_back();
    event.time = ActionDataParser::FractionOf(in.time);
    event.intParameter = in.intParameter;
    if (in.check) {
      event.functionName = "CheckStateString";
      event.stringParameter = CheckText(*in.check);
    } else {
      event.functionName = functions[static_cast<size_t>(in.functionIndex)];
      if (!in.text.empty()) event.stringParameter = std::move(in.text);
    }
  }
  void Rules(AState& state, size_t room) { state.AEventChanges.reserve(room); }
};

}  // namespace

Result<ActionDataVo> ActionDataParser::readRaw(std::string_view bytes) {
  Reader in(bytes);
  RawSink sink;
  Walk(in, sink);
  if (in.failed()) return in.TakeError();
  return std::move(sink.data);
}

Result<RoleTable> ActionDataParser::build(ActionDataVo&& raw) {
  RoleTable table;
  for (auto& [id, rawRole] : raw.roleList) {
    auto role = std::make_shared<ARole>();
    role->id = id;
    for (auto& [name, rawState] : rawRole.Astates) {
      AState state;
      state.name = name;
      state.AEvents.reserve(rawState.AEvents.size());
      for (size_t e = 0; e < rawState.AEvents.size(); ++e) {
        AEventVo& in = rawState.AEvents[e];
        AEvent event;
        event.time = FractionOf(in.time);
        event.intParameter = in.intParameter;
        if (in.aEventChange) {
          event.functionName = "CheckStateString";
          event.stringParameter = CheckText(*in.aEventChange);
        } else if (in.functionIndex < 0 || static_cast<size_t>(in.functionIndex) >= raw.functionList.size()) {
          return Error("act data: role \"" + id + "\", state \"" + name + "\", event " + std::to_string(e) + ": " +
                       BadFunctionIndex(in.functionIndex, raw.functionList.size()).message());
        } else {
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
  Reader in(bytes);
  TableSink sink;
  Walk(in, sink);
  if (in.failed()) return in.TakeError();
  return std::move(sink.table);
}

}  // namespace com::engine::action
