#pragma once
// Delayed calls on a behaviour, as the engine's Invoke: a call scheduled
// `seconds` of scaled game time ahead runs at the first frame whose game
// time has reached it, in the early-update phase, whether or not the
// behaviour's object is active or the behaviour enabled, so that a hidden
// object can show itself again this way. A destroyed host's calls are
// dropped. Main thread only.

#include <functional>

namespace platform {

class MonoBehaviour;

class Invoker {
 public:
  static void Invoke(MonoBehaviour* host, double seconds, std::function<void()> call);
  // Runs after `seconds`, then every `period` seconds (at most once a frame)
  // until cancelled; a period that is not positive runs it once.
  static void InvokeRepeating(MonoBehaviour* host, double seconds, double period, std::function<void()> call);
  // Drops every pending call of the host.
  static void CancelInvoke(const MonoBehaviour* host);
  [[nodiscard]] static bool IsInvoking(const MonoBehaviour* host);
};

}  // namespace platform
