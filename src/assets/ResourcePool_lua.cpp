#include <memory>

#include "assets/LuaBindings.h"
#include "assets/ResourcePool.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace com::engine::massload;

void assets_lua::BindResourcePool(lua::LuaState& s) {
  lua::Class<ResourcePool>(s, "com.engine.massload.ResourcePool")
      .Constructor<>()
      // The pool in use belongs to the queue: Lua borrows it.
      .StaticReadOnly("Instance", &ResourcePool::InstanceHandle)
      .Method("AddCache", &ResourcePool::AddCache)
      .Method("GetCache", &ResourcePool::GetCache)
      .Method("RemoveCache", &ResourcePool::RemoveCache)
      .Method("ReleaseWhenClearMemory", &ResourcePool::ReleaseWhenClearMemory)
      .Static("ClearMemory", &ResourcePool::ClearMemory);
}
