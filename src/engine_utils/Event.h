#pragma once
// A multicast event: handlers subscribe and unsubscribe by id, and an
// invocation calls every handler subscribed when it began, so a handler may
// subscribe or unsubscribe others (or itself) while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace com::engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (const auto& h : snapshot) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace com::engine
