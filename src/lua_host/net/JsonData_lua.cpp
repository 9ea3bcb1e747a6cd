// The JSON object for Lua: the body of every game-server request and notify,
// the reply object of a request and the argument of push handlers. Lua holds
// a reference; Get hands out copies of nested objects and arrays, so change
// a nested one by setting it back.
//
//   local body = JsonData.New()          -- {}
//   body:Set("uid", 1)                   -- whole numbers stay whole: {"uid":1}
//   JsonData.Parse('{"a":[1,2]}')        -- an error for text that is not JSON
//   reply:Get("arg"), reply:ContainsKey("req"), reply.Keys, reply.Count
//   reply:ToJson(), tostring(reply)      -- the compact JSON text

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "lua_host/net/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using platform::JsonData;
using Json = std::shared_ptr<JsonData>;

namespace {

JsonData& Object(JsonData& d, const char* what) {
  if (d.is_null()) d = JsonData::object();
  if (!d.is_object()) throw std::runtime_error(std::string("JsonData:") + what + ": the value is not an object");
  return d;
}

std::any ToLua(const JsonData& v) {
  if (v.is_null()) return {};
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  return std::make_shared<JsonData>(v);
}

JsonData FromNumber(double n) {
  // Lua has one number type; whole values go out as JSON integers.
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9007199254740992.0)
    return JsonData(static_cast<int64_t>(n));
  return JsonData(n);
}

}  // namespace

void net_lua::BindJsonData(lua::LuaState& s) {
  lua::Class<JsonData>(s, "JsonData")
      .Static("New", [] { return std::make_shared<JsonData>(JsonData::object()); })
      .Static("Parse",
              [](const std::string& text) {
                platform::Result<JsonData> d = platform::ParseJson(text);
                if (!d) throw std::runtime_error("JsonData.Parse: not JSON: " + d.error().message());
                return std::make_shared<JsonData>(std::move(d).value());
              })
      .Method("Get",
              [](JsonData& d, const std::string& key) -> std::any {
                if (!d.is_object()) throw std::runtime_error("JsonData:Get: the value is not an object");
                auto it = d.find(key);
                return it == d.end() ? std::any{} : ToLua(*it);
              })
      .Method("Set", [](JsonData& d, const std::string& key, bool v) { Object(d, "Set")[key] = v; })
      .Method("Set", [](JsonData& d, const std::string& key, double v) { Object(d, "Set")[key] = FromNumber(v); })
      .Method("Set", [](JsonData& d, const std::string& key, const std::string& v) { Object(d, "Set")[key] = v; })
      .Method("Set", [](JsonData& d, const std::string& key,
                        const Json& v) { Object(d, "Set")[key] = v ? *v : JsonData(nullptr); })
      .Method("Remove", [](JsonData& d, const std::string& key) { Object(d, "Remove").erase(key); })
      .Method("ContainsKey", [](const JsonData& d, const std::string& key) { return d.is_object() && d.contains(key); })
      .Property("Keys",
                [](const JsonData& d) {
                  std::vector<std::string> keys;
                  if (d.is_object())
                    for (const auto& [k, v] : d.items()) keys.push_back(k);
                  return keys;
                })
      .Property("Count", [](const JsonData& d) { return static_cast<int>(d.is_structured() ? d.size() : 0); })
      .Method("ToJson", [](const JsonData& d) { return platform::ToJson(d); })
      .ToString([](const JsonData& d) { return platform::ToJson(d); });
}

std::shared_ptr<JsonData> net_lua::JsonDataOf(const lua::LuaRef& value) {
  return value.TryAs<Json>().value_or(nullptr);
}
