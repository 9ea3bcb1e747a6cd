/*
 * Runs the effect components frame by frame at a fixed step and checks what they leave behind:
 * after-image objects, combined meshes, active flags and the recorded calls of a particle system.
 * The shared fixture resets global state around each test, and frame lengths are chosen so that
 * the number of bursts or steps can be worked out by hand.
 */
#include "effects/Ghosts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/Effects.h"
#include "effects/PostEffects.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"

using namespace platform;
using namespace platform::render;

namespace {

class GhostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    effects::InstallEffectShaders();
    driver = std::make_unique<FixedStepDriver>(0.05);
    mat = Material::Create("skin", Shader::Find("Standard"));
    mesh = Mesh::Create("body");
    mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->set_triangles({0, 1, 2});
  }
  void TearDown() override {
    driver.reset();
    GlobalState::Reset();
  }
  SkinnedMeshRenderer* Skin(GameObject* go) {
    auto* r = go->AddComponent<SkinnedMeshRenderer>();
    r->set_sharedMesh(mesh);
    r->set_sharedMaterials({mat.get()});
    return r;
  }
  // After-images are made without a parent, so searching the scene's roots is enough. Those
  // already marked for destruction are left out, as the object may still be there until the frame
  // ends.
  static std::vector<GhostItem*> Items() {
    std::vector<GhostItem*> out;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (auto* item = root->GetComponent<GhostItem>(); item && !item->IsDestroyRequested()) out.push_back(item);
    return out;
  }
  std::unique_ptr<FixedStepDriver> driver;
  std::shared_ptr<Material> mat;
  std::shared_ptr<Mesh> mesh;
};

TEST_F(GhostsTest, TrailsBurstOnlyWhileTheirReferenceMoves) {
  struct Case {
    const char* name;
    bool ignoreOffset, useCheck, moveSelf, moveCheck;
    size_t bursts;  // over 10 frames of 0.125 s, interval 0.25 s
  } cases[] = {
      {"standing still", false, false, false, false, 1},
      {"ignoring the offset: every interval", true, false, false, false, 5},
      {"moving", false, false, true, false, 5},
      {"a check transform standing still", false, true, true, false, 1},
      {"a check transform moving", false, true, false, true, 5},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh state, so the images left by the one before are not counted.
    GlobalState::Reset();
    effects::InstallEffectShaders();
    driver = std::make_unique<FixedStepDriver>(0.125);
    GameObject* model = GameObject::Create("mecha");
    model->transform()->set_position({0, 0, 1});  // the first frame sees a move from zero
    Skin(model->CreateChild("body"));
    GameObject* marker = GameObject::Create("marker");
    marker->transform()->set_position({0, 0, 1});
    auto* trail = model->AddComponent<GhostShadow>();
    trail->ignoreOffset = c.ignoreOffset;
    if (c.useCheck) trail->checkTr = marker->transform();
    trail->duration = 10;
    trail->interval = 0.25f;
    // With the last burst set at -1 the first frame is already past the interval. Bursts then fall
    // on frames 1, 3, 5, 7 and 9, which gives the 5 in the table; 0.125 and 0.25 are exact in
    // binary, so no rounding shifts one.
    trail->lastTime = -1;
    for (int i = 0; i < 10; ++i) {
      if (c.moveSelf) model->transform()->set_position({float(i), 0, 1});
      if (c.moveCheck) marker->transform()->set_position({float(i), 0, 1});
      driver->Step();
    }
    EXPECT_EQ(Items().size(), c.bursts) << c.name;
  }
  GhostItem* item = Items().front();
  EXPECT_EQ(item->gameObject()->hideFlags, HideFlags::HideAndDontSave);
  Material* m = item->meshRenderer->sharedMaterial();
  EXPECT_EQ(m->shader(), Shader::Find("Custom/Other/Xray"));
  EXPECT_FLOAT_EQ(m->GetFloat("_Intension"), 1);
  EXPECT_NE(m, mat.get());
  EXPECT_EQ(item->GetComponent<MeshFilter>()->sharedMesh()->vertices(), mesh->vertices());
}

