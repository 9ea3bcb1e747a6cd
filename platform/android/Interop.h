#pragma once
// The engine's interop with the Android side: methods of the current
// activity and static methods of a named class, called by name, and the
// string messages the Android side sends to named scene objects.
//
// There is no Java runtime here. The Android side is a recording stand-in:
// every call is recorded (class, method, arguments, in order) and answered
// from a table that the test (or the executable) fills in; an unanswered
// call returns null, as a Java method that returns nothing or null does.
// Main thread only.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::android {

// A value crossing the bridge: null, a boxed string or a boxed
// double-precision number.
using Value = std::variant<std::monostate, std::string, double>;

// What a method of the Android side threw; what() is the exception's message.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The class name recorded for methods of the current activity.
inline constexpr std::string_view kCurrentActivity = "";

struct Call {
  std::string className;  // kCurrentActivity for the activity's methods
  std::string method;
  std::vector<Value> args;
  bool operator==(const Call&) const = default;
};

class Interop {
 public:
  // ---- The engine's side.

  // An instance method of the current activity. Throws JavaException when
  // the table says the method fails.
  static Value CallActivity(std::string_view method, std::vector<Value> args = {});
  // A static method of the named class. Throws JavaException likewise.
  static Value CallStatic(std::string_view className, std::string_view method, std::vector<Value> args = {});

  // ---- The Android side, as tests play it.

  // The string message to a named scene object: the active object of that
  // name receives the operation `method` with `message` (platform::Messages).
  // Returns how many components handled it; a missing object is logged as an
  // error and gives 0. Delivered at once, on the calling (main) thread.
  static int SendMessage(std::string_view objectName, std::string_view method, const std::string& message);

  // Every call so far, in order.
  static const std::vector<Call>& Calls();
  // The answer of a method (className kCurrentActivity for the activity).
  // With `args` the answer holds only for calls with exactly those
  // arguments, and takes precedence over one given without.
  static void Answer(std::string_view className, std::string_view method, Value result,
                     std::optional<std::vector<Value>> args = std::nullopt);
  // The method throws a JavaException with this message (same matching).
  static void Fail(std::string_view className, std::string_view method, std::string message,
                   std::optional<std::vector<Value>> args = std::nullopt);
  // Forgets the calls and the answers.
  static void Reset();
};

}  // namespace platform::android
