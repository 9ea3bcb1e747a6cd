#pragma once
// Plays a list of sprite names on the sprite of its object, one frame each
// 1 / framesPerSecond seconds, and reports each time it passes its last
// frame (before the first frame shows again).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform::toolkit {

class SpriteAnimation : public MonoBehaviour {
 public:
  int32_t framesPerSecond = 30;
  bool loop = true;
  // The sprite names played, in order.
  std::vector<std::string> frames;
  std::string arg;
  std::string evtKey;

  int32_t frameIndex() const { return index_; }
  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Back to the first frame, shown now.
  void ResetToBeginning();

  void Update() override;

 private:
  void Show();
  int32_t index_ = 0;
  double delta_ = 0;
  bool playing_ = true;
};

}  // namespace platform::toolkit
