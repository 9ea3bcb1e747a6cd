#pragma once
// The graphics state that behaviours switch around a camera's render.

#include "platform/core/GlobalState.h"

namespace platform::render {

struct GL {
  // Front faces drawn as back faces: what a mirrored projection needs. The
  // headless renderer only records it; tests read it while cameras render.
  static inline bool invertCulling = false;

 private:
  static void ResetToStart() { invertCulling = false; }
  static inline const bool resetRegistered_ = GlobalState::Register("GL", &ResetToStart);
};

}  // namespace platform::render
