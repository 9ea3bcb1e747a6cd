#include "scenes/SceneParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "assets/LoaderHelp.h"
#include "assets/ResourcePool.h"
#include "assets/UrlHelp.h"
#include "engine_utils/CoroutineManager.h"
#include "lua_host/Util.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/PaintedTerrain.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticBatchingUtility.h"
#include "scenes/TransparentControl.h"
#include "settings/Debug.h"

namespace com::game::scene {

using com::engine::CoroutineManager;
using com::engine::TaskRoutine;
using com::engine::massload::LoaderHelp;
using com::engine::massload::LoaderItem;
using com::engine::massload::LoaderItemPtr;
using com::engine::massload::LoaderType;
using com::engine::massload::LoadLevel;
using com::engine::massload::ResourcePool;
using com::engine::massload::UnLoadType;
using platform::GameObject;
using platform::Scene;
using platform::SceneManager;
using platform::Transform;

namespace {

constexpr int32_t kNormal = static_cast<int32_t>(SceneParser::SCENE_TYPE::NORMAL);
constexpr int32_t kBattleShow = static_cast<int32_t>(SceneParser::SCENE_TYPE::BATTLE_SHOW);
constexpr int32_t kBattle = static_cast<int32_t>(SceneParser::SCENE_TYPE::BATTLE);

std::shared_ptr<SceneParser>& Slot() {
  static auto* slot = new std::shared_ptr<SceneParser>();  // lives for the run
  return *slot;
}
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("SceneParser", &SceneParser::ResetForTests);

std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

void SetRootsActive(const Scene& scene, bool active) {
  for (GameObject* root : scene.GetRootGameObjects()) root->SetActive(active);
}

// An object and everything below it, inactive ones included, in tree order.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectTree(t->GetChild(i)->gameObject(), out);
}

// A box around the mesh of the object's filter, as the engine sizes a box
// collider added beside a mesh; the unit box without one.
void FitToMesh(platform::physics::BoxCollider& box, GameObject& go) {
  auto* filter = go.GetComponent<platform::render::MeshFilter>();
  const platform::render::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || mesh->vertices().empty()) return;
  platform::Vector3 lo = mesh->vertices().front(), hi = lo;
  for (const auto& v : mesh->vertices()) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  box.center = (lo + hi) * 0.5f;
  box.size = hi - lo;
}

}  // namespace

struct SceneParser::JustLoad {
  bool succeeded = false;
  bool failed = false;
};

// The frame-stepped parts of a load. Each holds the loader, so a loader
// replaced by a test stays alive until its routines end.
class SceneParser::Routines {
 public:
  // The bundle phase: 0 to 0.2 of the progress.
  static TaskRoutine LoadAssets(std::shared_ptr<SceneParser> self, LoaderItemPtr item, uint64_t load) {
    // A bundle that failed before this first step ends the phase unreported.
    if (!self->Current(load) || self->failedLoad_ == load) co_return;
    self->UpdateLoadProgress(0);
    float creep = 0;
    for (;;) {
      co_await platform::EndOfFrame{};
      if (!self->Current(load) || self->failedLoad_ == load) co_return;
      if (creep >= 1) {
        self->UpdateLoadProgress(Pre_Load_Asset);
        co_return;
      }
      const float target = (item->progress >= 1 || self->_isLoaded) ? 1.0f : item->progress;
      if (creep < target) {
        creep = std::min(creep + self->_step, target);
        self->UpdateLoadProgress(creep * Pre_Load_Asset);
      }
    }
  }

