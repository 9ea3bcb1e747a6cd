#include "platform/android/Interop.h"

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
  std::optional<std::vector<Value>> args;
  Value result;
  std::optional<std::string> failure;
};

struct State {
  std::vector<Call> calls;
  std::vector<Entry> answers;
};

State& S() {
  static State state;
  return state;
}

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
    if (!e.args) any = &e;
    else if (*e.args == args) exact = &e;
  }
  S().calls.push_back(Call{std::string(className), std::string(method), std::move(args)});
  const Entry* hit = exact ? exact : any;
  if (hit == nullptr) return {};
  if (hit->failure) throw JavaException(*hit->failure);
  return hit->result;
}

}  // namespace

Value Interop::CallActivity(std::string_view method, std::vector<Value> args) {
  return Invoke(kCurrentActivity, method, std::move(args));
}

Value Interop::CallStatic(std::string_view className, std::string_view method, std::vector<Value> args) {
  return Invoke(className, method, std::move(args));
}

int Interop::SendMessage(std::string_view objectName, std::string_view method, const std::string& message) {
  GameObject* target = GameObject::Find(objectName);
  if (target == nullptr) {
    LogSink::Write(LogType::Error, "Android message '" + std::string(method) + "': no active object named '" +
                                       std::string(objectName) + "'");
    return 0;
  }
  return Messages::Send(target, method, message);
}

const std::vector<Call>& Interop::Calls() { return S().calls; }

void Interop::Answer(std::string_view className, std::string_view method, Value result,
                     std::optional<std::vector<Value>> args) {
  Put(Entry{std::string(className), std::string(method), std::move(args), std::move(result), std::nullopt});
}

void Interop::Fail(std::string_view className, std::string_view method, std::string message,
                   std::optional<std::vector<Value>> args) {
  Put(Entry{std::string(className), std::string(method), std::move(args), {}, std::move(message)});
}

void Interop::Reset() {
  S().calls.clear();
  S().answers.clear();
}

namespace {
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("android::Interop", &Interop::Reset);
}  // namespace

}  // namespace platform::android
