#pragma once
// Pooled bundles by key. Records with the release policy Real or Part stay
// until ClearMemory; those with No until they are removed by key.

#include <map>
#include <memory>
#include <string>

#include "assets/LoaderItem.h"

namespace com::engine::massload {

class ResourcePool {
 public:
  // The key of the render target the UI's model views share; removing it
  // releases the target as a temporary render texture.
  static constexpr const char* kModelTextureKey = "cameraRenderModelTexture";

  static ResourcePool* Instance();
  // The pool in use as a handle for those who do not own it (Lua).
  static std::weak_ptr<ResourcePool> InstanceHandle();

  std::map<std::string, LoaderItemPtr> pool;

  // Keeps the first record of a key; a second one is logged and dropped.
  void AddCache(const std::string& key, const LoaderItemPtr& item);
  LoaderItemPtr GetCache(const std::string& key) const;
  // Unloads the bundle with every object loaded from it.
  void RemoveCache(const std::string& key);
  void ReleaseWhenClearMemory();
  static void ClearMemory();
};

}  // namespace com::engine::massload
