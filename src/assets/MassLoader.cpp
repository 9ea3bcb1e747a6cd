/*
 * Answers bundle requests from the pool or with one read per key. On a pool miss Add files the
 * request in itemDic under its key, and only the first request for a key goes on through waitList
 * to a loader. The loader's hooks lead back to CompleteHandler or FailureHandler, which answer all
 * requests gathered under that key. An entry in itemDic means the key is in flight, so it has to
 * be removed on success, failure, refusal and removal alike.
 */
#include "assets/MassLoader.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "assets/ResourcePool.h"
#include "settings/Debug.h"
#include "settings/EngineHost.h"
#include "settings/GameConsts.h"

namespace com::engine::massload {

namespace {

// The same ASCII mapping as in GetFile, so the results can be compared with bundle keys.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return s;
}

const char* KindName(LoaderType t) {
  switch (t) {
    case LoaderType::Text: return "Text";
    case LoaderType::Binary: return "Binary";
    case LoaderType::AssetBundle: return "AssetBundle";
  }
  return "unknown";
}

// One callback of a fan-out. A callback that throws is logged and the
// fan-out goes on: the requests after it still get their answer.
template <class Callback>
void CallGuarded(const Callback& cb, const LoaderItemPtr& record, const std::string& key) {
  try {
    cb(record);
  } catch (const std::exception& e) {
    Debug::LogError("bundle callback failed for " + platform::LogSafe(key) + ": " + platform::LogSafe(e.what()));
  } catch (...) {
    Debug::LogError("bundle callback failed for " + platform::LogSafe(key));
  }
}

}  // namespace

// Prefers the engine's own object; without one, it creates an object that is kept across scene
// changes.
platform::GameObject* MassLoader::Target() {
  if (!target_) {
    if (platform::GameObject* engine = EngineHost::Object()) {
      target_ = engine;
    } else {
      platform::GameObject* go = platform::GameObject::Create("MassLoader");
      platform::Object::DontDestroyOnLoad(go);
      target_ = go;
    }
  }
  return target_.get();
}

MassLoader* MassLoader::Instance() {
  if (!instance_) instance_ = Target()->AddComponent<MassLoader>();
  return instance_.get();
}

void MassLoader::init() {
  if (isInit) return;
  isInit = true;
  LoaderFactroy::InjectType<AssetBundleLoader>(LoaderType::AssetBundle);
}

// Returns the folder, not the file. A copy in the persistent folder wins over the streaming one,
// and isWWW selects the address form of either. With the error code overload, a failed lookup
// counts as "not there" instead of throwing.
std::string MassLoader::GetRealAssetBundleLoaderPath(const std::string& fileName, bool isWWW, bool /*canDownload*/) {
  std::string name = WithBundleEnding(fileName);
  std::error_code ec;
  if (std::filesystem::is_regular_file(GameConsts::PersistentDataPath() + name, ec))
    return isWWW ? GameConsts::PersistentDataUrl() : GameConsts::PersistentDataPath();
  return isWWW ? GameConsts::StreamingAssetsUrl() : GameConsts::StreamingAssetsPath();
}

// Expects a lower-case name with its ending: scene id "1000" excludes exactly "scene/1000.ab". The
// mecha ids are matched as prefixes, so whatever follows the id is excluded too.
bool MassLoader::IsDownloadAsset(const std::string& fileName) {
  for (const auto& id : ignoreScene)
    if (fileName == Lower("Scene/" + id + ".ab")) return false;
  for (const auto& id : ignoreMecha)
    if (fileName.rfind(Lower("Model/Torvek/" + id), 0) == 0) return false;
  return true;
}

void MassLoader::Add(const LoaderItemPtr& item) {
  if (!item) return;
  const std::string key = item->GetFile();
  if (LoaderItemPtr pooled = ResourcePool::Instance()->GetCache(key)) {
    if (item->OnLoadedComplete) CallGuarded(item->OnLoadedComplete, pooled, key);
    return;
  }
  auto it = itemDic.find(key);
  if (it != itemDic.end()) {
    // The key is already being read; this request shares that answer and starts no second load.
    it->second.push_back(item);
    return;
  }
  itemDic[key].push_back(item);
  waitList.push_back(item);
  LoadNextItem();
}

