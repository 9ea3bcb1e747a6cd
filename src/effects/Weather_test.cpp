/*
 * Checks rain, single splashes, flake tiles and the area that lays them by stepping a driver in
 * frames of 0.1 s. The fixture seeds the random numbers and builds grounds, shaders, a hidden
 * splash template and rains that are still inactive. A test sets its values, activates the object,
 * steps frames and then reads the lists, pool, root and materials. Many expected numbers are
 * worked out from the frame length, so changing it means changing them too.
 */
#include "effects/Weather.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/Effects.h"
#include "effects/testing/EffectTest.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Shader.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::Ref;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
namespace render = platform::render;

namespace {

class WeatherTest : public effects_test::EffectTest {
 protected:
  WeatherTest() : EffectTest(0.1) {}
  void SetUp() override {
    EffectTest::SetUp();
    effects::RegisterEffectComponents();
    // A fixed seed gives each run the same places and times. Checks such as "some splash landed on
    // the roof" depend on the draw.
    platform::Random::InitState(7);
    sheet = render::Shader::Add("Test/Sheet", {{"_MainTex", render::ShaderPropertyType::Texture}});
    flakes = render::Shader::Add("Test/Flakes", {{"_Range", render::ShaderPropertyType::Float},
                                                 {"_RangeR", render::ShaderPropertyType::Float},
                                                 {"_Size", render::ShaderPropertyType::Float},
                                                 {"_MoveTotal", render::ShaderPropertyType::Vector},
                                                 {"_CamUp", render::ShaderPropertyType::Vector},
                                                 {"_TargetPosition", render::ShaderPropertyType::Vector}});
  }

  // Ground whose top lies at `top`, 100 units wide around the origin.
  GameObject* Ground(float top) {
    GameObject* g = GameObject::Create("ground");
    auto* box = g->AddComponent<platform::physics::BoxCollider>();
    // The box is 2 high and its centre lies 1 below the top, so a top of 3 spans heights 1 to 3.
    box->center = {0, top - 1, 0};
    box->size = {100, 2, 100};
    return g;
  }

  // Made hidden, as the rain keeps its template.
  GameObject* SplashTemplate(int countX, int countY) {
    GameObject* t = GameObject::Create("splash");
    t->SetActive(false);
    // Filed in the library under a name, so a test can look the original up and compare it with
    // the splash's own copy.
    t->AddComponent<render::MeshRenderer>()->set_sharedMaterials(
        {render::MaterialLibrary::Add(render::Material::Create("splash", sheet))});
    auto* s = t->AddComponent<RainSplash>();
    s->countX = countX;
    s->countY = countY;
    return t;
  }

  // Returned inactive, so a test can change settings before the first batch. The default rate of
  // 0.01 puts the second batch 100 s away, beyond what the tests step through.
  Rain* MakeRain(GameObject* temp, float batchesPerSecond = 0.01f) {
    GameObject* go = GameObject::Create("rain");
    go->SetActive(false);
    auto* rain = go->AddComponent<Rain>();
    rain->splashTemp = temp;
    rain->rate = batchesPerSecond;  // the batch at enable, the next much later
    return rain;
  }

  // An emptied Ref counts as not active.
  static int Active(const std::vector<Ref<GameObject>>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& g) { return g && g->activeSelf(); }));
  }

  render::Shader* sheet = nullptr;
  render::Shader* flakes = nullptr;
};

}  // namespace

