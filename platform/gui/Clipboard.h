#pragma once
// The system clipboard as the engine's GUI utility reaches it. Headless it
// is a text the process keeps; tests read it back.

#include <string>
#include <utility>

#include "platform/core/GlobalState.h"

namespace platform::gui {

class GUIUtility {
 public:
  static const std::string& systemCopyBuffer() { return buffer_; }
  static void set_systemCopyBuffer(std::string text) { buffer_ = std::move(text); }
  // Empties it (GlobalState::Reset runs it).
  static void ResetClipboard() { buffer_.clear(); }

 private:
  static inline std::string buffer_;
  static inline const bool resetRegistered_ = GlobalState::Register("GUIUtility clipboard", &ResetClipboard);
};

}  // namespace platform::gui
