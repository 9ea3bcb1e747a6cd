#pragma once
// The engine's interop with the Android side: methods of the current
// activity and static methods of a named class, called by name; the Android
// side's hash maps and boxed strings and numbers; and the string messages
// the Android side sends to named scene objects.
//
// There is no Java runtime here. The Android side is a recording stand-in:
// every call of an activity method or a static method is recorded (class,
// method, arguments, in order) and answered from a table that the test (or
// the executable) fills in; an unanswered call returns null, as a Java
// method that returns nothing or null does. The engine reaches the Android
// side through handles (JavaObject), which it must release; the stand-in
// counts the live ones so tests can see that none is left behind.
// Main thread only.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::android {

// An Android-side hash map as its content: entries in the order their keys
// were first put (a later put of a key replaces its value in place), keys
// strings, values boxed strings or doubles.
struct JavaHashMap {
  int32_t capacity = 0;
  std::vector<std::pair<std::string, std::variant<std::string, double>>> entries;
  const std::variant<std::string, double>* Find(std::string_view key) const;
  bool operator==(const JavaHashMap&) const = default;
};

// A value crossing the bridge: null, a string, a double-precision number,
// or a hash map.
using Value = std::variant<std::monostate, std::string, double, JavaHashMap>;

// What a method of the Android side threw; what() is the exception's message.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The class name recorded for methods of the current activity.
inline constexpr std::string_view kCurrentActivity = "";
// The engine's player class, whose static field "currentActivity" is the activity.
inline constexpr std::string_view kPlayerClass = "com.engine.player.PlayerActivityHost";

struct Call {
  std::string className;  // kCurrentActivity for the activity's methods
  std::string method;
  std::vector<Value> args;
  bool operator==(const Call&) const = default;
};

// A handle on an object or class of the Android side. Released when it goes
// (moved-from handles hold nothing). Not copyable.
class JavaObject {
 public:
  // The engine's player class.
  static JavaObject PlayerClass();
  // A class, for its static methods.
  static JavaObject Class(std::string_view className);
  // A new object: "java.lang.String" (one text), "java.lang.Double" (one
  // text, parsed as Java parses a double: a text that is no number throws
  // JavaException "java.lang.NumberFormatException: ..."), "java.util.HashMap"
  // (the initial capacity). Any other class throws JavaException.
  static JavaObject New(std::string_view className, std::vector<Value> args = {});

  JavaObject(JavaObject&& other) noexcept;
  JavaObject& operator=(JavaObject&& other) noexcept;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;
  ~JavaObject();

  const std::string& className() const { return className_; }

  // A static field: on the player class, "currentActivity" gives the
  // activity. Anything else throws JavaException.
  JavaObject GetStatic(std::string_view field) const;
  // An instance method. On the activity it is recorded and answered from the
  // table; on a hash map "put" (a string key, a string or double value) puts
  // and returns the value it replaced (null when none).
  Value Call(std::string_view method, std::vector<Value> args = {});
  // A static method of this class, recorded and answered from the table.
  Value CallStatic(std::string_view method, std::vector<Value> args = {});
  // The same, for a method that returns a string: null gives none; a number
  // throws JavaException.
  std::optional<std::string> CallStaticString(std::string_view method, std::vector<Value> args = {});
  // The same, for a method that returns a float: an unanswered call gives 0;
  // a string throws JavaException.
  float CallStaticFloat(std::string_view method, std::vector<Value> args = {});

  // What the object holds, to pass as an argument: a string's text, a
  // double's number, a hash map's content; null for others.
  Value AsValue() const;

 private:
  enum class Kind { None, Class, Activity, String, Double, HashMap };
  JavaObject(Kind kind, std::string className);
  Kind kind_ = Kind::None;
  std::string className_;
  Value content_;
};

class Interop {
 public:
  // ---- The engine's side, in one step each (handles taken and released
  // inside).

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

  // Every activity and static call so far, in order (failed ones included;
  // a hash map's puts and the boxing of values are not calls of this list).
  static const std::vector<Call>& Calls();
  // The answer of a method (className kCurrentActivity for the activity).
  // With `args` the answer holds only for calls with exactly those
  // arguments, and takes precedence over one given without.
  static void Answer(std::string_view className, std::string_view method, Value result,
                     std::optional<std::vector<Value>> args = std::nullopt);
  // The method throws a JavaException with this message (same matching).
  static void Fail(std::string_view className, std::string_view method, std::string message,
                   std::optional<std::vector<Value>> args = std::nullopt);
  // How many handles the engine holds now.
  static int LiveHandles();
  // Forgets the calls and the answers.
  static void Reset();
};

}  // namespace platform::android