TEST_F(WeatherTest, RainKeepsToItsCapAndReusesTheFirstFinishedSplashFirst) {
  Ground(0);
  Rain* rain = MakeRain(SplashTemplate(1, 1));
  // Equal limits fix the batch size. 25 is above the default cap of 20, so five splashes are
  // refused.
  rain->minPerCount = rain->maxPerCount = 25;
  // A wide span of play times and delays, so that the splashes finish in different frames.
  rain->minSplashTime = 0.2f;
  rain->maxSplashTime = 1.0f;
  rain->gameObject()->SetActive(true);
  ASSERT_EQ(rain->splashes().size(), 20u) << "the cap holds a batch of 25";
  EXPECT_EQ(Active(rain->splashes()), 20);
  ASSERT_NE(rain->root(), nullptr);
  EXPECT_EQ(rain->root()->name(), "RainSplashRoot");
  EXPECT_EQ(rain->root()->transform()->childCount(), 20);
  EXPECT_FALSE(rain->splashTemp->activeSelf()) << "the template stays hidden";
  // With the pool empty and the list full, TakeSplash returns null and the batch leaves no trace.
  rain->Batch();
  EXPECT_EQ(rain->splashes().size(), 20u) << "all playing: the new ones are skipped";

  // The splashes end at different times; note the frame each one goes in.
  std::map<GameObject*, int> endedIn;
  // Delay and play time together are planned to last at most 1 s, so 40 frames leave ample room.
  // The loop stops as soon as all 20 have ended.
  for (int frame = 0; frame < 40 && endedIn.size() < 20; ++frame) {
    driver->Step();
    for (const auto& s : rain->splashes())
      if (!s->activeSelf() && !endedIn.count(s.get())) endedIn[s.get()] = frame;
  }
  ASSERT_EQ(endedIn.size(), 20u);
  ASSERT_EQ(rain->pool().size(), 20u);
  // Equal frames are allowed, since several splashes can end in the same one.
  for (size_t i = 1; i < rain->pool().size(); ++i)
    EXPECT_LE(endedIn[rain->pool()[i - 1].get()], endedIn[rain->pool()[i].get()]) << "pooled in the order they ended";
  // Needed for the loop above to mean something: had all ended in one frame, any order would pass.
  EXPECT_LT(endedIn[rain->pool().front().get()], endedIn[rain->pool().back().get()]);

  // Noted before the batch, which takes it out of the pool.
  GameObject* first = rain->pool().front().get();
  rain->minPerCount = rain->maxPerCount = 1;
  rain->Batch();
  EXPECT_TRUE(first->activeSelf()) << "first finished, first reused";
  EXPECT_EQ(rain->pool().size(), 19u);
  EXPECT_EQ(rain->splashes().size(), 20u) << "reused, not made";
}

TEST_F(WeatherTest, RainPlacesSplashesOnTheNearestGroundBelowWithinItsRange) {
  Ground(0);
  GameObject* roof = Ground(3);  // a roof over part of the ground
  // Narrowed to 8, so the roof covers x from -4 to 4 while its top stays at 3.
  roof->GetComponent<platform::physics::BoxCollider>()->size = {8, 2, 100};
  Rain* rain = MakeRain(SplashTemplate(1, 1));
  // With range 5 the splashes fall between x = -3 and 7, so some land on the roof and some on the
  // ground beside it. The height of 50 must have no effect, as the rays start from a fixed height.
  rain->transform()->set_position({2, 50, -4});
  rain->range = 5;
  rain->minPerCount = rain->maxPerCount = 20;
  rain->gameObject()->SetActive(true);
  ASSERT_EQ(rain->splashes().size(), 20u);
  int onRoof = 0;
  for (const auto& s : rain->splashes()) {
    const Vector3 p = s->transform()->position();
    EXPECT_LE(std::fabs(p.x - 2), 5.0f);
    EXPECT_LE(std::fabs(p.z + 4), 5.0f);
    const bool underRoof = std::fabs(p.x) <= 4;
    // The surface height plus the lift of 0.1: 3.1 on the roof and 0.1 beside it.
    EXPECT_NEAR(p.y, underRoof ? 3.1f : 0.1f, 1e-4) << "x = " << p.x;
    onRoof += underRoof;
    ExpectNear(s->transform()->eulerAngles(), {90, 0, 0}, 0.01f);
    const Vector3 scale = s->transform()->localScale();
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
    // The default sizeOffset of 0.2 allows scales from 0.8 to 1.2, the same on all three axes.
    EXPECT_GE(scale.x, 0.8f);
    EXPECT_LE(scale.x, 1.2f);
  }
  // Without a splash on the roof, the choice of the nearest hit would go untested.
  EXPECT_GT(onRoof, 0);

  // Nothing below: nothing is made, and no root either.
  Rain* dry = MakeRain(SplashTemplate(1, 1));
  // The ground reaches only 50 units from the origin, so each ray here misses. The root is made
  // when a splash is taken, hence none.
  dry->transform()->set_position({500, 50, 500});
  dry->gameObject()->SetActive(true);
  EXPECT_TRUE(dry->splashes().empty());
  EXPECT_EQ(dry->root(), nullptr);
}

