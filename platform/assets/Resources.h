#pragma once
// The engine's built-in resources: assets shipped inside the player and
// loaded by path, without a bundle (object templates, sound clips, text
// assets, textures and sprite sheets). The executable, or a test, ships
// them; they live until Clear or PlayerLoop::Reset.
//
// A path holds one asset and, optionally, the assets inside it (the sprites
// of a sheet): Load gives the first, LoadAll all of them in the order they
// were shipped. Paths are exact (case and extension included).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Resources {
 public:
  // The asset at the path, or nullptr.
  static Object* Load(std::string_view path);
  // The asset at the path when it is a T (the kind test), else nullptr.
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path));
  }
  // Every asset at the path, the one itself first; the Ts among them.
  static std::vector<Object*> LoadAll(std::string_view path);
  template <class T>
  static std::vector<T*> LoadAll(std::string_view path) {
    std::vector<T*> out;
    for (Object* o : LoadAll(path))
      if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
    return out;
  }

  // Ships `asset` under `path` (a detached template, a texture, ...), with
  // the assets inside it, replacing what was there.
  static void Add(std::string path, std::shared_ptr<Object> asset, std::vector<std::shared_ptr<Object>> inside = {});
  // Forgets every resource.
  static void Clear();

  // Frees the engine's assets nothing refers to any more (the objects of
  // unloaded bundles, platform/assets README); shipped resources stay.
  static void UnloadUnusedAssets();
  // How often that was asked since the last Clear (for tests).
  static int unloadUnusedAssetsCount();
};

}  // namespace platform
