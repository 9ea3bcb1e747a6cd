/*
 * Holds inactive objects for reuse and caches the sprites of loaded sheets. DestroyObject queues
 * an object under its name's prefix and FromObject looks under the template's name, so the two
 * meet as long as an instance is named after its template. CacheObject fills the pool by sending
 * new instances through DestroyObject. Both CacheSprite forms share CacheSheet, while FromSprite
 * reads what is cached and loads nothing.
 */
#include "framework/PoolManager.h"

#include "framework/ResourceManager.h"
#include "framework/Utility.h"
#include "platform/assets/Resources.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
void PoolManager<Copy>::Init() {
  pool_go = platform::GameObject::Create("PoolManager");
}

template <class Copy>
void PoolManager<Copy>::DoDestroy() {
  cache_go_dict.clear();
  cache_sprite_dict.clear();
  // The pooled objects are children of the holder, so destroying it takes them along.
  if (platform::GameObject* holder = pool_go.get()) platform::Object::Destroy(holder);
  pool_go = nullptr;
}

template <class Copy>
void PoolManager<Copy>::CacheObject(int _asset_id, int _cache_num) {
  if (_cache_num <= 0) {
    Debug::LogError("");
    return;
  }
  for (int i = 0; i < _cache_num; ++i) {
    // The false matters: with true, each round would take back the object pooled in the round
    // before, and a request for 3 would leave 1.
    platform::GameObject* go = ResourceManager<Copy>::Instance()->LoadAssetAndInstantiate(_asset_id, false);
    if (go == nullptr) return;
    DestroyObject(go);
  }
}

template <class Copy>
void PoolManager<Copy>::CacheObjectList(const std::vector<int>& _list, int _cache_num) {
  for (int id : _list) CacheObject(id, _cache_num);
}

template <class Copy>
void PoolManager<Copy>::DestroyObject(platform::GameObject* _go) {
  if (_go == nullptr) return;
  platform::GameObject* holder = pool_go.get();
  if (holder == nullptr) {
    platform::Object::Destroy(_go);
    Debug::LogWarning("PoolManager 已经被销毁!");
    return;
  }
  // Recycled runs first, while the object still has its active state and its old parent.
  CallRecycleInterface(_go, false);
  _go->SetActive(false);
  _go->transform()->SetParent(holder->transform());
  // The key holds the name's prefix and not the asset id, so objects of equal prefix share one
  // queue.
  cache_go_dict[Utility<Copy>::GetPrefix(_go->name(), "(")].emplace_back(_go);
}

template <class Copy>
platform::GameObject* PoolManager<Copy>::FromObject(int _asset_id) {
  platform::Object* prefab = ResourceManager<Copy>::Instance()->LoadAsset(_asset_id);
  if (prefab == nullptr) {
    Debug::LogError("");
    return nullptr;
  }
  auto it = cache_go_dict.find(prefab->name());
  if (it == cache_go_dict.end() || it->second.empty()) return nullptr;
  // Copied before pop_front, which ends the life of the element that front() refers to.
  platform::Ref<platform::GameObject> oldest = it->second.front();
  it->second.pop_front();
  platform::GameObject* go = oldest.get();
  // A destroyed object exists until the end of the frame, so a live reference is not enough and
  // the request is checked too.
  if (go == nullptr || go->IsDestroyRequested()) return nullptr;
  go->SetActive(true);
  go->transform()->SetParent(nullptr);
  CallRecycleInterface(go, true);
  return go;
}

template <class Copy>
void PoolManager<Copy>::CallRecycleInterface(platform::GameObject* _go, bool _init) {
  if (_go == nullptr) return;
  for (IRecycle<Copy>* r : _go->GetComponentsInChildren<IRecycle<Copy>>(true)) {
    if (_init)
      r->RecycleInit();
    else
      r->Recycled();
  }
}

template <class Copy>
platform::Sprite* PoolManager<Copy>::CacheSheet(const std::string& sheetPath,
                                                std::optional<std::string_view> resultName,
                                                const std::string& duplicateSuffix) {
  std::vector<platform::Sprite*> sprites = platform::Resources::LoadAll<platform::Sprite>(sheetPath);
  if (sprites.empty()) {
    Debug::LogError("");
    return nullptr;
  }
  // The sheet's entry is made after the empty check, so a failed load leaves none behind.
  auto& sheet = cache_sprite_dict[sheetPath];
  platform::Sprite* result = nullptr;
  for (platform::Sprite* sprite : sprites) {
    if (sheet.count(sprite->name()))
      Debug::LogError("重复加载 sprite=" + sprite->name() + duplicateSuffix);
    else
      sheet.emplace(sprite->name(), sprite);
    // Outside the duplicate branch, so that caching a sheet again still answers with the sprite
    // asked for.
    if (resultName && *resultName == sprite->name()) result = sprite;
  }
  return result;
}

template <class Copy>
platform::Sprite* PoolManager<Copy>::CacheSprite(int _asset_id, std::optional<std::string_view> _result_sprite_name) {
  const AssetInfo<Copy>* info = ResourceManager<Copy>::Instance()->GetAssetInfo(_asset_id);
  if (info == nullptr) {
    Debug::LogError("");
    return nullptr;
  }
  return CacheSheet(info->ResourcePath(), _result_sprite_name, " _assetID=" + std::to_string(_asset_id));
}

template <class Copy>
platform::Sprite* PoolManager<Copy>::CacheSprite(std::string_view _path, std::string_view _name) {
  return CacheSheet(std::string(_path) + "/" + std::string(_name), _name, "");
}

template <class Copy>
platform::Sprite* PoolManager<Copy>::FromSprite(std::string_view _sheetPath, std::string_view _name) const {
  auto sheet = cache_sprite_dict.find(_sheetPath);
  if (sheet == cache_sprite_dict.end()) return nullptr;
  auto it = sheet->second.find(_name);
  return it == sheet->second.end() ? nullptr : it->second.get();
}

// The member bodies are in this .cpp, so each copy's tag needs its instantiation here to link.
template class PoolManager<FrameworkCopy>;
template class PoolManager<MapEditorCopy>;

}  // namespace framework_detail
