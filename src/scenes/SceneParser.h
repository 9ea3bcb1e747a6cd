#pragma once
// The map scene loader: a map is the bundle "scene/" + map id holding one
// scene named by the id. The loader fetches the bundle through the request
// queue, loads the scene alone or beside the current map, keeps the
// registry of loaded maps, reports a 0-to-1 progress and the result to Lua's
// callbacks, and post-processes the scene (README.md has the steps and the
// scene contract). Everything is driven from Lua, on the main thread; its
// routines run as tasks (first step one frame after they are started).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace com::game::scene {

// A grid cell as Lua builds it; nothing in the client reads it.
class GridNodeVo {
 public:
  enum : int32_t {
    Ground = 1,
    Water = 2,
    JumpTop = 4,
    JumpBottom = 8,
    JumpLeft = 16,
    JumpRight = 32,
    BOX = 64,
    MA_CAO_DI = 2048,
    MA_SHUI_YU = 4096,
  };
  GridNodeVo(int32_t x_, int32_t z_, int32_t value_) : x(x_), z(z_), value(value_) {}
  int32_t x = 0, z = 0;
  int32_t value = 0;  // a set of the bits above
};

class SceneParser : public std::enable_shared_from_this<SceneParser> {
 public:
  enum class SCENE_TYPE : int32_t { NORMAL = 1, BATTLE_SHOW = 2, BATTLE = 3 };
  enum class ExtraObj_TYPE : int32_t { NORMAL = 1, STATIC_COMBINE = 2 };
  using MapLoadCallback = std::function<void(const std::string& mapId, bool isSuccess)>;
  using MapLoadingCallback = std::function<void(float progress)>;

  static constexpr float Pre_Load_Asset = 0.2f;
  static constexpr float Pre_Load_Scene = 0.8f;
  static constexpr std::string_view NoTransTag = "NoTrans";
  static constexpr std::string_view NoStaticCombineTag = "NoStaticCombine";
  static constexpr std::string_view HalfTransShader = "Custom/Other/HalfTrans";
  static constexpr std::string_view OcclusionLayer = "OcclusionTran";

  // The loader, made on first use; lives for the run.
  static SceneParser* Instance();
  static std::weak_ptr<SceneParser> InstanceHandle();
  // A fresh loader on the next use; registered with GlobalState::Reset (the
  // old one's routines end with the world; callbacks still to come reach
  // nothing).
  static void ResetForTests();

  // Loads and shows a map (type: a SCENE_TYPE value). One load at a time:
  // a call while an earlier load has not called back replaces it (logged),
  // and the earlier one reports nothing more.
  void LoadMap(const std::string& assetsId, int32_t type, MapLoadCallback callback = {},
               MapLoadingCallback loadingCallback = {});
  // Loads the map's bundle only.
  void JustLoadMapAsset(const std::string& assetsId, MapLoadCallback callback = {},
                        MapLoadingCallback loadingCallback = {});
  // One or two battle maps beside the current one, each reporting its
  // share of the progress and its own result; ids after the second are not
  // loaded. An empty list is an error and calls nothing.
  void LoadBattleMap(const std::vector<std::string>& assetsIds, MapLoadCallback callback,
                     MapLoadingCallback loadingCallback);
  // Unloads every additive battle map; the callback runs once the active
  // one is gone (at once when none is active or none is registered).
  void UnloadBattleMap(std::function<void()> callback);
  // Shows and activates, or hides, one loaded map; nothing for a map whose
  // scene is not loaded.
  void SetBattleMapActive(const std::string& assetsId, bool active);
  // Releases the pooled bundles of every cached map but the current one.
  void UnloadCacheAssets();

  const std::string& AssetsId() const { return _assetsId; }
  void set_AssetsId(std::string id) { _assetsId = std::move(id); }

  // The steps the load runs, reachable for tests and for Lua's own order.
  void UpdateLoadProgress(float p);
  void CheckSceneObjs(int32_t type);
  static void ResetMapDataGameObjecStatus(platform::GameObject* obj);
  void CreateTransBuild(platform::GameObject* build);
  void AddExtraObj(platform::GameObject* obj, ExtraObj_TYPE kind);
  void DealExtraObj(bool isBeforeLoad);

  // Map id -> SCENE_TYPE of every map scene loaded and not unloaded, in the
  // order they were registered.
  std::vector<std::pair<std::string, int32_t>> scenesDic;
  // Ids whose bundle arrived, each once, in order of first arrival.
  std::vector<std::string> cacheScenes;
  // What the loader made, per kind.
  struct ExtraList {
    std::vector<platform::Ref<platform::GameObject>> objects;
    std::unordered_set<int64_t> ids;  // of the listed objects, so a check costs no walk
  };
  std::map<ExtraObj_TYPE, ExtraList> extraObj;

  MapLoadCallback _callback;
  MapLoadingCallback _loadingCallback;
  std::string _assetsId;
  float _displayPro = 0;
  float _step = 0.02f;
  bool _isLoaded = false;
  int32_t _curType = 0;
  int32_t _lastType = 0;
  std::string _preAssetsId;

 private:
  struct JustLoad;
  class Routines;
  bool Registered(std::string_view id) const;
  void Register(const std::string& id, int32_t type);
  bool Current(uint64_t load) const { return load == loadId_; }
  void OnMapAssetLoaded(uint64_t load);
  void OnMapAssetFailed(uint64_t load);
  void Finish(uint64_t load, const std::string& id, bool ok);

  uint64_t loadId_ = 0;      // the current LoadMap
  uint64_t failedLoad_ = 0;  // the LoadMap whose bundle failed
  bool loading_ = false;     // a LoadMap has not called back yet
};

}  // namespace com::game::scene
