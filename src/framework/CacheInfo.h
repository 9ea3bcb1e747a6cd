#pragma once
// A cached engine object (an object template, a screen template) with the
// game time of its last use, and the least-recently-used choice over a list
// of them: the smallest use time, the earliest in the list among equal ones.

#include <cstdint>
#include <vector>

#include "framework/Utility.h"
#include "platform/core/Object.h"

namespace framework_detail {

template <class Copy>
class CacheInfo {
 public:
  // Used now.
  CacheInfo(platform::Object* _prefab, int _assets_id)
      : prefab(_prefab), assets_id(_assets_id), use_time(Utility<Copy>::CurrentTimeMillis()) {}
  void Use() { use_time = Utility<Copy>::CurrentTimeMillis(); }

  // nullptr once the object is gone.
  platform::Object* Prefab() const { return prefab.get(); }
  int AssetsID() const { return assets_id; }
  int64_t Time() const { return use_time; }

  // The entry used least recently, or nullptr for an empty list.
  static CacheInfo* GetFreeCache(std::vector<CacheInfo>& list) {
    CacheInfo* free = nullptr;
    for (CacheInfo& c : list)
      if (free == nullptr || c.use_time < free->use_time) free = &c;
    return free;
  }
  // Removes that entry; false when the list is empty.
  static bool RemoveFreeCache(std::vector<CacheInfo>& list) {
    CacheInfo* free = GetFreeCache(list);
    if (free == nullptr) return false;
    list.erase(list.begin() + (free - list.data()));
    return true;
  }

  platform::Ref<platform::Object> prefab;
  int assets_id;
  int64_t use_time;  // game time in milliseconds
};

}  // namespace framework_detail

namespace Vexor {
using CacheInfo = framework_detail::CacheInfo<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using CacheInfo = framework_detail::CacheInfo<framework_detail::MapEditorCopy>;
}
