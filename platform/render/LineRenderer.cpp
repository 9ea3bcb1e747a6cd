#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace platform::render {

void LineRenderer::set_positionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    LogSink::Write(LogType::Error, "LineRenderer.SetPosition: index " + std::to_string(index) + " is outside the " +
                                       std::to_string(positionCount()) + " positions");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

}  // namespace platform::render
