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

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, ChildrenKeepOrderAndPathsResolve) {
  GameObject* root = GameObject::Create("UIRoot");
  for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(root->transform());
  Transform* b = root->transform()->Find("b");
  GameObject::Create("deep")->transform()->SetParent(b);
  ASSERT_EQ(root->transform()->childCount(), 3);
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "a");
  EXPECT_EQ(root->transform()->GetChild(2)->name(), "c");
  EXPECT_EQ(root->transform()->GetChild(3), nullptr);
  EXPECT_EQ(root->transform()->Find("b/deep")->name(), "deep");
  EXPECT_EQ(root->transform()->Find("b/none"), nullptr);

  b->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "b");
  EXPECT_EQ(b->GetSiblingIndex(), 0);

  b->gameObject()->SetActive(false);
  EXPECT_NE(root->transform()->Find("b/deep"), nullptr) << "inactive children are found by path";
  EXPECT_EQ(GameObject::Find("deep"), nullptr) << "but not by the global search";
  EXPECT_EQ(GameObject::Find("UIRoot/c")->name(), "c");
  EXPECT_EQ(GameObject::Find("/c"), nullptr);
}

TEST_F(TransformTest, WorldPositionFollowsParentRotationAndScale) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->set_localPosition({10, 0, 0});
  parent->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->set_localPosition({1, 0, 0});
  // 90 degrees about Y turns +X into -Z.
  ExpectNear(child->transform()->position(), {10, 0, -2});

  child->transform()->set_position({0, 0, 0});
  ExpectNear(child->transform()->position(), {0, 0, 0});
  ExpectNear(child->transform()->localPosition(), {0, 0, -5});
}

TEST_F(TransformTest, ReparentingKeepsWorldPositionAndRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  a->transform()->set_localPosition({5, 5, 5});
  GameObject* b = GameObject::Create("b");
  b->transform()->set_localPosition({1, 2, 3});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 2, 3});
  ExpectNear(b->transform()->localPosition(), {-4, -3, -2});

  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(TransformTest, MovingBelowAnInactiveParentDisablesTheSubtree) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c");
  EXPECT_TRUE(child->activeInHierarchy());
  child->transform()->SetParent(parent->transform());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace
