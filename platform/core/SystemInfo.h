#pragma once
// Facts about the device the player runs on.

#include <string>

#include "platform/core/GlobalState.h"

namespace platform {

struct SystemInfo {
  // The device's unique identifier: the text the executable (or a test) set,
  // else 32 lowercase hexadecimal digits generated on the first read. Either
  // way the same text for the rest of the process. Safe from any thread.
  static std::string deviceUniqueIdentifier();
  // Replaces the identifier for every later read; an empty text makes the
  // next read generate one again.
  static void SetDeviceUniqueIdentifier(std::string id);

  // What the graphics side offers. The headless player has both; a test
  // switches them off to see the fallbacks. Reset with GlobalState::Reset.
  static inline bool supportsImageEffects = true;
  static inline bool supportsRenderTextures = true;

 private:
  static void ResetGraphics() {
    supportsImageEffects = true;
    supportsRenderTextures = true;
  }
  static inline const bool graphicsResetRegistered_ = GlobalState::Register("SystemInfo graphics", &ResetGraphics);
};

}  // namespace platform