  // The scene phase: 0.2 to 1, the registry, the post-processing, the result.
  static TaskRoutine LoadScene(std::shared_ptr<SceneParser> self, int32_t type, uint64_t load) {
    if (!self->Current(load)) co_return;
    const std::string id = self->_assetsId;
    self->_isLoaded = true;
    const bool additive = type == kBattleShow;
    while (self->_displayPro < Pre_Load_Asset) {
      co_await platform::EndOfFrame{};
      if (!self->Current(load)) co_return;
      self->UpdateLoadProgress(std::min(self->_displayPro + self->_step, Pre_Load_Asset));
    }
    self->UpdateLoadProgress(Pre_Load_Asset);

    if (!self->Registered(id)) {
      auto op = SceneManager::LoadSceneAsync(
          id, additive ? platform::LoadSceneMode::Additive : platform::LoadSceneMode::Single);
      if (!op) {
        Debug::LogError("map bundle " + UrlHelp::GetMapUrl(id) + " holds no scene \"" + id + "\"");
        self->Finish(load, id, false);
        co_return;
      }
      float creep = 0;
      while (creep < 1) {
        co_await platform::EndOfFrame{};
        if (!self->Current(load)) co_return;
        const float target = (op->isDone() || op->progress() >= 1) ? 1.0f : op->progress();
        if (creep < target) {
          creep = std::min(creep + self->_step, target);
          self->UpdateLoadProgress(Pre_Load_Asset + Pre_Load_Scene * creep);
        }
      }
      self->UpdateLoadProgress(1);
      co_await platform::NextFrame{};
      if (!self->Current(load)) co_return;
    }
    while (self->_displayPro < 1) {
      co_await platform::EndOfFrame{};
      if (!self->Current(load)) co_return;
      self->UpdateLoadProgress(self->_displayPro + self->_step);
    }
    self->UpdateLoadProgress(1);
    co_await platform::NextFrame{};
    if (!self->Current(load)) co_return;

    if (additive) {
      self->Register(id, type);
      for (const auto& [other, otherType] : self->scenesDic)
        if (other != id) SetRootsActive(SceneManager::GetSceneByName(other), false);
    } else {
      for (const auto& [other, otherType] : self->scenesDic) {
        if (other == id) continue;
        Scene scene = SceneManager::GetSceneByName(other);
        if (scene.isLoaded) (void)SceneManager::UnloadSceneAsync(scene);
      }
      std::erase_if(self->scenesDic, [&](const auto& entry) { return entry.first != id; });
      self->Register(id, type);
      Corvane::Util::ClearMemory();
    }

    Scene scene = SceneManager::GetSceneByName(id);
    if (scene.isLoaded) (void)SceneManager::SetActiveScene(scene);
    self->CheckSceneObjs(type);
    co_await platform::NextFrame{};
    if (!self->Current(load)) co_return;
    self->_lastType = type;
    self->_preAssetsId = id;
    self->Finish(load, id, true);
  }

  // The bundle-only load's progress, to its own callback.
  static TaskRoutine JustLoadAssets(LoaderItemPtr item, std::shared_ptr<JustLoad> state,
                                    MapLoadingCallback loadingCallback) {
    auto report = [&](float p) {
      if (loadingCallback) loadingCallback(std::clamp(p, 0.0f, 1.0f));
    };
    // After a failure the result is out: nothing more is reported.
    if (state->failed) co_return;
    report(0);
    float creep = 0;
    for (;;) {
      co_await platform::EndOfFrame{};
      if (state->failed) co_return;
      if (creep >= 1) {
        report(1);
        co_return;
      }
      const float target = state->succeeded ? 1.0f : std::min(item->progress, 1.0f);
      if (creep < target) {
        creep = std::min(creep + 0.02f, target);
        report(creep * Pre_Load_Asset);
      }
    }
  }
};

SceneParser* SceneParser::Instance() {
  std::shared_ptr<SceneParser>& slot = Slot();
  if (!slot) slot = std::make_shared<SceneParser>();
  return slot.get();
}

std::weak_ptr<SceneParser> SceneParser::InstanceHandle() {
  Instance();
  return Slot();
}

void SceneParser::ResetForTests() { Slot().reset(); }

bool SceneParser::Registered(std::string_view id) const {
  return std::any_of(scenesDic.begin(), scenesDic.end(), [&](const auto& e) { return e.first == id; });
}

void SceneParser::Register(const std::string& id, int32_t type) {
  for (auto& entry : scenesDic)
    if (entry.first == id) return void(entry.second = type);
  scenesDic.emplace_back(id, type);
}

// The callbacks run from copies: a callback that starts the next load (as
// LoadBattleMap's does) replaces the fields while it runs.
void SceneParser::UpdateLoadProgress(float p) {
  _displayPro = std::clamp(p, 0.0f, 1.0f);
  if (MapLoadingCallback report = _loadingCallback) report(_displayPro);
}

void SceneParser::Finish(uint64_t load, const std::string& id, bool ok) {
  if (!Current(load)) return;
  loading_ = false;
  if (MapLoadCallback done = _callback) done(std::string(id), ok);
}

