/*
 * Checks Grid and Table layout and the row exchange by setting local positions directly, without
 * touches. The fixture builds three named rows, counts onReposition calls and lets one driver step
 * run the first layout, so each grid test starts from a placed column. The table test stands apart
 * and creates and destroys its own object.
 */
#include "platform/toolkit/Grid.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Widget.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

// A one-column grid of cell height 100: a at 0, b at -100, c at -200.
class GridTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    grid = root->CreateChild("grid")->AddComponent<Grid>();
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = 100;
    for (const char* n : {"a", "b", "c"}) items.push_back(grid->gameObject()->CreateChild(n)->transform());
    // Set before the step, so the layout made by Start is already counted as the first.
    grid->onReposition = [this] { ++repositions; };
    driver->Step();
  }
  std::string Order() {
    std::string out;
    for (Transform* t : grid->GetChildList())
      out += t->gameObject()->name() + std::to_string(static_cast<int>(t->localPosition().y)) + " ";
    return out;
  }
  Grid* grid = nullptr;
  std::vector<Transform*> items;
  int repositions = 0;
};

TEST_F(GridTest, LaysOutInOrderAndNotifies) {
  EXPECT_EQ(Order(), "a0 b-100 c-200 ");
  EXPECT_EQ(repositions, 1);
  grid->arrangement = Grid::Arrangement::Horizontal;
  // With two cells to a line, b stays in the first line at x 50 and c wraps to the start of the
  // second.
  grid->maxPerLine = 2;
  grid->cellWidth = 50;
  grid->Reposition();
  EXPECT_EQ(items[1]->localPosition().x, 50);
  EXPECT_EQ(items[2]->localPosition().x, 0);
  EXPECT_EQ(items[2]->localPosition().y, -100);
}

TEST_F(GridTest, DroppingRowZeroNearTheLastRowSwapsThem) {
  items[0]->set_localPosition({0, -180, 0});  // a dragged down over c
  // Rows b and c still hold -100 and -200, so row 0 is the free one, and c is the nearest at a
  // distance of 20.
  const int from = grid->GetGameObjIndex(items[0]);
  const int to = grid->GetClosestGameObj(items[0], from);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 2);
  grid->ChangePos(items[0], from, to);
  EXPECT_EQ(Order(), "c0 b-100 a-200 ");
  // One call comes from the fixture's step and one from ChangePos; the two lookups do not notify.
  EXPECT_EQ(repositions, 2);
  grid->Reposition();
  EXPECT_EQ(Order(), "c0 b-100 a-200 ") << "the order stays on the next layout";
}

TEST_F(GridTest, NoExchangeWithoutAnItemNearEnoughOrARowLeft) {
  items[0]->set_localPosition({0, -450, 0});
  EXPECT_EQ(grid->GetClosestGameObj(items[0], 0), -1) << "250 from c, at least half a cell";
  items[0]->set_localPosition({0, -150, 0});
  EXPECT_EQ(grid->GetClosestGameObj(items[0], 0), -1) << "exactly half a cell from b and c";
  // Without a swap ChangePos still writes the positions, which takes a from -150 back to 0.
  grid->ChangePos(items[0], 0, -1);
  EXPECT_EQ(Order(), "a0 b-100 c-200 ") << "laid out again, nothing swapped";

  EXPECT_EQ(grid->GetGameObjIndex(nullptr), -1);
  // This relies on the layout just made: a, b and c hold rows 0 to 2 exactly.
  GameObject* d = grid->gameObject()->CreateChild("d");
  d->transform()->set_localPosition({0, -300, 0});
  EXPECT_EQ(grid->GetGameObjIndex(d->transform()), 3) << "d's own row does not count as taken";
  GameObject* e = grid->gameObject()->CreateChild("e");
  // With e in row 4, all five rows are held by children whose names differ from the outsider's.
  e->transform()->set_localPosition({0, -400, 0});
  GameObject* outsider = root->CreateChild("outsider");
  EXPECT_EQ(grid->GetGameObjIndex(outsider->transform()), -1) << "every row taken";
  auto* empty = root->CreateChild("empty")->AddComponent<Grid>();
  EXPECT_EQ(empty->GetGameObjIndex(items[0]), -1);
  EXPECT_EQ(empty->GetClosestGameObj(items[0], 0), -1);
}

TEST_F(GridTest, UndoPutsEveryEntryOfTheItemsNameBackAtItsIndex) {
  std::vector<Transform*> list{items[1], items[2], items[0]};
  Grid::Undo(list, items[0], 0);
  EXPECT_EQ(list, (std::vector<Transform*>{items[0], items[1], items[2]}));
  // The item is taken out first, leaving two entries, so index 7 is cut to 2.
  Grid::Undo(list, items[0], 7);
  EXPECT_EQ(list.back(), items[0]) << "an index past the end appends";
}

TEST(TableTest, StacksChildrenByTheirWidgetsHeight) {
  // A plain TEST has no fixture to run the stage's suite setup, so it is called by hand.
  uitest::UIStage::SetUpTestSuite();
  GameObject* go = GameObject::Create("table");
  auto* table = go->AddComponent<Table>();
  table->padding = 10;
  go->CreateChild("a")->AddComponent<Widget>()->height = 40;
  GameObject* b = go->CreateChild("b");
  b->AddComponent<Widget>();
  table->Reposition();
  // The offset is a's height of 40 plus the padding of 10; b's own height would only matter to a
  // child after it.
  EXPECT_EQ(b->transform()->localPosition().y, -50);
  GameObject::Destroy(go);
}

}  // namespace
