#include "assets/BatchLoader.h"

#include <algorithm>

#include "assets/MassLoader.h"
#include "settings/Debug.h"

namespace com::engine::massload {

void BatchLoader::Add(const std::string& file, UnLoadType unloadType, LoadCompleteDelegate callback, bool cache,
                      std::any data) {
  std::weak_ptr<BatchLoader> weak = weak_from_this();
  auto complete = [weak, callback = std::move(callback)](const LoaderItemPtr& item) {
    if (callback) callback(item);
    if (auto self = weak.lock()) self->LoaderNext();
  };
  auto failure = [weak](const LoaderItemPtr& item) {
    if (auto self = weak.lock()) self->OnFailureComplete(item);
  };
  itemList.push_back(LoaderItem::build(LoaderType::AssetBundle, file, std::move(complete), std::move(failure),
                                       unloadType, cache, std::move(data), false, LoadLevel::LEVEL_200));
}

void BatchLoader::start() {
  IsLoadComplete = false;
  LoaderNext();
}

void BatchLoader::LoaderNext() {
  if (itemIndex < static_cast<int32_t>(itemList.size())) {
    currLoadItem = itemList[static_cast<size_t>(itemIndex)];
    ++itemIndex;
    MassLoader::Instance()->Add(currLoadItem);
    return;
  }
  if (IsLoadComplete) return;
  IsLoadComplete = true;
  if (OnComplete) OnComplete();
}

void BatchLoader::OnFailureComplete(const LoaderItemPtr& item) {
  if (item) Debug::LogError("BatchLoader Failure：" + platform::LogSafe(item->GetFile()));
  LoaderNext();
}

float BatchLoader::progress() const {
  if (IsLoadComplete) return 1;
  if (itemList.empty()) return 0;
  float current = currLoadItem ? currLoadItem->progress : 0;
  return std::min(1.0f, (static_cast<float>(itemIndex) + current) / static_cast<float>(itemList.size()));
}

}  // namespace com::engine::massload