void SceneParser::LoadMap(const std::string& assetsId, int32_t type, MapLoadCallback callback,
                          MapLoadingCallback loadingCallback) {
  if (loading_)
    Debug::LogWarning("LoadMap:" + assetsId + " replaces the unfinished load of " + _assetsId +
                      "; that load reports nothing more");
  const uint64_t load = ++loadId_;
  loading_ = true;
  _curType = type;
  _callback = std::move(callback);
  _loadingCallback = std::move(loadingCallback);
  _assetsId = assetsId;
  _displayPro = 0;
  _isLoaded = false;
  Debug::LogWarning("===LoadMap:" + assetsId + ",type:" + std::to_string(type));
  if (type == kNormal || type == kBattle) DealExtraObj(true);

  std::weak_ptr<SceneParser> weak = weak_from_this();
  LoaderItemPtr item = LoaderHelp::LoadAB(
      UrlHelp::GetMapUrl(assetsId),
      [weak, load](const LoaderItemPtr&) {
        if (auto self = weak.lock()) self->OnMapAssetLoaded(load);
      },
      UnLoadType::No, true,
      [weak, load](const LoaderItemPtr&) {
        if (auto self = weak.lock()) self->OnMapAssetFailed(load);
      },
      {}, false, LoadLevel::LEVEL_300);
  if (auto self = weak_from_this().lock(); self && item)
    CoroutineManager::StartCoroutine(Routines::LoadAssets(self, item, load), true);
}

void SceneParser::OnMapAssetLoaded(uint64_t load) {
  if (!Current(load)) return;
  if (std::find(cacheScenes.begin(), cacheScenes.end(), _assetsId) == cacheScenes.end())
    cacheScenes.push_back(_assetsId);
  if (auto self = weak_from_this().lock())
    CoroutineManager::StartCoroutine(Routines::LoadScene(self, _curType, load), true);
}

void SceneParser::OnMapAssetFailed(uint64_t load) {
  if (!Current(load)) return;
  failedLoad_ = load;
  Finish(load, _assetsId, false);
}

void SceneParser::JustLoadMapAsset(const std::string& assetsId, MapLoadCallback callback,
                                   MapLoadingCallback loadingCallback) {
  auto state = std::make_shared<JustLoad>();
  std::weak_ptr<SceneParser> weak = weak_from_this();
  LoaderItemPtr item = LoaderHelp::LoadAB(
      UrlHelp::GetMapUrl(assetsId),
      [weak, state, assetsId, callback, loadingCallback](const LoaderItemPtr&) {
        if (auto self = weak.lock())
          if (std::find(self->cacheScenes.begin(), self->cacheScenes.end(), assetsId) == self->cacheScenes.end())
            self->cacheScenes.push_back(assetsId);
        state->succeeded = true;
        if (loadingCallback) loadingCallback(1);
        if (callback) callback(assetsId, true);
      },
      UnLoadType::No, true,
      [state, assetsId, callback, loadingCallback](const LoaderItemPtr&) {
        state->failed = true;
        if (loadingCallback) loadingCallback(1);
        if (callback) callback(assetsId, false);
      },
      {}, false, LoadLevel::LEVEL_300);
  if (item) CoroutineManager::StartCoroutine(Routines::JustLoadAssets(item, state, loadingCallback), true);
}

void SceneParser::LoadBattleMap(const std::vector<std::string>& assetsIds, MapLoadCallback callback,
                                MapLoadingCallback loadingCallback) {
  if (assetsIds.empty()) {
    Debug::LogError("LoadBattleMap: no map id given");
    return;
  }
  const float share = 1.0f / static_cast<float>(assetsIds.size());
  const std::string first = assetsIds[0];
  const std::string second = assetsIds.size() > 1 ? assetsIds[1] : std::string();
  const bool two = assetsIds.size() > 1;
  std::weak_ptr<SceneParser> weak = weak_from_this();
  LoadMap(
      first, kBattleShow,
      [weak, first, second, two, share, callback, loadingCallback](const std::string&, bool ok) {
        if (!ok || !two) {
          if (callback) callback(first, ok);
          return;
        }
        auto self = weak.lock();
        if (!self) return;
        self->LoadMap(
            second, kBattleShow,
            [second, callback](const std::string&, bool result) {
              if (callback) callback(second, result);
            },
            [share, loadingCallback](float p) {
              if (loadingCallback) loadingCallback(share + share * p);
            });
      },
      [share, loadingCallback](float p) {
        if (loadingCallback) loadingCallback(share * p);
      });
}

