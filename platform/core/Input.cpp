/*
 * Turns fed finger and key events into one frame's touches and keys. The feeding calls only queue
 * an event; Apply, run by a hook in the early-update phase, ages the last frame's touches, adds
 * the script events that are due and then works through the queue in order. The getters read what
 * Apply left, so a fed event shows nowhere before the next frame. Everything shares the one State
 * behind S(), without a lock. Feed and Play both make sure the hook exists, since without it the
 * queue would never be emptied.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/core/GlobalState.h"
#include "platform/core/Parse.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

struct Finger {
  Touch touch;
  Vector2 previous;
};

// One queued event, with the fields its kind does not use left at their defaults. Key lasts a
// single frame, while Hold and Release change keysHeld.
struct Fed {
  enum class Kind { Down, Move, Up, Cancel, Vanish, Key, Hold, Release };
  Kind kind;
  int32_t fingerId = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
};

struct State {
  std::vector<Finger> fingers;
  std::vector<Fed> fed;
  std::vector<KeyCode> keysDown;
  std::vector<KeyCode> keysHeld;
  std::vector<TimedInput> script;
  size_t nextScripted = 0;
  std::weak_ptr<char> hookToken;
  bool resetListener = false;
};

State& S() {
  static State state;
  return state;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Input", &Input::Reset);

Finger* FindFinger(int32_t id) {
  for (Finger& f : S().fingers)
    if (f.touch.fingerId == id) return &f;
  return nullptr;
}

// With a down at 0.10 and an up at 0.12 for finger 0 and a frame at 0.20, both are due, but only
// the down is fed; the up follows a frame later. Events fed by hand in the same frame are not
// counted.
void FeedScripted() {
  State& s = S();
  const double now = Time::unscaledTime();
  std::set<int32_t> fedFingers;
  while (s.nextScripted < s.script.size()) {
    const TimedInput& e = s.script[s.nextScripted];
    // Stops at the first event still to come, so a script has to be in time order: an early event
    // behind a late one waits for it.
    if (e.at > now) break;
    if (e.kind != TimedInput::Kind::Key) {
      if (fedFingers.count(e.fingerId) != 0) break;  // its own frame, and the rest keep their order
      fedFingers.insert(e.fingerId);
    }
    switch (e.kind) {
      case TimedInput::Kind::Down: s.fed.push_back({Fed::Kind::Down, e.fingerId, e.position}); break;
      case TimedInput::Kind::Move: s.fed.push_back({Fed::Kind::Move, e.fingerId, e.position}); break;
      case TimedInput::Kind::Up: s.fed.push_back({Fed::Kind::Up, e.fingerId, {}}); break;
      case TimedInput::Kind::Cancel: s.fed.push_back({Fed::Kind::Cancel, e.fingerId, {}}); break;
      case TimedInput::Kind::Key: s.fed.push_back({Fed::Kind::Key, 0, {}, e.key}); break;
    }
    ++s.nextScripted;
  }
}

// One frame's touches from the last frame's and what was fed since.
void Apply() {
  State& s = S();
  // Ended and Canceled touches stay listed for the frame that reads them and go at the start of
  // the next.
  std::erase_if(s.fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : s.fingers) {
    f.previous = f.touch.position;
    f.touch.phase = TouchPhase::Stationary;
  }
  // Cleared before the script is fed and the queue applied, so a key press lasts one frame;
  // keysHeld is kept.
  s.keysDown.clear();
  FeedScripted();
  std::vector<Fed> fed;
  fed.swap(s.fed);
  for (const Fed& e : fed) {
    const bool isKey = e.kind == Fed::Kind::Key || e.kind == Fed::Kind::Hold || e.kind == Fed::Kind::Release;
    Finger* f = isKey ? nullptr : FindFinger(e.fingerId);
    switch (e.kind) {
      case Fed::Kind::Down:
        if (f == nullptr) {
          s.fingers.push_back(Finger{Touch{e.fingerId, e.position, {}, TouchPhase::Began}, e.position});
          break;
        }
        [[fallthrough]];
      case Fed::Kind::Move:
        if (f == nullptr) break;
        f->touch.position = e.position;
        // Began is kept when a finger goes down and moves within one frame: down at (960, 540) and
        // a move to (970, 540) give one touch, Began at (970, 540) with zero delta.
        if (f->touch.phase == TouchPhase::Stationary && !(e.position == f->previous))
          f->touch.phase = TouchPhase::Moved;
        break;
      case Fed::Kind::Up:
        if (f != nullptr) f->touch.phase = TouchPhase::Ended;
        break;
      case Fed::Kind::Cancel:
        if (f != nullptr) f->touch.phase = TouchPhase::Canceled;
        break;
      case Fed::Kind::Vanish:
        std::erase_if(s.fingers, [&](const Finger& x) { return x.touch.fingerId == e.fingerId; });
        break;
      case Fed::Kind::Key: s.keysDown.push_back(e.key); break;
      case Fed::Kind::Hold:
        if (std::find(s.keysHeld.begin(), s.keysHeld.end(), e.key) == s.keysHeld.end()) {
          s.keysHeld.push_back(e.key);
          s.keysDown.push_back(e.key);
        }
        break;
      // The press in keysDown is not touched, so a hold and its release within one frame still
      // read as pressed for that frame.
      case Fed::Kind::Release: std::erase(s.keysHeld, e.key); break;
    }
  }
  // Worked out after all events, so several moves add up: from (960, 540) by way of (965, 540) to
  // (970, 540) gives (10, 0).
  for (Finger& f : s.fingers)
    f.touch.deltaPosition = f.touch.phase == TouchPhase::Began ? Vector2{} : f.touch.position - f.previous;
}

// The early-update hook goes with PlayerLoop::Reset (as every hook does) and
// so does the input state; the next feed puts a new hook in.
void EnsureHook() {
  State& s = S();
  if (!s.resetListener) {
    s.resetListener = true;
    PlayerLoop::AddResetListener([] { Input::Reset(); });
  }
  if (!s.hookToken.expired()) return;
  auto token = std::make_shared<char>();
  s.hookToken = token;
  // The hook's own copy of the token is its only lasting owner: when the loop drops the hook, the
  // token expires and the next feed installs a new one.
  PlayerLoop::AddHook(LoopPhase::EarlyUpdate, [token] {
    (void)token;
    Apply();
  });
}

void Feed(Fed e) {
  EnsureHook();
  S().fed.push_back(e);
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().fingers.size()); }

Touch Input::GetTouch(int index) {
  const auto& fingers = S().fingers;
  if (index < 0 || index >= static_cast<int>(fingers.size()))
    throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
  return fingers[static_cast<size_t>(index)].touch;
}

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = S().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::TouchDown(int32_t fingerId, Vector2 position) { Feed({Fed::Kind::Down, fingerId, position}); }
void Input::TouchMove(int32_t fingerId, Vector2 position) { Feed({Fed::Kind::Move, fingerId, position}); }
void Input::TouchUp(int32_t fingerId) { Feed({Fed::Kind::Up, fingerId, {}}); }
void Input::TouchCancel(int32_t fingerId) { Feed({Fed::Kind::Cancel, fingerId, {}}); }
void Input::TouchVanish(int32_t fingerId) { Feed({Fed::Kind::Vanish, fingerId, {}}); }
void Input::KeyDown(KeyCode key) { Feed({Fed::Kind::Key, 0, {}, key}); }
void Input::KeyHold(KeyCode key) { Feed({Fed::Kind::Hold, 0, {}, key}); }
void Input::KeyRelease(KeyCode key) { Feed({Fed::Kind::Release, 0, {}, key}); }

bool Input::GetKey(KeyCode key) {
  const State& s = S();
  return std::find(s.keysHeld.begin(), s.keysHeld.end(), key) != s.keysHeld.end() ||
         std::find(s.keysDown.begin(), s.keysDown.end(), key) != s.keysDown.end();
}

// Times are compared with the clock, not with the moment of this call, so events already past are
// due in the next frame.
void Input::Play(std::vector<TimedInput> script) {
  EnsureHook();
  S().script = std::move(script);
  S().nextScripted = 0;
}

bool Input::Playing() { return S().nextScripted < S().script.size(); }

void Input::Reset() {
  State& s = S();
  s.fingers.clear();
  s.fed.clear();
  s.keysDown.clear();
  s.keysHeld.clear();
  s.script.clear();
  s.nextScripted = 0;
  s.hookToken.reset();
}

Result<std::vector<TimedInput>> ParseInputScript(std::string_view text) {
  std::vector<TimedInput> events;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  double last = 0;
  auto fail = [&](const std::string& why) { return Error("line " + std::to_string(number) + ": " + why); };
  while (std::getline(lines, line)) {
    ++number;
    // A line holding only a comment becomes blank and is skipped, but still counts in the number
    // that errors report.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    TimedInput e;
    const std::optional<double> at = ParseDouble(w[0]);
    // Written as !(x >= 0) so that NaN is refused too, since it fails every ordered comparison;
    // the upper bound refuses infinity.
    if (!at || !(*at >= 0) || *at > 1e9) return fail("the time \"" + w[0] + "\" is not a number of seconds");
    if (*at < last) return fail("the time goes backwards");
    e.at = last = *at;
    if (w.size() < 2) return fail("no event after the time");
    const std::string& kind = w[1];
    auto finger = [&]() -> bool {
      if (w.size() < 3) return false;
      const std::optional<int32_t> id = ParseInt32(w[2]);
      if (!id || *id < 0) return false;
      e.fingerId = *id;
      return true;
    };
    auto position = [&]() -> bool {
      // Exactly five words, as in "0.5 down 0 960 540"; a word too many is refused as well.
      if (w.size() != 5) return false;
      const std::optional<float> x = ParseFloat(w[3]);
      const std::optional<float> y = ParseFloat(w[4]);
      if (!x || !y) return false;
      e.position = {*x, *y};
      return true;
    };
    if (kind == "down" || kind == "move") {
      e.kind = kind == "down" ? TimedInput::Kind::Down : TimedInput::Kind::Move;
      if (!finger() || !position()) return fail("\"" + kind + "\" needs a finger number and x y in pixels");
    } else if (kind == "up" || kind == "cancel") {
      e.kind = kind == "up" ? TimedInput::Kind::Up : TimedInput::Kind::Cancel;
      // The finger check accepts extra words, as it also serves down and move, so the count is
      // checked here.
      if (!finger() || w.size() != 3) return fail("\"" + kind + "\" needs a finger number");
    } else if (kind == "key") {
      e.kind = TimedInput::Kind::Key;
      if (w.size() != 3) return fail("\"key\" needs one key name");
      const std::string& k = w[2];
      if (k == "escape" || k == "back")
        e.key = KeyCode::Escape;
      else if (k == "return")
        e.key = KeyCode::Return;
      else if (k == "tab")
        e.key = KeyCode::Tab;
      else if (k == "space")
        e.key = KeyCode::Space;
      else if (k == "backspace")
        e.key = KeyCode::Backspace;
      else
        return fail("unknown key \"" + k + "\" (escape, back, return, space, backspace, tab)");
    } else {
      return fail("unknown event \"" + kind + "\" (down, move, up, cancel, key)");
    }
    events.push_back(e);
  }
  return events;
}

}  // namespace platform
