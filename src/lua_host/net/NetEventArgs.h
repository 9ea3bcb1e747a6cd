#pragma once
// What a server push hands to Lua: the route and the body as JSON text.

#include <string>

namespace Quellnet {

struct NetEventArgs {
  std::string evtKey;
  std::string arg;
  NetEventArgs() = default;
  NetEventArgs(std::string key, std::string text) : evtKey(std::move(key)), arg(std::move(text)) {}
};

}  // namespace Quellnet
