#pragma once
// Loads a list of bundles one after another, continuing past failures.
//
// A batch keeps itself alive from `start` until its last request has been
// answered, so a caller may start one and drop it:
//
//   auto batch = BatchLoader::Create();
//   batch->Add("ui/view/a", UnLoadType::Part, onA, false);
//   batch->start();  // runs to its end whoever holds it
//
// It is made only through Create: its requests reach it through weak
// handles, so it must live in shared ownership. A global reset
// (platform::GlobalState) drops the batches still running.

#include <functional>
#include <memory>
#include <vector>

#include "assets/LoaderItem.h"

namespace com::engine::massload {

class BatchLoader : public std::enable_shared_from_this<BatchLoader> {
  struct Token {
    explicit Token() = default;
  };

 public:
  static std::shared_ptr<BatchLoader> Create();
  explicit BatchLoader(Token) {}
  BatchLoader(const BatchLoader&) = delete;
  BatchLoader& operator=(const BatchLoader&) = delete;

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
