#pragma once
// The local date and time of the machine, as a tool stamps its files with
// it. One clock for the process that tests replace (GlobalState::Reset
// restores the machine's).

#include <functional>

namespace platform {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;  // 0..60 (a leap second)

  auto operator<=>(const LocalDateTime&) const = default;
};

class LocalClock {
 public:
  using Source = std::function<LocalDateTime()>;

  // The installed source's answer, or the machine's local time.
  static LocalDateTime Now();
  // Installs a source; an empty one brings the machine's clock back.
  static void Use(Source source);
  // The machine's local time, whatever is installed.
  static LocalDateTime System();
};

}  // namespace platform
