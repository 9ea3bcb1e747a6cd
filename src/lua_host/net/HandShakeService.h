#pragma once
// The handshake request and the callback waiting for its reply.

#include <string_view>

#include "lua_host/net/EventManager.h"
#include "platform/json/Json.h"

namespace Quellnet {

class Protocol;

class HandShakeService {
 public:
  static constexpr std::string_view Version = "0.3.0";
  static constexpr std::string_view Type = "orbis-socket";

  explicit HandShakeService(Protocol* protocol) : protocol_(protocol) {}

  // The compact JSON of {"sys": {"version", "type"}, "user": user}, keys in
  // that order.
  static std::string RequestBody(const platform::JsonData& user);

  // Keeps the callback and sends the handshake package.
  void request(const platform::JsonData& user, JsonAction callback);
  void invokeCallback(const platform::JsonData& user) {
    if (callback_) callback_(user);
  }

 private:
  Protocol* protocol_;
  JsonAction callback_;
};

}  // namespace Quellnet
