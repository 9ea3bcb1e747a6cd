#pragma once
// The system clipboard as the engine's GUI utility reaches it. Headless it
// is a text the process keeps; tests read it back.

#include <string>

namespace platform::gui {

class GUIUtility {
 public:
  static const std::string& systemCopyBuffer() { return buffer_; }
  static void set_systemCopyBuffer(std::string text) { buffer_ = std::move(text); }
  // Tests only: empties it.
  static void ResetClipboard() { buffer_.clear(); }

 private:
  static inline std::string buffer_;
};

}  // namespace platform::gui
