#include "assets/BatchLoader.h"

#include <algorithm>

#include "assets/MassLoader.h"
#include "platform/core/GlobalState.h"
#include "settings/Debug.h"

namespace com::engine::massload {

namespace {

// The batches between their start and their end: what keeps a batch alive
// once its caller has let go of it.
std::vector<std::shared_ptr<BatchLoader>>& Running() {
  static std::vector<std::shared_ptr<BatchLoader>> running;
  return running;
}

[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("BatchLoader", [] { Running().clear(); });

}  // namespace

std::shared_ptr<BatchLoader> BatchLoader::Create() { return std::make_shared<BatchLoader>(Token{}); }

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
  std::shared_ptr<BatchLoader> self = shared_from_this();
  IsLoadComplete = false;
  auto& running = Running();
  if (std::find(running.begin(), running.end(), self) == running.end()) running.push_back(self);
  LoaderNext();
}

void BatchLoader::LoaderNext() {
  if (itemIndex < static_cast<int32_t>(itemList.size())) {
    currLoadItem = itemList[static_cast<size_t>(itemIndex)];
    ++itemIndex;
    try {
      MassLoader::Instance()->Add(currLoadItem);
    } catch (...) {
      // A request the queue refuses outright ends the batch; its caller hears why.
      std::erase(Running(), shared_from_this());
      throw;
    }
    return;
  }
  if (IsLoadComplete) return;
  IsLoadComplete = true;
  // Held here until the end of this call: the caller may have let go.
  std::shared_ptr<BatchLoader> self = shared_from_this();
  std::erase(Running(), self);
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
