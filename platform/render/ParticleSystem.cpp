/*
 * Keeps the play flag, the time and the call record of particle systems. The public calls pass a
 * small lambda to Each, which picks the systems it runs on, so each system reached updates its own
 * state and its own record.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"

namespace platform::render {

template <class F>
void ParticleSystem::Each(bool withChildren, F f) {
  // Without a game object there is no hierarchy to search, so the call stays with this system.
  if (!withChildren || gameObject() == nullptr) return f(*this);
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  Each(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = true;
    ps.calls_.push_back({Call::Kind::Play});
  });
}

void ParticleSystem::Stop(bool withChildren) {
  Each(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.calls_.push_back({Call::Kind::Stop});
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  Each(withChildren, [&](ParticleSystem& ps) {
    // From time 2, Simulate(0.5) lands on 0.5 and, with `restart` false, on 2.5; the record gets
    // that resulting time, not the step.
    ps.time_ = restart ? t : ps.time_ + t;
    ps.playing_ = false;  // a simulated system stands paused at its time
    ps.calls_.push_back({Call::Kind::Simulate, ps.time_});
  });
}

}  // namespace platform::render