TEST_F(GhostsTest, RigidTrailsCopyEachDrawnMeshWhileTheObjectMoves) {
  driver = std::make_unique<FixedStepDriver>(0.125);
  mesh->set_uv({{0, 0}, {1, 0}, {0, 1}});
  GameObject* model = GameObject::Create("turret");
  model->set_layer(5);
  auto* ghost = model->AddComponent<Ghost>();
  ghost->interval = 0.25f;
  ghost->duration = 10;
  ghost->Intension = 3;
  auto drawn = [&](GameObject* go) {
    go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->set_sharedMaterials({mat.get()});
    return go;
  };
  drawn(model);
  GameObject* barrel = drawn(model->CreateChild("barrel"));
  barrel->transform()->set_localPosition({0, 2, 0});
  barrel->transform()->set_localScale({1, 3, 1});
  // None of these three yields an image: the first has no renderer to take a material from, the
  // second has no mesh, and the inactive one is not collected in Start.
  model->CreateChild("no renderer")->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
  model->CreateChild("no mesh")->AddComponent<MeshFilter>();
  drawn(model->CreateChild("hidden"))->SetActive(false);

  driver->Step(4);  // standing at the origin: no move, no burst
  EXPECT_TRUE(Items().empty());
  // Each frame moves the object but lasts half an interval, so the first and the third burst. Two
  // bursts of model and barrel make four images.
  for (int i = 1; i <= 4; ++i) {
    model->transform()->set_position({float(i), 0, 0});
    driver->Step();
  }
  ASSERT_EQ(Items().size(), 4u) << "two drawn filters, two bursts in four moving frames";
  GhostItem* copy = nullptr;
  for (GhostItem* item : Items())
    if (item->transform()->localScale() == Vector3(1, 3, 1)) copy = item;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject()->layer(), 5);
  EXPECT_EQ(copy->gameObject()->hideFlags, HideFlags::HideAndDontSave);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 2);
  EXPECT_FLOAT_EQ(copy->duration, 10);
  const Mesh* copied = copy->GetComponent<MeshFilter>()->sharedMesh();
  EXPECT_NE(copied, mesh.get());
  EXPECT_EQ(copied->vertices(), mesh->vertices());
  EXPECT_EQ(copied->triangles(), mesh->triangles());
  EXPECT_EQ(copied->uv(), mesh->uv());
  Material* m = copy->meshRenderer->sharedMaterial();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, mat.get());
  EXPECT_EQ(m->shader(), Shader::Find("Custom/Other/Xray"));
  EXPECT_FLOAT_EQ(m->GetFloat("_Intension"), 3);
  EXPECT_EQ(m->GetColor("_RimColor"), ghost->rimColor);
  EXPECT_EQ(mat->shader(), Shader::Find("Standard")) << "the source keeps its material";

  driver->Step(4);  // standing again
  EXPECT_EQ(Items().size(), 4u);
  Object::Destroy(model);
  driver->Step();
  EXPECT_EQ(Items().size(), 4u) << "after-images outlive their trail";

  // A stand-in x-ray shader without the trail's properties: images, no warnings.
  Shader::Add("Custom/Other/Xray", {{"_Color", ShaderPropertyType::Color}});
  // Ghost looks its shader up in Start, so the crate is made after the replacement is added. An
  // interval of 0 lets the first moving frame burst.
  GameObject* plain = drawn(GameObject::Create("crate"));
  plain->AddComponent<Ghost>()->interval = 0;
  LogCapture log;
  plain->transform()->set_position({0, 0, 5});
  driver->Step();
  EXPECT_EQ(Items().size(), 5u);
  EXPECT_TRUE(log.texts().empty()) << log.texts().front();
}

TEST_F(GhostsTest, EffectTemplatesCarryTheTrailAndTheParticleStarters) {
  effects::RegisterEffectComponents();
  auto tmpl = GameObject::CreateDetached("effect");
  auto* ghost = tmpl->AddComponent<Ghost>();
  // The values set here differ from the defaults (duration 2, delayTime 1, durtion 1), so a copy
  // with merely default fields would fail.
  ghost->duration = 0.5f;
  ghost->rimColor = {1, 0, 0, 1};
  tmpl->AddComponent<Delay>()->delayTime = 0.3f;
  tmpl->AddComponent<AutoPlayParticleSystem>();
  auto* sim = tmpl->AddComponent<SimulatePlayParticle>();
  sim->durtion = 4;
  sim->nodePs = tmpl->CreateChild("sparks")->AddComponent<ParticleSystem>();

  GameObject* copy = Instantiate(tmpl.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<Ghost>(), nullptr);
  EXPECT_FLOAT_EQ(copy->GetComponent<Ghost>()->duration, 0.5f);
  EXPECT_EQ(copy->GetComponent<Ghost>()->rimColor, (Color{1, 0, 0, 1}));
  ASSERT_NE(copy->GetComponent<Delay>(), nullptr);
  EXPECT_FLOAT_EQ(copy->GetComponent<Delay>()->delayTime, 0.3f);
  EXPECT_NE(copy->GetComponent<AutoPlayParticleSystem>(), nullptr);
  auto* copiedSim = copy->GetComponent<SimulatePlayParticle>();
  ASSERT_NE(copiedSim, nullptr);
  EXPECT_FLOAT_EQ(copiedSim->durtion, 4);
  EXPECT_EQ(copiedSim->nodePs.get(), copy->transform()->Find("sparks")->GetComponent<ParticleSystem>())
      << "points into the copy";
}

