/*
 * Turns bundle bytes into assets and scene builders, and tracks who owns them. Both loaders end in
 * one routine that parses the entries, checks the scene names and only then registers scenes and
 * adds the bundle to a process-wide registry. Assets are built on first request and cached, so
 * loading a bundle builds none of them. Unloading undoes the registration, then destroys the
 * cached objects or hands them to the registry's released store, which an explicit call or an
 * engine reset empties.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/assets/Assets.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/Template.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"

namespace platform {

struct AssetBundle::Contents {
  struct Asset {
    BundleEntry entry;
    // Null until the first LoadAsset. The entry is kept next to it so that the object can be built
    // again after its user destroys it.
    std::shared_ptr<Object> loaded;
  };
  std::vector<Asset> assets;
  // Runs parallel to assets, with the same index in both; byLowerName maps a lower-case name to
  // that index.
  std::vector<std::string> lowerNames;
  std::unordered_map<std::string, size_t> byLowerName;
  bool scenes = false;
  std::vector<std::string> sceneKeys;  // names this bundle registered with SceneManager
};

namespace {

struct BundleRegistry {
  std::vector<std::shared_ptr<AssetBundle>> bundles;
  // Scene key to the bundle that registered it. The pointers don't own; Unload removes a bundle's
  // keys before the registry lets go of it.
  std::map<std::string, const AssetBundle*, std::less<>> sceneOwners;
  std::vector<std::shared_ptr<Object>> released;
  // Objects destroyed by their users stay in `released` until a sweep; one
  // runs when the store has doubled since the last, so each unload costs the
  // same however many objects the store holds.
  size_t releasedAfterSweep = 0;

  void Release(std::shared_ptr<Object> object) {
    // With nothing kept yet, the first sweep comes when 64 objects are stored. If 40 of them
    // survive it, the next waits for 2 * 40 + 64 = 144.
    if (released.size() >= 2 * releasedAfterSweep + 64) {
      std::erase_if(released, [](const auto& o) { return o->IsDestroyed(); });
      releasedAfterSweep = released.size();
    }
    released.push_back(std::move(object));
  }

  BundleRegistry() {
    // Tests and shutdown reset the engine; bundles from before must not
    // answer for scenes or names afterwards.
    PlayerLoop::AddResetListener([] {
      AssetBundle::UnloadAllAssetBundles(true);
      DestroyReleasedAssets();
    });
  }
};

BundleRegistry& Registry() {
  static BundleRegistry* registry = new BundleRegistry();  // lives for the run, like the engine's world
  return *registry;
}

std::string BaseName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "assets/temp/lua/main.lua.bytes" -> "main.lua", as the engine names the
// object of an asset file.
std::string ObjectNameOf(std::string_view path) {
  std::string base = BaseName(path);
  size_t dot = base.find_last_of('.');
  // A dot in first place is no extension, so ".lua" stays whole and doesn't become an empty name.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::vector<std::string> SceneKeysOf(const std::string& path) {
  std::vector<std::string> keys{SceneNameOf(path)};
  // "maps/1001.unity" yields "1001" and the full path. A bare "1001" yields one key, as a repeated
  // one would make Load refuse the scene as a duplicate of itself.
  if (keys.front() != path) keys.push_back(path);
  return keys;
}

// Makes a new object from the entry on every call; the caching is up to LoadAsset. Scene entries
// give null, since their objects are built through SceneManager.
std::shared_ptr<Object> Build(const BundleEntry& e) {
  switch (e.kind) {
    case AssetKind::Text: return TextAsset::Create(ObjectNameOf(e.name), e.bytes);
    case AssetKind::Texture:
      return Texture2D::Create(ObjectNameOf(e.name), static_cast<int>(e.width), static_cast<int>(e.height), e.bytes);
    case AssetKind::Template: return BuildTemplate(*e.tree, ObjectNameOf(e.name), "Template '" + e.name + "'");
    case AssetKind::Scene: break;
  }
  return nullptr;
}

}  // namespace

AssetBundle::AssetBundle() : contents_(std::make_unique<Contents>()) {}
// Defined here because the header only declares Contents, and unique_ptr needs the complete type
// to delete it.
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::LoadFromMemory(std::string_view bytes) {
  return Load(bytes, "AssetBundle.LoadFromMemory", std::string());
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string resolved = Application::ResolveFilePath(path);
  const std::string source = "AssetBundle.LoadFromFile('" + resolved + "')";
  // With an error code the check doesn't throw on a file system error; such a path just counts as
  // no regular file.
  std::error_code ec;
  if (!fs::is_regular_file(resolved, ec)) {
    LogSink::Write(LogType::Error,
                   source + ": no such bundle file" + (resolved != path ? " (from '" + path + "')" : std::string()));
    return nullptr;
  }
  Result<std::string> bytes = ReadWholeFile(resolved);
  if (!bytes) {
    LogSink::Write(LogType::Error, source + ": the file cannot be read");
    return nullptr;
  }
  return Load(*bytes, source, fs::path(resolved).filename().string());
}

AssetBundle* AssetBundle::Load(std::string_view bytes, const std::string& source, std::string name) {
  Result<std::vector<BundleEntry>> read = ReadBundle(bytes);
  if (!read) {
    LogSink::Write(LogType::Error, source + ": not a valid bundle: " + read.error().message());
    return nullptr;
  }
  std::vector<BundleEntry>& entries = *read;
  BundleRegistry& reg = Registry();
  // All scene keys are checked before anything is registered, so a refused bundle leaves neither
  // scenes nor owners behind. This set catches clashes within the bundle, sceneOwners those with
  // other bundles.
  std::set<std::string> keys;
  for (const BundleEntry& e : entries) {
    if (e.kind != AssetKind::Scene) continue;
    for (const std::string& key : SceneKeysOf(e.name)) {
      if (reg.sceneOwners.count(key) != 0) {
        LogSink::Write(LogType::Error, source + ": the scene '" + key + "' is already provided by a loaded bundle");
        return nullptr;
      }
      if (!keys.insert(key).second) {
        LogSink::Write(LogType::Error, source + ": not a valid bundle: two scenes answer to '" + key + "'");
        return nullptr;
      }
    }
  }

  // The constructor is private, so make_shared can't call it.
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->set_name(std::move(name));
  Contents& c = *bundle->contents_;
  for (BundleEntry& e : entries) {
    if (e.kind == AssetKind::Scene) {
      c.scenes = true;
      for (const std::string& key : SceneKeysOf(e.name)) {
        // The builder captures the tree and path, not the bundle, so running it doesn't touch the
        // bundle object.
        SceneManager::RegisterScene(key, [tree = e.tree, path = e.name](const Scene&) {
          GameObject::Place(BuildSceneRoots(*tree, "Scene '" + path + "'"));
        });
        reg.sceneOwners[key] = bundle.get();
        c.sceneKeys.push_back(key);
      }
    }
    std::string lower = LowerAscii(e.name);
    // The index is the size before the push below. The name and tree must be read before the entry
    // is moved into assets.
    c.byLowerName.emplace(lower, c.assets.size());
    c.lowerNames.push_back(std::move(lower));
    c.assets.push_back(Contents::Asset{std::move(e), nullptr});
  }
  reg.bundles.push_back(bundle);
  return bundle.get();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  if (contents_->scenes) return {};
  return contents_->lowerNames;
}

Object* AssetBundle::LoadAsset(std::string_view name) {
  if (IsDestroyed()) return nullptr;
  if (contents_->scenes) {
    LogSink::Write(
        LogType::Error,
        "LoadAsset('" + std::string(name) + "'): a scene bundle holds no assets; load its scenes with SceneManager.",
        this);
    return nullptr;
  }
  auto it = contents_->byLowerName.find(LowerAscii(name));
  if (it == contents_->byLowerName.end()) return nullptr;
  Contents::Asset& a = contents_->assets[it->second];
  // An asset destroyed by its user is built afresh, as a reload would.
  if (!a.loaded || a.loaded->IsDestroyed()) a.loaded = Build(a.entry);
  return a.loaded.get();
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  if (!contents_->scenes) return out;
  for (const auto& a : contents_->assets) out.push_back(a.entry.name);
  return out;
}

bool AssetBundle::isStreamedSceneAssetBundle() const { return contents_->scenes; }

// Does nothing on a second call. The bundle is marked destroyed first, so a call that comes back
// here while objects are being destroyed returns at once.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (IsDestroyed()) return;
  BundleRegistry& reg = Registry();
  auto keep = shared_from_this();  // the registry may hold the last owner
  MarkDestroyed();
  for (const std::string& key : contents_->sceneKeys) {
    auto owner = reg.sceneOwners.find(key);
    if (owner != reg.sceneOwners.end() && owner->second == this) {
      reg.sceneOwners.erase(owner);
      SceneManager::UnregisterScene(key);
    }
  }
  contents_->sceneKeys.clear();
  std::erase_if(reg.bundles, [this](const auto& b) { return b.get() == this; });
  for (auto& a : contents_->assets) {
    // Moving the pointer out empties the slot, so the bundle no longer holds the object while it
    // is destroyed or released.
    std::shared_ptr<Object> loaded = std::move(a.loaded);
    if (!loaded || loaded->IsDestroyed()) continue;
    if (unloadAllLoadedObjects)
      Object::DestroyImmediate(loaded.get());
    else
      reg.Release(std::move(loaded));
  }
}

void AssetBundle::DestroyNow() { Unload(false); }

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (const auto& b : Registry().bundles) out.push_back(b.get());
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Works on a copy, because each Unload erases its bundle from the registry's list and would
  // upset a loop over it.
  auto bundles = Registry().bundles;
  for (const auto& b : bundles) b->Unload(unloadAllObjects);
}

void DestroyReleasedAssets() {
  // The store is emptied before any object is destroyed, so an object released during the loop
  // goes into the fresh store and not into the list being walked.
  auto released = std::move(Registry().released);
  Registry().released.clear();
  Registry().releasedAfterSweep = 0;
  for (const auto& o : released)
    if (!o->IsDestroyed()) Object::DestroyImmediate(o.get());
}

}  // namespace platform