void MassLoader::LoadNextItem() {
  if (waitList.empty()) return;
  LoaderItemPtr record = waitList.front();
  waitList.erase(waitList.begin());
  const std::string key = record->GetFile();

  std::shared_ptr<BaseLoader> loader = LoaderFactroy::GetLoader(record->loadType);
  if (!loader) {
    // Refused: the key must not stay in flight, or every later request for
    // it would wait forever.
    itemDic.erase(key);
    throw std::runtime_error(std::string("no loader for requests of kind ") + KindName(record->loadType) + ": " + key);
  }
  loader->item = record;
  // A folder set by the caller is kept; only an empty one is filled in.
  if (record->path.empty()) record->path = getAssetBundleLoaderPath(key, false);
  loader->OnComplete = [this](const std::shared_ptr<BaseLoader>& l) { CompleteHandler(l); };
  loader->OnFailure = [this](const std::shared_ptr<BaseLoader>& l) { FailureHandler(l); };
  // The stored iterator lets RemoveLoader erase without a search. Listing comes before the start,
  // because a routine that refuses its key answers without waiting for a frame.
  loadingIndex_[loader.get()] = loadingList.insert(loadingList.end(), loader);
  StartCoroutine(BaseLoader::load(loader));
}

void MassLoader::RemoveLoader(const std::shared_ptr<BaseLoader>& loader) {
  auto it = loadingIndex_.find(loader.get());
  // A loader that was already taken off is ignored, so removing it twice does no harm.
  if (it == loadingIndex_.end()) return;
  loadingList.erase(it->second);
  loadingIndex_.erase(it);
}

void MassLoader::CompleteHandler(const std::shared_ptr<BaseLoader>& loader) {
  // Done before any callback runs, so a callback that calls RemoveItem for this key no longer
  // finds the loader and cannot dispose it in the middle of its answer.
  RemoveLoader(loader);
  const LoaderItemPtr record = loader->item;
  const std::string key = record->GetFile();
  // Pooled before the callbacks run, so one that asks for the same key again gets a pool hit. The
  // flag of the request that started the load decides, not those of the requests that joined it.
  if (record->cache) ResourcePool::Instance()->AddCache(key, record);
  std::vector<LoaderItemPtr> waiting;
  if (auto it = itemDic.find(key); it != itemDic.end()) {
    // Moved out and erased first: a callback that requests this key again then starts a new load
    // instead of growing the list being walked.
    waiting = std::move(it->second);
    itemDic.erase(it);
  }
  for (const auto& r : waiting) {
    if (!r->OnLoadedComplete) continue;
    // Called through a copy, as the callback may clear or replace the one in its own record. It
    // receives the record that was loaded, which for a joined request is not its own.
    auto cb = r->OnLoadedComplete;
    CallGuarded(cb, record, key);
    r->ClearCallBack();
  }
  LoadNextItem();
}

void MassLoader::FailureHandler(const std::shared_ptr<BaseLoader>& loader) {
  RemoveLoader(loader);
  if (const LoaderItemPtr record = loader->item) {
    const std::string key = record->GetFile();
    std::vector<LoaderItemPtr> waiting;
    if (auto it = itemDic.find(key); it != itemDic.end()) {
      waiting = std::move(it->second);
      itemDic.erase(it);
    }
    for (const auto& r : waiting) {
      if (r->OnFailureComplete) {
        auto cb = r->OnFailureComplete;
        CallGuarded(cb, record, key);
      }
      // Clears every waiting record, including those without a failure callback, so nothing their
      // callbacks captured is held any longer.
      r->ClearCallBack();
    }
  }
  LoadNextItem();
}

// Drops a key without telling its requesters. The name must be the full key as GetFile gives it:
// "ui/view/a" does not match a request whose key is "ui/view/a.ab".
void MassLoader::RemoveItem(const std::string& filename) {
  // Walks backwards so that erasing an entry does not shift those still to be visited.
  for (size_t i = waitList.size(); i-- > 0;)
    if (waitList[i]->GetFile() == filename) waitList.erase(waitList.begin() + static_cast<std::ptrdiff_t>(i));
  itemDic.erase(filename);
  for (auto it = loadingList.begin(); it != loadingList.end();) {
    // Advances before RemoveLoader erases this entry, and the copied pointer keeps the loader
    // alive until both calls are done.
    const std::shared_ptr<BaseLoader> loader = *it++;
    if (loader->item && loader->item->GetFile() == filename) {
      loader->Dispose();
      RemoveLoader(loader);
    }
  }
}

void MassLoader::Start() { LoadNextItem(); }

void MassLoader::Update() {
  // A progress callback may add or remove loads: walk the loaders that were
  // running when the poll began.
  std::vector<std::shared_ptr<BaseLoader>> running(loadingList.begin(), loadingList.end());
  // A progress callback earlier in this pass may have removed a loader that is still in the copy.
  for (const auto& loader : running)
    if (!loader->disposed()) loader->Update();
}

}  // namespace com::engine::massload
