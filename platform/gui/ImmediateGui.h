#pragma once
// The engine's immediate-mode GUI, as a recorder. Behaviours that draw with
// it (GuiBehaviour) run OnGUI once per GUI pass; each control call records
// what was drawn (kind, text, size, row) and answers with what the tester
// did: a text typed into a text control, a button pressed. The player loop
// runs one pass per frame, in its render phase; tests may run one with
// GuiRecorder::DrawAll. Nothing is drawn. Main thread only.
//
//   void OnGUI() override {
//     arg = GUILayout::TextArea(arg, {Width(200), Height(50)});
//     if (GUILayout::Button("Log", {Width(100), Height(50)})) Send(arg);
//   }
//
//   GuiRecorder::Type(0, "x");        // the first control of the next pass reads "x"
//   GuiRecorder::Press("Log");        // its button "Log" answers true, once
//   GuiRecorder::DrawAll();

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace platform::gui {

struct GUILayoutOption {
  enum class Kind { Width, Height };
  Kind kind;
  float value;
};
inline GUILayoutOption Width(float w) { return {GUILayoutOption::Kind::Width, w}; }
inline GUILayoutOption Height(float h) { return {GUILayoutOption::Kind::Height, h}; }

class GUILayout {
 public:
  using Options = std::initializer_list<GUILayoutOption>;
  // The text as the user left it after this pass.
  static std::string TextArea(const std::string& text, Options options = {});
  static std::string TextField(const std::string& text, Options options = {});
  // True in the pass in which the user pressed it.
  static bool Button(std::string_view text, Options options = {});
  // Controls between these two share a row.
  static void BeginHorizontal();
  static void EndHorizontal();
};

// Controls placed at a rectangle of the screen (pixels from the top left),
// drawn in the GUI colour of the moment.
class GUI {
 public:
  static void Box(const Rect& position, std::string_view text);
  static void Label(const Rect& position, std::string_view text);
  // True in the pass in which the user pressed it (GuiRecorder::Press).
  static bool Button(const Rect& position, std::string_view text);
  // The tint of the controls drawn after it is set; white at the start of
  // every pass.
  static Color color;
};

// A behaviour that draws with the immediate-mode GUI: its OnGUI runs in every
// pass while it is active and enabled, in the order the behaviours were made.
class GuiBehaviour : public MonoBehaviour {
 public:
  GuiBehaviour();
  ~GuiBehaviour() override;
  virtual void OnGUI() = 0;
};

class GuiRecorder {
 public:
  struct Control {
    enum class Kind { TextArea, TextField, Button, Box, Label };
    Kind kind = Kind::Button;
    std::string text;  // the text shown after the pass, or the button's label
    std::optional<float> width;
    std::optional<float> height;
    int row = 0;               // controls of one horizontal group share a row
    std::optional<Rect> rect;  // where a GUI control was placed
    Color color = Color::white();
    const GuiBehaviour* owner = nullptr;
  };

  // One pass over every drawing behaviour.
  static void DrawAll();
  // What the last pass drew, in order.
  static const std::vector<Control>& LastPass();

  // In the next pass the text control with this index (counting every
  // control of the pass) reads `text`, as if the user had typed it.
  static void Type(size_t controlIndex, std::string text);
  // In the next pass the first button with this label answers true.
  static void Press(std::string_view label);

  // Forgets the last pass and what the tester queued (GlobalState::Reset
  // runs it).
  static void Reset();
};

}  // namespace platform::gui
