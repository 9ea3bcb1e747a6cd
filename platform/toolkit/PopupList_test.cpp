/*
 * Drives a popup with three items through direct calls and simulated touches, then compares the
 * recorded calls and events with the exact expected order. The stage supplies the root object, the
 * frame driver and the record that Take reads. Touch positions follow from the item height of 30,
 * so a changed default height or popup position would make the taps miss. The cases cover
 * reporting, choosing an item, the legacy message, the background copies and the highlight sprite.
 */
#include "platform/toolkit/PopupList.h"

#include <gtest/gtest.h>

#include "platform/core/Messages.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

// A popup at the screen's centre whose list opens below it: item i at
// screen y 540 - 30 (i + 1).
class PopupListTest : public uitest::UIStage {
 protected:
  // show_evtKey and close_arg stay empty on purpose of the expected strings: a show is recorded as
  // "event  s popup" with two spaces, and a close as "event CLOSE  popup".
  void SetUp() override {
    UIStage::SetUp();
    GameObject* go = Element("popup", {960, 540}, {200, 30});
    popup = go->AddComponent<PopupList>();
    popup->items = {"one", "two", "three"};
    popup->evtKey = "CHG";
    popup->show_arg = "s";
    popup->close_evtKey = "CLOSE";
  }
  // A frame runs after the press and another after the release, so that the input code sees the
  // two as separate states.
  void Tap(Vector2 at) {
    Input::TouchDown(0, at);
    driver->Step();
    Input::TouchUp(0);
    driver->Step();
  }
  PopupList* popup = nullptr;
};

// Five of the calls could report but four events are expected: three from Show, whether it opened
// or not, and one from the first Close. The second Close finds no list and returns early.
TEST_F(PopupListTest, ShowReportsEvenAnEmptyKeyWhetherOrNotTheListOpened) {
  popup->Show();
  EXPECT_TRUE(popup->isOpen());
  popup->Show();  // already open: deselects
  popup->Close();
  popup->Close();  // nothing open: nothing closes
  popup->items.clear();
  popup->Show();
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(Take(), (V{"event  s popup", "event  s popup", "event CLOSE  popup", "event  s popup"}));
}

TEST_F(PopupListTest, ATapOnAnItemChangesTheValueThenReportsThenCloses) {
  // The handler records the value it reads, which shows that the new value is in place before
  // handlers run.
  popup->onChange->push_back([this] { calls.push_back("handler " + popup->value()); });
  Tap({960, 540});
  ASSERT_TRUE(popup->isOpen());
  // The second item is at 540 - 30 * 2 = 480.
  Tap({960, 480});
  EXPECT_EQ(popup->value(), "two");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(Take(), (V{"event  s popup", "handler two", "event CHG  popup", "event CLOSE  popup"}));
}

TEST_F(PopupListTest, WithoutChangeHandlersTheLegacyMessageGoesAndNothingIsReported) {
  struct Receiver : MonoBehaviour {
    std::vector<std::string>* calls = nullptr;
    void OnPicked(const std::string& v) { calls->push_back("message " + v); }
  };
  GameObject* r = root->CreateChild("receiver");
  r->AddComponent<Receiver>()->calls = &calls;
  Messages::Register<Receiver>("OnPicked", &Receiver::OnPicked);
  // Resetting the optional is not the same as an empty handler list: an empty list would still
  // send the change event, while nullopt takes the legacy path.
  popup->onChange.reset();
  popup->eventReceiver = r;
  popup->functionName = "OnPicked";
  popup->set_value("three");
  EXPECT_EQ(Take(), (V{"message three"}));
  // Removes the registration so that it does not carry over into other tests.
  Messages::Unregister<Receiver>("OnPicked");
}

TEST_F(PopupListTest, ItemsGetTheBackgroundCopyAndTheHoveredOneTheHoverColour) {
  GameObject* back = root->CreateChild("itemBack");
  back->AddComponent<Sprite>()->depth = 0;
  back->transform()->set_localPosition({5, 0, 0});
  // The source is inactive, so the active copies below show that Show switches them on itself.
  back->SetActive(false);
  popup->backItemGo = "itemBack";
  popup->IsChangeLbColor = true;
  popup->Show();
  ASSERT_EQ(popup->backItemSource(), back);
  for (Label* l : popup->itemLabels()) {
    SCOPED_TRACE(l->text());
    ASSERT_EQ(l->transform()->childCount(), 1);
    GameObject* copy = l->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Sprite>()->depth, l->depth + 1);
    EXPECT_EQ(copy->transform()->localPosition().x, 5);
  }
  // The third item is at 540 - 30 * 3 = 450. The press alone is enough to highlight it; the value
  // changes on release.
  Input::TouchDown(0, {960, 450});  // over "three"
  driver->Step();
  const auto labels = popup->itemLabels();
  EXPECT_EQ(popup->highlighted(), labels[2]);
  EXPECT_EQ(labels[2]->color, popup->lbColor);
  EXPECT_EQ(labels[0]->color, popup->textColor);
  // Releasing over the item counts as a click, which closes the list and clears the copy source.
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(popup->backItemSource(), nullptr) << "dropped when the list closes";

  // No sibling has this name, so the list opens with bare labels.
  popup->backItemGo = "nothing";
  popup->Show();
  EXPECT_EQ(popup->itemLabels()[0]->transform()->childCount(), 0);
}

TEST_F(PopupListTest, TheHighlightSpriteSitsBehindTheHighlightedItemOnly) {
  auto* atlas = root->CreateChild("atlas_common")->AddComponent<Atlas>();
  popup->gameObject()->AddComponent<Sprite>()->set_atlas(atlas);
  popup->highlightSprite = "list_hl";
  popup->Show();
  GameObject* h = popup->highlightObject();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->name(), "Highlight");
  EXPECT_FALSE(h->activeSelf()) << "no value yet, so no item is highlighted";
  auto* sprite = h->GetComponent<Sprite>();
  EXPECT_EQ(sprite->atlas(), atlas);
  EXPECT_EQ(sprite->spriteName, "list_hl");
  // The height comes from the default itemHeight, while the width checked below follows the
  // highlighted label.
  EXPECT_EQ(sprite->height, 30);

  Input::TouchDown(0, {960, 480});  // over "two"
  driver->Step();
  Label* two = popup->itemLabels()[1];
  ASSERT_EQ(popup->highlighted(), two);
  EXPECT_TRUE(h->activeSelf());
  EXPECT_EQ(h->transform()->localPosition(), two->transform()->localPosition());
  EXPECT_EQ(sprite->width, two->width);
  EXPECT_LT(sprite->depth, two->depth);
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(popup->value(), "two");
  EXPECT_EQ(popup->highlightObject(), nullptr) << "gone with the list";

  // The value is now "two", so reopening highlights that item without a hover.
  popup->Show();
  ASSERT_NE(popup->highlightObject(), nullptr);
  EXPECT_TRUE(popup->highlightObject()->activeSelf()) << "the current value's item, at once";
  EXPECT_EQ(popup->highlightObject()->transform()->localPosition(),
            popup->itemLabels()[1]->transform()->localPosition());
  popup->Close();
  // An empty sprite name means that no highlight object is made at all.
  popup->highlightSprite = "";
  popup->Show();
  EXPECT_EQ(popup->highlightObject(), nullptr);
}

}  // namespace
