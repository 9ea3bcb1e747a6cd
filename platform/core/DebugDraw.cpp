#include "platform/core/DebugDraw.h"

#include "platform/core/GlobalState.h"

namespace platform {
namespace {
std::mutex g_mutex;
std::vector<DebugLine>& Store() {
  static std::vector<DebugLine>* lines = new std::vector<DebugLine>();
  return *lines;
}
constexpr size_t kMaxLines = 4096;  // a tool that draws every frame must not grow the store forever
void Add(DebugLine line) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& s = Store();
  if (s.size() >= kMaxLines) s.erase(s.begin());
  s.push_back(line);
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("DebugDraw", &DebugDraw::Clear);
}  // namespace

void DebugDraw::Line(Vector3 start, Vector3 end, Color color, double duration, bool depthTest) {
  Add(DebugLine{start, end, color, duration, depthTest, false});
}
void DebugDraw::Ray(Vector3 start, Vector3 dir, Color color, double duration, bool depthTest) {
  Add(DebugLine{start, start + dir, color, duration, depthTest, true});
}
std::vector<DebugLine> DebugDraw::Lines() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Store();
}
void DebugDraw::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Store().clear();
}

}  // namespace platform
