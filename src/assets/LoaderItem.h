#pragma once
// One bundle request and its result. A record is shared by its caller, the
// queue while it waits, and the pool while its key stays pooled.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Object.h"

namespace com::engine::massload {

enum class LoaderType : int32_t { Text = 1, Binary = 2, AssetBundle = 3 };
enum class UnLoadType : int32_t { No = 0, Real = 1, Part = 2 };
enum class DownLoadState : int32_t {
  Init = 0,
  Loading = 1,
  Loaded = 2,
  Stored = 3,
  LoadFailure = 4,
  StoreFailure = 5,
  Cached = 6,
};

struct LoadLevel {
  static constexpr int32_t LEVEL_0 = 0;
  static constexpr int32_t LEVEL_100 = 100;
  static constexpr int32_t LEVEL_200 = 200;
  static constexpr int32_t LEVEL_300 = 300;
};

class LoaderItem;
using LoaderItemPtr = std::shared_ptr<LoaderItem>;
using LoadCompleteDelegate = std::function<void(const LoaderItemPtr&)>;
using LoadFailureDelegate = std::function<void(const LoaderItemPtr&)>;
using LoadProcessDelegate = std::function<void(const LoaderItemPtr&)>;

class LoaderItem {
 public:
  std::string path;
  std::string file;
  std::string assetName;
  LoaderType loadType = LoaderType::AssetBundle;
  UnLoadType unLoadType = UnLoadType::Real;
  std::string lab;
  int32_t level = LoadLevel::LEVEL_200;
  bool cache = false;
  bool storeLocal = false;
  DownLoadState state = DownLoadState::Init;
  LoadCompleteDelegate OnLoadedComplete;
  LoadFailureDelegate OnFailureComplete;
  LoadProcessDelegate OnProcessDelegate;
  std::any data;
  platform::Ref<platform::Object> asset;
  platform::Ref<platform::AssetBundle> assetAb;
  std::string text;
  std::string bytes;
  float progress = 0;
  bool IsLowerFile = true;

  // The bundle key: ".ab" appended unless the name ends in ".ab" or ".orbis3d"
  // (a case-sensitive test), then lower-cased when IsLowerFile.
  std::string GetFile() const;
  void ClearCallBack();

  static LoaderItemPtr build(LoaderType loadType, std::string file, LoadCompleteDelegate complete = {},
                             LoadFailureDelegate failure = {}, UnLoadType unLoadType = UnLoadType::Real,
                             bool cache = false, std::any data = {}, bool storeLocal = false,
                             int32_t level = LoadLevel::LEVEL_200);
};

// Appends ".ab" unless the name already ends in ".ab" or ".orbis3d".
std::string WithBundleEnding(std::string name);

}  // namespace com::engine::massload
