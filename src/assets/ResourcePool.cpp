#include "assets/ResourcePool.h"

#include <vector>

#include "platform/core/GlobalState.h"
#include "platform/render/RenderTexture.h"
#include "settings/Debug.h"
#include "settings/LogUtils.h"

namespace com::engine::massload {

namespace {
const std::shared_ptr<ResourcePool>& Owner() {
  // Lives for the run (never destroyed at exit, when the records it holds
  // could outlive what they refer to).
  static const auto* owner = new std::shared_ptr<ResourcePool>(std::make_shared<ResourcePool>());
  return *owner;
}
}  // namespace

ResourcePool* ResourcePool::Instance() { return Owner().get(); }
std::weak_ptr<ResourcePool> ResourcePool::InstanceHandle() { return Owner(); }

namespace {
// The world's reset has unloaded every bundle already; the records go.
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("ResourcePool", [] { ResourcePool::Instance()->pool.clear(); });
}  // namespace

void ResourcePool::AddCache(const std::string& key, const LoaderItemPtr& item) {
  if (pool.count(key) != 0) {
    LogUtils::Log("资源池已存在" + platform::LogSafe(key) + "!!!~", LogUtilsTag::Load);
    return;
  }
  pool[key] = item;
}

LoaderItemPtr ResourcePool::GetCache(const std::string& key) const {
  auto it = pool.find(key);
  return it == pool.end() ? nullptr : it->second;
}

void ResourcePool::RemoveCache(const std::string& key) {
  auto it = pool.find(key);
  if (it == pool.end()) return;
  if (const LoaderItemPtr& record = it->second; record && key == kModelTextureKey) {
    // The model views' shared target goes back as the temporary it was;
    // cameras and widgets still pointing at it see none from then on.
    auto* texture = dynamic_cast<platform::render::RenderTexture*>(record->asset.get());
    if (platform::render::RenderTexture::IsTemporary(texture))
      platform::render::RenderTexture::ReleaseTemporary(texture);
    else if (record->asset)
      Debug::LogError("RenderTexture.ReleaseTemporary Error!!" + platform::LogSafe(record->asset->name()) +
                      " is no temporary render texture");
  }
  if (const LoaderItemPtr& record = it->second) {
    // The objects loaded from the bundle go with it, the first asset included.
    record->asset = nullptr;
    if (platform::AssetBundle* ab = record->assetAb.get()) ab->Unload(true);
    record->assetAb = nullptr;
  }
  pool.erase(key);
}

void ResourcePool::ReleaseWhenClearMemory() {
  std::vector<std::string> keys;
  for (const auto& [key, record] : pool)
    if (record && (record->unLoadType == UnLoadType::Real || record->unLoadType == UnLoadType::Part))
      keys.push_back(key);
  for (const auto& key : keys) RemoveCache(key);
}

void ResourcePool::ClearMemory() { Instance()->ReleaseWhenClearMemory(); }

}  // namespace com::engine::massload
