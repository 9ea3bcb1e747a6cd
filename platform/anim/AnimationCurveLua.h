#pragma once
// AnimationCurve crosses to Lua as a value (a copy each way), like the
// engine's vectors: a curve read from a field and changed must be written
// back. Include this where a binding takes or gives a curve.

#include "platform/anim/AnimationCurve.h"
#include "platform/lua/Convert.h"

namespace platform::lua {
template <>
struct Convert<AnimationCurve> : ValueConvert<AnimationCurve> {};
}  // namespace platform::lua
