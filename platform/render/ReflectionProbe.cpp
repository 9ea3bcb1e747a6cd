/*
 * Numbers render requests and stores the frame of each; a request made in frame 10 reads as
 * finished from frame 11 on.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/Time.h"

namespace platform::render {

int ReflectionProbe::RenderProbe() {
  const int id = nextId_++;
  requestedAt_[id] = Time::frameCount();
  return id;
}

bool ReflectionProbe::IsFinishedRendering(int renderId) const {
  auto it = requestedAt_.find(renderId);
  return it != requestedAt_.end() && Time::frameCount() > it->second;
}

}  // namespace platform::render
