#pragma once
// A reflection probe rendered on request. Headless, a render is a request
// with an id that counts as finished from the frame after it was made.

#include <cstdint>
#include <map>

#include "platform/core/Component.h"

namespace platform::render {

class ReflectionProbe : public Behaviour {
 public:
  // Starts a render and gives its id (1, 2, ... per probe).
  int RenderProbe();
  // True once the render with that id has finished; false for an id this
  // probe never gave.
  [[nodiscard]] bool IsFinishedRendering(int renderId) const;
  int renderCount() const { return nextId_ - 1; }

 private:
  int nextId_ = 1;
  std::map<int, int64_t> requestedAt_;  // id -> frame
};

}  // namespace platform::render
