/*
 * Turns a text script into widget actions. RunEditorScript reads it line by line, and Act carries
 * out one line: it takes the operands from the stream, finds the target object by name below the
 * window, checks that the user could reach it, and fires the widget's own event. A failure travels
 * back as a Status, gets the line number and the line's text in front, and ends the run. Nothing
 * is remembered between lines except what the window itself holds, so a line depends on the state
 * the earlier ones left.
 */
#include "tools/map_editor/window/EditorScript.h"

#include <sstream>
#include <vector>

#include "platform/core/Text.h"
#include "platform/gui/PointerEvents.h"
#include "tools/map_editor/window/Lib_MapFile.h"
#include "tools/map_editor/window/UIMain.h"

namespace Vexor::MapEditor {

namespace {

using platform::GameObject;
using platform::Transform;

// Depth first: a child's whole subtree is searched before its next sibling, and t itself is not
// tested. Hidden objects are found too, so the caller has to check whether the result can be
// reached.
GameObject* FindIn(Transform* t, std::string_view name) {
  if (t == nullptr) return nullptr;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (c->gameObject()->name() == name) return c->gameObject();
    if (GameObject* found = FindIn(c, name)) return found;
  }
  return nullptr;
}

// The active object of that name (copies of a template share names with
// hidden ones).
GameObject* FindActive(Transform* t, std::string_view name) {
  if (t == nullptr) return nullptr;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    // An inactive child is skipped with everything under it, so an active object inside a hidden
    // parent is not found.
    if (!c->gameObject()->activeSelf()) continue;
    if (c->gameObject()->name() == name) return c->gameObject();
    if (GameObject* found = FindActive(c, name)) return found;
  }
  return nullptr;
}

template <class W>
W* Widget(UIMain& w, const std::string& name) {
  // Looks at the first object of that name only; when it lacks a W the result is null, even if a
  // later namesake has one.
  GameObject* go = FindIn(w.Mono()->transform(), name);
  return go ? go->GetComponent<W>() : nullptr;
}

