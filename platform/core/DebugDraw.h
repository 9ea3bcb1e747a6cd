#pragma once
// Debug lines and rays handed to the engine. Nothing is drawn headless: the
// lines are kept, with their expiry in game time, for tools and tests to read.

#include <mutex>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct DebugLine {
  Vector3 start;
  Vector3 end;
  Color color;
  double duration = 0;
  bool depthTest = true;
  bool isRay = false;
};

class DebugDraw {
 public:
  static void Line(Vector3 start, Vector3 end, Color color, double duration, bool depthTest);
  static void Ray(Vector3 start, Vector3 dir, Color color, double duration, bool depthTest);
  static std::vector<DebugLine> Lines();
  static void Clear();
};

}  // namespace platform
