#include "engine_utils/CoroutineBehaviour.h"

#include <map>

#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"

namespace com::engine {
namespace {

std::map<std::string, CoroutineBehaviour::RoutineFactory, std::less<>>& Registry() {
  static auto* registry = new std::map<std::string, CoroutineBehaviour::RoutineFactory, std::less<>>;
  return *registry;
}
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("CoroutineBehaviour", [] { Registry().clear(); });

}  // namespace

void CoroutineBehaviour::RegisterRoutine(std::string name, RoutineFactory factory) {
  if (factory)
    Registry()[std::move(name)] = std::move(factory);
  else
    Registry().erase(name);
}

platform::Coroutine CoroutineBehaviour::StartCoroutine(std::string_view methodName, const std::any& value) {
  auto it = Registry().find(methodName);
  if (it == Registry().end()) {
    platform::LogSink::Write(platform::LogType::Error,
                             "Coroutine '" + std::string(methodName) + "' couldn't be started: " +
                                 platform::TypeNameOf<CoroutineBehaviour>() + " has no routine of that name",
                             this);
    return {};
  }
  std::erase_if(started_, [](const auto& s) { return !s.second.running(); });
  platform::Coroutine c = MonoBehaviour::StartCoroutine(it->second(value));
  if (c.running()) started_.emplace_back(std::string(methodName), c);
  return c;
}

void CoroutineBehaviour::StopCoroutine(std::string_view methodName) {
  auto named = started_;
  for (const auto& [name, c] : named)
    if (name == methodName) MonoBehaviour::StopCoroutine(c);
  std::erase_if(started_, [](const auto& s) { return !s.second.running(); });
}

}  // namespace com::engine
