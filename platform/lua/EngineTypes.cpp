/*
 * Binds the engine's scene types to Lua as a chain of classes: Transform and Behaviour build on
 * Component, and Component and GameObject build on Object. One binder function holds all the
 * tables, and the registry runs it for a new state, so scripts find the globals before their first
 * line runs. Most entries are small lambdas around a core method, which fix the argument and
 * return types a script gets to use.
 */
#include "platform/lua/EngineTypes.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/lua/Bind.h"

namespace platform::lua {

namespace {

// Base classes are bound ahead of the classes that name them in Base, so keep Object first and
// Component before Behaviour and Transform.
void BindEngineTypes(LuaState& s) {
  Class<platform::Object>(s, "Object")
      .Property("name", &platform::Object::name, &platform::Object::set_name)
      .Method("GetInstanceID", &platform::Object::GetInstanceID)
      .Static("Destroy", [](platform::Object* o) { platform::Object::Destroy(o); })
      .Static("DontDestroyOnLoad", [](platform::Object* o) { platform::Object::DontDestroyOnLoad(o); })
      .ToString([](const platform::Object& o) { return o.ToString(); });
  // Properties given one lambda have a getter and no setter; activeSelf, for example, is changed
  // through SetActive. GameObject.New() without an argument passes "New Game Object" as the name.
  Class<GameObject>(s, "GameObject")
      .Base<platform::Object>()
      .Property("transform", [](const GameObject& g) { return g.transform(); })
      .Property("activeSelf", [](const GameObject& g) { return g.activeSelf(); })
      .Property("activeInHierarchy", [](const GameObject& g) { return g.activeInHierarchy(); })
      .Property(
          "layer", [](const GameObject& g) { return g.layer(); }, [](GameObject& g, int l) { g.set_layer(l); })
      .Property(
          "tag", [](const GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.set_tag(t); })
      .Method("SetActive", &GameObject::SetActive)
      .Method("CompareTag", [](const GameObject& g, const std::string& t) { return g.CompareTag(t); })
      .Static(
          "New", [](std::string name) { return GameObject::Create(std::move(name)); },
          Defaults(std::string("New Game Object")))
      .Static("Find", [](const std::string& path) { return GameObject::Find(path); });
  Class<Component>(s, "Component")
      .Base<platform::Object>()
      .Property("gameObject", [](const Component& c) { return c.gameObject(); })
      .Property("transform", [](const Component& c) { return c.transform(); });
  Class<Behaviour>(s, "Behaviour")
      .Base<Component>()
      .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
  // SetParent's last argument defaults to true, which keeps the world place: a child at 150 moved
  // under a parent at 100 gets the local position 50. Passing false keeps the local numbers
  // instead.
  Class<Transform>(s, "Transform")
      .Base<Component>()
      .Property("parent", [](const Transform& t) { return t.parent(); })
      .Property("childCount", &Transform::childCount)
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale)
      .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
      .Method("GetChild", &Transform::GetChild)
      .Method("SetParent", &Transform::SetParent, Defaults(true));
}

}  // namespace

// Only queues the binder. The LuaState constructor applies it through Registry::Apply, unless the
// state was made with Bindings::ByOwner.
void RegisterEngineTypes() { Registry::AddOnce({BindEngineTypes}); }

}  // namespace platform::lua