void SceneParser::UnloadBattleMap(std::function<void()> callback) {
  auto complete = [callback](const std::string& single) {
    if (!single.empty()) {
      Scene scene = SceneManager::GetSceneByName(single);
      if (scene.isLoaded) {
        (void)SceneManager::SetActiveScene(scene);
        SetRootsActive(scene, true);
      }
    }
    if (callback) callback();
    platform::DestroyReleasedAssets();
  };
  if (scenesDic.empty()) {
    complete("");
    return;
  }
  std::string single;
  std::shared_ptr<platform::AsyncOperation> activeUnload;
  const auto ids = scenesDic;
  for (const auto& entry : ids) {
    const std::string& id = entry.first;
    if (entry.second != kBattleShow) {
      if (single.empty()) single = id;
      continue;
    }
    Scene scene = SceneManager::GetSceneByName(id);
    if (scene.isLoaded) {
      auto op = SceneManager::UnloadSceneAsync(scene);
      if (scene == SceneManager::GetActiveScene()) activeUnload = std::move(op);
    }
    std::erase_if(scenesDic, [&](const auto& registered) { return registered.first == id; });
  }
  if (activeUnload) {
    activeUnload->OnCompleted([complete, single](platform::AsyncOperation&) { complete(single); });
  } else {
    complete(single);
  }
}

void SceneParser::SetBattleMapActive(const std::string& assetsId, bool active) {
  Scene scene = SceneManager::GetSceneByName(assetsId);
  if (!scene.isLoaded) return;
  if (active) (void)SceneManager::SetActiveScene(scene);
  SetRootsActive(scene, active);
}

void SceneParser::UnloadCacheAssets() {
  ResourcePool* pool = ResourcePool::Instance();
  if (pool == nullptr) return;
  for (const std::string& id : cacheScenes) {
    if (id == _assetsId) continue;
    pool->RemoveCache(LoaderItem::build(LoaderType::AssetBundle, UrlHelp::GetMapUrl(id))->GetFile());
  }
}

void SceneParser::AddExtraObj(GameObject* obj, ExtraObj_TYPE kind) {
  if (obj == nullptr || obj->IsDestroyed()) return;
  ExtraList& list = extraObj[kind];
  if (list.ids.insert(obj->GetInstanceID()).second) list.objects.emplace_back(obj);
}

void SceneParser::DealExtraObj(bool isBeforeLoad) {
  auto it = extraObj.find(isBeforeLoad ? ExtraObj_TYPE::NORMAL : ExtraObj_TYPE::STATIC_COMBINE);
  if (it == extraObj.end()) return;
  for (const auto& obj : it->second.objects) {
    GameObject* go = obj.get();
    if (go == nullptr) continue;
    // A batch root still in a loaded scene (the map is post-processed again)
    // holds that map's own objects in its groups: the groups move out, to
    // where the root is, before the root goes.
    if (!isBeforeLoad) {
      Transform* t = go->transform();
      while (t->childCount() > 0) t->GetChild(0)->SetParent(t->parent());
    }
    platform::Object::Destroy(go);
  }
  extraObj.erase(it);
}

void SceneParser::ResetMapDataGameObjecStatus(GameObject* obj) {
  if (obj == nullptr) return;
  if (!obj->activeSelf()) obj->SetActive(true);
  for (auto* c : obj->GetComponentsInChildren<platform::physics::Collider>(true)) platform::Object::DestroyImmediate(c);
  for (auto* l : obj->GetComponentsInChildren<platform::render::Light>(true)) platform::Object::DestroyImmediate(l);
  for (auto* t : obj->GetComponentsInChildren<platform::render::PaintedTerrain>(true)) t->set_enabled(false);
}

