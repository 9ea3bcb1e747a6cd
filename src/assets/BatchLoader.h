#pragma once
// Loads a list of bundles one after another, continuing past failures.

#include <functional>
#include <vector>

#include "assets/LoaderItem.h"

namespace com::engine::massload {

class BatchLoader : public std::enable_shared_from_this<BatchLoader> {
 public:
  std::function<void()> OnComplete;
  std::vector<LoaderItemPtr> itemList;
  int32_t itemIndex = 0;
  bool IsLoadComplete = false;
  LoaderItemPtr currLoadItem;

  void Add(const std::string& file, UnLoadType unloadType, LoadCompleteDelegate callback, bool cache,
           std::any data = {});
  void start();
  void LoaderNext();
  void OnFailureComplete(const LoaderItemPtr& item);
  float progress() const;
};

}  // namespace com::engine::massload
