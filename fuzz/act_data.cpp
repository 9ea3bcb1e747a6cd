// Arbitrary bytes as act data. Beyond "does not crash or read past the
// bytes" (ASan watches an allocation of exactly the input's size): the one
// walk of parseActData and the two passes readRaw + build agree on whether
// the data is good and on what it holds; every event of a good table has a
// fraction in 0..1 and a function name, and a checked event's text has its
// three parts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine_utils/ActionDataParser.h"

using namespace com::engine::action;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameTables(const RoleTable& a, const RoleTable& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [id, role] : a) {
    auto other = b.find(id);
    if (other == b.end() || role->id != id || other->second->Astates.size() != role->Astates.size()) return false;
    for (const auto& [name, state] : role->Astates) {
      auto o = other->second->Astates.find(name);
      if (o == other->second->Astates.end() || o->second.AEvents.size() != state.AEvents.size() ||
          o->second.AEventChanges.size() != state.AEventChanges.size())
        return false;
      for (size_t e = 0; e < state.AEvents.size(); ++e) {
        const AEvent& x = state.AEvents[e];
        const AEvent& y = o->second.AEvents[e];
        if (x.time != y.time || x.functionName != y.functionName || x.intParameter != y.intParameter ||
            x.stringParameter != y.stringParameter)
          return false;
      }
      for (size_t r = 0; r < state.AEventChanges.size(); ++r)
        if (state.AEventChanges[r].actionId != o->second.AEventChanges[r].actionId ||
            state.AEventChanges[r].value != o->second.AEventChanges[r].value)
          return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's bytes: a read past them is a read past the allocation.
  std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::string_view input(bytes.get(), size);

  auto table = ActionDataParser::parseActData(input);
  auto raw = ActionDataParser::readRaw(input);
  auto built = raw ? ActionDataParser::build(std::move(*raw)) : platform::Result<RoleTable>(raw.error());
  Check(table.ok() == built.ok());
  if (!table) {
    Check(!table.error().message().empty());
    return 0;
  }
  Check(SameTables(*table, *built));
  for (const auto& [id, role] : *table) {
    for (const auto& [name, state] : role->Astates) {
      Check(state.name == name);
      for (const AEvent& e : state.AEvents) {
        Check(e.time >= 0.0f && e.time <= 1.0f);
        if (e.functionName == "CheckStateString") {
          Check(e.stringParameter.has_value());
          const std::string& text = *e.stringParameter;
          const size_t first = text.find(',');
          Check(first != std::string::npos && text.find(',', first + 1) != std::string::npos);
        }
        Check(!e.stringParameter || !e.stringParameter->empty());
      }
    }
  }
  return 0;
}
