/*
 * Runs the UI helpers under a fixed-step frame driver and compares positions, scales, alphas and
 * callback counts with values worked out by hand. The fixture makes a fresh view for each test,
 * and Sample steps the driver and reads the view after each frame. The first test goes through
 * UIHandler to cover opening, closing and destruction of a screen; the others call the helpers
 * directly. Tests whose durations do not fit the default step replace the driver. The aliases pick
 * the Vexor instantiation.
 */
#include "framework/UIUtility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/Screens.h"
#include "platform/assets/Sprite.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"

using framework_testing::ScreenTest;
using platform::GameObject;
using platform::LogCapture;
using platform::Vector3;
using platform::gui::RectTransform;
using Vexor::EUIAppearType;
using Vexor::UIBase;
using Vexor::UIUtility;

namespace {

// A screen that slides in with PopLeft and counts how often its open effect has ended. The counter
// is static and outlives the instance, so a test sets it to 0 before use.
struct PopScreen : Vexor::SingletonUI<PopScreen> {
  static inline int opened = 0;
  PopScreen() {
    assetName = "TestView";
    appear_type = EUIAppearType::PopLeft;
    CallBack_OpenEffect = [] { ++opened; };
  }
  void DoStart() override {}
  void DoUpdate(int) override {}
  void DoLateUpdate() override {}
  void DoClose() override {}
};

// `driver` comes from ScreenTest and steps 0.1 s per frame unless a test replaces it. `view` may
// be pointed at another object, as the first test does with the screen's root.
class UIUtilityTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    view = GameObject::Create("view");
    view->AddComponent<RectTransform>();
  }
  // The view's local x, y or scale after each of `frames` frames.
  std::vector<float> Sample(int frames, float (*read)(const platform::Transform*)) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      // Steps before reading, so the first value is the state after one frame and not the start
      // value.
      driver->Step();
      out.push_back(read(view->transform()));
    }
    return out;
  }
  static float X(const platform::Transform* t) { return t->localPosition().x; }
  static float Y(const platform::Transform* t) { return t->localPosition().y; }
  // Reads the x scale only, which Expand keeps at 1; that case reads y itself.
  static float S(const platform::Transform* t) { return t->localScale().x; }

  GameObject* view = nullptr;
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  // Guards the indexing below. A failed ASSERT leaves this function only, and the calling test
  // goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "sample " << i;
}

TEST_F(UIUtilityTest, AScreenOpenedWithPopLeftSlidesInOverFramesThenCallsBack) {
  Vexor::UIHandler::Instance()->Init();
  PopScreen::opened = 0;
  PopScreen* screen =
      Vexor::UIHandler::Instance()->CreateUI<PopScreen, framework_testing::TestMono<framework_detail::FrameworkCopy>>();
  ASSERT_NE(screen, nullptr);
  // Sample reads `view`, so it has to be the screen's own root from here on.
  view = screen->Root();
  // From 640 to -100 in 0.4 s (the opening step already one 0.1 s frame
  // along), then back to 0 in 0.2 s, the second leg starting in the step the
  // first one ends.
  EXPECT_NEAR(X(view->transform()), 640 - 740 * 0.25f, 1e-3);
  // Half and three quarters of the 740 units: 640 - 370 = 270 and 640 - 555 = 85.
  std::vector<float> xs = Sample(2, X);
  ExpectNear(xs, {270, 85});
  // This step ends the first leg and plays 0.1 s of the second, half of the way from -100 to 0, so
  // no sample ever shows -100 itself.
  driver->Step();
  // The one tween left on the view is the second leg, and its start value proves the overshoot
  // that the samples cannot show.
  auto legs = view->GetComponents<Vexor::TransforrOvazoer>();
  ASSERT_EQ(legs.size(), 1u);
  EXPECT_NEAR(legs[0]->vct_start.x, -100, 1e-3) << "the overshoot was reached";
  EXPECT_NEAR(X(view->transform()), -50, 1e-3);
  // The first leg is over but the second is not, so the callback must still be waiting.
  EXPECT_EQ(PopScreen::opened, 0);
  driver->Step();
  EXPECT_NEAR(X(view->transform()), 0, 1e-3);
  EXPECT_EQ(PopScreen::opened, 1);

  // Closing leaves the way it came; the view goes when it is out.
  platform::Ref<GameObject> ref(view);
  // The Ref taken above tells later whether the view is destroyed. The singleton is cleared at
  // once, while the view is still sliding out.
  screen->Close();
  EXPECT_EQ(PopScreen::Instance(), nullptr);
  // Closing covers 640 units in 0.4 s, 160 per frame. The expected values count one frame for the
  // start itself, so two steps reach 320 and 480.
  ExpectNear(Sample(2, X), {320, 480});
  driver->Step();  // out at 640, and destroyed with the frame
  EXPECT_EQ(ref.get(), nullptr);
}

