/*
 * Registers the Lua binding of TextAsset and its text property, after the engine types that its
 * Object base needs.
 */
#include "platform/assets/Assets.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"

namespace platform {

namespace {

void BindTextAsset(lua::LuaState& s) {
  lua::Class<TextAsset>(s, "TextAsset").Base<Object>().Property("text", &TextAsset::text);
}

}  // namespace

void RegisterTextAssetLua() {
  lua::RegisterEngineTypes();
  lua::Registry::AddOnce({BindTextAsset});
}

}  // namespace platform
