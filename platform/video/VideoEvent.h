#pragma once
// An event a video player raises: handlers added and removed by id, called
// in the order added. A handler may remove itself or others while it runs.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform::video {

template <class... Args>
class VideoEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    handlers_.emplace_back(++next_, std::move(h));
    return next_;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }
  int count() const { return static_cast<int>(handlers_.size()); }
  void Invoke(Args... args) {
    auto copy = handlers_;
    for (const auto& [id, h] : copy) {
      const bool still =
          std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& e) { return e.first == id; });
      if (still && h) h(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

}  // namespace platform::video
