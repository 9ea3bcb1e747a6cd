#include "tools/map_editor/window/MapPreview.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "framework/Tools.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"
#include "tools/map_editor/Define.h"

namespace Vexor::MapEditor {

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Transform;

// The displayed coordinates "x,y"; the offset may come from a file, so the
// sum is taken in 64 bits.
std::string ShownName(const MapData& data, const GridPos& pos) {
  return std::to_string(static_cast<int64_t>(pos.posX) + data.offsetPos.posX) + "," +
         std::to_string(static_cast<int64_t>(pos.posY) + data.offsetPos.posY);
}

// A copy of the template under the root, at its origin, unturned, at unit
// scale, on the root's layer.
GameObject* AddChild(GameObject* root, GameObject* tpl) {
  if (root == nullptr || tpl == nullptr) return nullptr;
  GameObject* go = platform::Instantiate(tpl, root->transform());
  if (go == nullptr) return nullptr;
  Transform* t = go->transform();
  t->set_localPosition(platform::Vector3::zero());
  t->set_localRotation(platform::Quaternion::identity());
  t->set_localScale(platform::Vector3::one());
  go->set_layer(root->layer());
  return go;
}

// The template of a config id, loaded on its first need and kept, also when
// nothing was found.
GameObject* TemplateOf(std::map<int32_t, Ref<GameObject>>& cache, int32_t id, const ConfigRow& row,
                       const char* folder) {
  auto it = cache.find(id);
  if (it == cache.end()) {
    const std::string path =
        platform::Format("{0}{1}/{2}.prefab", Define::MapPrefabDir, folder, row.Text("route").value_or(""));
    it = cache.emplace(id, Ref<GameObject>(Tools::LoadAssetAtPath<GameObject>(path))).first;
  }
  return it->second.get();
}

// Puts a root's objects in the map's order, one after the other. Moving an
// object in its parent's list costs a walk of the list, so one already in
// its place is left alone: a refresh that changes nothing walks nothing.
// The objects a refresh replaced stay in the list until the frame ends;
// they are stepped over rather than counted, or each one would put every
// later object one place off and the refresh would move them all (a
// one-cell edit of a big map cost more than building it).
class Placer {
 public:
  explicit Placer(GameObject* root) : parent_(root != nullptr ? root->transform() : nullptr) {}

  void Place(Transform* t) {
    if (parent_ == nullptr || t->parent() != parent_) return;
    Transform* at = parent_->GetChild(next_);
    while (at != nullptr && at != t && at->gameObject()->IsDestroyRequested()) at = parent_->GetChild(++next_);
    if (at != t) t->SetSiblingIndex(next_);
    ++next_;
  }

 private:
  Transform* parent_;
  int next_ = 0;
};

// The records a refresh keeps, by key, and the ones it registers anew in
// the map's order. A kept record hands its object over once; what is left
// over at the end has no place in the map any more and is destroyed.
template <class Record>
class Rebuild {
 public:
  Rebuild(OrderedMap<int32_t, Record>& table, const std::unordered_set<int32_t>& keep) : table_(table) {
    for (auto& [key, record] : table) {
      if (keep.count(key) != 0) {
        kept_.Add(key, std::move(record));
      } else if (GameObject* go = record.go.get()) {
        GameObject::Destroy(go);
      }
    }
    next_.Reserve(kept_.size());
  }

  // Whether the key was registered earlier in this refresh (a map that
  // holds a position twice).
  bool Registered(int32_t key) const { return next_.Contains(key); }

  // The object the key shows now: registered earlier in this refresh, or
  // kept; none.
  GameObject* Take(int32_t key) {
    if (Record* r = next_.Find(key)) return r->go.get();
    if (Record* r = kept_.Find(key)) {
      GameObject* go = r->go.get();
      r->go.reset();
      return go;
    }
    return nullptr;
  }

  void Put(int32_t key, Record record) {
    if (Record* r = next_.Find(key)) {
      *r = std::move(record);
    } else {
      next_.Add(key, std::move(record));
    }
  }

  ~Rebuild() {
    for (auto& [key, record] : kept_)
      if (GameObject* go = record.go.get()) GameObject::Destroy(go);
    table_ = std::move(next_);
  }

  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;

 private:
  OrderedMap<int32_t, Record>& table_;
  OrderedMap<int32_t, Record> kept_;
  OrderedMap<int32_t, Record> next_;
};

// A size entry as a float; 1 when it is missing or no number.
float SizeEntry(const platform::lua::LuaTable& size, int k) {
  const std::optional<platform::lua::LuaValue> entry = size.TryGet<platform::lua::LuaValue>(k);
  const std::optional<std::string> text = entry ? TextForm(*entry) : std::nullopt;
  const std::optional<float> v = text ? platform::ParseFloat(*text) : std::nullopt;
  return v ? *v : 1.0f;
}

}  // namespace