TEST_F(WeatherTest, RainWithSettingsItCannotRunWithWarnsOncePerEnableAndMakesNothing) {
  Ground(0);
  GameObject* temp = SplashTemplate(1, 1);
  // Each row spoils one rule of the check in OnEnable and leaves the other settings usable, so
  // each rule is tested by itself.
  const struct {
    const char* what;
    void (*set)(Rain&);
  } table[] = {
      {"maxPerCount 0", [](Rain& r) { r.maxPerCount = 0; }},
      {"max below min", [](Rain& r) { r.minPerCount = 3, r.maxPerCount = 2; }},
      {"minPerCount 0", [](Rain& r) { r.minPerCount = 0; }},
      {"range -1", [](Rain& r) { r.range = -1; }},
      {"range 0", [](Rain& r) { r.range = 0; }},
      {"rate 0", [](Rain& r) { r.rate = 0; }},
      {"no play time", [](Rain& r) { r.minSplashTime = 0; }},
  };
  for (const auto& row : table) {
    Rain* rain = MakeRain(temp);
    row.set(*rain);
    log.Clear();
    rain->gameObject()->SetActive(true);
    // Three frames, yet one line is expected: the settings are checked on enable, not each frame.
    driver->Step(3);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"RainSplash组件参数不对"})) << row.what;
    EXPECT_TRUE(rain->splashes().empty()) << row.what;
    EXPECT_EQ(rain->root(), nullptr) << row.what;
  }
  // A missing template returns before the settings are checked, so not even a warning appears.
  Rain* none = MakeRain(nullptr);
  log.Clear();
  none->gameObject()->SetActive(true);
  EXPECT_EQ(log.size(), 0u) << "without a template: idle and silent";
}

TEST_F(WeatherTest, DisablingRainDestroysItsRootAndStopsTheBatches) {
  Ground(0);
  Rain* rain = MakeRain(SplashTemplate(1, 1), 10);  // a batch every 0.1 s
  rain->minPerCount = rain->maxPerCount = 1;
  rain->gameObject()->SetActive(true);
  driver->Step(3);
  // One batch on enable and about one in each of the three frames. The test asks for at least
  // three, so it does not hang on the exact frame a wait ends in.
  ASSERT_GE(rain->splashes().size(), 3u);
  // Refs turn empty when the objects are destroyed, so they can be tested after the lists have
  // been cleared.
  Ref<GameObject> root = rain->root();
  Ref<GameObject> one = rain->splashes().front();
  rain->set_enabled(false);
  // The destroy takes effect during the step, so the Refs are read after it.
  driver->Step();
  EXPECT_FALSE(root);
  EXPECT_FALSE(one) << "the splashes go with the root";
  EXPECT_TRUE(rain->splashes().empty());
  driver->Step(5);
  EXPECT_EQ(rain->root(), nullptr) << "no batch after the disable";

  rain->set_enabled(true);
  // Only the batch of the enable itself; nothing is left from before.
  EXPECT_EQ(rain->splashes().size(), 1u) << "a fresh start";
  Ref<GameObject> root2 = rain->root();
  // Destroys the component alone. The root is a separate object and must still go.
  platform::Object::Destroy(rain);
  driver->Step();
  EXPECT_FALSE(root2);
}

