/*
 * Drives DragDropItem with simulated touches on a three-row grid and checks layout, flags and the
 * exact sequence of events. The touch starts at the screen's centre, where row a sits, and each
 * input change is followed by a driver step. Take returns what was recorded since the previous
 * Take; an event entry reads key, argument and object name, with a dash for no object.
 */
#include "platform/toolkit/DragDropItem.h"

#include <gtest/gtest.h>

#include "platform/toolkit/Grid.h"
#include "platform/toolkit/Widget.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

// A one-column grid of cell height 100 at the screen's centre: rows a, b, c
// at y 0, -100, -200, each a 400 x 100 drag-drop item.
class DragDropTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    GameObject* gridGo = root->CreateChild("grid");
    gridGo->set_layer(kUILayer);
    grid = gridGo->AddComponent<Grid>();
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = 100;
    for (const char* n : {"a", "b", "c"}) {
      GameObject* row = gridGo->CreateChild(n);
      row->set_layer(kUILayer);
      row->AddComponent<physics::BoxCollider>()->size = {400, 100, 1};
      auto* item = row->AddComponent<DragDropItem>();
      item->arg = n;
      item->DragStartEvtKey = "START";
      item->DragCloneStartOriginalEvtKey = "ORIGINAL";
      item->DragEndEvtKey = "END";
      item->DragReleaseEvtKey = "RELEASE";
      item->isExchange = true;
      items.push_back(item);
    }
    // The first step runs the grid's Start, so the rows are in their cells before a touch arrives.
    driver->Step();
  }
  // Presses at the centre, moves by dy screen pixels, then releases.
  void Drag(float dy, bool release = true) {
    Input::TouchDown(0, {960, 540});
    driver->Step();
    Input::TouchMove(0, {960, 540 + dy});
    driver->Step();
    // Leaving the finger down lets a test look at the state in the middle of a drag.
    if (!release) return;
    Input::TouchUp(0);
    driver->Step();
  }
  // Gives name and whole-number y for each child in grid order, with a space after each, so one
  // string checks both order and placement.
  std::string Order() {
    std::string out;
    for (Transform* t : grid->GetChildList())
      out += t->gameObject()->name() + std::to_string(static_cast<int>(t->localPosition().y)) + " ";
    return out;
  }
  Grid* grid = nullptr;
  std::vector<DragDropItem*> items;
};

// At y -180 row a is 80 from b and 20 from c. Only 20 is below half the cell height of 100, so c
// is the partner, and row 0 is the one left free.
TEST_F(DragDropTest, RowZeroDroppedNearTheLastRowExchangesWithIt) {
  Drag(-180, false);
  EXPECT_TRUE(items[0]->dragging());
  EXPECT_FLOAT_EQ(items[0]->transform()->localScale().x, 1.06f);
  EXPECT_FLOAT_EQ(items[0]->transform()->localPosition().y, -180);
  EXPECT_FALSE(items[0]->GetComponent<physics::BoxCollider>()->enabled());
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(items[0]->fromIndex, 0);
  EXPECT_EQ(items[0]->toIndex, 2);
  EXPECT_EQ(Order(), "c0 b-100 a-200 ");
  EXPECT_FLOAT_EQ(items[0]->transform()->localScale().x, 1);
  EXPECT_TRUE(items[0]->GetComponent<physics::BoxCollider>()->enabled());
  // The end event comes last because OnDragEnd sends it after Release, and it names the item
  // rather than the surface.
  EXPECT_EQ(Take(), (V{"event START a a", "event RELEASE a c", "event END a a"}))
      << "the release names the surface under the touch";
}

// At y -450 the nearest row is c, 250 away and past the limit of 50, so toIndex is -1 and the rows
// go back to their cells.
TEST_F(DragDropTest, AFarDropGivesNoPartnerAndKeepsTheOrder) {
  Drag(-450);
  EXPECT_EQ(items[0]->fromIndex, 0);
  EXPECT_EQ(items[0]->toIndex, -1);
  EXPECT_EQ(Order(), "a0 b-100 c-200 ");
  EXPECT_EQ(Take(), (V{"event START a a", "event RELEASE a -", "event END a a"}));
}

TEST_F(DragDropTest, ACloneTakesTheTouchAndReportsInOrder) {
  struct Pressable : MonoBehaviour, UIEventTarget {
    std::vector<std::string>* calls = nullptr;
    void OnPress(bool p) override { calls->push_back(std::string("press ") + (p ? "on" : "off")); }
    void OnHover(bool h) override { calls->push_back(std::string("hover ") + (h ? "on" : "off")); }
  };
  // Presses and hovers go into the same list as the events, so the expectations below also check
  // the order between the two kinds.
  items[0]->gameObject()->AddComponent<Pressable>()->calls = &calls;
  items[0]->cloneOnDrag = true;
  items[0]->isExchange = false;
  Drag(-30, false);
  const V started = Take();
  // START names a and not the copy because OnClone passes the original's object. The last two
  // entries come from the notifications that end the original's press and hover.
  EXPECT_EQ(started, (V{"hover on", "press on", "event ORIGINAL a a", "event START a a", "press off", "hover off"}));
  GameObject* copy = nullptr;
  for (Transform* t : grid->GetChildList())
    if (t->gameObject()->GetComponent<DragDropItem>()->isClone()) copy = t->gameObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, -300) << "laid out in the grid's next cell";
  // The finger was at 510 after the first move, so going to 480 adds -30 to the copy's y of -300.
  Input::TouchMove(0, {960, 480});
  driver->Step();
  EXPECT_FLOAT_EQ(copy->transform()->localPosition().y, -330) << "the copy took over the touch";
  EXPECT_EQ(Take(), (V{"hover off"})) << "the touch left the original";
  EXPECT_FLOAT_EQ(items[0]->transform()->localPosition().y, 0) << "the original stays";
  Ref<GameObject> copyRef(copy);
  Input::TouchUp(0);
  driver->Step();
  EXPECT_FALSE(copyRef) << "the copy is gone after the drop";
  // There is no RELEASE entry, since Release returns early for a clone.
  EXPECT_EQ(Take(), (V{"event END a a(Clone)"}));
}

// OnDragStart returns before anything is moved or sent, so neither the order nor the event list
// changes.
TEST_F(DragDropTest, AnItemThatIsNotInteractableDoesNotDrag) {
  items[0]->interactable = false;
  Drag(-180);
  EXPECT_FALSE(items[0]->dragging());
  EXPECT_EQ(Order(), "a0 b-100 c-200 ");
  EXPECT_EQ(Take(), V{});
  EXPECT_FLOAT_EQ(items[0]->transform()->localScale().x, 1) << "the drag end resets the scale always";
}

TEST_F(DragDropTest, AContainerUnderTheDropTakesTheItem) {
  GameObject* box = root->CreateChild("box");
  box->set_layer(kUILayer);
  box->transform()->set_localPosition({0, -400, 0});
  box->AddComponent<physics::BoxCollider>()->size = {400, 100, 1};
  box->AddComponent<DragDropContainer>();
  // The box is 100 high around y -400, so a touch moved down by 400 ends on its middle. Row a then
  // leaves the grid, and b and c move up one cell.
  Drag(-400);
  EXPECT_EQ(items[0]->transform()->parent(), box->transform());
  EXPECT_EQ(Order(), "b0 c-100 ") << "the grid closed the gap";
  EXPECT_EQ(Take(), (V{"event START a a", "event RELEASE a box", "event END a a"}));
}

}  // namespace
