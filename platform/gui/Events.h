#pragma once
// The event of a UI widget (a click, a changed value): a list of listeners
// run in the order they were added, each time the widget fires it. A
// listener that throws is logged as an error and the others still run, so
// one broken handler never silences the rest. Listeners added or removed
// during a run take effect from the next one.

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform::gui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // An id for RemoveListener; an empty listener is not kept (id 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    // A copy: a listener may change the list, or destroy the widget, while it runs.
    const std::vector<Entry> run = listeners_;
    for (const Entry& e : run) {
      try {
        e.listener(args...);
      } catch (const std::exception& error) {
        LogSink::Write(LogType::Error, std::string("A UI event listener failed: ") + error.what());
      } catch (...) {
        LogSink::Write(LogType::Error, "A UI event listener failed");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace platform::gui
