#pragma once
// The engine's built-in resources: assets shipped inside the player and
// loaded by path, without a bundle. The executable (or a test) puts them in
// at start-up; they live until removed or until PlayerLoop::Reset.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace platform {

class Resources {
 public:
  // The resource at the path, or nullptr.
  static Object* Load(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path));
  }

  // Ships `asset` under `path` (a detached template, a texture, ...),
  // replacing what was there.
  static void Add(std::string path, std::shared_ptr<Object> asset);
  // Forgets every resource.
  static void Clear();
};

}  // namespace platform
