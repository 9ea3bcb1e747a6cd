/*
 * Steps the follower components through a frame driver and checks the poses and active flags they
 * leave. Each test builds a small scene, changes the followed object between steps and looks at
 * the follower afterwards, since the followers act while the driver steps. Destruction is likewise
 * checked only after a step.
 */
#include "effects/Followers.h"

#include "effects/testing/EffectTest.h"
#include "platform/core/GameObject.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {
class FollowersTest : public effects_test::EffectTest {};
}  // namespace

TEST_F(FollowersTest, FollowNodeRidesAlongFromItsStartingPoseAndTakesItsNodeAlong) {
  GameObject* ship = GameObject::Create("ship");
  ship->transform()->set_position({10, 0, 0});
  GameObject* rider = GameObject::Create("rider");
  rider->transform()->set_position({12, 1, 0});
  auto* follow = rider->AddComponent<FollowNode>();
  follow->parentNode = ship->transform();
  follow->offsetPos = {0, 1, 0};
  follow->offsetRotate = {0, 90, 0};
  // The first step runs Start and then Update, so the rider already sits on its node: (12, 1, 0)
  // plus (0, 1, 0) gives (12, 2, 0).
  driver->Step();
  GameObject* node = follow->followNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name(), "FollowNode");
  EXPECT_EQ(node->transform()->parent(), ship->transform());
  ExpectNear(rider->transform()->position(), {12, 2, 0});

  // Seen from the ship the node lies at (2, 2, 0); a quarter turn about y carries the x part to
  // -z, giving (10, 2, -2) in the world.
  ship->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // the node swings about the ship
  driver->Step();
  ExpectNear(rider->transform()->position(), {10, 2, -2});
  ExpectNear(rider->transform()->forward(), {0, 0, -1}, 1e-3f);  // its own quarter turn plus the ship's

  platform::Object::Destroy(rider);
  driver->Step();
  EXPECT_EQ(ship->transform()->childCount(), 0) << "the node goes with the follower";

  // Without a parent node the node sits at the scene root and the object stays put.
  GameObject* alone = GameObject::Create("alone");
  auto* f2 = alone->AddComponent<FollowNode>();
  driver->Step();
  ASSERT_NE(f2->followNode(), nullptr);
  EXPECT_EQ(f2->followNode()->transform()->parent(), nullptr);
  // Removing the node by hand reaches the early return in Update, which must leave the object in
  // place.
  platform::Object::Destroy(f2->followNode());
  driver->Step(2);
  ExpectNear(alone->transform()->position(), {0, 0, 0});
}

TEST_F(FollowersTest, FollowUINodeMirrorsItsTargetsFlagOnlyAfterPlayAndGoesWithIt) {
  GameObject* target = GameObject::Create("target");
  GameObject* badge = GameObject::Create("badge");
  auto* f = badge->AddComponent<FollowUINode>();
  f->mTarget = target;
  f->Play();  // before the first start: undone by it
  target->SetActive(false);
  driver->Step();
  EXPECT_TRUE(badge->activeSelf());
  f->Play();
  driver->Step();
  EXPECT_FALSE(badge->activeSelf()) << "follows the target off";
  target->SetActive(true);
  // An inactive object runs no update: the follower stays off until shown.
  driver->Step();
  EXPECT_FALSE(badge->activeSelf());
  badge->SetActive(true);
  // The Ref is taken while the badge is alive; two steps let the target go first and the badge's
  // own Update then find it missing.
  platform::Ref<GameObject> kept = badge;
  platform::Object::Destroy(target);
  driver->Step(2);
  EXPECT_FALSE(kept) << "gone with its target";
}

TEST_F(FollowersTest, WorldPositionAndTargetFollowersCopyWhatTheyAreTold) {
  GameObject* target = GameObject::Create("target");
  target->transform()->set_position({1, 2, 3});
  target->transform()->set_rotation(Quaternion::Euler(0, 45, 0));

  GameObject* a = GameObject::Create("a");
  auto* byPos = a->AddComponent<FollowWorldPos>();
  driver->Step();
  // no target: stays

  ExpectNear(a->transform()->position(), {0, 0, 0});
  byPos->m_Target = target->transform();
  byPos->m_Offset = {0, 5, 0};
  driver->Step();
  ExpectNear(a->transform()->position(), {1, 7, 3});
  EXPECT_EQ(a->transform()->rotation(), Quaternion::identity());

  GameObject* b = GameObject::Create("b");
  GameObject* check = GameObject::Create("check");
  auto* byTarget = b->AddComponent<FollowTarget>();
  byTarget->target = target->transform();
  byTarget->offset = {1, 0, 0};
  byTarget->isUpdateRotate = true;
  byTarget->checkRotateTr = check->transform();
  byTarget->rotateOffset = {0, 0, 9};
  driver->Step();
  // an unturned check adds nothing

  ExpectNear(b->transform()->position(), {2, 2, 3});
  ExpectNear(b->transform()->forward(), target->transform()->forward());
  check->transform()->set_localRotation(Quaternion::Euler(0, 10, 0));
  // The check object's local rotation is no longer the identity, so rotateOffset counts: (2, 2, 3)
  // plus (0, 0, 9) gives z = 12. The result starts from the target again, not from the previous
  // frame.
  driver->Step();
  ExpectNear(b->transform()->position(), {2, 2, 12});

  // Late: it runs after another behaviour moved the target in its update.
  struct Mover : platform::MonoBehaviour {
    void Update() override { transform()->set_position(transform()->position() + Vector3{0, 1, 0}); }
  };
  // The follower is made before the mover, so following in Update could copy the place the target
  // had one frame earlier. LateUpdate makes the equality below independent of that order.
  GameObject* late = GameObject::Create("late");
  auto* lateFollow = late->AddComponent<FollowTarget>();
  GameObject* moving = GameObject::Create("moving");
  moving->AddComponent<Mover>();
  lateFollow->target = moving->transform();
  lateFollow->isLateUpdate = true;
  driver->Step();
  ExpectNear(late->transform()->position(), moving->transform()->position());
}
