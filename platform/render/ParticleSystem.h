#pragma once
// Particle systems as the system drives them: play, stop, simulate afresh
// up to a time, the shape module's mesh and the transform's scale. Nothing
// is simulated headless; every call is recorded so tests read what an
// effect did, frame by frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform::render {

class ParticleSystem final : public Component {
 public:
  struct Call {
    enum class Kind { Play, Stop, Simulate };
    Kind kind;
    float time = 0;  // Simulate only
    bool operator==(const Call&) const = default;
  };
  // The emitter shape; a mesh shape's mesh is held, not owned.
  struct ShapeModule {
    std::shared_ptr<Mesh> mesh;
  } shape;

  // `withChildren`: every particle system below this one (inactive ones
  // included) gets the same call after it.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  // Restarts and runs the system to `t` seconds; `restart` false goes on
  // from where it stands.
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  const std::vector<Call>& calls() const { return calls_; }

 private:
  template <class F>
  void Each(bool withChildren, F f);
  bool playing_ = false;
  float time_ = 0;
  std::vector<Call> calls_;
};

}  // namespace platform::render
