#include "lua_host/net/EventManager.h"

#include "lua_host/net/Package.h"

namespace Quellnet {

using platform::JsonData;

void EventManager::AddCallBack(uint32_t id, const JsonData& msg, JsonAction callback) {
  if (id == 0 || !callback) return;
  callBackMap_[id] = Pending{msg, std::move(callback)};
}

void EventManager::InvokeCallBack(uint32_t id, const std::string& route, const std::string& data) {
  auto it = callBackMap_.find(id);
  if (it == callBackMap_.end()) return;
  // Out of the map first: the callback may send the next request.
  Pending p = std::move(it->second);
  callBackMap_.erase(it);
  JsonData reply = JsonData::object();
  reply["evtKey"] = route;
  reply["arg"] = data;
  reply["req"] = std::move(p.msg);
  p.callback(reply);
}

void EventManager::AddOnEvent(const std::string& route, JsonAction handler) {
  if (handler) eventMap_[route].push_back(std::move(handler));
}

void EventManager::InvokeOnEvent(const std::string& route, const std::string& text) {
  auto it = eventMap_.find(route);
  if (it == eventMap_.end()) return;
  // A copy: a handler may add handlers.
  std::vector<JsonAction> handlers = it->second;
  std::vector<JsonData> bodies;
  for (size_t i = 0; i < handlers.size(); ++i) {
    auto body = platform::ParseJson(text);
    if (!body || !body->is_object()) throw ProtocolError("the push body of '" + route + "' is not a JSON object");
    bodies.push_back(std::move(*body));
  }
  for (size_t i = 0; i < handlers.size(); ++i) handlers[i](bodies[i]);
}

void EventManager::Dispose() {
  callBackMap_.clear();
  eventMap_.clear();
}

}  // namespace Quellnet
