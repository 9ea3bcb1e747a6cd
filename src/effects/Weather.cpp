/*
 * Makes rain and drifting flakes from copies of hidden templates, driven by coroutines. Rain and
 * DropArea share one cycle: enabling clears the old root, checks the settings and starts a
 * routine; disabling stops it and destroys the root with its children. Rain drops batches of
 * RainSplash copies on the ground and gets them back through finishCallback, while DropArea lays a
 * Drop tile whenever no active one is near. Both fill in a copy's settings before activating it,
 * because the copy's OnEnable reads them.
 */
#include "effects/Weather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "boot/CameraMgr.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Ray.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "settings/Debug.h"

using platform::GameObject;
using platform::Mathf;
using platform::Quaternion;
using platform::Random;
using platform::Time;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// Refs whose object is already gone are skipped. The list keeps its entries, so callers clear it
// afterwards.
void DestroyAll(std::vector<platform::Ref<GameObject>>& list) {
  for (auto& go : list)
    if (go) platform::Object::Destroy(go.get());
}

// An inclusive range of whole numbers, safe at the top of int.
int RangeInclusive(int lo, int hi) {
  // hi + 1 would overflow here, so the distance is taken in 64 bits and scaled by a random
  // fraction.
  if (hi >= std::numeric_limits<int>::max()) return lo + static_cast<int>((hi - int64_t{lo}) * Random::value());
  // The upper end of Range is exclusive for whole numbers, hence the + 1: 1 to 5 asks for Range(1,
  // 6).
  return Random::Range(lo, hi + 1);
}

// Made on first use, so a rain that hits no ground has no root. A slot emptied by a destroy gets a
// new one.
GameObject* RootNamed(platform::Ref<GameObject>& slot, const char* name) {
  if (!slot) slot = GameObject::Create(name);
  return slot.get();
}

}  // namespace

// ---- RainSplash

Vector2 RainSplash::CellOffset(int cell, int countX, int countY) {
  // The v axis runs upwards, so rows are turned over. In a 4 x 4 sheet cell 5 is column 1, row 1:
  // x = 1/4 = 0.25 and y = 1 - 2/4 = 0.5. Raising the counts to 1 keeps the divisions valid; the
  // cell itself is not clamped.
  countX = std::max(1, countX);
  countY = std::max(1, countY);
  return {static_cast<float>(cell % countX) / static_cast<float>(countX),
          1.0f - static_cast<float>(cell / countX + 1) / static_cast<float>(countY)};
}

// Without a renderer or material, mat stays null and OnEnable then returns early, so the splash
// does nothing.
void RainSplash::Awake() {
  auto* renderer = GetComponent<platform::render::Renderer>();
  if (renderer == nullptr || renderer->sharedMaterial() == nullptr) return;
  // Its own copy, so that splashes at different cells share no offset.
  mat = platform::render::Material::Create(*renderer->sharedMaterial());
  renderer->set_materials({mat});
}

// Starts over from index on each activation, which is what lets Rain reuse a pooled splash.
void RainSplash::OnEnable() {
  if (!mat) return;
  const int cx = std::max(1, countX), cy = std::max(1, countY);
  mat->set_mainTextureScale({1.0f / static_cast<float>(cx), 1.0f / static_cast<float>(cy)});
  curIndex = index;
  Show(curIndex);
  // The test also guards 1 / speed in Play. At a speed of 0 or less the first cell stays and End
  // is not reached.
  if (speed > 0) StartCoroutine(Play());
}

void RainSplash::Show(int cell) { mat->set_mainTextureOffset(CellOffset(cell, countX, countY)); }

platform::Routine RainSplash::Play() {
  if (delayTime > 0) {
    platform::WaitForSeconds wait{delayTime};
    co_await wait;
  }
  const int cells = std::max(1, countX) * std::max(1, countY);
  const float cellTime = 1.0f / speed;
  float elapsed = 0;
  while (true) {
    elapsed += static_cast<float>(Time::deltaTime());
    // At most one cell a frame, and time left over is dropped. At 32 cells a second (0.03125 s
    // each) and frames of 0.1 s, ten cells a second are shown.
    if (elapsed >= cellTime) {
      elapsed = 0;
      ++curIndex;
      // Show is not called for the index past the end, so the last cell stays visible during the
      // hold.
      if (curIndex >= cells) {
        if (endHoldTime > 0) {
          platform::WaitForSeconds hold{endHoldTime};
          co_await hold;
        }
        End();
        co_return;
      }
      Show(curIndex);
    }
    platform::EndOfFrame end;
    co_await end;
  }
}