TEST_F(GhostsTest, AfterImagesFadeByTheRemainingShareAndGo) {
  GameObject* go = GameObject::Create("ghost");
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_materials({Material::Create("x", Shader::Find("Custom/Other/Xray"))});
  auto* item = go->AddComponent<GhostItem>();
  item->meshRenderer = r;
  item->duration = 2;
  // A far deadline keeps the image alive through the first step, whose resulting alpha is then
  // taken as the starting point.
  item->deleteTime = 100;
  driver->Step();
  const float before = r->sharedMaterial()->GetColor("_Color").a;
  item->deleteTime = static_cast<float>(Time::time()) + 0.05f + 1;  // 1 s remaining at the next frame
  // The share is 1 / 2, applied to the alpha just read and not to the one the material began with.
  driver->Step();
  EXPECT_NEAR(r->sharedMaterial()->GetColor("_Color").a, before * 0.5f, 1e-4);
  Ref<GameObject> held(go);
  driver->RunFor(1.1);
  EXPECT_EQ(held.get(), nullptr);
}

TEST_F(GhostsTest, InitDataCombinesOneSubMeshPerRendererIntoTheShape) {
  GameObject* root = GameObject::Create("model");
  Skin(root->CreateChild("a"));
  GameObject* b = root->CreateChild("b");
  b->transform()->set_position({5, 0, 0});
  Skin(b);
  GameObject* fx = GameObject::Create("fx");
  auto* ps = fx->AddComponent<ParticleSystem>();
  auto old = Mesh::Create("old");
  old->set_vertices({{1, 1, 1}});
  ps->shape.mesh = old;
  auto* p = fx->AddComponent<Particles>();
  p->ps = ps;
  p->meshRootGo = root;
  p->psscale = 2;
  p->InitData();
  ASSERT_EQ(ps->shape.mesh, p->combineMesh);
  EXPECT_EQ(p->combineMesh->subMeshCount(), 2);
  // Each part brings three vertices, so index 4 is the second vertex of b: (1, 0, 0) moved by (5,
  // 0, 0). This shows that the part's matrix was applied.
  EXPECT_EQ(p->combineMesh->vertices()[4], Vector3(6, 0, 0));
  EXPECT_EQ(old->vertexCount(), 0) << "the previous shape mesh is emptied";
  EXPECT_EQ(fx->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(GhostsTest, PlayingBackwardSimulatesFallingTimesAndCallsBackOnce) {
  GameObject* fx = GameObject::Create("fx");
  auto* ps = fx->AddComponent<ParticleSystem>();
  auto* p = fx->AddComponent<Particles>();
  p->ps = ps;
  int ends = 0, replaced = 0;
  p->Play(true, [&] { ++replaced; });
  p->Play(false, [&] { ++ends; });
  driver->RunFor(3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(replaced, 0) << "the play that was replaced never calls back";
  std::vector<float> times;
  for (const auto& c : ps->calls())
    if (c.kind == ParticleSystem::Call::Kind::Simulate) times.push_back(c.time);
  // Frames of 0.05 s over 2 s give about 40 steps, so the bound of 30 leaves ample room. The first
  // time is 2 - 0.05 = 1.95.
  ASSERT_GE(times.size(), 30u);
  EXPECT_NEAR(times.front(), 1.95f, 1e-4);
  EXPECT_FLOAT_EQ(times.back(), 0);
  EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
  // An empty callback has to be skipped, as calling an empty std::function throws.
  p->Play(true, nullptr);
  driver->RunFor(3);  // ends silently
}

TEST_F(GhostsTest, ADelayedObjectShownFromOutsideHidesAndComesBack) {
  GameObject* go = GameObject::Create("burst");
  // Hidden before Delay is added, so that OnEnable first runs at the SetActive(true) below, with
  // delayTime already set.
  go->SetActive(false);
  auto* d = go->AddComponent<Delay>();
  d->delayTime = 0.5f;
  go->SetActive(true);
  // OnEnable has hidden the object before SetActive returns. At 0.4 s the wait of 0.5 s is still
  // running, and at 0.6 s it is over.
  EXPECT_FALSE(go->activeSelf());
  driver->RunFor(0.4);
  EXPECT_FALSE(go->activeSelf());
  driver->RunFor(0.2);
  EXPECT_TRUE(go->activeSelf());
  // Cleared by the enable that DelayFunc caused, so the next showing from outside would be delayed
  // again.
  EXPECT_FALSE(d->isSwitch);
}

TEST_F(GhostsTest, SimulatePlayParticleStopsAtItsLength) {
  GameObject* fx = GameObject::Create("fx");
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  auto* sim = fx->AddComponent<SimulatePlayParticle>();
  sim->nodePs = ps;
  // A length of 0 is reached at once: one Stop opens the routine and the other ends it, with no
  // Simulate between. No driver step is needed, as the routine never comes to a wait.
  sim->durtion = 0;
  fx->SetActive(true);
  using K = ParticleSystem::Call::Kind;
  EXPECT_EQ(ps->calls(), (std::vector<ParticleSystem::Call>{{K::Stop}, {K::Stop}}));
}

}  // namespace