// Checks both ends of the first leg, the final place and the end of the closing for the four
// slides.
TEST_F(UIUtilityTest, EachSlideEntersFromItsSidePastItsPlaceAndLeavesTheWayItCame) {
  struct Case {
    EUIAppearType type;
    Vector3 start;      // where the view jumps to
    Vector3 overshoot;  // where the first leg ends
  };
  const Case cases[] = {
      {EUIAppearType::PopLeft, {640, 0, 0}, {-100, 0, 0}},
      {EUIAppearType::PopRight, {-640, 0, 0}, {50, 0, 0}},
      {EUIAppearType::PopUp, {0, -1280, 0}, {0, 80, 0}},
      {EUIAppearType::PopDown, {0, 1280, 0}, {0, -80, 0}},
  };
  // Not the origin, so that an end computed from zero and not from the view's place would fail.
  const Vector3 place{5, 5, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The closing of the previous case left the view outside; without this the next opening would
    // take that point for its place.
    view->transform()->set_localPosition(place);
    int done = 0;
    UIUtility::OpenUI(view->transform(), c.type, true, [&] { ++done; });
    // Read before any step: start plus change give both ends of the leg without sampling frames.
    auto* leg = view->GetComponent<Vexor::TransforrOvazoer>();
    ASSERT_NE(leg, nullptr);
    const Vector3 from = leg->vct_start, to = leg->vct_start + leg->vct_change;
    EXPECT_NEAR(from.x, place.x + c.start.x, 1e-3);
    EXPECT_NEAR(from.y, place.y + c.start.y, 1e-3);
    EXPECT_NEAR(to.x, place.x + c.overshoot.x, 1e-3);
    EXPECT_NEAR(to.y, place.y + c.overshoot.y, 1e-3);
    // 2 s of frames, well over the 0.6 s of the longest slide.
    driver->Step(20);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(view->transform()->localPosition().x, place.x, 1e-3);
    EXPECT_NEAR(view->transform()->localPosition().y, place.y, 1e-3);
    UIUtility::OpenUI(view->transform(), c.type, false, [&] { ++done; });
    driver->Step(20);
    EXPECT_EQ(done, 2);
    // A closed view stays where an opening would start.
    EXPECT_NEAR(view->transform()->localPosition().x, place.x + c.start.x, 1e-3);
    EXPECT_NEAR(view->transform()->localPosition().y, place.y + c.start.y, 1e-3);
  }
}

