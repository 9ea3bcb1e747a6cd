#pragma once
// The component on the persistent "CoroutineManager" object that hosts the
// routines started by name. The engine finds a routine by its method name;
// here the names are a registry of routine factories shared by every
// instance, each taking the start call's value argument.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace com::engine {

class CoroutineBehaviour : public platform::MonoBehaviour {
 public:
  using RoutineFactory = std::function<platform::Routine(const std::any& value)>;

  // Registers (or replaces) the routine of a name; an empty factory removes it.
  static void RegisterRoutine(std::string name, RoutineFactory factory);

  using MonoBehaviour::StartCoroutine;
  using MonoBehaviour::StopCoroutine;
  // Starts the named routine with the engine's rule (first step inside the
  // call). An unknown name starts nothing: an error is logged and the handle
  // is empty.
  platform::Coroutine StartCoroutine(std::string_view methodName, const std::any& value);
  // Stops every running routine started under the name.
  void StopCoroutine(std::string_view methodName);

 private:
  std::vector<std::pair<std::string, platform::Coroutine>> started_;
};

}  // namespace com::engine
