#pragma once
// Reply callbacks by request id and push handlers by route. The client's
// lock guards both maps; callbacks run on the main thread, from poll.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace Quellnet {

using JsonAction = std::function<void(const platform::JsonData&)>;

class EventManager {
 public:
  virtual ~EventManager() = default;

  // Kept when the id is not 0 and the callback exists; msg is the request's
  // body, handed back in the reply object.
  void AddCallBack(uint32_t id, const platform::JsonData& msg, JsonAction callback);
  // The stored callback, called once with {"evtKey": route, "arg": data,
  // "req": msg} and forgotten. Nothing when none is stored.
  void InvokeCallBack(uint32_t id, const std::string& route, const std::string& data);

  // Forgets a stored callback (a request that could not be sent).
  void RemoveCallBack(uint32_t id) { callBackMap_.erase(id); }

  void AddOnEvent(const std::string& route, JsonAction handler);
  // Every handler of the route, in registration order, each with its own
  // parse of the text. A text that is not a JSON object throws
  // ProtocolError (before any handler runs).
  void InvokeOnEvent(const std::string& route, const std::string& text);

  virtual void Dispose();
  size_t pendingCallbacks() const { return callBackMap_.size(); }

 private:
  struct Pending {
    platform::JsonData msg;
    JsonAction callback;
  };
  std::map<uint32_t, Pending> callBackMap_;
  std::map<std::string, std::vector<JsonAction>, std::less<>> eventMap_;
};

}  // namespace Quellnet
