/*
 * Runs GUI passes and records them in one shared State. Behaviours join its list when constructed;
 * DrawAll calls OnGUI on those that are awake and enabled, and the control calls made there append
 * to current. A control call also takes the typed text or press queued for it. At the end current
 * becomes last, which LastPass returns, and unused input is dropped.
 */
#include "platform/gui/ImmediateGui.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"

namespace platform::gui {
namespace {

struct State {
  std::vector<GuiBehaviour*> drawers;  // joined in the constructor, left in the destructor
  std::vector<GuiRecorder::Control> last;
  std::vector<GuiRecorder::Control> current;
  std::map<size_t, std::string> typed;
  std::vector<std::string> presses;
  int row = 0;
  bool inRow = false;
  bool inPass = false;
  std::weak_ptr<char> hookToken;
};

State& S() {
  static State state;
  return state;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("GuiRecorder", &GuiRecorder::Reset);

void EnsureHook() {
  // The hook's lambda owns the token and State only watches it. Once the player loop drops the
  // hook, the token expires and the next behaviour constructed adds the hook again.
  if (!S().hookToken.expired()) return;
  auto token = std::make_shared<char>();
  S().hookToken = token;
  PlayerLoop::AddHook(LoopPhase::Render, [token] {
    (void)token;
    GuiRecorder::DrawAll();
  });
}

GuiRecorder::Control& Record(GuiRecorder::Control::Kind kind, std::string text, GUILayout::Options options,
                             const GuiBehaviour* owner) {
  State& s = S();
  GuiRecorder::Control c;
  c.kind = kind;
  c.text = std::move(text);
  for (const auto& o : options) (o.kind == GUILayoutOption::Kind::Width ? c.width : c.height) = o.value;
  c.row = s.row;
  c.owner = owner;
  // Outside a group a control takes a row of its own. For A, Begin, B, C, End, D the rows are 0,
  // 1, 1, 2.
  if (!s.inRow) ++s.row;
  s.current.push_back(std::move(c));
  // The reference holds only until the next control is recorded, as push_back may move the
  // elements.
  return s.current.back();
}

const GuiBehaviour*& Drawing() {
  static const GuiBehaviour* drawing = nullptr;
  return drawing;
}

std::string TextControl(GuiRecorder::Control::Kind kind, const std::string& text, GUILayout::Options options) {
  State& s = S();
  // Read before Record appends, so it is the index this control will have in the pass.
  const size_t index = s.current.size();
  std::string shown = text;
  if (auto it = s.typed.find(index); it != s.typed.end()) {
    shown = it->second;
    s.typed.erase(it);
  }
  Record(kind, shown, options, Drawing());
  return shown;
}

}  // namespace

std::string GUILayout::TextArea(const std::string& text, Options options) {
  return TextControl(GuiRecorder::Control::Kind::TextArea, text, options);
}

std::string GUILayout::TextField(const std::string& text, Options options) {
  return TextControl(GuiRecorder::Control::Kind::TextField, text, options);
}

bool GUILayout::Button(std::string_view text, Options options) {
  State& s = S();
  Record(GuiRecorder::Control::Kind::Button, std::string(text), options, Drawing());
  auto it = std::find(s.presses.begin(), s.presses.end(), text);
  if (it == s.presses.end()) return false;
  // One queued press answers one button: with two buttons of the same label, only the first
  // returns true.
  s.presses.erase(it);
  return true;
}

Color GUI::color = Color::white();

namespace {

bool Placed(GuiRecorder::Control::Kind kind, const Rect& position, std::string_view text) {
  State& s = S();
  GuiRecorder::Control& c = Record(kind, std::string(text), {}, Drawing());
  c.rect = position;
  c.color = GUI::color;
  if (kind != GuiRecorder::Control::Kind::Button) return false;
  auto it = std::find(s.presses.begin(), s.presses.end(), text);
  if (it == s.presses.end()) return false;
  s.presses.erase(it);
  return true;
}

}  // namespace

void GUI::Box(const Rect& position, std::string_view text) {
  (void)Placed(GuiRecorder::Control::Kind::Box, position, text);
}

void GUI::Label(const Rect& position, std::string_view text) {
  (void)Placed(GuiRecorder::Control::Kind::Label, position, text);
}

bool GUI::Button(const Rect& position, std::string_view text) {
  return Placed(GuiRecorder::Control::Kind::Button, position, text);
}

void GUILayout::BeginHorizontal() { S().inRow = true; }

void GUILayout::EndHorizontal() {
  State& s = S();
  // An end without a begin must not skip a row number.
  if (!s.inRow) return;
  s.inRow = false;
  ++s.row;
}

GuiBehaviour::GuiBehaviour() {
  S().drawers.push_back(this);
  EnsureHook();
}

GuiBehaviour::~GuiBehaviour() { std::erase(S().drawers, this); }

void GuiRecorder::DrawAll() {
  State& s = S();
  // An OnGUI that calls DrawAll would otherwise clear the controls recorded so far.
  if (s.inPass) return;
  s.inPass = true;
  s.current.clear();
  s.row = 0;
  s.inRow = false;
  // The loop runs on a copy because OnGUI may create or destroy behaviours. Those created now wait
  // for the next pass; those destroyed have left drawers, so the check below skips their pointers
  // without dereferencing them.
  for (GuiBehaviour* d : std::vector(s.drawers)) {
    if (std::find(s.drawers.begin(), s.drawers.end(), d) == s.drawers.end()) continue;
    if (d->gameObject() == nullptr || d->IsDestroyed() || !d->awoken() || !d->isActiveAndEnabled()) continue;
    Drawing() = d;
    GUI::color = Color::white();
    try {
      d->OnGUI();
    } catch (const std::exception& e) {
      LogSink::Write(LogType::Error, std::string("OnGUI: ") + e.what(), d);
    }
    Drawing() = nullptr;
    s.inRow = false;
  }
  // Until this swap LastPass still gives the previous pass, even when called from an OnGUI.
  s.last.swap(s.current);
  s.current.clear();
  // What the tester queued for controls this pass did not draw stays
  // queued no longer than one pass.
  s.typed.clear();
  s.presses.clear();
  GUI::color = Color::white();
  s.inPass = false;
}

const std::vector<GuiRecorder::Control>& GuiRecorder::LastPass() { return S().last; }

// A second text for the same index replaces the first, while presses of the same label add up.
void GuiRecorder::Type(size_t controlIndex, std::string text) { S().typed[controlIndex] = std::move(text); }

void GuiRecorder::Press(std::string_view label) { S().presses.emplace_back(label); }

// drawers stays, since living behaviours still have to be drawn and leave it only in their
// destructor.
void GuiRecorder::Reset() {
  State& s = S();
  s.last.clear();
  s.current.clear();
  s.typed.clear();
  s.presses.clear();
}

}  // namespace platform::gui