TEST_F(WeatherTest, ASplashPlaysItsSheetRowByRowFromTheTopThenEnds) {
  const struct {
    // Cell 3 ends the top row and cell 4 starts the next one. Cell 15 is column 3, row 3: x = 0.75
    // and y = 1 - 4/4 = 0.
    int cell;
    Vector2 offset;
  } cells[] = {{0, {0, 0.75f}}, {3, {0.75f, 0.75f}}, {4, {0, 0.5f}}, {15, {0.75f, 0}}};
  for (const auto& c : cells) EXPECT_EQ(RainSplash::CellOffset(c.cell, 4, 4), c.offset) << c.cell;
  EXPECT_EQ(RainSplash::CellOffset(0, 0, -3), Vector2(0, 0)) << "counts below 1 read as 1";

  // Rain gives a 4 x 4 sheet with a play time of 0.5 s 32 cells a second.
  Ground(0);
  Rain* rain = MakeRain(SplashTemplate(4, 4));
  rain->minPerCount = rain->maxPerCount = 1;
  // Equal times leave no room for a delay, so the speed is exactly 16 / 0.5 = 32 and the delay 0.
  rain->minSplashTime = rain->maxSplashTime = 0.5f;
  rain->gameObject()->SetActive(true);
  ASSERT_EQ(rain->splashes().size(), 1u);
  const auto* fromRain = rain->splashes()[0]->GetComponent<RainSplash>();
  EXPECT_FLOAT_EQ(fromRain->speed, 32);
  EXPECT_FLOAT_EQ(fromRain->delayTime, 0);

  // A 2 x 2 sheet at 10 cells a second, enabled before any frame (its first
  // step adds nothing): one cell a frame, then it hides itself.
  GameObject* go = SplashTemplate(2, 2);
  go->SetActive(true);
  auto* splash = go->GetComponent<RainSplash>();
  render::Material* m = splash->material();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m, render::MaterialLibrary::Find("splash")) << "its own copy";
  EXPECT_EQ(m->mainTextureScale(), Vector2(0.5f, 0.5f));
  // Read before any step: the first cell is shown on enable, not by the routine.
  std::vector<Vector2> shown{m->mainTextureOffset()};
  for (int i = 0; i < 3; ++i) {
    driver->Step();
    shown.push_back(m->mainTextureOffset());
  }
  // The upper row has v = 0.5 and comes first, then the lower row at 0.
  EXPECT_EQ(shown, (std::vector<Vector2>{{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}}));
  EXPECT_TRUE(go->activeSelf());
  // The fourth step runs past the last cell. With no callback and no destroy flag, the splash
  // hides itself.
  driver->Step();
  EXPECT_FALSE(go->activeSelf());

  // The other endings: destroyed, or handed to the callback.
  for (bool callback : {false, true}) {
    GameObject* other = SplashTemplate(2, 2);
    auto* s2 = other->GetComponent<RainSplash>();
    // Set in both passes, so the pass with a callback also shows that the callback wins over
    // destroying.
    s2->isAuToDestory = true;
    GameObject* handedBack = nullptr;
    if (callback) s2->finishCallback = [&](GameObject* g) { handedBack = g; };
    other->SetActive(true);
    Ref<GameObject> keep = other;
    // Four steps are enough for four cells; the other two leave time for the destroy.
    driver->Step(6);
    if (callback) {
      EXPECT_EQ(handedBack, other);
      EXPECT_TRUE(other->activeSelf()) << "the callback decides";
    } else {
      // Tested through the Ref, because the raw pointer is no longer valid once the object is
      // destroyed.
      EXPECT_FALSE(keep);
    }
  }
  GameObject* plain = GameObject::Create("no renderer");
  plain->AddComponent<RainSplash>();  // nothing to show: does nothing
  // Two seconds, far longer than a sheet of one cell would last at the default speed. With no
  // material the routine never starts, so nothing hides the object.
  driver->Step(20);
  EXPECT_TRUE(plain->activeSelf());
}

