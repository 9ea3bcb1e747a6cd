/*
 * Leaves fading copies of meshes behind a moving object, and steps or restarts particle effects. A
 * trail collects its renderers or filters once in Start; its Update passes a movement test and an
 * interval test before copying each mesh into a separate object, which fades and destroys itself
 * with no link back to the trail. Timed particle play runs in coroutines that wait for the end of
 * the frame between steps, while Delay and AutoPlayParticleSystem work through enabling and
 * disabling objects.
 */
#include "effects/Ghosts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Invoke.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

using platform::GameObject;
using platform::Vector3;
namespace render = platform::render;

namespace {

float Now() { return static_cast<float>(platform::Time::time()); }

// The engine's approximate vector equality.
bool Near(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < 1e-10f;
}

// One after-image: a hidden, unsaved object owning `mesh` and a copy of
// `source` on `shader`.
render::Material* MakeAfterImage(const platform::Transform* from, int layer, float duration,
                                 std::shared_ptr<render::Mesh> mesh, const render::Material* source,
                                 render::Shader* shader) {
  GameObject* go = GameObject::Create("GhostItem");
  go->hideFlags = platform::HideFlags::HideAndDontSave;
  go->set_layer(layer);
  auto* item = go->AddComponent<GhostItem>();
  item->duration = duration;
  item->deleteTime = Now() + duration;
  go->AddComponent<render::MeshFilter>()->set_mesh(std::move(mesh));
  auto* renderer = go->AddComponent<render::MeshRenderer>();
  std::shared_ptr<render::Material> copy;
  if (source != nullptr) {
    // The copy lets the image change shader and colour without touching the source's material.
    // With no source the image gets no material and the caller receives null.
    copy = render::Material::Create(*source);
    if (shader != nullptr) copy->set_shader(shader);
    renderer->set_materials({copy});
  }
  go->transform()->set_localScale(from->localScale());
  go->transform()->set_position(from->position());
  go->transform()->set_rotation(from->rotation());
  item->meshRenderer = renderer;
  return copy.get();
}

}  // namespace

void GhostItem::Update() {
  const float remaining = deleteTime - Now();
  if (remaining <= 0) return Destroy(gameObject());
  render::MeshRenderer* r = meshRenderer.get();
  render::Material* m = r != nullptr ? r->sharedMaterial() : nullptr;
  // The duration test guards the division below; remaining is already known to be positive. The
  // factor scales the alpha left by the frame before: with 1 s of 2 s left, the current alpha is
  // halved.
  if (m == nullptr || duration <= 0) return;
  platform::Color c = m->GetColor("_Color");
  c.a *= remaining / duration;
  m->SetColor("_Color", c);
}

void GhostShadow::Start() {
  meshRender.clear();
  for (auto* r : gameObject()->GetComponentsInChildren<render::SkinnedMeshRenderer>()) meshRender.emplace_back(r);
  ghostShader = shader ? shader.get() : render::Shader::Find("Custom/Other/Xray");
}

void GhostShadow::Update() {
  platform::Transform* reference = checkTr ? checkTr.get() : transform();
  // A checkTr brings the movement test with it whatever ignoreOffset says; without one,
  // ignoreOffset leaves the interval as the only limit.
  if (checkTr || !ignoreOffset) {
    if (Near(reference->position(), lastPos)) return;
  }
  // Stored before the interval test, so a move made inside the interval is used up: an object that
  // then stands still gives no burst for it.
  lastPos = reference->position();
  if (Now() - lastTime < interval) return;
  lastTime = Now();
  const int layer = std::max(0, platform::LayerMask::NameToLayer("OnGrid"));
  for (const auto& ref : meshRender) {
    render::SkinnedMeshRenderer* r = ref.get();
    if (r == nullptr) continue;
    auto mesh = render::Mesh::Create("ghost");
    r->BakeMesh(mesh.get());
    render::Material* m = MakeAfterImage(r->transform(), layer, duration, mesh, r->sharedMaterial(), ghostShader.get());
    if (m == nullptr) continue;
    if (m->HasProperty("_Intension")) m->SetFloat("_Intension", Intension);
    if (m->HasProperty("_Color")) m->SetColor("_Color", rimColor);
  }
}

void Ghost::Start() {
  meshFilter.clear();
  for (auto* f : gameObject()->GetComponentsInChildren<render::MeshFilter>()) meshFilter.emplace_back(f);
  ghostShader = render::Shader::Find("Custom/Other/Xray");
}

