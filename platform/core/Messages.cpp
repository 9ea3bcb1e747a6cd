#include "platform/core/Messages.h"

#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using Key = std::pair<std::type_index, std::string>;

std::map<Key, Messages::Handler, std::less<>>& Table() {
  static std::map<Key, Messages::Handler, std::less<>> table;
  return table;
}

[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Messages", [] { Table().clear(); });

}  // namespace

void Messages::Add(std::type_index type, std::string_view name, Handler handler) {
  Table()[Key(type, std::string(name))] = std::move(handler);
}

void Messages::Remove(std::type_index type, std::string_view name) { Table().erase(Key(type, std::string(name))); }

int Messages::Send(GameObject* target, std::string_view name, const std::string& text) {
  if (target == nullptr || target->IsDestroyed()) {
    LogSink::Write(LogType::Error, "Message '" + std::string(name) + "' has no target object");
    return 0;
  }
  // A handler may add or remove components; walk the ones present now, and
  // keep them alive while it runs.
  std::vector<std::shared_ptr<Component>> components = target->components();
  int delivered = 0;
  for (const auto& c : components) {
    if (c->IsDestroyed()) continue;
    const Component& component = *c;  // typeid of a plain reference: no call inside it
    auto it = Table().find(Key(std::type_index(typeid(component)), std::string(name)));
    if (it == Table().end()) continue;
    ++delivered;
    // Copied: the handler may register or remove handlers itself.
    Handler handler = it->second;
    try {
      handler(*c, text);
    } catch (const std::exception& e) {
      LogSink::Write(LogType::Error, "Message '" + std::string(name) + "' failed: " + e.what(), c.get());
    } catch (...) {
      LogSink::Write(LogType::Error, "Message '" + std::string(name) + "' failed", c.get());
    }
  }
  if (delivered == 0)
    LogSink::Write(LogType::Error, "Message '" + std::string(name) + "' has no receiver on " + target->name(), target);
  return delivered;
}

}  // namespace platform
