#pragma once
// Position, rotation and scale of a scene object, and its place in the
// hierarchy (parent and ordered children).

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Matrix4x4.h"

namespace platform {

class Transform final : public Component {
 public:
  Transform* parent() const;
  // Moves this object below `parent` (nullptr: to the root of its scene),
  // as the last child. With worldPositionStays the world position, rotation
  // and scale are kept, otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child by name, or a path of names "a/b/c" below this transform;
  // inactive children are found too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void set_position(Vector3 world);
  Quaternion rotation() const;
  void set_rotation(Quaternion world);
  Vector3 lossyScale() const;

  // Rotations as Euler angles in degrees (Quaternion::Euler); read back,
  // each angle lies in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg.x, deg.y, deg.z); }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 deg) { set_rotation(Quaternion::Euler(deg.x, deg.y, deg.z)); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // The product of the local translation-rotation-scale matrices from the
  // root down to this transform, and its inverse.
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

 private:
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
