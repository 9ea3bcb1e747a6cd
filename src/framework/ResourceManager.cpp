/*
 * Turns asset ids into templates, sounds, sprites and new objects. An id leads through
 * asset_database to a resource path, and LoadAsset keeps what it loaded in cache_prefab_dict;
 * sprites go to the pool's sheet cache instead. The two managers call each other: the pool asks
 * here for new instances and for a template's name, and instantiation here may ask the pool first.
 * DoStartScene has to run before objects can be pooled; DoOverScene empties templates and pool but
 * keeps the id database.
 */
#include "framework/ResourceManager.h"

#include "framework/PoolManager.h"
#include "framework/Utility.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Resources.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
void ResourceManager<Copy>::DoStartScene() {
  PoolManager<Copy>::Instance()->Init();
}

template <class Copy>
void ResourceManager<Copy>::DoOverScene() {
  cache_prefab_dict.clear();
  PoolManager<Copy>::Instance()->DoDestroy();
}

template <class Copy>
void ResourceManager<Copy>::AddAssetInfo(AssetInfo<Copy> info) {
  const int id = info.id;
  // A second record for an id replaces the first, but a template already cached under that id
  // stays and is found first.
  asset_database.insert_or_assign(id, std::move(info));
}

template <class Copy>
const AssetInfo<Copy>* ResourceManager<Copy>::GetAssetInfo(int _assetID) const {
  auto it = asset_database.find(_assetID);
  // The pointer leads into the map; adding further ids does not move it, as unordered_map keeps
  // its elements in place when it grows.
  return it == asset_database.end() ? nullptr : &it->second;
}

template <class Copy>
platform::Object* ResourceManager<Copy>::LoadAsset(int _asset_id) {
  if (_asset_id <= 0) {
    Debug::LogError("资源ID无效 _asset_id=" + std::to_string(_asset_id));
    return nullptr;
  }
  // A hit ends the search: when the cached template is gone, the entry remains and the answer is
  // null, with no new load.
  if (auto it = cache_prefab_dict.find(_asset_id); it != cache_prefab_dict.end()) {
    it->second.Use();
    platform::Object* prefab = it->second.Prefab();
    if (prefab == nullptr) Debug::LogError("");
    return prefab;
  }
  const AssetInfo<Copy>* info = GetAssetInfo(_asset_id);
  if (info == nullptr) return nullptr;
  platform::Object* prefab = platform::Resources::Load(info->ResourcePath());
  if (prefab == nullptr) Debug::LogError("载入资源失败: " + info->ToString());
  // CachePrefab ignores null, so a failed load leaves no entry and the next call tries again.
  CachePrefab(_asset_id, prefab);
  return prefab;
}

template <class Copy>
platform::Object* ResourceManager<Copy>::LoadAssetFromCache(int _asset_id) {
  auto it = cache_prefab_dict.find(_asset_id);
  if (it == cache_prefab_dict.end()) return nullptr;
  it->second.Use();
  return it->second.Prefab();
}

template <class Copy>
platform::Object* ResourceManager<Copy>::LoadAssetFormResource(int _assetID) {
  const AssetInfo<Copy>* info = GetAssetInfo(_assetID);
  // Goes past the cache, so neither an entry nor a use time changes.
  return info ? platform::Resources::Load(info->ResourcePath()) : nullptr;
}

template <class Copy>
void ResourceManager<Copy>::CachePrefab(int _asset_id, platform::Object* _prefab) {
  if (_prefab == nullptr || cache_prefab_dict.count(_asset_id)) return;
  cache_prefab_dict.emplace(_asset_id, CacheInfo<Copy>(_prefab, _asset_id));
}

template <class Copy>
platform::GameObject* ResourceManager<Copy>::LoadAssetAndInstantiate(int _assetID, bool _cache) {
  return LoadAssetAndInstantiate(_assetID, platform::Vector3::zero(), platform::Quaternion::identity(), _cache);
}