// The order decides: a callback wins over isAuToDestory, and hiding is what remains. With a
// callback set, the splash does nothing to itself and the receiver has to put it away.
void RainSplash::End() {
  if (finishCallback) {
    finishCallback(gameObject());
  } else if (isAuToDestory) {
    platform::Object::Destroy(gameObject());
  } else {
    gameObject()->SetActive(false);
  }
}

// ---- Rain

void Rain::OnEnable() {
  DestroyRoot();
  if (!splashTemp) return;
  // Besides the settings the rain cannot run with, a batch below one splash
  // or play times that are not positive would make nothing or divide by 0.
  if (range <= 0 || maxPerCount <= 0 || maxPerCount < minPerCount || minPerCount < 1 || rate <= 0 ||
      minSplashTime <= 0 || maxSplashTime < minSplashTime) {
    Debug::LogWarning("RainSplash组件参数不对", this);
    return;
  }
  routine_ = StartCoroutine(RainRoutine());
}

void Rain::OnDisable() {
  // The routine would outlive a disabled component and make splashes again.
  StopCoroutine(routine_);
  DestroyRoot();
}

// The root is a separate object, not a child of this one, so it would stay behind if it were not
// destroyed here.
void Rain::OnDestroy() {
  if (parentObj) platform::Object::Destroy(parentObj.get());
}

// The splashes are children of the root and go with it; the lists only hold Refs. Emptying
// parentObj at once lets a new enable build a fresh root without waiting for the old one to go.
void Rain::DestroyRoot() {
  if (parentObj) platform::Object::Destroy(parentObj.get());
  parentObj = nullptr;
  splashList.clear();
  splashPool.clear();
}

platform::Routine Rain::RainRoutine() {
  // The template may be a visible scene object. Hiding it also makes its copies start inactive, so
  // MakeSplash can set them up first.
  if (splashTemp) splashTemp->SetActive(false);
  DestroyAll(splashList);
  splashList.clear();
  splashPool.clear();
  // The first batch comes at once on enable. The wait is worked out again each round, so a changed
  // rate counts from the next wait: 10 waits 0.1 s, 0.01 waits 100 s.
  while (true) {
    Batch();
    platform::WaitForSeconds wait{1.0 / rate};
    co_await wait;
  }
}

// The area is a square around the current position: at x = 2 with range 5, splashes fall between
// -3 and 7. The number drawn is an upper limit, since a ray can miss and the cap can refuse.
void Rain::Batch() {
  const int n = RangeInclusive(minPerCount, maxPerCount);
  const Vector3 at = transform()->position();
  for (int i = 0; i < n; ++i) {
    const float x = at.x + Random::Range(-range, range);
    const float z = at.z + Random::Range(-range, range);
    MakeSplash(x, z);
  }
}

