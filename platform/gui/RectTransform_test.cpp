#include "platform/gui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;
using platform::gui::RectTransform;

namespace {

TEST(RectTransformTest, AnchoredPositionIsTheLocalPositionSeenFromTheAnchors) {
  GlobalState::Reset();
  GameObject* parent = GameObject::Create("parent");
  auto* p = parent->AddComponent<RectTransform>();
  p->sizeDelta = {200, 100};
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, anchored;
    Vector3 local;
    Vector2 size;
  };
  // The parent's rectangle runs from (-100, -50) to (100, 50).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3, 4}, {3, 4, 7}, {10, 20}},
      {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {-100, -50, 7}, {10, 20}},
      {{1, 1}, {1, 1}, {0, 0}, {-5, -5}, {95, 45, 7}, {10, 20}},
      // Stretched: the pivot picks the reference between the anchors, and
      // the size grows with the parent.
      {{0, 0}, {1, 1}, {0, 1}, {1, 1}, {-99, 51, 7}, {210, 120}},
  };
  for (const Case& c : cases) {
    GameObject* child = parent->CreateChild("child");
    auto* r = child->AddComponent<RectTransform>();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->sizeDelta = {10, 20};
    child->transform()->set_localPosition({0, 0, 7});
    r->set_anchoredPosition(c.anchored);
    EXPECT_EQ(child->transform()->localPosition(), c.local);
    EXPECT_EQ(r->anchoredPosition(), c.anchored);
    EXPECT_EQ(r->rect().size(), c.size);
    EXPECT_EQ(r->rect().position(), Vector2(-c.pivot.x * c.size.x, -c.pivot.y * c.size.y));
  }
  // Without a parent rectangle the anchored position is the local one.
  auto* loose = GameObject::Create("loose")->AddComponent<RectTransform>();
  loose->anchorMin = {0, 0};
  loose->transform()->set_localPosition({8, 9, 1});
  EXPECT_EQ(loose->anchoredPosition(), Vector2(8, 9));
  GlobalState::Reset();
}

}  // namespace
