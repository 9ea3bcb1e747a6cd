#pragma once
// Plays a list of sprite names on the sprite of its object, one frame each
// 1 / framesPerSecond seconds, and reports each time it passes its last
// frame (before the first frame shows again). The list is given by code, or
// taken from the sprite's atlas: every name that starts with namePrefix, in
// name order.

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

  // When set, the frames come from the sprite's atlas; a change is taken at
  // the next update, the animation starting again from the first frame.
  std::string namePrefix;
  // The frames from the atlas by the prefix; an empty prefix, or a sprite
  // without its atlas yet (tried again each update), leaves them as they are.
  void RebuildSpriteList();

  int32_t frameIndex() const { return index_; }
  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Back to the first frame, shown now.
  void ResetToBeginning();

  void Start() override { RebuildSpriteList(); }
  void Update() override;

 private:
  void Show();
  // The prefix the frames were last taken by.
  std::string builtPrefix_;
  int32_t index_ = 0;
  double delta_ = 0;
  bool playing_ = true;
};

}  // namespace platform::toolkit
