#pragma once
// The loader classes: one fresh loader per load, made by the factory for the
// request's kind. Only bundles have a loader.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assets/LoaderItem.h"
#include "platform/core/Routine.h"
#include "platform/web/WebRequest.h"

namespace com::engine::massload {

class BaseLoader : public std::enable_shared_from_this<BaseLoader> {
 public:
  using Hook = std::function<void(const std::shared_ptr<BaseLoader>&)>;

  virtual ~BaseLoader();

  std::shared_ptr<platform::WebRequest> wwwLoader;
  LoaderItemPtr item;
  Hook OnFailure;
  Hook OnComplete;

  // The load routine. `self` keeps the loader alive while its routine runs,
  // whatever the queue does with its list meanwhile.
  static platform::Routine load(std::shared_ptr<BaseLoader> self);
  virtual void LoaderComplete() {}
  virtual void Dispose();

  // The once-per-frame progress poll of the queue.
  void Update();

  bool disposed() const { return disposed_; }

 private:
  bool disposed_ = false;
};

class AssetBundleLoader : public BaseLoader {
 public:
  void LoaderComplete() override;

  // The asset cipher: AES-128-CBC with PKCS7 padding, the key (the setting
  // "assetCipherKey", 16 characters) doubling as the initialisation vector.
  // isSave enciphers, otherwise deciphers. Errors are raised to the caller.
  static std::string GetAbDc(std::string_view valueBytes, bool isSave);
};

class LoaderFactroy {
 public:
  using Factory = std::function<std::shared_ptr<BaseLoader>()>;
  static void InjectType(LoaderType type, Factory factory);
  template <class T>
  static void InjectType(LoaderType type) {
    InjectType(type, [] { return std::make_shared<T>(); });
  }
  // A new loader, or nullptr when no class is registered for the kind.
  static std::shared_ptr<BaseLoader> GetLoader(LoaderType type);
  static void Clear();

 private:
  static std::map<LoaderType, Factory>& loaderDic();
};

// The stall limit of a bundle read: no progress for this long fails it.
inline constexpr double kBundleStallSeconds = 5.0;

// Whether a bundle key may be read: relative, no ".." segment. Keys come
// from Lua and from the servers' file lists.
[[nodiscard]] bool IsSafeBundleKey(std::string_view key);

// The file a bundle read opens for `key` below a local folder address, as it
// is opened: the key joined to the folder's path without percent-decoding,
// normalised, and inside both that folder and one of the asset folders.
// nullopt when it would lie anywhere else, or when `folder` is not local.
std::optional<std::string> LocalBundleFile(const std::string& folder, const std::string& key);

}  // namespace com::engine::massload