// On entry `in` stands just behind the verb, while `rest` is the whole trimmed line, verb
// included. Verbs whose operand may hold spaces cut it out of `rest`; the others read words from
// `in`.
platform::Status Act(UIMain& w, const std::string& verb, std::istringstream& in, const std::string& rest,
                     const std::function<void()>& frame) {
  using platform::Error;
  namespace gui = platform::gui;
  std::string name;
  in >> name;
  auto reachable = [](const gui::Selectable* s) { return s != nullptr && s->IsInteractable(); };
  if (verb == "click") {
    auto* b = Widget<gui::Button>(w, name);
    if (!reachable(b)) return Error("no button the user can reach: " + name);
    b->Click();
  } else if (verb == "type") {
    auto* f = Widget<gui::InputField>(w, name);
    if (!reachable(f)) return Error("no input field the user can reach: " + name);
    const size_t at = rest.find(name);
    std::string text = rest.substr(at + name.size());
    // Drops just the separating blank, so further ones are typed: "type f  a" with two blanks
    // types " a".
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    f->Type(text);
    f->EndEdit();
  } else if (verb == "choose" || verb == "slide") {
    std::string value;
    in >> value;
    if (verb == "choose") {
      auto* d = Widget<gui::Dropdown>(w, name);
      const auto index = ReadInt(value);
      if (!reachable(d) || !index) return Error("cannot choose option '" + value + "' of " + name);
      d->Choose(*index);
    } else {
      auto* s = Widget<gui::Slider>(w, name);
      const auto v = ReadFloat(value);
      if (!reachable(s) || !v) return Error("cannot slide " + name + " to '" + value + "'");
      s->Slide(*v);
    }
  } else if (verb == "toggle") {
    auto* t = Widget<gui::Toggle>(w, name);
    if (!reachable(t)) return Error("no toggle the user can reach: " + name);
    // Sends a click to the object instead of setting a value, so the toggle reacts as it does to a
    // pointer.
    platform::gui::ExecutePointerEvent(t->gameObject(), platform::gui::PointerEvent::Click);
  } else if (verb == "scroll") {
    auto* s = Widget<gui::ScrollRect>(w, name);
    std::string dx, dy;
    in >> dx >> dy;
    const auto x = ReadFloat(dx), y = ReadFloat(dy);
    if (s == nullptr || !s->isActiveAndEnabled() || !x || !y) return Error("cannot scroll " + name);
    s->Drag({*x, *y});
  } else if (verb == "open" || verb == "rename" || verb == "duplicate" || verb == "delete") {
    // Everything behind the verb is the map name, so "open my map" looks for the entry
    // "map_file_my map".
    const std::string map = TrimText(rest.substr(verb.size()));
    GameObject* entry = FindActive(w.Mono()->tr_files_content.get(), "map_file_" + map);
    auto* lib = entry ? entry->GetComponent<Lib_MapFile>() : nullptr;
    if (lib == nullptr) return Error("the file list shows no map '" + map + "'");
    gui::Button* b = verb == "open"        ? lib->btn_open.get()
                     : verb == "rename"    ? lib->btn_rename.get()
                     : verb == "duplicate" ? lib->btn_duplicate.get()
                                           : lib->btn_delete.get();
    if (!reachable(b)) return Error("cannot reach the " + verb + " button of '" + map + "'");
    b->Click();
  } else if (verb == "cell") {
    std::string row;
    in >> row;
    GameObject* go = FindActive(w.Mono()->tr_view_content.get(), name + " - " + row);
    auto* lib = go ? go->GetComponent<Lib_MapGrid>() : nullptr;
    if (lib == nullptr || !reachable(lib->btn_choice.get()))
      return Error("the grid view shows no cell " + name + " - " + row);
    lib->btn_choice->Click();
  } else if (verb == "ground" || verb == "part") {
    GameObject* go = FindActive((verb == "ground" ? w.Mono()->tr_ground_content : w.Mono()->tr_part_content).get(),
                                verb + "_" + name);
    auto* lib = go ? go->GetComponent<Lib_MapPiece>() : nullptr;
    gui::Button* icon = lib ? lib->IconButton() : nullptr;
    if (!reachable(icon)) return Error("the list shows no " + verb + " " + name);
    icon->Click();
  } else if (verb == "frames") {
    // RunEditorScript adds its own frame after each action, so "frames 3" lets four pass and
    // "frames 0" one.
    const auto n = ReadInt(name);
    if (!n || *n < 0) return Error("not a number of frames: " + name);
    for (int i = 0; i < *n; ++i) frame();
  } else if (verb == "expect-tip") {
    std::string want = TrimText(rest.substr(verb.size()));
    // Each replacement turns two characters into one line break, so the search runs out and the
    // loop ends.
    for (size_t at; (at = want.find("\\n")) != std::string::npos;) want.replace(at, 2, "\n");
    const bool shown = w.Mono()->control_tip_go->activeSelf();
    const std::string& got = w.Mono()->text_control_tip->text;
    // Only the start of the tip has to match: "Saved" accepts "Saved to disk", and an empty text
    // accepts whatever tip is shown.
    if (!shown || got.rfind(want, 0) != 0)
      return Error("the tip shows '" + (shown ? got : std::string("(nothing)")) + "', not '" + want + "'");
  } else {
    return Error("unknown action '" + verb + "'");
  }
  return {};
}

}  // namespace

platform::Status RunEditorScript(UIMain& window, std::string_view script, const std::function<void()>& frame) {
  std::istringstream lines{std::string(script)};
  std::string line;
  // Blank and comment lines count as well, so the number in an error is the line's place in the
  // script.
  for (int n = 1; std::getline(lines, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = TrimText(line);
    if (t.empty() || t[0] == '#') continue;
    std::istringstream in(t);
    std::string verb;
    in >> verb;
    if (platform::Status s = Act(window, verb, in, t, frame); !s)
      return platform::Error("line " + std::to_string(n) + " (" + t + "): " + s.error().message());
    // Scroll reports and captures come once a frame, as for a user.
    frame();
  }
  return {};
}

}  // namespace Vexor::MapEditor