template <class Copy>
platform::GameObject* ResourceManager<Copy>::LoadAssetAndInstantiate(int _assetID, platform::Vector3 _position,
                                                                     platform::Quaternion _rotation, bool _cache) {
  if (_cache) {
    // FromObject calls LoadAsset for the template's name. With an empty pool the load below is
    // then answered from the cache; with id 0 the invalid-id line appears twice, with FromObject's
    // empty line between.
    if (platform::GameObject* pooled = PoolManager<Copy>::Instance()->FromObject(_assetID)) {
      // RecycleInit has already run inside FromObject when the pose is set here; a new instance is
      // placed first and told afterwards.
      pooled->transform()->set_position(_position);
      pooled->transform()->set_rotation(_rotation);
      return pooled;
    }
  }
  // The cast gives null both for a failed load and for an asset of another kind, such as a sound.
  auto* prefab = dynamic_cast<platform::GameObject*>(LoadAsset(_assetID));
  if (prefab == nullptr) return nullptr;
  platform::GameObject* go = platform::Instantiate(prefab, _position, _rotation);
  if (go != nullptr) PoolManager<Copy>::CallRecycleInterface(go, true);
  return go;
}

template <class Copy>
void ResourceManager<Copy>::CacheObject(int _asset_id, int _cache_num) {
  PoolManager<Copy>::Instance()->CacheObject(_asset_id, _cache_num);
}

template <class Copy>
void ResourceManager<Copy>::DestroyObject(platform::GameObject* _go) {
  PoolManager<Copy>::Instance()->DestroyObject(_go);
}

template <class Copy>
platform::AudioClip* ResourceManager<Copy>::LoadAudio(int _assetID) {
  auto* clip = dynamic_cast<platform::AudioClip*>(LoadAsset(_assetID));
  if (clip == nullptr) Debug::LogError("");
  return clip;
}

template <class Copy>
platform::Sprite* ResourceManager<Copy>::LoadSprite(int _assetID, std::optional<std::string_view> _name) {
  const AssetInfo<Copy>* info = GetAssetInfo(_assetID);
  if (info == nullptr) {
    Debug::LogError("");
    return nullptr;
  }
  const std::string name(_name.value_or(info->AssetName()));
  auto* pool = PoolManager<Copy>::Instance();
  // The cache is asked first because CacheSprite loads the sheet anew and logs each name it
  // already holds. A name the sheet lacks takes that route on each call.
  if (platform::Sprite* cached = pool->FromSprite(info->ResourcePath(), name)) return cached;
  if (platform::Sprite* loaded = pool->CacheSprite(_assetID, name)) return loaded;
  Debug::LogError("找不到Sprite _assetID=" + std::to_string(_assetID) + " _name=" + name);
  return nullptr;
}

template <class Copy>
platform::Sprite* ResourceManager<Copy>::LoadSprite(std::string_view _path, std::string_view _name) {
  auto* pool = PoolManager<Copy>::Instance();
  // Has to be built just as CacheSprite builds its key, or the lookup would miss sheets that are
  // cached.
  const std::string sheet = std::string(_path) + "/" + std::string(_name);
  if (platform::Sprite* cached = pool->FromSprite(sheet, _name)) return cached;
  platform::Sprite* loaded = pool->CacheSprite(_path, _name);
  if (loaded == nullptr) Debug::LogError("找不到_path=" + std::string(_path) + " _name=" + std::string(_name));
  return loaded;
}

template <class Copy>
std::optional<std::string> ResourceManager<Copy>::LoadFileData(std::optional<std::string_view> _originName) {
  if (!_originName || _originName->empty()) return std::nullopt;
  // Cuts at the first "." of the whole name: "Data\cfg.json.bytes" becomes "Data\cfg", then
  // "Data/cfg" after the loop.
  std::string path = Utility<Copy>::GetPrefix(*_originName, ".");
  for (char& c : path)
    if (c == '\\') c = '/';
  platform::Object* asset = platform::Resources::Load(path);
  if (asset == nullptr) return std::nullopt;
  // The missing asset was handled above, so null here means an asset of another kind, which raises
  // instead of passing for absent.
  auto* text = dynamic_cast<platform::TextAsset*>(asset);
  if (text == nullptr)
    throw Vexor::AssetKindError("LoadFileData: \"" + path + "\" is a " + platform::ShortTypeName(typeid(*asset)) +
                                ", not a text asset");
  return text->bytes();
}

template class ResourceManager<FrameworkCopy>;
template class ResourceManager<MapEditorCopy>;

}  // namespace framework_detail
