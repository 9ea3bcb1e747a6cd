/*
 * Plays the Android side of the bridge without a Java runtime. Activity and static calls end in
 * Invoke, which looks up a prepared answer, records the call, then returns or throws. Answer and
 * Fail fill that table through Put, so they must run before the calls they are meant for. Hash
 * maps, strings and doubles live inside their JavaObject handle and touch neither the table nor
 * the call list. All handles share one live count, raised on construction and lowered when a
 * handle that still holds something goes.
 */
#include "platform/android/Interop.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"

namespace platform::android {
namespace {

struct Entry {
  std::string className;
  std::string method;
  // None here matches a call with any arguments; an empty vector is different and matches only a
  // call made without arguments.
  std::optional<std::vector<Value>> args;
  Value result;
  // When set, Invoke throws with this text and result is not looked at.
  std::optional<std::string> failure;
};

struct State {
  std::vector<Call> calls;
  std::vector<Entry> answers;
  int liveHandles = 0;
};

// Built on first use, so initialisers of other static objects may already make calls or set
// answers. There is no lock.
State& S() {
  static State state;
  return state;
}

// Class, method and arguments together are the key. Answer and Fail share it, so the later of the
// two replaces the earlier one for the same key instead of standing beside it.
void Put(Entry entry) {
  for (Entry& e : S().answers) {
    if (e.className == entry.className && e.method == entry.method && e.args == entry.args) {
      e = std::move(entry);
      return;
    }
  }
  S().answers.push_back(std::move(entry));
}

Value Invoke(std::string_view className, std::string_view method, std::vector<Value> args) {
  const Entry* exact = nullptr;
  const Entry* any = nullptr;
  for (const Entry& e : S().answers) {
    if (e.className != className || e.method != method) continue;
    if (!e.args)
      any = &e;
    else if (*e.args == args)
      exact = &e;
  }
  // Recorded before the failure check, so a call that throws is listed too. It must stay after the
  // loop, because args is moved away here; exact and any point into answers, which this push does
  // not touch.
  S().calls.push_back(Call{std::string(className), std::string(method), std::move(args)});
  const Entry* hit = exact ? exact : any;
  if (hit == nullptr) return {};
  if (hit->failure) throw JavaException(*hit->failure);
  return hit->result;
}

const std::string* TextArg(const std::vector<Value>& args, size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// Java's Double.valueOf(String): white space around, a decimal or
// exponent form, "NaN", "Infinity" with a sign.
std::optional<double> ParseJavaDouble(const std::string& text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  const std::string t = text.substr(b, e - b);
  // Without this a blank text would read as 0: strtod consumes nothing, and its end pointer then
  // equals the end of the empty text.
  if (t.empty()) return std::nullopt;
  for (char c : t) {
    // Keeps out forms that strtod takes beyond these, such as "0x10", "inf" or "nan". The four
    // spelled-out names contain letters that fail this test, so they are compared as whole texts.
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
    if (!ok && t != "NaN" && t != "Infinity" && t != "+Infinity" && t != "-Infinity") return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The character test alone lets "1-2" through; strtod stops after the 1, and the text is refused
  // here.
  if (end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

}  // namespace

// The pointer leads into entries, so a later put of a new key may leave it dangling.
const std::variant<std::string, double>* JavaHashMap::Find(std::string_view key) const {
  for (const auto& [k, v] : entries)
    if (k == key) return &v;
  return nullptr;
}

JavaObject::JavaObject(Kind kind, std::string className) : kind_(kind), className_(std::move(className)) {
  ++S().liveHandles;
}

// The count stays as it is: the handle changes owner, and the source becomes None so that its
// destructor does not lower the count.
JavaObject::JavaObject(JavaObject&& other) noexcept
    : kind_(std::exchange(other.kind_, Kind::None)),
      className_(std::move(other.className_)),
      content_(std::move(other.content_)) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  // On self-assignment the count would drop here while the kind survived, and the destructor would
  // then lower it a second time.
  if (this != &other) {
    if (kind_ != Kind::None) --S().liveHandles;
    kind_ = std::exchange(other.kind_, Kind::None);
    className_ = std::move(other.className_);
    content_ = std::move(other.content_);
  }
  return *this;
}

JavaObject::~JavaObject() {
  if (kind_ != Kind::None) --S().liveHandles;
}

JavaObject JavaObject::PlayerClass() { return JavaObject(Kind::Class, std::string(kPlayerClass)); }

JavaObject JavaObject::Class(std::string_view className) { return JavaObject(Kind::Class, std::string(className)); }

JavaObject JavaObject::New(std::string_view className, std::vector<Value> args) {
  if (className == "java.lang.String") {
    const std::string* text = TextArg(args, 0);
    if (text == nullptr || args.size() != 1)
      throw JavaException("java.lang.NoSuchMethodError: String(" + std::to_string(args.size()) + " args)");
    JavaObject o(Kind::String, std::string(className));
    o.content_ = *text;
    return o;
  }
  if (className == "java.lang.Double") {
    const std::string* text = TextArg(args, 0);
    if (text == nullptr || args.size() != 1)
      throw JavaException("java.lang.NoSuchMethodError: Double(" + std::to_string(args.size()) + " args)");
    const std::optional<double> v = ParseJavaDouble(*text);
    if (!v) throw JavaException("java.lang.NumberFormatException: For input string: \"" + *text + "\"");
    JavaObject o(Kind::Double, std::string(className));
    o.content_ = *v;
    return o;
  }
  if (className == "java.util.HashMap") {
    JavaHashMap map;
    // Without arguments the capacity stays 0. It is only stored, with any fraction cut off (16.9
    // gives 16), and reserves nothing.
    if (!args.empty()) {
      const double* capacity = std::get_if<double>(&args[0]);
      if (capacity == nullptr || *capacity < 0)
        throw JavaException("java.lang.IllegalArgumentException: Illegal initial capacity");
      map.capacity = static_cast<int32_t>(*capacity);
    }
    JavaObject o(Kind::HashMap, std::string(className));
    o.content_ = std::move(map);
    return o;
  }
  throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
}

JavaObject JavaObject::GetStatic(std::string_view field) const {
  if (kind_ == Kind::Class && className_ == kPlayerClass && field == "currentActivity")
    return JavaObject(Kind::Activity, "");
  throw JavaException("java.lang.NoSuchFieldError: " + className_ + "." + std::string(field));
}

Value JavaObject::Call(std::string_view method, std::vector<Value> args) {
  switch (kind_) {
    case Kind::Activity: return Invoke(kCurrentActivity, method, std::move(args));
    case Kind::HashMap: {
      auto& map = std::get<JavaHashMap>(content_);
      const std::string* key = TextArg(args, 0);
      if (method != "put" || args.size() != 2 || key == nullptr ||
          !(std::holds_alternative<std::string>(args[1]) || std::holds_alternative<double>(args[1])))
        throw JavaException("java.lang.NoSuchMethodError: HashMap." + std::string(method));
      std::variant<std::string, double> value;
      if (auto* s = std::get_if<std::string>(&args[1]))
        value = *s;
      else
        value = std::get<double>(args[1]);
      for (auto& [k, v] : map.entries) {
        if (k != *key) continue;
        // The old value is copied out before it is overwritten. After put("a", 1.0), put("a", "x")
        // returns 1.0 and the entry keeps its place.
        Value before = std::visit([](const auto& x) -> Value { return x; }, v);
        v = std::move(value);
        return before;
      }
      map.entries.emplace_back(*key, std::move(value));
      return {};
    }
    default: throw JavaException("java.lang.NoSuchMethodError: " + className_ + "." + std::string(method));
  }
}

Value JavaObject::CallStatic(std::string_view method, std::vector<Value> args) {
  if (kind_ != Kind::Class) throw JavaException("java.lang.NoSuchMethodError: static " + std::string(method));
  return Invoke(className_, method, std::move(args));
}

std::optional<std::string> JavaObject::CallStaticString(std::string_view method, std::vector<Value> args) {
  // The type is checked only after the call, so a call that ends in the cast exception has still
  // been recorded.
  Value v = CallStatic(method, std::move(args));
  if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  throw JavaException("java.lang.ClassCastException: " + std::string(method) + " did not return a String");
}

float JavaObject::CallStaticFloat(std::string_view method, std::vector<Value> args) {
  Value v = CallStatic(method, std::move(args));
  if (auto* d = std::get_if<double>(&v)) return static_cast<float>(*d);
  if (std::holds_alternative<std::monostate>(v)) return 0.0f;
  throw JavaException("java.lang.NoSuchMethodError: " + std::string(method) + " does not return a float");
}

// Returns a copy, so later puts on the handle do not change an argument already taken from it.
// Class and activity handles never set content_ and give null.
Value JavaObject::AsValue() const { return content_; }

// Both handles are locals, so they are released even when the call throws.
Value Interop::CallActivity(std::string_view method, std::vector<Value> args) {
  JavaObject player = JavaObject::PlayerClass();
  JavaObject activity = player.GetStatic("currentActivity");
  return activity.Call(method, std::move(args));
}

Value Interop::CallStatic(std::string_view className, std::string_view method, std::vector<Value> args) {
  return JavaObject::Class(className).CallStatic(method, std::move(args));
}

// Goes straight to the scene object, so it neither appears in Calls nor uses the answers.
int Interop::SendMessage(std::string_view objectName, std::string_view method, const std::string& message) {
  GameObject* target = GameObject::Find(objectName);
  if (target == nullptr) {
    LogSink::Write(LogType::Error, "Android message '" + std::string(method) + "': no active object named '" +
                                       std::string(objectName) + "'");
    return 0;
  }
  return Messages::Send(target, method, message);
}

// A reference to the live list: it grows with later calls and is emptied by Reset. Copy it to keep
// a snapshot.
const std::vector<Call>& Interop::Calls() { return S().calls; }

void Interop::Answer(std::string_view className, std::string_view method, Value result,
                     std::optional<std::vector<Value>> args) {
  Put(Entry{std::string(className), std::string(method), std::move(args), std::move(result), std::nullopt});
}

void Interop::Fail(std::string_view className, std::string_view method, std::string message,
                   std::optional<std::vector<Value>> args) {
  Put(Entry{std::string(className), std::string(method), std::move(args), {}, std::move(message)});
}

int Interop::LiveHandles() { return S().liveHandles; }

// The handle count is left alone, since handles still alive will lower it when they go; zeroing it
// would drive it negative.
void Interop::Reset() {
  S().calls.clear();
  S().answers.clear();
}

namespace {
// The constant exists only so that the registration runs during static initialisation; its value
// is not read.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("android::Interop", &Interop::Reset);
}  // namespace

}  // namespace platform::android
