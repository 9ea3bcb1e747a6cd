/*
 * Builds request records and derives the key under which the queue and the pool know them.
 */
#include "assets/LoaderItem.h"

#include <algorithm>

#include "settings/GameConsts.h"

namespace com::engine::massload {

std::string WithBundleEnding(std::string name) {
  auto endsWith = [&](std::string_view end) {
    return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  // The ending is tested before GetFile lower-cases, so "A.AB" counts as having none and ends up
  // as "a.ab.ab".
  if (!endsWith(GameConsts::AB_END) && !endsWith(GameConsts::LUA_AB_END)) name += GameConsts::AB_END;
  return name;
}

std::string LoaderItem::GetFile() const {
  std::string key = WithBundleEnding(file);
  if (IsLowerFile) {
    // Maps ASCII letters only, whatever the locale; other bytes pass through unchanged.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  }
  return key;
}

// Also releases whatever the callbacks captured; the result fields and data stay.
void LoaderItem::ClearCallBack() {
  OnLoadedComplete = nullptr;
  OnFailureComplete = nullptr;
  OnProcessDelegate = nullptr;
}

LoaderItemPtr LoaderItem::build(LoaderType loadType, std::string file, LoadCompleteDelegate complete,
                                LoadFailureDelegate failure, UnLoadType unLoadType, bool cache, std::any data,
                                bool storeLocal, int32_t level) {
  auto item = std::make_shared<LoaderItem>();
  // With one kind of separator, "Scene\1000" and "Scene/1000" share a key. The path is left empty
  // here, and the queue then picks the folder.
  std::replace(file.begin(), file.end(), '\\', '/');
  item->loadType = loadType;
  item->file = std::move(file);
  item->OnLoadedComplete = std::move(complete);
  item->OnFailureComplete = std::move(failure);
  item->unLoadType = unLoadType;
  item->cache = cache;
  item->data = std::move(data);
  item->storeLocal = storeLocal;
  item->level = level;
  item->IsLowerFile = true;
  return item;
}

}  // namespace com::engine::massload
