#pragma once
// Internal: the binders of this folder, and the members every bound
// behaviour shows (enabled, gameObject, transform), so that Lua sees each
// class as itself whether or not the engine's Component classes are bound.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/lua/Bind.h"

namespace effects_lua {

// Takes the temporary binding and gives it back for the rest of the chain
// (the same full expression).
template <class T>
platform::lua::Class<T>& Behaviour(platform::lua::Class<T>&& binding) {
  binding.Property("enabled", &T::enabled, &T::set_enabled)
      .ReadOnly("gameObject", [](const T& c) { return c.gameObject(); })
      .ReadOnly("transform", [](const T& c) { return c.transform(); });
  return binding;
}

void BindTransformBehaviours(platform::lua::LuaState& s);
void BindVideoPlayers(platform::lua::LuaState& s);

}  // namespace effects_lua
