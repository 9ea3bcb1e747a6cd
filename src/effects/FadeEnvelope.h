#pragma once
// The timing every timed effect shares: a ramp in over `fadeIn`, the full
// level for `duration`, a ramp out over `fadeOut`. The ramp-in test comes
// first, so overlapping ramps favour it; a ramp of 0 is no ramp.

namespace effects {

struct FadeEnvelope {
  float startTime = 0;
  float curTime = 0;
  float endTime = 0;

  void Start(float now, float fadeIn, float duration, float fadeOut) {
    startTime = curTime = now;
    endTime = now + fadeIn + duration + fadeOut;
  }
  // The level at `now` (and curTime = now). Not clamped: a step past the
  // end gives a level slightly below 0, which colour fades clamp and
  // strength fades keep.
  float Step(float now, float fadeIn, float fadeOut) {
    curTime = now;
    const float elapsed = now - startTime;
    const float remaining = endTime - now;
    if (fadeIn > 0 && elapsed < fadeIn) return elapsed / fadeIn;
    if (fadeOut > 0 && remaining < fadeOut) return remaining / fadeOut;
    return 1;
  }
  // The ramps lie inside the duration, both `fadeTime` long. A fadeTime
  // that is not positive gives the full level throughout (the form with no
  // test would divide by it).
  void StartOneRamp(float now, float duration) {
    startTime = curTime = now;
    endTime = now + duration;
  }
  float StepOneRamp(float now, float fadeTime) {
    curTime = now;
    if (!(fadeTime > 0)) return 1;
    const float elapsed = now - startTime;
    const float remaining = endTime - now;
    if (elapsed < fadeTime) return elapsed / fadeTime;
    if (remaining < fadeTime) return remaining / fadeTime;
    return 1;
  }
  bool Ended() const { return curTime >= endTime; }
};

}  // namespace effects