void Rain::MakeSplash(float x, float z) {
  using platform::physics::Physics;
  // Starts at world height 100 whatever the height of the rain, and is 200 long, so it finds
  // ground between 100 and -100.
  const auto hits = Physics::RaycastAll(platform::Ray({x, 100, z}, {0, -1, 0}), 200, Physics::DefaultRaycastLayers);
  if (hits.empty()) return;
  // The hits are not taken to be sorted. The smallest distance is the highest surface: a roof at 3
  // is 97 away, the ground at 0 is 100 away.
  const auto nearest =
      std::min_element(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
  // Taken only after a hit, so a miss uses up no splash. Null means the cap is reached or no copy
  // could be made.
  GameObject* splash = TakeSplash();
  if (splash == nullptr) return;
  platform::Transform* t = splash->transform();
  t->set_position({x, nearest->point.y + 0.1f, z});
  t->set_rotation(Quaternion::Euler(90, 0, 0));
  const float s = 1 + Random::Range(-sizeOffset, sizeOffset);
  t->set_localScale({s, s, s});
  if (auto* play = splash->GetComponent<RainSplash>()) {
    // Speed is chosen so that the whole sheet lasts r seconds: 16 cells in 0.5 s give 32 cells a
    // second. The delay fills at most the rest of maxSplashTime, so with r = 0.4 and a maximum of
    // 1 it lies between 0 and 0.6.
    const float r = Random::Range(minSplashTime, maxSplashTime);
    play->speed = static_cast<float>(std::max(1, play->countX) * std::max(1, play->countY)) / r;
    play->delayTime = Random::Range(0.0f, maxSplashTime - r);
    // A Ref and not a bare this: the callback may run after the rain is destroyed, and then it
    // finds null and does nothing.
    platform::Ref<Rain> self = this;
    play->finishCallback = [self](GameObject* go) {
      if (Rain* rain = self.get()) rain->Recycle(go);
    };
  }
  // Last, because activation runs OnEnable, which starts playing with the speed and delay set
  // above.
  splash->SetActive(true);
}

// Takes from the front while Recycle adds at the back, so the splash that finished first is used
// first. A new copy is made only when the pool gives none.
GameObject* Rain::TakeSplash() {
  GameObject* splash = nullptr;
  while (!splashPool.empty() && splash == nullptr) {
    splash = splashPool.front().get();  // a pooled splash destroyed meanwhile is passed over
    splashPool.erase(splashPool.begin());
  }
  if (splash == nullptr) {
    // Destroyed splashes are removed before counting, so they do not use up places under the cap.
    std::erase_if(splashList, [](const auto& go) { return !go; });
    if (static_cast<int>(splashList.size()) >= limitTotallCount || !splashTemp) return nullptr;
    splash = platform::Instantiate(splashTemp.get());
    if (splash == nullptr) return nullptr;
    splashList.emplace_back(splash);
  }
  splash->transform()->SetParent(RootNamed(parentObj, "RainSplashRoot")->transform());
  return splash;
}

// The splash stays in splashList, which holds playing and pooled ones alike. The duplicate check
// keeps one object from being handed out for two places at once.
void Rain::Recycle(GameObject* splash) {
  splash->SetActive(false);
  if (std::none_of(splashPool.begin(), splashPool.end(), [&](const auto& p) { return p.get() == splash; }))
    splashPool.emplace_back(splash);
}

// ---- Drop

std::shared_ptr<platform::render::Mesh> Drop::BuildFlakes(int count, float range) {
  // A negative count would turn into a huge size_t in the reserves below.
  count = std::max(0, count);
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int32_t> triangles;
  vertices.reserve(size_t(count) * 4);
  uv.reserve(size_t(count) * 4);
  triangles.reserve(size_t(count) * 6);
  for (int i = 0; i < count; ++i) {
    const Vector3 p{Random::Range(-range, range), Random::Range(-range, range), Random::Range(-range, range)};
    // All four corners sit on one point, so the mesh has no area by itself; only the uv tells the
    // corners apart for the shader.
    for (int k = 0; k < 4; ++k) vertices.push_back(p);
    uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    const int32_t v = 4 * i;
    // Two triangles sharing the edge between corners 1 and 2. Flake 1 starts at vertex 4 and gives
    // 4, 5, 6, 6, 5, 7.
    triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
  }
  auto mesh = platform::render::Mesh::Create("MeshSnowFlakes");
  mesh->set_vertices(std::move(vertices));
  mesh->set_uv(std::move(uv));
  mesh->set_triangles(std::move(triangles));
  mesh->set_bounds({{0, 0, 0}, {99999, 99999, 99999}});
  return mesh;
}

platform::render::Material* Drop::OwnMaterial() { return render ? render->material() : nullptr; }

// Builds a new random mesh on each enable, so a reused tile picks up a changed num and range here.
// Size, speed and offsets are read in Update instead and can change while the tile is active.
void Drop::OnEnable() {
  mesh_ = BuildFlakes(num, range);
  if (auto* filter = GetComponent<platform::render::MeshFilter>()) filter->set_sharedMesh(mesh_);
  render = GetComponent<platform::render::Renderer>();
  if (auto* m = OwnMaterial()) {
    m->SetFloat("_Range", range);
    // A range of 0 would make the shader divide by zero.
    m->SetFloat("_RangeR", range > 0 ? 1.0f / range : 0.0f);
  }
}

void Drop::Start() {
  CameraMgr* register_ = CameraMgr::Instance();
  // The main camera is used only when there is no register at all. A register without a camera
  // leaves mainCamera null, and Update then falls back to world up.
  mainCamera = register_ ? register_->MainCamera.get() : platform::render::Camera::main();
}

void Drop::Update() {
  const float dt = static_cast<float>(Time::deltaTime());
  if (auto* m = OwnMaterial()) {
    m->SetFloat("_Size", size);
    // Written before move_ advances below, so the material shows the drift as the frame began.
    m->SetVector("_MoveTotal", Vector4(move_.x, move_.y, move_.z, 0));
    Vector3 up = (isFaceCamera && mainCamera) ? mainCamera->transform()->up() : Vector3::up();
    if (isSandStorm) up = -up;
    m->SetVector("_CamUp", Vector4(up.x, up.y, up.z, 0));
    m->SetVector("_TargetPosition", Vector4(0, 0, 0, 0));
  }
  const float t = static_cast<float>(Time::time());
  // Two slow noise curves, sampled along different axes so that they differ. Taking off 0.5 lets
  // the drift swing both ways: noise of 0.7 with offsetX 10 gives 2 units a second.
  const float p = Mathf::PerlinNoise(0, 0.1f * t);
  const float q = Mathf::PerlinNoise(0.1f * t, 0);
  // Sand swaps the axes: dropSpeed pushes along z and offsetZ sways the height.
  const Vector3 velocity = isSandStorm ? Vector3{(p - 0.5f) * offsetX, (q - 0.5f) * offsetZ, dropSpeed}
                                       : Vector3{(p - 0.5f) * offsetX, -dropSpeed, (q - 0.5f) * offsetZ};
  const float span = 2 * range;
  move_ = move_ + velocity * dt;
  // Wraps at the width of the cube, so the values stay small however long it runs: with range 1,
  // -0.3 becomes 1.7.
  move_ = {Mathf::Repeat(move_.x, span), Mathf::Repeat(move_.y, span), Mathf::Repeat(move_.z, span)};
  // Undoes a turn given to the tile since the last frame.
  transform()->set_rotation(Quaternion::identity());
}

// ---- DropArea

void DropArea::OnEnable() {
  DestroyRoot();
  if (!dropTemp) return;
  if (num < 1 || range <= 0) {
    // A tile of no flakes, or one that covers no room, would be remade every frame.
    Debug::LogWarning("DropArea: num must be at least 1 and range above 0", this);
    return;
  }
  routine_ = StartCoroutine(AreaRoutine());
}

void DropArea::OnDisable() {
  StopCoroutine(routine_);
  DestroyRoot();
}

void DropArea::OnDestroy() {
  if (parentObj) platform::Object::Destroy(parentObj.get());
}

void DropArea::DestroyRoot() {
  if (parentObj) platform::Object::Destroy(parentObj.get());
  parentObj = nullptr;
  objList.clear();
  objPool.clear();
}

platform::Routine DropArea::AreaRoutine() {
  if (dropTemp) dropTemp->gameObject()->SetActive(false);
  DestroyAll(objList);
  objList.clear();
  objPool.clear();
  // With range 10 a tile covers up to 5 and is recycled beyond 6. The gap of 1 keeps a point
  // moving to and fro at the edge from recycling and remaking the same tile. Both values are fixed
  // until the next enable.
  campare_rate = range * 0.5f;
  recycle_rate = campare_rate + 1;
  MakeTile();
  while (true) {
    platform::EndOfFrame end;
    co_await end;
    Check();
  }
}

void DropArea::Check() {
  const Vector3 at = transform()->position();
  bool covered = false;
  // Walks a copy, so a change to objList set off while hiding a tile cannot upset the loop.
  for (const auto& tile : std::vector(objList)) {
    GameObject* go = tile.get();
    if (go == nullptr || !go->activeSelf()) continue;
    const Vector3 d = go->transform()->position() - at;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Measured on each axis alone, so the covered space is a box. A tile between the two limits,
    // say 5.5 away at range 10, neither covers nor is recycled. Recycling comes before MakeTile,
    // so a tile just left behind can be laid again in the same check.
    if (ax <= campare_rate && ay <= campare_rate && az <= campare_rate) covered = true;
    if (ax > recycle_rate || ay > recycle_rate || az > recycle_rate) Recycle(go);
  }
  if (!covered) MakeTile();
}

void DropArea::MakeTile() {
  GameObject* tile = nullptr;
  while (!objPool.empty() && tile == nullptr) {
    tile = objPool.front().get();
    objPool.erase(objPool.begin());
  }
  if (tile == nullptr) {
    if (!dropTemp) return;
    tile = platform::Instantiate(dropTemp->gameObject());
    if (tile == nullptr) return;
    objList.emplace_back(tile);
  }
  platform::Transform* t = tile->transform();
  t->SetParent(RootNamed(parentObj, "DropRoot")->transform());
  t->set_position(transform()->position());
  t->set_rotation(Quaternion::identity());
  t->set_localScale({1, 1, 1});
  if (auto* drop = tile->GetComponent<Drop>()) {
    // Set before the activation below, because Drop builds its mesh from num and range in
    // OnEnable. isSandStorm is not copied over, so a tile keeps the value of its template.
    drop->num = num;
    drop->range = range;
    drop->size = size;
    drop->offsetX = offsetX;
    drop->offsetZ = offsetZ;
    drop->dropSpeed = dropSpeed;
    drop->isFaceCamera = isFaceCamera;
  }
  tile->SetActive(true);
}

void DropArea::Recycle(GameObject* tile) {
  tile->SetActive(false);
  if (std::none_of(objPool.begin(), objPool.end(), [&](const auto& p) { return p.get() == tile; }))
    objPool.emplace_back(tile);
}
