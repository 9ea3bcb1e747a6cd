#pragma once
// The pool of inactive scene objects under one holder object, keyed by the
// object's name up to its first "(" (so an instance "Hero(Clone)" waits
// under "Hero", its template's name), first in, first out; and the cache of
// sprites loaded from sheets, by the sheet's path and the sprite's name.
//
// Before Init and after DoDestroy there is no holder: objects given to
// DestroyObject are destroyed at once, with a warning.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/IRecycle.h"
#include "framework/Singleton.h"
#include "platform/assets/Sprite.h"
#include "platform/core/GameObject.h"

namespace framework_detail {

template <class Copy>
class PoolManager : public SingletonBase<PoolManager<Copy>, Copy> {
 public:
  // A new holder named "PoolManager" (a second Init leaves the first one
  // behind, unused).
  void Init();
  // Empties both caches and destroys the holder with every pooled object.
  void DoDestroy();

  // Fills the pool with up to `_cache_num` new instances of the id's template.
  void CacheObject(int _asset_id, int _cache_num);
  void CacheObjectList(const std::vector<int>& _list, int _cache_num);
  // Into the pool: Recycled, deactivated, under the holder, queued.
  void DestroyObject(platform::GameObject* _go);
  // The oldest pooled object of the id's template, active, at the root,
  // after RecycleInit; null when none waits or the oldest has been destroyed
  // meanwhile (it is dropped).
  platform::GameObject* FromObject(int _asset_id);
  // RecycleInit (or Recycled) on every IRecycle of the object and below it,
  // inactive ones included, the object's own first, then depth first.
  static void CallRecycleInterface(platform::GameObject* _go, bool _init);

  // Loads the id's sheet and caches its sprites (a name cached already for
  // that sheet is logged and kept); the sprite named `_result_sprite_name`,
  // the last of that name, or null.
  platform::Sprite* CacheSprite(int _asset_id, std::optional<std::string_view> _result_sprite_name);
  // The same for the sheet at `_path` + "/" + `_name`, answering `_name`.
  platform::Sprite* CacheSprite(std::string_view _path, std::string_view _name);
  // The cached sprite of a sheet, or null.
  platform::Sprite* FromSprite(std::string_view _sheetPath, std::string_view _name) const;

  platform::Ref<platform::GameObject> pool_go;
  std::unordered_map<std::string, std::deque<platform::Ref<platform::GameObject>>> cache_go_dict;
  // Sheet path, then sprite name. Keyed by the sheet too, so that two
  // sheets' sprites of one name each answer for their own sheet.
  std::map<std::string, std::map<std::string, platform::Ref<platform::Sprite>, std::less<>>, std::less<>>
      cache_sprite_dict;

 private:
  platform::Sprite* CacheSheet(const std::string& sheetPath, std::optional<std::string_view> resultName,
                               const std::string& duplicateSuffix);
};

}  // namespace framework_detail

namespace Vexor {
using PoolManager = framework_detail::PoolManager<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using PoolManager = framework_detail::PoolManager<framework_detail::MapEditorCopy>;
}
