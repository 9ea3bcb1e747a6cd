#pragma once
// The engine's animation curve: keys of (time, value, in tangent, out
// tangent) kept in time order, evaluated piecewise with cubic Hermite
// interpolation between neighbouring keys. Before the first key and after
// the last the curve holds that key's value (the engine's clamped ends).

#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key

  Keyframe() = default;
  Keyframe(float time_, float value_) : time(time_), value(value_) {}
  Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;  // no keys: evaluates to 0 everywhere
  // The keys sorted by time; of several keys at one time the first stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Inserts the key at its place in time order and gives its index. A key
  // at a time the curve already has a key for is not added: -1. So is a key
  // whose time is not a finite number.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // 0 without keys; the one key's value with one. Between two keys the cubic
  // Hermite segment of their values and of the first's out tangent and the
  // second's in tangent (scaled by the segment's length); a tangent that is
  // not finite makes the segment a step holding the first key's value.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
