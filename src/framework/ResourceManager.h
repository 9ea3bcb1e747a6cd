#pragma once
// Assets by integer id: the id database, the cache of object templates
// loaded from the built-in resources, loading of templates, sound clips,
// sprites and text data, and instantiation with or without the object pool
// (PoolManager). Loads by path work without the database.
//
// Failures write an error line through the log gate and give null; the one
// exception is a text load that finds an asset of another kind
// (AssetKindError). Main thread only.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/AssetInfo.h"
#include "framework/CacheInfo.h"
#include "framework/Singleton.h"
#include "platform/assets/Sprite.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Vexor {

// An asset of another kind than the one asked for.
class AssetKindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vexor

namespace framework_detail {

template <class Copy>
class ResourceManager : public SingletonBase<ResourceManager<Copy>, Copy> {
 public:
  void Init() {}
  // Makes the object pool's holder.
  void DoStartScene();
  // Empties the template cache and destroys the pool with its objects.
  void DoOverScene();

  // The source of the id database; the client adds none, so that every
  // load by id finds nothing there.
  void AddAssetInfo(AssetInfo<Copy> info);
  const AssetInfo<Copy>* GetAssetInfo(int _assetID) const;

  // The template of the id, from the cache or else the built-in resources
  // (then cached).
  platform::Object* LoadAsset(int _asset_id);
  platform::Object* LoadAssetFromCache(int _asset_id);
  // The id's resource, not cached.
  platform::Object* LoadAssetFormResource(int _assetID);
  // Unless the template is null or the id is cached already.
  void CachePrefab(int _asset_id, platform::Object* _prefab);

  platform::GameObject* LoadAssetAndInstantiate(int _assetID, bool _cache);
  // From the pool when `_cache` and it has one, else a new instance; the
  // object's IRecycle components hear RecycleInit either way.
  platform::GameObject* LoadAssetAndInstantiate(int _assetID, platform::Vector3 _position,
                                                platform::Quaternion _rotation, bool _cache);
  void CacheObject(int _asset_id, int _cache_num);
  void DestroyObject(platform::GameObject* _go);

  platform::AudioClip* LoadAudio(int _assetID);
  // A sprite of the id's sheet; a null name asks for the sheet's own name.
  platform::Sprite* LoadSprite(int _assetID, std::optional<std::string_view> _name);
  // The sprite `_name` of the sheet at `_path` + "/" + `_name`.
  platform::Sprite* LoadSprite(std::string_view _path, std::string_view _name);
  // The bytes of the text asset at the name up to its first ".", with "\"
  // read as "/"; nothing for an empty name or a missing asset,
  // Vexor::AssetKindError for an asset that is not a text.
  std::optional<std::string> LoadFileData(std::optional<std::string_view> _originName);

  std::unordered_map<int, AssetInfo<Copy>> asset_database;
  std::unordered_map<int, CacheInfo<Copy>> cache_prefab_dict;
};

}  // namespace framework_detail

namespace Vexor {
using ResourceManager = framework_detail::ResourceManager<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using ResourceManager = framework_detail::ResourceManager<framework_detail::MapEditorCopy>;
}
