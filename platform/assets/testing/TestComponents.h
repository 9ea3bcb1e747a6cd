#pragma once
// Components for the tests of this folder: one with a saved field of every
// kind, whose callbacks record what they could see of their tree.

#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform::testing {

enum class Mode : int32_t { Idle = 0, Fight = 2 };

struct Widget : MonoBehaviour {
  std::string label = "none";
  bool toggled = false;
  int32_t count = 1;
  float speed = 0.5f;
  double weight = 0;
  Mode mode = Mode::Idle;
  Vector2 size;
  Vector3 offset;
  Quaternion turn;
  Color tint = Color::white();
  std::vector<std::string> names;
  std::vector<int32_t> steps;
  std::vector<Vector3> path;
  std::vector<bool> flags;

  // "<label>.Awake count=<count> siblings=<children of the root> roots=<roots of the active scene>"
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void Awake() override {
    Calls().push_back(label + ".Awake count=" + std::to_string(count) +
                      " siblings=" + std::to_string(transform()->root()->childCount()) +
                      " roots=" + std::to_string(SceneManager::GetActiveScene().GetRootGameObjects().size()));
  }
  void Start() override { Calls().push_back(label + ".Start"); }
  void Update() override { Calls().push_back(label + ".Update"); }
};

// Not registered itself: copies must not pass it off as a Widget.
struct FancyWidget : Widget {};

// Never registered.
struct Unsaved : MonoBehaviour {};

// A plain component (no enabled flag) with a field in its base.
struct NoteBase : Component {
  std::string note;
};
struct Note : NoteBase {};

inline void RegisterTestComponents() {
  ComponentRegistry::Register<Widget>("Widget")
      .Field("label", &Widget::label)
      .Field("toggled", &Widget::toggled)
      .Field("count", &Widget::count)
      .Field("speed", &Widget::speed)
      .Field("weight", &Widget::weight)
      .Field("mode", &Widget::mode)
      .Field("size", &Widget::size)
      .Field("offset", &Widget::offset)
      .Field("turn", &Widget::turn)
      .Field("tint", &Widget::tint)
      .Field("names", &Widget::names)
      .Field("steps", &Widget::steps)
      .Field("path", &Widget::path)
      .Field("flags", &Widget::flags);
  ComponentRegistry::Register<Note>("Note").Field("note", &Note::note);
}

}  // namespace platform::testing
