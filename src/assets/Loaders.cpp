/*
 * Reads one bundle per loader object and turns the bytes into an asset. The load routine checks
 * key and folder, sends the request and polls it each frame until it is done, fails, stalls or is
 * disposed. Success passes through LoaderComplete and failure through the OnFailure hook, after
 * which Dispose ends the loader. The item must be set before the routine starts, and the hooks too
 * if anyone is to be told. A map from request kind to factory supplies the loaders.
 */
#include "assets/Loaders.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "framework/Tools.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace com::engine::massload {

namespace {

namespace fs = std::filesystem;

// A folder's path in normal form, without the trailing separator.
fs::path NormalFolder(const std::string& folder) {
  fs::path p = fs::path(folder).lexically_normal();
  // "/data/ab/" has an empty file name, so its parent "/data/ab" is taken. A root path is kept,
  // since its separator is part of it.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// Compares whole path elements, not characters: "/data/ab2/x" seen from "/data/ab" is "../ab2/x"
// and is rejected, where a plain prefix test would accept it. The folder itself gives "." and does
// not count as inside. Both paths must already be normalised.
bool Inside(const fs::path& file, const fs::path& folder) {
  if (folder.empty()) return false;
  const fs::path rel = file.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

}  // namespace

BaseLoader::~BaseLoader() = default;

std::optional<std::string> LocalBundleFile(const std::string& folder, const std::string& key) {
  std::optional<std::string> base = platform::WebRequest::LocalFileOf(folder);
  if (!base) return std::nullopt;
  // The name is joined to the folder's path as it stands: it is a file name,
  // not part of an address, and is never percent-decoded.
  const fs::path file = (fs::path(*base) / key).lexically_normal();
  if (!Inside(file, NormalFolder(*base))) return std::nullopt;
  // The folder comes with the request, so lying inside it is not enough: the file must also lie
  // under the persistent or the streaming assets folder.
  bool inAssets = false;
  for (const std::string* assets : {&GameConsts::PersistentDataUrl(), &GameConsts::StreamingAssetsUrl()}) {
    if (std::optional<std::string> root = platform::WebRequest::LocalFileOf(*assets))
      inAssets = inAssets || Inside(file, NormalFolder(*root));
  }
  if (!inAssets) return std::nullopt;
  std::string opened = file.string();
  // The read maps nothing further: what was checked is what is opened.
  if (platform::WebRequest::LocalFileOf(opened) != opened) return std::nullopt;
  return opened;
}

bool IsSafeBundleKey(std::string_view key) {
  if (key.empty() || key.front() == '/' || key.front() == '\\') return false;
  if (key.size() >= 2 && key[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Using <= also visits the last segment when it is empty, as after a trailing slash. "ui/../x"
  // is refused at its second segment, while "a..b" passes because only a whole ".." segment
  // counts.
  while (start <= key.size()) {
    size_t end = key.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = key.size();
    if (key.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

platform::Routine BaseLoader::load(std::shared_ptr<BaseLoader> self) {
  const LoaderItemPtr item = self->item;
  item->state = DownLoadState::Loading;
  const std::string key = item->GetFile();
  const std::string url = item->path + key;
  Debug::LogWarning("BaseLoader Load:" + platform::LogSafe(url));

  // A local folder is read from the file checked here; any other folder is
  // a server's, reached over http(s) only.
  const bool local = platform::WebRequest::LocalFileOf(item->path).has_value();
  std::optional<std::string> file;
  if (IsSafeBundleKey(key) && local) file = LocalBundleFile(item->path, key);
  if (!IsSafeBundleKey(key) || (local && !file)) {
    Debug::LogError("refused bundle name outside the asset folders: " + platform::LogSafe(url));
    item->state = DownLoadState::LoadFailure;
    if (self->OnFailure) self->OnFailure(self);
    self->Dispose();
    co_return;
  }

  self->wwwLoader =
      file ? platform::WebRequest::Get(*file) : platform::WebRequest::Get(url, platform::WebRequest::Origin::Outside);
  self->wwwLoader->Send();
  double timer = 0;
  float last = 0;
  for (;;) {
    // Looked up again after each frame, because Dispose may have reset the request in between.
    auto& www = self->wwwLoader;
    if (self->disposed_ || !www || www->isNetworkError() || www->isDone()) break;
    // Counts the time since progress last changed, and any change sets it back to 0. At 0.1 s a
    // frame, about 50 frames without a change reach the 5 s limit. Frames with a zero delta do not
    // count.
    if (platform::Time::deltaTime() > 0) timer += platform::Time::deltaTime();
    float progress = www->downloadProgress();
    if (progress != last) {
      timer = 0;
      last = progress;
    } else if (timer >= kBundleStallSeconds) {
      break;
    }
    co_await platform::NextFrame{};
  }
  if (self->disposed_) co_return;  // removed while loading: nobody is told

  const auto& www = self->wwwLoader;
  // A stalled request leaves the loop with isDone still false, so it is treated as a failure here;
  // with no error text it is logged as a timeout.
  if (Vexor::Tools::OrbisNetError(www.get()) || !www->isDone() || www->downloadProgress() < 1) {
    if (!www->error().empty()) {
      Debug::LogError("download error..." + platform::LogSafe(url));
      Debug::LogError("download error..." + platform::LogSafe(www->error()));
    } else {
      Debug::LogError("download timeout..." + platform::LogSafe(url));
    }
    item->state = DownLoadState::LoadFailure;
    if (self->OnFailure) self->OnFailure(self);
  } else {
    // Set before LoaderComplete so that the callbacks already see Loaded. LoaderComplete sets
    // LoadFailure instead when the bytes yield no bundle.
    item->state = DownLoadState::Loaded;
    self->LoaderComplete();
  }
  self->Dispose();
}

// The flag makes a routine that is still waiting leave at its next step without calling a hook. A
// second call finds the hooks empty and the request gone, so it changes nothing.
void BaseLoader::Dispose() {
  disposed_ = true;
  OnFailure = nullptr;
  OnComplete = nullptr;
  if (wwwLoader) {
    wwwLoader->Abort();
    wwwLoader->Dispose();
    wwwLoader.reset();
  }
}

void BaseLoader::Update() {
  if (!item) return;
  float p = 0;
  switch (item->state) {
    case DownLoadState::Loaded:
    case DownLoadState::Stored: p = 1; break;
    case DownLoadState::Loading: p = wwwLoader ? wwwLoader->downloadProgress() : 0; break;
    default: p = 0; break;
  }
  // Only a change is reported: polls of 0, 0, 0.4 and 0.4 on a new record call the delegate once.
  if (p != item->progress) {
    item->progress = p;
    if (item->OnProcessDelegate) item->OnProcessDelegate(item);
  }
}

void AssetBundleLoader::LoaderComplete() {
  auto self = shared_from_this();
  std::string bytes = wwwLoader ? wwwLoader->data() : std::string();
  if (GameDefine::IsAssetsEncryption) {
    try {
      bytes = GetAbDc(bytes, false);
    } catch (const std::exception& e) {
      Debug::LogError("bundle does not decipher: " + platform::LogSafe(item->GetFile()) + ": " + e.what());
      bytes.clear();
    }
  }
  // An empty answer and a failed decipher both arrive as empty bytes and share the failure path of
  // a bundle that cannot be loaded.
  platform::AssetBundle* ab = bytes.empty() ? nullptr : platform::AssetBundle::LoadFromMemory(bytes);
  if (ab == nullptr) {
    item->state = DownLoadState::LoadFailure;
    if (OnFailure) OnFailure(self);
    return;
  }
  // The first named asset becomes the result; a bundle that names none is handed out as the asset
  // itself.
  auto names = ab->GetAllAssetNames();
  if (names.empty())
    item->asset = ab;
  else
    item->asset = ab->LoadAsset(names.front());
  item->assetAb = ab;

  const LoaderItemPtr first = item;  // the hook may dispose this loader
  platform::Ref<platform::AssetBundle> bundle(ab);
  if (OnComplete) OnComplete(self);

  if (!bundle) return;
  // A pooled record keeps its bundle whatever the policy: unloading it here
  // would leave the pool handing out a destroyed asset. ClearMemory releases
  // it later.
  if (first->cache) return;
  // Runs after OnComplete, so callbacks still find assetAb set. No matches neither branch and
  // leaves the bundle loaded.
  if (first->unLoadType == UnLoadType::Real) {
    first->assetAb = nullptr;
    bundle->Unload(true);
  } else if (first->unLoadType == UnLoadType::Part) {
    first->assetAb = nullptr;
    bundle->Unload(false);
  }
}

// Created on first use, so registration works in whatever order static objects are initialised.
std::map<LoaderType, LoaderFactroy::Factory>& LoaderFactroy::loaderDic() {
  static std::map<LoaderType, Factory> dic;
  return dic;
}

void LoaderFactroy::InjectType(LoaderType type, Factory factory) { loaderDic()[type] = std::move(factory); }

std::shared_ptr<BaseLoader> LoaderFactroy::GetLoader(LoaderType type) {
  auto it = loaderDic().find(type);
  // An empty factory counts as unregistered, and find avoids adding an entry for an unknown kind.
  if (it == loaderDic().end() || !it->second) return nullptr;
  return it->second();
}

void LoaderFactroy::Clear() { loaderDic().clear(); }

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("LoaderFactroy", &LoaderFactroy::Clear);
}  // namespace

}  // namespace com::engine::massload
