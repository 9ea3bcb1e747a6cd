#pragma once
// Named operations with one text argument, delivered to the components of a
// scene object. This is how code outside the engine's frame (the Android
// side of the interop) reaches a component: it names an object and an
// operation and hands over a text.
//
// A component class registers its handlers by name, once; registrations live
// for the process (PlayerLoop::Reset keeps them; GlobalState::Reset forgets
// them). Delivery looks at each live
// component of the target in order and calls the handler that the
// component's own class registered under that name; bases' registrations do
// not carry over to subclasses. Main thread only.

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/core/Component.h"

namespace platform {

class GameObject;

class Messages {
 public:
  using Handler = std::function<void(Component&, const std::string&)>;

  // Registering a name again for the same class replaces its handler.
  template <class T>
    requires std::derived_from<T, Component>
  static void Register(std::string_view name, void (T::*method)(const std::string&)) {
    Add(typeid(T), name, [method](Component& c, const std::string& text) { (static_cast<T&>(c).*method)(text); });
  }
  template <class T>
    requires std::derived_from<T, Component>
  static void Register(std::string_view name, std::function<void(T&, const std::string&)> handler) {
    Add(typeid(T), name,
        [h = std::move(handler)](Component& c, const std::string& text) { h(static_cast<T&>(c), text); });
  }
  template <class T>
    requires std::derived_from<T, Component>
  static void Unregister(std::string_view name) { Remove(typeid(T), name); }

  // Calls the handlers for `name` on the target's live components and
  // returns how many ran. An exception escaping a handler is logged as an
  // error and delivery goes on with the next component. A null or destroyed
  // target, or no component handling the name, is logged as an error.
  static int Send(GameObject* target, std::string_view name, const std::string& text);

 private:
  static void Add(std::type_index type, std::string_view name, Handler handler);
  static void Remove(std::type_index type, std::string_view name);
};

}  // namespace platform
