#pragma once
// A renderer that draws a polyline through its positions, in world space or
// in its object's local space. Nothing is drawn; the points and widths are
// there to be read.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform::render {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops the last ones; below 0 is 0.
  void set_positionCount(int count);
  // An index outside 0..positionCount-1 is refused with an error line.
  void SetPosition(int index, Vector3 position);
  // The origin for an index outside the points.
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& positions() const { return positions_; }

  float startWidth = 1;
  float endWidth = 1;
  // False: the points are in the object's local space and move with it.
  bool useWorldSpace = true;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace platform::render