TEST_F(UIUtilityTest, ScaleAnimationsRunOnTheRealClockAndPositionsOnGameTime) {
  // A step of 0.04 s divides both legs evenly: three frames for 0.12 s and two for 0.08 s.
  driver = std::make_unique<platform::FixedStepDriver>(0.04);
  driver->Step();
  // At half speed a frame is 0.04 s of real time but 0.02 s of game time, which tells the two
  // clocks apart.
  platform::Time::set_timeScale(0.5);
  int done = 0;
  UIUtility::OpenUI(view->transform(), EUIAppearType::TransformBig, true, [&] { ++done; });
  EXPECT_NEAR(S(view->transform()), 0.4f, 1e-5);
  // 0.4 to 1.2 in 0.12 s of real time, then back to 1 in 0.08 s.
  ExpectNear(Sample(5, S), {0.4f + 0.8f / 3, 0.4f + 1.6f / 3, 1.2f, 1.1f, 1.0f});
  // The action comes with the fifth frame, after the second leg, and not with the third.
  EXPECT_EQ(done, 1);

  // The same frames take a slide only half as far: it runs on game time.
  GameObject* other = GameObject::Create("other");
  // Also shows that an object without a RectTransform and an empty action are accepted.
  UIUtility::OpenUI(other->transform(), EUIAppearType::PopLeft, true, nullptr);
  driver->Step(4);
  // A quarter of the way is 0.1 s of game time: four steps of 0.02 s and the frame counted at the
  // start. On the real clock it would be half of the way.
  EXPECT_NEAR(other->transform()->localPosition().x, 640 - 740 * 0.25f, 1e-2);

  // Closing fades a canvas group out with the scale.
  auto* group = view->AddComponent<platform::gui::CanvasGroup>();
  UIUtility::OpenUI(view->transform(), EUIAppearType::TransformBig, false, [&] { ++done; });
  driver->Step();
  // One frame is a third of 0.12 s: the alpha falls from 1 to 2/3 and the scale from 1 by 0.6 / 3
  // to 0.8.
  EXPECT_NEAR(group->alpha, 2 / 3.0f, 1e-4);
  EXPECT_NEAR(S(view->transform()), 0.8f, 1e-4);
  driver->Step(2);
  EXPECT_NEAR(group->alpha, 0, 1e-4);
  EXPECT_NEAR(S(view->transform()), 0.4f, 1e-4);
  EXPECT_EQ(done, 2);

  view->transform()->set_localScale(Vector3::one());
  UIUtility::OpenUI(view->transform(), EUIAppearType::Expand, true, [&] { ++done; });
  EXPECT_NEAR(view->transform()->localScale().y, 0.1f, 1e-5);
  EXPECT_NEAR(view->transform()->localScale().x, 1, 1e-5);
  // 0.32 s of real time, more than the 0.15 s of Expand.
  driver->Step(8);
  EXPECT_NEAR(view->transform()->localScale().y, 1, 1e-4);
  EXPECT_EQ(done, 3);
  // The time scale is static, so it is put back before the test ends.
  platform::Time::set_timeScale(1);

  // FadeIn and None: no animation, the action at once.
  for (EUIAppearType t : {EUIAppearType::FadeIn, EUIAppearType::None}) {
    UIUtility::OpenUI(view->transform(), t, true, [&] { ++done; });
    UIUtility::OpenUI(view->transform(), t, false, nullptr);
  }
  // Three from before and one for each of the two openings; the closings pass no action.
  EXPECT_EQ(done, 5);
}