void RefreshMapPreview(MapEditorEngine& e, const MapData& data) {
  using Engine = MapEditorEngine;

  // What can stay.
  std::unordered_set<int32_t> keepGround, keepMarker, keepPart;
  for (const MapGrid& g : data.grids) {
    if (!g.terrian || g.terrian->id < 1) continue;
    const int32_t key = Engine::GetGridPosId(g.pos);
    if (const auto* r = e.sceneTerrains.Find(key); r != nullptr && r->data.id == g.terrian->id) keepGround.insert(key);
    if (const auto* r = e.sceneGrids.Find(key); r != nullptr && r->data.isValid == g.isValid) keepMarker.insert(key);
  }
  for (const auto& [pos, part] : data.parts) {
    if (part.id < 1 || e.GetPartCfg(part.id) == nullptr) continue;
    const int32_t key = Engine::GetGridPosId(pos);
    if (const auto* r = e.sceneParts.Find(key); r != nullptr && r->data.id == part.id) keepPart.insert(key);
  }

  // Ground pieces and their markers, in the map's cell order.
  {
    Rebuild<Engine::SceneTerrain> terrains(e.sceneTerrains, keepGround);
    Rebuild<Engine::SceneGrid> markers(e.sceneGrids, keepMarker);
    Placer groundPlacer(e.mapTerrainGo.get()), markerPlacer(e.mapGridGo.get());
    for (const MapGrid& g : data.grids) {
      if (!g.terrian || g.terrian->id < 1) continue;
      const ConfigRow* row = e.GetTerrainCfg(g.terrian->id);
      if (row == nullptr) continue;
      const int32_t key = Engine::GetGridPosId(g.pos);
      // A position the map holds twice keeps the place its first cell gave it.
      const bool groundPlaced = terrains.Registered(key);
      GameObject* ground = terrains.Take(key);
      if (ground == nullptr)
        ground = AddChild(e.mapTerrainGo.get(), TemplateOf(e.terrainPrefabs, g.terrian->id, *row, "Terrain"));
      if (ground == nullptr) continue;
      const std::string name = ShownName(data, g.pos);
      Transform* t = ground->transform();
      ground->set_name(name);
      t->set_localRotation(platform::Quaternion::Euler(0, static_cast<float>(g.terrian->rotate), 0));
      t->set_localPosition({static_cast<float>(g.pos.posY) * Define::scale, g.terrian->heigh,
                            -static_cast<float>(g.pos.posX) * Define::scale});
      if (!groundPlaced) groundPlacer.Place(t);
      terrains.Put(key, {*g.terrian, ground});

      const bool markerPlaced = markers.Registered(key);
      GameObject* marker = markers.Take(key);
      if (marker == nullptr)
        marker = AddChild(e.mapGridGo.get(), g.isValid ? e.passGridPrefab.get() : e.limitGridPrefab.get());
      if (marker == nullptr) continue;
      marker->set_name(name);
      const platform::Vector3 at = t->position();
      marker->transform()->set_position({at.x, -8, at.z});
      if (!markerPlaced) markerPlacer.Place(marker->transform());
      markers.Put(key, {g, marker});
    }
  }

  // Parts, in the part table's order.
  Rebuild<Engine::ScenePart> parts(e.sceneParts, keepPart);
  Placer partPlacer(e.mapBuildGo.get());
  for (const auto& [pos, part] : data.parts) {
    if (part.id < 1) continue;
    const ConfigRow* row = e.GetPartCfg(part.id);
    if (row == nullptr) continue;
    const platform::lua::LuaTable size = row->Table("size");
    if (!size.isTable()) {
      Debug::LogError("part row \"ID\" " + std::to_string(part.id) + " has no \"size\" list: the part is not shown");
      continue;
    }
    const int32_t key = Engine::GetGridPosId(pos);
    GameObject* go = parts.Take(key);
    if (go == nullptr) go = AddChild(e.mapBuildGo.get(), TemplateOf(e.partPrefabs, part.id, *row, "Build"));
    if (go == nullptr) continue;
    go->set_name(ShownName(data, pos));
    const float v = SizeEntry(size, 1), w = SizeEntry(size, 2);
    float ox = 0, oz = 0;
    if (part.rotate == 0 || part.rotate == 180) {
      ox = v - 1;
      oz = 1 - w;
    } else if (part.rotate == 90 || part.rotate == 270) {
      ox = w - 1;
      oz = 1 - v;
    }
    Transform* t = go->transform();
    t->set_localRotation(platform::Quaternion::Euler(0, static_cast<float>(part.rotate), 0));
    t->set_localPosition({ox + static_cast<float>(pos.posY) * Define::scale, part.heigh,
                          oz - static_cast<float>(pos.posX) * Define::scale});
    partPlacer.Place(t);
    parts.Put(key, {part, go});
  }
}

void InstallMapPreview() {
  MapEditorEngine::SetMapRefresher([](MapEditorEngine& engine, const std::shared_ptr<MapData>& data) {
    if (data != nullptr) RefreshMapPreview(engine, *data);
  });
}

}  // namespace Vexor::MapEditor