TEST_F(WeatherTest, ADropAreaKeepsOneTileWhereItStandsAndRecyclesTilesLeftBehind) {
  GameObject* temp = GameObject::Create("snow");
  temp->AddComponent<render::MeshFilter>();
  temp->AddComponent<render::MeshRenderer>()->set_sharedMaterials(
      {render::MaterialLibrary::Add(render::Material::Create("flakes", flakes))});
  auto* drop = temp->AddComponent<Drop>();
  GameObject* areaGo = GameObject::Create("area");
  areaGo->SetActive(false);
  auto* area = areaGo->AddComponent<DropArea>();
  area->dropTemp = drop;
  // Unlike the 300 flakes a Drop has by default, so the checks below can tell that the area's
  // value was copied.
  area->num = 5;
  area->range = 10;
  areaGo->SetActive(true);
  driver->Step(5);
  ASSERT_EQ(area->tiles().size(), 1u) << "standing still: one tile";
  EXPECT_FALSE(temp->activeSelf());
  ASSERT_NE(area->root(), nullptr);
  EXPECT_EQ(area->root()->name(), "DropRoot");
  GameObject* first = area->tiles()[0].get();
  EXPECT_EQ(first->GetComponent<Drop>()->num, 5) << "the area's settings";
  // Five flakes of four vertices. The count is right only if num was set before the tile was
  // activated.
  EXPECT_EQ(first->GetComponent<Drop>()->mesh()->vertexCount(), 20);

  // Range 10 gives limits of 5 and 6. At 5.5 the first tile no longer covers the point but is not
  // yet left behind, so a second one joins it.
  areaGo->transform()->set_position({5.5f, 0, 0});
  driver->Step();
  ASSERT_EQ(area->tiles().size(), 2u) << "more than range / 2 from every tile";
  GameObject* second = area->tiles()[1].get();
  ExpectNear(second->transform()->position(), {5.5f, 0, 0});
  EXPECT_TRUE(first->activeSelf()) << "5.5 from the first: kept";
  // The limit itself does not recycle. The second tile, 0.5 away, covers the point, so no third is
  // made.
  areaGo->transform()->set_position({6.0f, 0, 0});
  driver->Step();
  EXPECT_TRUE(first->activeSelf()) << "exactly 6: still kept";
  areaGo->transform()->set_position({6.5f, 0, 0});
  driver->Step();
  EXPECT_FALSE(first->activeSelf()) << "more than range / 2 + 1: recycled";
  ASSERT_EQ(area->pool().size(), 1u);

  areaGo->transform()->set_position({-6.0f, 0, 0});  // away from the second: the pooled tile comes back
  driver->Step();
  // The second tile is 11.5 away and is recycled in the same check, but it queues behind the
  // first, so the first is the one laid again.
  EXPECT_TRUE(first->activeSelf());
  ExpectNear(first->transform()->position(), {-6.0f, 0, 0});
  EXPECT_EQ(area->tiles().size(), 2u) << "reused, not made";

  Ref<GameObject> root = area->root();
  area->set_enabled(false);
  driver->Step();
  EXPECT_FALSE(root);
  EXPECT_TRUE(area->tiles().empty());

  // A range not above 0 or no flakes: a warning, no tiles.
  for (auto bad : {std::pair{0, 10.0f}, std::pair{5, 0.0f}}) {
    area->num = bad.first;
    area->range = bad.second;
    log.Clear();
    area->set_enabled(true);
    driver->Step();
    EXPECT_TRUE(log.Contains(platform::LogType::Warning, "DropArea"));
    EXPECT_TRUE(area->tiles().empty());
    area->set_enabled(false);
  }
}

TEST_F(WeatherTest, ATileIsOneMeshOfFourVertexFlakesWithHugeBounds) {
  auto mesh = Drop::BuildFlakes(3, 2);
  EXPECT_EQ(mesh->name(), "MeshSnowFlakes");
  ASSERT_EQ(mesh->vertexCount(), 12);
  const auto& v = mesh->vertices();
  for (int i = 0; i < 3; ++i) {
    for (int k = 1; k < 4; ++k) EXPECT_EQ(v[4 * i + k], v[4 * i]) << "one point a flake";
    EXPECT_LE(std::fabs(v[4 * i].x), 2.0f);
    EXPECT_LE(std::fabs(v[4 * i].y), 2.0f);
    EXPECT_LE(std::fabs(v[4 * i].z), 2.0f);
  }
  // Flakes get separate random points: vertices 0 and 4 belong to different ones.
  EXPECT_NE(v[0], v[4]);
  // Read from the second flake, which shows that the four corners repeat for each flake.
  EXPECT_EQ(mesh->uv()[4], Vector2(0, 0));
  EXPECT_EQ(mesh->uv()[5], Vector2(1, 0));
  EXPECT_EQ(mesh->uv()[6], Vector2(0, 1));
  EXPECT_EQ(mesh->uv()[7], Vector2(1, 1));
  // Each flake's six indices are those of the one before plus 4.
  EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
  EXPECT_EQ(mesh->bounds(), (render::Bounds{{0, 0, 0}, {99999, 99999, 99999}}));
  // No flakes still give a mesh, just an empty one, and not null.
  EXPECT_EQ(Drop::BuildFlakes(0, 2)->vertexCount(), 0);
}