TEST_F(UIUtilityTest, ListItemsStartOneAfterAnother) {
  GameObject* list = GameObject::Create("list");
  std::vector<RectTransform*> items;
  for (int i = 0; i < 4; ++i) {
    GameObject* item = list->CreateChild("item" + std::to_string(i));
    auto* rect = item->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 50};
    items.push_back(rect);
  }
  // Item 3 is both inactive and beyond the `maxIndex` of 2 passed below.
  items[3]->gameObject()->SetActive(false);
  // The delays are multiples of 0.05 s, so each start falls on a frame boundary.
  driver = std::make_unique<platform::FixedStepDriver>(0.05);
  driver->Step();
  for (int i = 0; i < 4; ++i)
    UIUtility::TweenScrollItem(EUIAppearType::PopLeft, items[static_cast<size_t>(i)], i, 2, 0.1f, 0.2f, 1, 0.05f);
  // Each item jumps 200 away at once and fades from 0; the start delays are
  // 0.1, 0.15 and 0.2 s.
  EXPECT_EQ(items[0]->transform()->localPosition().x, 200);
  EXPECT_EQ(items[2]->transform()->localPosition().x, 200);
  EXPECT_EQ(items[3]->transform()->localPosition().x, 0) << "inactive: not animated";
  // Holds the first frame time at which each item has left 200. An entry is added only when its
  // index equals the size, so entry i belongs to item i.
  std::vector<float> started;
  for (int frame = 1; frame <= 5; ++frame) {
    driver->Step();
    for (int i = 0; i < 3; ++i) {
      if (started.size() == static_cast<size_t>(i) &&
          items[static_cast<size_t>(i)]->transform()->localPosition().x < 200)
        started.push_back(0.05f * static_cast<float>(frame));
    }
  }
  // Each time is one frame less than the item's delay; the gap of 0.05 s between neighbours is the
  // `deltaDelay`.
  ExpectNear(started, {0.05f, 0.1f, 0.15f});
  // 1 s is enough for the last item, which needs a delay of 0.2 s and legs of 0.2 s and 0.1 s.
  driver->Step(20);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(items[static_cast<size_t>(i)]->transform()->localPosition().x, 0, 1e-3);

  // Out of range: nothing at all.
  UIUtility::TweenScrollItem(EUIAppearType::PopUp, items[0], 5, 4, 0, 0.2f, 1, 0.05f);
  // A PopUp start would have put y at -50 at once, so 0 proves the early return.
  EXPECT_EQ(items[0]->transform()->localPosition().y, 0);
}

TEST_F(UIUtilityTest, TextHelpersWriteSignedNumbers) {
  GameObject* panel = GameObject::Create("panel");
  panel->AddComponent<RectTransform>();
  GameObject* label = panel->CreateChild("gain");
  label->AddComponent<RectTransform>();
  auto* text = label->AddComponent<platform::gui::Text>();
  UIUtility::TweenAddText(text, -3);
  EXPECT_EQ(text->text, "-3");
  EXPECT_EQ(text->color, platform::Color(1, 0, 0, 1));
  UIUtility::TweenAddText(text, 0);
  EXPECT_EQ(text->text, "+0");
  EXPECT_EQ(text->color, platform::Color(0, 1, 0, 1));
  // The label and two copies, which are its siblings and not its children.
  ASSERT_EQ(panel->transform()->childCount(), 3) << "a rising copy for each";
  // Index 2 is the copy of the second call; the Ref shows when it is destroyed.
  platform::Ref<GameObject> copy(panel->transform()->GetChild(2)->gameObject());
  EXPECT_EQ(copy->name(), "gain(Clone)");
  driver->Step(2);
  // 30 of 50 units is 0.3 s of the 0.5 s: two steps and the frame counted at the start.
  EXPECT_NEAR(RectTransform::Of(copy.get())->anchoredPosition().y, 30, 1e-3);
  driver->Step(3);
  EXPECT_EQ(copy.get(), nullptr) << "gone at the top";
  EXPECT_EQ(text->text, "+0") << "the label keeps its text";

  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c : {Case{0, ""}, Case{7, "+7"}, Case{-7, "-7"}}) {
    UIUtility::RefreshTextChangeIntValue(text, c.value);
    EXPECT_EQ(text->text, c.text) << c.value;
  }
  UIUtility::ShowText(text, "hi", false);
  EXPECT_TRUE(text->enabled());
  UIUtility::HideText(text, true);
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(text->enabled());
  EXPECT_TRUE(label->activeSelf()) << "the object was left alone";
  UIUtility::HideText(text, false);
  EXPECT_FALSE(label->activeSelf());
  // The object was switched off by the call before, so the flag must be false to bring it back.
  UIUtility::ShowText(text, "back", false);
  EXPECT_TRUE(label->activeSelf());
}

