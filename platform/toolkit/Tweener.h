#pragma once
// The tweeners: a factor from 0 to 1 over `duration` seconds, started
// `delay` seconds after the first update, sampled into a position, scale,
// alpha, colour or rotation. A one-shot tween samples its end, disables
// itself and finishes: the Lua report, the finish handlers, the code
// callback, then the legacy message, in that order, while no other tweener
// is finishing (a finish handler that ends another tween does not nest).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/lua/LuaState.h"

namespace platform::toolkit {

void RegisterComponents();

class Tweener : public MonoBehaviour {
 public:
  enum class Style : int32_t { Once = 0, Loop = 1, PingPong = 2 };

  Style style = Style::Once;
  float delay = 0;
  float duration = 1;
  // Handed back to Lua with both reports.
  lua::LuaTable luaTbl;
  // The finish report.
  std::string arg;
  std::string evtKey;
  // The report made once per run when the start delay has passed.
  std::string DelayEnd_evtKey;
  std::string DelayEnd_arg;
  std::function<void()> over_callBack;
  // Whether this run has made its delay report.
  bool DelayEnd = false;
  // The legacy finish message: `callWhenFinished` sent to `eventReceiver`.
  Ref<GameObject> eventReceiver;
  std::string callWhenFinished;

  // The tweener whose finish is running, or nullptr.
  static Tweener* current() { return current_; }

  float tweenFactor() const { return factor_; }
  // 1 forward, -1 backward.
  int direction() const { return direction_; }

  // Finish handlers: an id to remove it by. One-shot handlers are dropped
  // after they run once.
  int AddOnFinished(std::function<void()> handler, bool oneShot = false);
  void RemoveOnFinished(int id);
  // Code may drop the whole list; the finish then makes no Lua report.
  void RemoveFinishList() { onFinished_.reset(); }
  bool hasFinishList() const { return onFinished_.has_value(); }

  // Back to the start of the current direction: the start time is fixed
  // again on the next update and the delay reported again.
  void ResetToBeginning();
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Applies a factor (clamped to 0..1) to the target.
  void Sample(float factor, bool isFinished);

  void Update() override;
  void OnDisable() override { DelayEnd = false; }

 protected:
  virtual void OnUpdate(float factor, bool isFinished) = 0;

 private:
  struct Handler {
    int id;
    bool oneShot;
    std::function<void()> fn;
  };
  void Finish();

  static inline Tweener* current_ = nullptr;
  std::optional<std::vector<Handler>> onFinished_{std::in_place};
  int nextId_ = 1;
  bool started_ = false;
  double startTime_ = 0;
  float factor_ = 0;
  int direction_ = 1;
};

class TweenPosition : public Tweener {
 public:
  Vector3 from{}, to{};

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenScale : public Tweener {
 public:
  Vector3 from{1, 1, 1}, to{1, 1, 1};

 protected:
  void OnUpdate(float f, bool) override;
};

// Of the widget on the same object; none: nothing changes.
class TweenAlpha : public Tweener {
 public:
  float from = 1, to = 1;

 protected:
  void OnUpdate(float f, bool) override;
};

class TweenColor : public Tweener {
 public:
  Color from = Color::white(), to = Color::white();

 protected:
  void OnUpdate(float f, bool) override;
};

// Euler angles in degrees.
class TweenRotation : public Tweener {
 public:
  Vector3 from{}, to{};

 protected:
  void OnUpdate(float f, bool) override;
};

}  // namespace platform::toolkit
