#pragma once
// Components that pin an object to another: to a node it rides along with,
// to a world position, to a target's pose, or (for UI) to a target's
// active state.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

// Rides along with parentNode from the pose the object had when started,
// through a child "FollowNode" made below parentNode (the scene root when
// none); the node goes with the component.
class FollowNode : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> parentNode;
  platform::Vector3 offsetPos;
  platform::Vector3 offsetRotate;  // Euler angles added to the object's own

  platform::GameObject* followNode() const { return followNode_.get(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::GameObject> followNode_;
};

// Mirrors its target's own active flag once Play is called; destroys its
// own object when the target is gone. It does not move its object: the UI
// places it, and mOffset is kept for the views that set it.
class FollowUINode : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::GameObject> mTarget;
  platform::Vector2 mOffset;

  void Play() { isStart = true; }
  bool started_following() const { return isStart; }

  void Start() override { isStart = false; }
  void Update() override;

 private:
  bool isStart = false;
};

class FollowWorldPos : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> m_Target;
  platform::Vector3 m_Offset;

  void Update() override;
};

class FollowTarget : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> target;
  platform::Vector3 offset;
  bool isLateUpdate = false;
  bool isUpdateRotate = false;
  platform::Ref<platform::Transform> checkRotateTr;
  platform::Vector3 rotateOffset;

  void Start() override { tr = transform(); }
  void Update() override;
  void LateUpdate() override;

 private:
  void Follow();
  platform::Ref<platform::Transform> tr;
};