TEST_F(WeatherTest, SnowDriftsDownAndSandBlowsAlongZWithinTheirCubes) {
  GameObject* eye = GameObject::Create("eye");
  // The tag marks it as the main camera, the one Drop::Start falls back to.
  eye->set_tag("MainCamera");
  eye->AddComponent<render::Camera>();
  eye->transform()->set_rotation(platform::Quaternion::Euler(0, 0, 90));  // its up is world -x

  struct Case {
    bool sand;
    float offset;
  };
  // Snow and sand without noise, to see the main direction alone, then snow with noise to see the
  // sideways drift.
  for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 3}}) {
    GameObject* go = GameObject::Create("tile");
    go->SetActive(false);
    go->AddComponent<render::MeshFilter>();
    go->AddComponent<render::MeshRenderer>()->set_sharedMaterials(
        {render::MaterialLibrary::Add(render::Material::Create("flakes", flakes))});
    auto* drop = go->AddComponent<Drop>();
    drop->isSandStorm = c.sand;
    drop->range = 1;
    // 3 units a second make about 9 units in 30 frames of 0.1 s. The cube is 2 wide at range 1, so
    // the drift wraps several times and the bounds below are really tested.
    drop->dropSpeed = 3;
    drop->offsetX = drop->offsetZ = c.offset;
    go->SetActive(true);
    render::Material* m = go->GetComponent<render::MeshRenderer>()->material();
    EXPECT_EQ(m->GetFloat("_Range"), 1);
    EXPECT_EQ(m->GetFloat("_RangeR"), 1);
    // The default of 300 flakes at four vertices each.
    EXPECT_EQ(go->GetComponent<render::MeshFilter>()->sharedMesh()->vertexCount(), 1200);
    // A turn for Update to undo, checked after the steps.
    go->transform()->set_rotation(platform::Quaternion::Euler(0, 30, 0));
    // Two values are kept because the material lags by one frame: at the end last is the newest
    // drift and before the one the material holds.
    Vector3 last = drop->drift(), before;
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
      driver->Step();
      const Vector3 d = drop->drift();
      for (float a : {d.x, d.y, d.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 2.0f);
      }
      // An offset of 0 cancels the noise completely, so the two axes beside the main direction
      // stay at exactly 0.
      if (c.offset == 0) {
        EXPECT_EQ(d.x, 0);
        EXPECT_EQ(c.sand ? d.y : d.z, 0) << "no sideways drift without offsets";
      } else if (d.x != last.x) {
        moved = true;
      }
      before = last;
      last = d;
    }
    if (c.offset != 0) {
      EXPECT_TRUE(moved) << "the noise drifts it sideways";
    }
    EXPECT_EQ(go->transform()->rotation(), platform::Quaternion::identity());
    const Vector4 up = m->GetVector("_CamUp");
    // Snow passes the camera's up on as it is, sand reverses it: (-1, 0, 0) becomes (1, 0, 0).
    ExpectNear({up.x, up.y, up.z}, c.sand ? Vector3{1, 0, 0} : Vector3{-1, 0, 0});
    EXPECT_EQ(m->GetFloat("_Size"), 0.2f);
    const Vector4 total = m->GetVector("_MoveTotal");
    EXPECT_EQ(total.w, 0);
    ExpectNear({total.x, total.y, total.z}, before);  // the drift as the frame began
    // Removed so that it does not keep moving along with the tile of the next case.
    platform::Object::Destroy(go);
  }
}

TEST_F(WeatherTest, ARainTemplateCopiesWithItsSplashAndRainsFromTheCopy) {
  Ground(0);
  // The effect template as a bundle holds it: the rain and its splash below it.
  auto tmpl = GameObject::CreateDetached("rain effect");
  auto* rain = tmpl->AddComponent<Rain>();
  platform::GameObject* splash = tmpl->CreateChild("splash");
  splash->AddComponent<render::MeshRenderer>()->set_sharedMaterials(
      {render::MaterialLibrary::Add(render::Material::Create("splash", sheet))});
  splash->AddComponent<RainSplash>()->countX = 4;
  rain->splashTemp = splash;
  rain->range = 3;
  rain->minPerCount = rain->maxPerCount = 2;
  rain->rate = 0.01f;

  // The copy is active and rains during this call, so its splashes are there without a step.
  GameObject* copy = platform::Instantiate(tmpl.get());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Rain>();
  ASSERT_NE(copied, nullptr);
  // The reference was set to the template's own child. Copying has to turn it to the matching
  // child of the copy, or the rain would hide and copy a part of the template.
  EXPECT_EQ(copied->splashTemp.get(), copy->transform()->Find("splash")->gameObject()) << "points into the copy";
  EXPECT_EQ(copied->range, 3);
  ASSERT_EQ(copied->splashes().size(), 2u);
  // The value has been through two copies: from the template to the copy, and from there to the
  // splash the rain made.
  EXPECT_EQ(copied->splashes()[0]->GetComponent<RainSplash>()->countX, 4);
  EXPECT_FALSE(splash->activeInHierarchy()) << "the template itself never rains";
}
