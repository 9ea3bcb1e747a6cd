/*
 * Checks how transforms keep their place in the tree and derive world values from it. The fixture
 * resets the global state around each test, because objects live in one World for the whole
 * process. The first tests cover sibling order, path search, reparenting and the active state; the
 * later ones cover axes, LookAt, turning about a point and Slerp. Expected vectors are worked out
 * by hand and compared through ExpectNear.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;

namespace {

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

// Quarter turns in float leave tiny residues where exact math gives 0, so components are compared
// with a tolerance.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, ChildrenKeepOrderAndPathsResolve) {
  GameObject* root = GameObject::Create("UIRoot");
  // New objects begin as scene roots; SetParent then appends them, which gives the order a, b, c.
  for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(root->transform());
  Transform* b = root->transform()->Find("b");
  GameObject::Create("deep")->transform()->SetParent(b);
  ASSERT_EQ(root->transform()->childCount(), 3);
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "a");
  EXPECT_EQ(root->transform()->GetChild(2)->name(), "c");
  EXPECT_EQ(root->transform()->GetChild(3), nullptr);
  EXPECT_EQ(root->transform()->Find("b/deep")->name(), "deep");
  EXPECT_EQ(root->transform()->Find("b/none"), nullptr);

  // b moves from index 1 to 0, so the order becomes b, a, c.
  b->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "b");
  EXPECT_EQ(b->GetSiblingIndex(), 0);

  b->gameObject()->SetActive(false);
  EXPECT_NE(root->transform()->Find("b/deep"), nullptr) << "inactive children are found by path";
  EXPECT_EQ(GameObject::Find("deep"), nullptr) << "but not by the global search";
  EXPECT_EQ(GameObject::Find("UIRoot/c")->name(), "c");
  // c sits below UIRoot, so the global search finds nothing for "/c". Transform::Find, by
  // contrast, skips empty names.
  EXPECT_EQ(GameObject::Find("/c"), nullptr);
}

TEST_F(TransformTest, WorldPositionFollowsParentRotationAndScale) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->set_localPosition({10, 0, 0});
  parent->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("c");
  // With false the local values stay, so the child takes on the parent's turn and scale without
  // compensation.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->set_localPosition({1, 0, 0});
  // 90 degrees about Y turns +X into -Z.
  ExpectNear(child->transform()->position(), {10, 0, -2});

  child->transform()->set_position({0, 0, 0});
  ExpectNear(child->transform()->position(), {0, 0, 0});
  // Undoing the parent: (0, 0, 0) minus (10, 0, 0) is (-10, 0, 0), turned back it is (0, 0, -10),
  // and halved (0, 0, -5).
  ExpectNear(child->transform()->localPosition(), {0, 0, -5});
}

TEST_F(TransformTest, ReparentingKeepsWorldPositionAndRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  a->transform()->set_localPosition({5, 5, 5});
  GameObject* b = GameObject::Create("b");
  b->transform()->set_localPosition({1, 2, 3});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 2, 3});
  // The parent has no turn or scale, so local is a plain difference: 1 - 5, 2 - 5, 3 - 5.
  ExpectNear(b->transform()->localPosition(), {-4, -3, -2});

  // b is already below a, so this would close a ring; the call changes nothing and a stays a root.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(TransformTest, MovingBelowAnInactiveParentDisablesTheSubtree) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c");
  EXPECT_TRUE(child->activeInHierarchy());
  child->transform()->SetParent(parent->transform());
  // The child's own flag is untouched by the move; its effective state is what follows the parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace

TEST_F(TransformTest, AxesLookAtAndTurnsFollowTheWorldRotation) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
  GameObject* go = GameObject::Create("child");
  go->transform()->SetParent(parent->transform(), false);
  // A quarter turn about y: +z becomes +x, +x becomes -z.
  ExpectNear(go->transform()->forward(), {1, 0, 0});
  ExpectNear(go->transform()->right(), {0, 0, -1});
  ExpectNear(go->transform()->up(), {0, 1, 0});

  struct Case {
    Vector3 target, up, forward, upAxis;
  };
  // The object sits at the origin, so a target is also its direction. Its parent is turned, so
  // these cases fail if LookAt writes the world rotation as a local one. In the last case the up
  // axis is world up without its part along forward: (0, 1, 0) - (0.5, 0.5, 0) = (-0.5, 0.5, 0),
  // then brought to length one.
  const Case cases[] = {
      {{0, 0, 5}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {{3, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -2}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 4, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},  // looking up, +z as up
      {{1, 1, 0}, {0, 1, 0}, {0.70710678f, 0.70710678f, 0}, {-0.70710678f, 0.70710678f, 0}},
  };
  for (const Case& c : cases) {
    go->transform()->LookAt(c.target, c.up);
    ExpectNear(go->transform()->forward(), c.forward);
    ExpectNear(go->transform()->up(), c.upAxis);
  }
  const Quaternion before = go->transform()->rotation();
  go->transform()->LookAt(go->transform()->position());
  EXPECT_EQ(go->transform()->rotation(), before) << "no direction to look along";
  // Up and direction are parallel here, so up does not settle the roll; just the forward axis is
  // checked.
  go->transform()->LookAt({0, 7, 0});  // straight up with the world up: still a valid turn
  ExpectNear(go->transform()->forward(), {0, 1, 0});
}

TEST_F(TransformTest, RotateTurnsAboutOwnAxesAndRotateAroundMovesAboutAPoint) {
  Transform* t = GameObject::Create("t")->transform();
  t->set_localRotation(Quaternion::Euler(0, 90, 0));
  // Forward points along +x after the first turn, and a quarter turn about -z takes +x to -y.
  t->Rotate({90, 0, 0});  // about its own x, which points along world -z
  ExpectNear(t->forward(), {0, -1, 0});

  Transform* orbit = GameObject::Create("orbit")->transform();
  orbit->set_position({3, 2, 0});
  // The offset from the point is (2, 2, 0); the turn makes it (0, 2, -2), and adding (1, 0, 0)
  // gives (1, 2, -2). The object's own rotation turns along.
  orbit->RotateAround({1, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(orbit->position(), {1, 2, -2});
  ExpectNear(orbit->forward(), {1, 0, 0});
  orbit->RotateAround({1, 0, 0}, {0, 1, 0}, -90);
  ExpectNear(orbit->position(), {3, 2, 0});
}

TEST_F(TransformTest, SlerpTakesTheShortWayAndClamps) {
  const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  // Half of 90 degrees is 45, whose sine and cosine are both 0.7071.
  ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), {0.70710678f, 0, 0.70710678f});
  ExpectNear(Quaternion::Slerp(a, b, 2.0f) * Vector3::forward(), {1, 0, 0});
  ExpectNear(Quaternion::Slerp(a, b, -1.0f) * Vector3::forward(), {0, 0, 1});
  // Without a sign flip, the way from a to this form would be a 270 degree turn in the other
  // direction.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // the same turn written the long way
  ExpectNear(Quaternion::Slerp(a, negB, 0.5f) * Vector3::forward(), {0.70710678f, 0, 0.70710678f});
}
