#pragma once
// Engine-side helpers that Lua and the start-up driver call.

namespace com::engine {

class Tools {
 public:
  // The frame rate for a quality level: 3 gives 60, 2 gives 45, any other 30.
  static void SetFrameRate(int level);
};

}  // namespace com::engine