void Ghost::Update() {
  if (Near(transform()->position(), lastPos)) return;
  lastPos = transform()->position();
  if (Now() - lastTime < interval) return;
  lastTime = Now();
  for (const auto& ref : meshFilter) {
    render::MeshFilter* f = ref.get();
    if (f == nullptr || f->sharedMesh() == nullptr) continue;
    auto* source = f->GetComponent<render::MeshRenderer>();
    if (source == nullptr) continue;
    const render::Mesh& from = *f->sharedMesh();
    auto mesh = render::Mesh::Create("ghost");
    mesh->set_vertices(from.vertices());
    mesh->set_triangles(from.triangles());
    mesh->set_uv(from.uv());
    render::Material* m = MakeAfterImage(f->transform(), gameObject()->layer(), duration, std::move(mesh),
                                         source->sharedMaterial(), ghostShader.get());
    if (m == nullptr) continue;
    // Written without asking first, as the x-ray shader has both; a stand-in
    // shader without them takes nothing, quietly, burst after burst.
    m->TrySetFloat("_Intension", Intension);
    m->TrySetColor("_RimColor", rimColor);
  }
}

void Particles::InitData() {
  meshRenders.clear();
  combine.clear();
  std::vector<render::CombineInstance> parts;
  if (GameObject* root = meshRootGo.get()) {
    for (auto* r : root->GetComponentsInChildren<render::SkinnedMeshRenderer>()) {
      meshRenders.emplace_back(r);
      auto baked = render::Mesh::Create("baked");
      r->BakeMesh(baked.get());
      parts.push_back({baked.get(), r->transform()->localToWorldMatrix()});
      // parts holds bare pointers, so the baked meshes must stay alive in combine until
      // CombineMeshes has run.
      combine.push_back(std::move(baked));
    }
  }
  combineMesh = render::Mesh::Create("combine");
  // The false keeps one submesh per renderer; the true applies each part's matrix, which puts the
  // vertices in world space.
  combineMesh->CombineMeshes(parts, false, true);
  render::ParticleSystem* system = ps.get();
  if (system == nullptr) return;
  if (system->shape.mesh) system->shape.mesh->Clear();
  system->shape.mesh = combineMesh;
  combineMesh->RecalculateBounds();
  system->transform()->set_localScale({psscale, psscale, psscale});
}

void Particles::Play(bool isForward, OnEnd _callBack) {
  if (running_) StopCoroutine(running_);
  end_callBack = std::move(_callBack);
  running_ = StartCoroutine(Run(isForward));
}

platform::Routine Particles::Run(bool isForward) {
  constexpr float kTotal = 2;
  float elapsed = 0;
  if (ps) ps->Stop(true);
  co_await platform::EndOfFrame{};
  if (isForward && ps) ps->Play(true);
  while (true) {
    // Forward play runs by itself and this loop only times it; backward play is posed each frame
    // at 2 s minus the elapsed time. The end test comes after Simulate, so the last pose is the
    // clamped time 0: with 0.05 s frames the times run 1.95, 1.9 and so on down to 0.
    elapsed += static_cast<float>(platform::Time::deltaTime());
    const float t = std::clamp(isForward ? elapsed : kTotal - elapsed, 0.0f, kTotal);
    if (!isForward && ps) ps->Simulate(t, true, true);
    if (elapsed >= kTotal) {
      if (end_callBack) end_callBack();
      break;
    }
    co_await platform::EndOfFrame{};
  }
}

void Delay::OnEnable() {
  // Two enables make one cycle. The first finds isSwitch false, hides the object and books
  // DelayFunc; the second comes from DelayFunc, which sets the flag beforehand so that this call
  // clears it and lets the object stay visible.
  if (isSwitch) {
    isSwitch = false;
    return;
  }
  gameObject()->SetActive(false);
  platform::Invoker::CancelInvoke(this);
  platform::Invoker::Invoke(this, delayTime, [this] { DelayFunc(); });
}

void Delay::DelayFunc() {
  isSwitch = true;
  gameObject()->SetActive(true);
}

void AutoPlayParticleSystem::OnEnable() {
  auto restart = [this](bool includeInactive) {
    for (auto* p : gameObject()->GetComponentsInChildren<render::ParticleSystem>(includeInactive)) {
      p->Stop(true);
      p->Play(true);
    }
  };
  for (Delay* d : gameObject()->GetComponentsInChildren<Delay>(true)) {
    if (d->gameObject()->activeSelf()) continue;
    // Showing the object normally runs its Delay's OnEnable, which hides it again and starts its
    // wait. The restart that follows therefore includes inactive objects.
    d->gameObject()->SetActive(true);
    restart(true);
  }
  restart(false);
}

platform::Routine SimulatePlayParticle::Run() {
  if (!nodePs) co_return;
  nodePs->Stop(true);
  if (delay > 0) co_await platform::WaitForSeconds{delay};
  float t = 0;
  // Read after the wait, so the delay does not count towards durtion. The steps are measured in
  // real time, not in frame time.
  double last = platform::Time::realtimeSinceStartup();
  while (true) {
    const double now = platform::Time::realtimeSinceStartup();
    t += static_cast<float>(now - last);
    last = now;
    if (!nodePs) co_return;
    if (t >= durtion) {
      nodePs->Stop(true);
      co_return;
    }
    nodePs->Simulate(t, true, true);
    co_await platform::EndOfFrame{};
  }
}
