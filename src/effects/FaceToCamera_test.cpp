/*
 * Checks the direction a FaceToCamera board ends up facing, for its look-at and angle-copying
 * modes, both spaces and the camera list. The fixture puts a tilted main camera at (3, 4, 0) and a
 * board at the origin; tests change the settings, take a step and compare the board's axes or
 * angles.
 */
#include "effects/FaceToCamera.h"

#include "effects/testing/EffectTest.h"
#include "platform/core/GameObject.h"

using com::engine::FaceToCamera;
using effects_test::ExpectNear;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using platform::render::Camera;

namespace {

class FaceToCameraTest : public effects_test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    eye = GameObject::Create("eye");
    eye->set_tag("MainCamera");
    camera = eye->AddComponent<Camera>();
    eye->transform()->set_position({3, 4, 0});
    // Three different angles, none of them zero, so the copy rows show exactly which one was
    // cleared.
    eye->transform()->set_rotation(Quaternion::Euler(20, 30, 40));
    board = GameObject::Create("board");
    face = board->AddComponent<FaceToCamera>();
  }
  GameObject* eye = nullptr;
  GameObject* board = nullptr;
  Camera* camera = nullptr;
  FaceToCamera* face = nullptr;
};

}  // namespace

TEST_F(FaceToCameraTest, TheLockedAxisDecidesHowTheBoardTurns) {
  // The first step runs Start, which fills in the missing target.
  driver->Step();
  ASSERT_EQ(face->target.get(), eye->transform()) << "the main camera by default";
  const struct {
    bool lookAt;
    FaceToCamera::LockAxis lock;
    Vector3 forward;  // the board's forward after the turn
    Vector3 euler;    // or, for copies, its Euler angles
  } table[] = {
      // World look-at: the locked component of the target takes the board's own (0).
      {true, FaceToCamera::LockAxis::Y, {1, 0, 0}, {}},
      {true, FaceToCamera::LockAxis::X, {0, 1, 0}, {}},
      {true, FaceToCamera::LockAxis::NONE, {0.6f, 0.8f, 0}, {}},
      // Copies of the camera's angles with one set to 0.
      {false, FaceToCamera::LockAxis::Y, {}, {20, 0, 40}},
      {false, FaceToCamera::LockAxis::X, {}, {0, 30, 40}},
      {false, FaceToCamera::LockAxis::Z, {}, {20, 30, 0}},
      {false, FaceToCamera::LockAxis::NONE, {}, {20, 30, 40}},
  };
  for (const auto& row : table) {
    face->lookAt = row.lookAt;
    face->lockAxis = row.lock;
    // Each row starts from an unturned board, so a row that did nothing could not pass on the
    // previous row's result.
    board->transform()->set_rotation(Quaternion::identity());
    driver->Step();
    if (row.lookAt)
      ExpectNear(board->transform()->forward(), Vector3{row.forward.x, row.forward.y, row.forward.z}.normalized());
    else
      ExpectNear(board->transform()->eulerAngles(), row.euler, 0.01f);
  }
}

TEST_F(FaceToCameraTest, SelfSpaceLocksTheAxisInTheBoardsOwnFrame) {
  board->transform()->set_rotation(Quaternion::Euler(0, 0, 90));  // own y is world -x
  face->space = platform::Space::Self;
  face->lockAxis = FaceToCamera::LockAxis::Y;
  eye->transform()->set_position({-5, 0, 5});  // 5 along own y and 5 along own z
  driver->Step();
  // Clearing own y leaves the point (0, 0, 5). World space would instead have kept the camera's x
  // and faced about (-0.71, 0, 0.71).
  ExpectNear(board->transform()->forward(), {0, 0, 1});
  // turned about its own up

  ExpectNear(board->transform()->up(), {-1, 0, 0});
}

TEST_F(FaceToCameraTest, TheFirstActiveListedCameraIsTheTargetAndNoneLeavesTheBoard) {
  GameObject* a = GameObject::Create("a");
  auto* ca = a->AddComponent<Camera>();
  a->transform()->set_position({0, 0, -5});
  GameObject* b = GameObject::Create("b");
  auto* cb = b->AddComponent<Camera>();
  b->transform()->set_position({5, 0, 0});
  face->lockAxis = FaceToCamera::LockAxis::NONE;
  face->cameras = {ca, cb};
  // The first entry is skipped for being inactive; had it been used, the board would face (0, 0,
  // -1).
  a->SetActive(false);
  driver->Step();
  EXPECT_EQ(face->target.get(), b->transform());
  ExpectNear(board->transform()->forward(), {1, 0, 0});
  b->SetActive(false);
  // A rotation that none of the cameras would produce, so any turn made in the next step shows.
  board->transform()->set_rotation(Quaternion::Euler(0, 10, 0));
  driver->Step();
  EXPECT_EQ(face->target.get(), nullptr);
  EXPECT_EQ(board->transform()->rotation(), Quaternion::Euler(0, 10, 0)) << "no active camera: unchanged";
}
