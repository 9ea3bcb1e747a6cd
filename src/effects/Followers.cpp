/*
 * Matches a component's own object to another one, frame by frame, in pose, position or active
 * flag. The other object is held through a Ref and looked up again in each update, so a destroyed
 * target is noticed. FollowNode alone makes a helper object in Start, lets the hierarchy carry it
 * and copies its pose in Update.
 */
#include "effects/Followers.h"

using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

void FollowNode::Start() {
  GameObject* node = GameObject::Create("FollowNode");
  node->transform()->SetParent(parentNode.get());
  // The world position is set after the parent, so the node starts at the object's own place plus
  // offsetPos whatever the parent's pose.
  node->transform()->set_position(transform()->position() + offsetPos);
  const Vector3 e = transform()->eulerAngles() + offsetRotate;
  node->transform()->set_rotation(Quaternion::Euler(e.x, e.y, e.z));
  followNode_ = node;
}

void FollowNode::Update() {
  GameObject* node = followNode_.get();
  if (node == nullptr) return;  // destroyed with its parent: the object stays where it was
  transform()->set_position(node->transform()->position());
  transform()->set_rotation(node->transform()->rotation());
}

void FollowNode::OnDestroy() {
  if (GameObject* node = followNode_.get()) platform::Object::Destroy(node);
}

void FollowUINode::Update() {
  if (!isStart) return;
  GameObject* target = mTarget.get();
  if (target == nullptr) {
    platform::Object::Destroy(gameObject());
    return;
  }
  if (gameObject()->activeSelf() != target->activeSelf()) gameObject()->SetActive(target->activeSelf());
}

void FollowWorldPos::Update() {
  if (Transform* t = m_Target.get()) transform()->set_position(t->position() + m_Offset);
}

void FollowTarget::Update() {
  if (!isLateUpdate) Follow();
}

void FollowTarget::LateUpdate() {
  if (isLateUpdate) Follow();
}

void FollowTarget::Follow() {
  Transform* t = target.get();
  Transform* self = tr.get();
  if (t == nullptr || self == nullptr) return;
  if (isUpdateRotate) self->set_rotation(t->rotation());
  // Placing from the target afresh each time keeps the rotateOffset added below from building up.
  self->set_position(t->position() + offset);
  if (Transform* check = checkRotateTr.get(); check != nullptr && check->localRotation() != Quaternion::identity())
    self->set_localPosition(self->localPosition() + rotateOffset);
}