TEST_F(UIUtilityTest, SpritesImagesAndButtons) {
  auto texture = platform::Texture2D::Create("sheet", 64, 64);
  // The pivot is given here as fractions of the 40 by 20 rect, the same values
  // GetSpritePivotNormalize has to return.
  auto icon = platform::Sprite::Create("icon", texture.get(), {0, 0, 40, 20}, {0.25f, 0.5f});
  platform::Resources::Add("UI/Icons/icon", texture, {icon});
  Vexor::AssetInfo info(3);
  info.SetParam("UI_Icons", "icon");
  // Registers asset 3, so the lookups below go through the resource manager and can both miss and
  // hit.
  Vexor::ResourceManager::Instance()->AddAssetInfo(info);

  auto* image = view->AddComponent<platform::gui::Image>();
  {
    LogCapture log;
    UIUtility::SetSpriteName(image, 3, "missing");
    EXPECT_TRUE(log.Contains("_sprite is null!"));
    EXPECT_EQ(image->sprite.get(), nullptr);
  }
  // Without a name the asset's own sprite, "icon", is found.
  UIUtility::SetSpriteName(image, 3, std::nullopt);
  EXPECT_EQ(image->sprite.get(), icon.get());
  // The rect took the sprite's size, 40 by 20.
  EXPECT_EQ(RectTransform::Of(view)->sizeDelta, platform::Vector2(40, 20));
  EXPECT_EQ(UIUtility::GetSpritePivotNormalize(icon.get()), platform::Vector2(0.25f, 0.5f));
  UIUtility::SetSpriteColor(image, platform::Color(0, 0, 1, 1));
  EXPECT_EQ(image->color, platform::Color(0, 0, 1, 1));
  UIUtility::HideImage(image);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(image->sprite.get(), nullptr);
  UIUtility::ShowImage(image, icon.get());
  EXPECT_TRUE(image->enabled());

  GameObject* go = GameObject::Create("btn");
  auto* button = go->AddComponent<platform::gui::Button>();
  // The button reaches its image through this field, which the status helpers switch.
  button->targetGraphic = go->AddComponent<platform::gui::Image>();
  GameObject* red = go->CreateChild("image_red_point");
  auto* replacement = GameObject::Create("grey")->AddComponent<platform::gui::Image>();
  UIUtility::SetButtonStatusImage(button, false, replacement);
  EXPECT_FALSE(button->enabled());
  EXPECT_FALSE(button->image()->enabled());
  EXPECT_TRUE(replacement->gameObject()->activeSelf());
  UIUtility::SetButtonStatusImage(button, true, replacement);
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(replacement->gameObject()->activeSelf());
  EXPECT_FALSE(replacement->enabled());
  auto material = platform::TextAsset::Create("stand-in material", "");
  // The helper takes a plain platform::Object, and the test compares only the pointer.
  UIUtility::SetButtonStatusByMat(button, false, material.get());
  EXPECT_EQ(button->image()->material.get(), material.get());
  EXPECT_FALSE(button->enabled());

  UIUtility::SetRedPoint(button, false);
  EXPECT_FALSE(red->activeSelf());
  // A second object of the same name, one level deeper, to show that the outer one is found first.
  GameObject* deep = red->CreateChild("image_red_point");
  UIUtility::SetRedPoint(button, true);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_EQ(UIUtility::FindByName(go->transform(), "image_red_point"), red->transform()) << "depth first, the first";
  // The search includes the root, which is "btn" itself.
  EXPECT_EQ(UIUtility::Find<platform::gui::Image>(go->transform(), "btn"), button->image());
  EXPECT_EQ(UIUtility::Find<platform::gui::Image>(go->transform(), "none"), nullptr);
  (void)deep;
  EXPECT_EQ(UIUtility::GetAssetName("x"), "x");

  // The counter is static, so only its change is compared.
  const int before = platform::Resources::unloadUnusedAssetsCount();
  UIUtility::ReleaseUIResource(nullptr);
  EXPECT_EQ(platform::Resources::unloadUnusedAssetsCount(), before + 1);
}

}  // namespace
