/*
 * Tests the column layout by stepping frames at a fixed rate and reading the children's local
 * positions back. Entry builds the list's children, and the global state is reset before and after
 * each test.
 */
#include "ui/UILayoutGroupN.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/toolkit/Sprite.h"

using namespace platform;
using platform::toolkit::Sprite;

namespace {

class UILayoutGroupNTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }

  // An entry at (x, y, z) whose "bg" sprite is `bgHeight` high (none: no bg).
  static Sprite* Entry(GameObject* list, const std::string& name, Vector3 at, int bgHeight) {
    GameObject* entry = list->CreateChild(name);
    entry->transform()->set_localPosition(at);
    // A negative height asks for no "bg" object; 0 would still make a sprite.
    if (bgHeight < 0) return nullptr;
    auto* bg = entry->CreateChild("bg")->AddComponent<Sprite>();
    bg->height = bgHeight;
    return bg;
  }
};

TEST_F(UILayoutGroupNTest, EntriesFormAColumnWithTheGapBetweenTheirBackgrounds) {
  FixedStepDriver driver(0.05);
  GameObject* list = GameObject::Create("list");
  Sprite* firstBg = Entry(list, "a", {0, 0, 0}, 50);
  // The y values of b and c must be overwritten: b goes to -(100 + 50) = -150 and c another 150
  // lower, to -300.
  Entry(list, "b", {7, 999, 3}, 50);
  Entry(list, "c", {-2, 5, 0}, 50);
  // The layout is added after the entries, because Start collects the children once.
  auto* layout = list->AddComponent<UILayoutGroupN>();
  driver.Step();
  Transform* t = list->transform();
  EXPECT_EQ(t->GetChild(0)->localPosition(), (Vector3{0, 0, 0})) << "the first keeps its place";
  EXPECT_EQ(t->GetChild(1)->localPosition(), (Vector3{7, -150, 3})) << "x and z kept";
  EXPECT_EQ(t->GetChild(2)->localPosition(), (Vector3{-2, -300, 0}));
  EXPECT_FLOAT_EQ(layout->height(), 450);

  // A growing background pushes the later entries down in the next frame;
  // so does a first entry placed lower.
  firstBg->height = 80;
  t->GetChild(0)->set_localPosition({0, -20, 0});
  // The first entry now gives 100 + 80 + 20 = 200 for b, and b adds 100 + 50, which puts c at
  // -350.
  driver.Step();
  EXPECT_FLOAT_EQ(t->GetChild(1)->localPosition().y, -200);
  EXPECT_FLOAT_EQ(t->GetChild(2)->localPosition().y, -350);
}

TEST_F(UILayoutGroupNTest, AnEntryWithoutABackgroundCountsAsZeroHighAndADestroyedOneIsSkipped) {
  FixedStepDriver driver(0.05);
  LogCapture log;
  GameObject* list = GameObject::Create("list");
  Entry(list, "a", {0, 0, 0}, 50);
  Entry(list, "plain", {0, 0, 0}, -1);
  Entry(list, "c", {0, 0, 0}, 50);
  Entry(list, "d", {0, 0, 0}, 50);
  list->AddComponent<UILayoutGroupN>();
  driver.Step();
  EXPECT_TRUE(log.Contains(LogType::Warning, "'plain' has no \"bg\" sprite"));
  // "plain" sits 150 down, below a; it adds only the gap of 100, so c follows at -250.
  Transform* t = list->transform();
  EXPECT_FLOAT_EQ(t->GetChild(1)->localPosition().y, -150);
  EXPECT_FLOAT_EQ(t->GetChild(2)->localPosition().y, -250);
  // With c gone, child 2 is d, which was at -400 before. The layout still has c's slot, now null,
  // and must pass over it without adding a gap.
  Object::DestroyImmediate(t->GetChild(2)->gameObject());
  driver.Step();
  EXPECT_FLOAT_EQ(t->GetChild(2)->localPosition().y, -250) << "d moves up into c's place";
}

}  // namespace
