#pragma once
// Scales an image made for a 1136 x 640 screen so that it keeps covering
// the screen's height on wider or narrower screens: when it starts, its
// local scale becomes (screen height x 1136) / (screen width x 640) on all
// three axes.

#include "platform/core/Component.h"

class UITextureFull : public platform::MonoBehaviour {
 public:
  static constexpr float kDesignWidth = 1136;
  static constexpr float kDesignHeight = 640;

  // The scale for a screen of that many pixels (1 for an empty screen).
  static float ScaleFor(int screenWidth, int screenHeight);

  void Start() override;
};