void SceneParser::CreateTransBuild(GameObject* build) {
  if (build == nullptr) return;
  platform::render::Shader* shader = platform::render::Shader::Find(HalfTransShader);
  if (shader == nullptr) {
    Debug::LogError("shader " + std::string(HalfTransShader) + " not found: the buildings of " + _assetsId +
                    " get no transparent copies");
    return;
  }
  const int layer = platform::LayerMask::NameToLayer(OcclusionLayer);
  if (layer < 0)
    Debug::LogError("layer " + std::string(OcclusionLayer) +
                    " is not defined: the copies stay on their buildings' layers");

  // Every object of the tree before any copy joins it.
  std::vector<GameObject*> buildings;
  CollectTree(build, buildings);
  for (GameObject* go : buildings) {
    if (go->CompareTag(NoTransTag)) continue;
    auto* renderer = go->GetComponent<platform::render::MeshRenderer>();
    if (renderer == nullptr || renderer->sharedMaterial() == nullptr) continue;

    GameObject* copy = platform::Instantiate(go, go->transform()->parent());
    if (copy == nullptr) continue;
    AddExtraObj(copy, ExtraObj_TYPE::NORMAL);
    copy->set_name(go->name());
    auto* prop = copy->GetComponent<TransparentProp>();
    if (prop == nullptr) prop = copy->AddComponent<TransparentProp>();
    const platform::Vector3 s = copy->transform()->localScale();
    copy->transform()->set_localScale({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    prop->oriObj = go;
    prop->meshRender = copy->GetComponent<platform::render::MeshRenderer>();
    copy->set_tag(std::string(NoStaticCombineTag));
    if (layer >= 0) copy->set_layer(layer);
    FitToMesh(*copy->AddComponent<platform::physics::BoxCollider>(), *copy);
    if (auto* copyRenderer = prop->meshRender.get()) {
      std::vector<std::shared_ptr<platform::render::Material>> halfTrans;
      for (platform::render::Material* m : copyRenderer->sharedMaterials()) {
        if (m == nullptr) {
          halfTrans.push_back(nullptr);
          continue;
        }
        auto material = platform::render::Material::Create(*m);
        material->set_shader(shader);
        halfTrans.push_back(std::move(material));
      }
      copyRenderer->set_materials(std::move(halfTrans));
    }
    prop->SetEnable(false);
  }
}

void SceneParser::CheckSceneObjs(int32_t type) {
  if (type == kNormal || type == kBattle) DealExtraObj(false);
  const Scene active = SceneManager::GetActiveScene();
  const std::vector<GameObject*> roots = active.GetRootGameObjects();
  GameObject* mapRoot = nullptr;
  if (type == kBattleShow) {
    mapRoot = GameObject::Create("MapRoot");
    for (GameObject* root : roots) root->transform()->SetParent(mapRoot->transform());
  }

  std::vector<GameObject*> collected;
  for (GameObject* root : roots) {
    if (Trimmed(root->name()) != active.name) {
      CollectTree(root, collected);
      continue;
    }
    if (type != kBattle) continue;
    Transform* mapdata = root->transform()->Find("mapdata");
    if (mapdata == nullptr) continue;
    std::vector<GameObject*> parts;
    for (int i = 0; i < mapdata->childCount(); ++i) parts.push_back(mapdata->GetChild(i)->gameObject());
    for (GameObject* part : parts) {
      if (part->name() == "grid") {
        ResetMapDataGameObjecStatus(part);
      } else if (part->name() == "terrain") {
        ResetMapDataGameObjecStatus(part);
        CollectTree(part, collected);
      } else if (part->name() == "build") {
        ResetMapDataGameObjecStatus(part);
        CollectTree(part, collected);
        CreateTransBuild(part);
      }
    }
  }

  // Single-material meshes grouped by material, in order of first appearance.
  std::vector<std::pair<platform::render::Material*, std::vector<GameObject*>>> groups;
  std::unordered_map<const platform::render::Material*, size_t> groupOf;
  for (GameObject* go : collected) {
    if (auto* renderer = go->GetComponent<platform::render::MeshRenderer>()) {
      if (!go->CompareTag(NoStaticCombineTag) && go->GetComponent<platform::render::PaintedTerrain>() == nullptr) {
        const std::vector<platform::render::Material*> materials = renderer->sharedMaterials();
        if (materials.size() == 1 && materials[0] != nullptr) {
          auto [at, fresh] = groupOf.try_emplace(materials[0], groups.size());
          if (fresh) groups.emplace_back(materials[0], std::vector<GameObject*>());
          groups[at->second].second.push_back(go);
        }
      }
      if (auto* collider = go->GetComponent<platform::physics::MeshCollider>()) platform::Object::Destroy(collider);
    }
    if (auto* light = go->GetComponent<platform::render::Light>()) platform::Object::Destroy(light);
  }

  if ((type == kBattleShow || type == kBattle) && !groups.empty()) {
    GameObject* batchRoot = GameObject::Create("batch_combine_static");
    AddExtraObj(batchRoot, ExtraObj_TYPE::STATIC_COMBINE);
    if (mapRoot != nullptr) batchRoot->transform()->SetParent(mapRoot->transform());
    for (const auto& [material, objects] : groups) {
      if (objects.size() < 2) continue;
      GameObject* group = GameObject::Create(material->name());
      for (GameObject* go : objects) go->transform()->SetParent(group->transform());
      group->transform()->SetParent(batchRoot->transform());
      platform::render::StaticBatchingUtility::Combine(group);
    }
  }
  platform::render::RenderSettings::set_reflectionIntensity(1);
}

}  // namespace com::game::scene
