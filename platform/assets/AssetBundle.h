#pragma once
// Loaded bundles: an ordered list of named assets (text, textures, object
// templates), or of scenes. Main thread only.
//
// Ownership. A loaded bundle is owned by the bundle registry until it is
// unloaded; the objects loaded from it by the bundle. Unload(true) destroys
// both; Unload(false) destroys the bundle and moves its loaded objects to the
// released-asset store, where they stay alive (DestroyReleasedAssets or
// PlayerLoop::Reset frees them). PlayerLoop::Reset unloads every bundle with
// its objects.
//
// Scene bundles register a builder with SceneManager for each scene, under
// its name (the last path segment without extension) and its stored path;
// unloading removes them. Building a scene places all its roots before the
// first Awake runs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class AssetBundle final : public platform::Object {
 public:
  // nullptr with an error log for anything that is not a valid bundle, or
  // for a scene bundle whose scene names another loaded bundle provides.
  static AssetBundle* LoadFromMemory(std::string_view bytes);
  // The path goes through Application::ResolveFilePath ("<dataPath>!assets/...").
  static AssetBundle* LoadFromFile(const std::string& path);

  // Asset names in stored order, in lower case; empty for a scene bundle.
  std::vector<std::string> GetAllAssetNames() const;
  // By name, ignoring ASCII case; the same object on every call while it
  // lives. nullptr when there is no such asset (and, with an error log, for
  // a scene bundle).
  platform::Object* LoadAsset(std::string_view name);
  template <class T>
  T* LoadAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name));
  }
  // Scene paths as stored; empty for an asset bundle.
  std::vector<std::string> GetAllScenePaths() const;
  bool isStreamedSceneAssetBundle() const;

  void Unload(bool unloadAllLoadedObjects);

  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  ~AssetBundle() override;

 protected:
  // Object::Destroy of a bundle is Unload(false).
  void DestroyNow() override;

 private:
  struct Contents;
  AssetBundle();
  static AssetBundle* Load(std::string_view bytes, const std::string& source, std::string name);
  std::unique_ptr<Contents> contents_;
};

// Destroys the objects kept alive by Unload(false) of their bundles.
void DestroyReleasedAssets();

// Binds AssetBundle for Lua (LoadAsset, GetAllAssetNames, Unload) in every
// Lua state made afterwards, with the engine types it derives from; calling
// it again adds nothing (AssetBundle_lua.cpp).
void RegisterAssetBundleLua();

}  // namespace platform
