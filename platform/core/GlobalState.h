#pragma once
// The one owner of the process's global state. Every registry, singleton and
// static that lives across frames registers how it returns to its start, and
// one call puts them all back:
//
//   // beside the state, in the file that defines it
//   [[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("Facade", &ForgetManagers);
//
//   // a test's set-up and tear-down
//   platform::GlobalState::Reset();
//
// Reset first resets the world (every object, scene, routine and loop hook,
// the clock and time settings), so that destruction callbacks still see the
// rest of the process as it was; then it runs every registered reset, in the
// order they were registered. A registered reset touches only its own owner's
// state, makes no engine object and calls no other owner, so that order never
// matters.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GlobalState {
 public:
  using ResetFunction = void (*)();

  // Registers how `owner`'s state returns to its start. The same function
  // registered again is kept once. Returns true, so that a registration can
  // initialise a static where its state is defined.
  static bool Register(std::string_view owner, ResetFunction reset);

  // The world, then every registered owner. A reset that throws is logged
  // and the others still run.
  static void Reset();

  // The registered owners, in registration order.
  static std::vector<std::string> Owners();
};

}  // namespace platform
