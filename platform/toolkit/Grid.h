#pragma once
// Layouts of an object's children. A grid places its children in cells of
// cellWidth x cellHeight, maxPerLine to a line (0: one line), in its order
// (child order, or by name); it can keep them within the scroll view that
// holds it. Its exchange operations serve one-column lists that the user
// reorders by dragging: children are matched to the dragged item by name and
// compared by their local y only. A table stacks its children in a column,
// each as tall as its widget.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Transform;
}

namespace platform::toolkit {

class Grid : public MonoBehaviour {
 public:
  enum class Arrangement : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Sorting : int32_t { None = 0, Alphabetic = 1 };

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  int32_t maxPerLine = 0;
  float cellWidth = 200;
  float cellHeight = 200;
  bool hideInactive = false;
  bool keepWithinPanel = false;
  // Set: the grid lays itself out on its next update.
  bool repositionNow = false;
  std::function<void()> onReposition;

  // The children in the grid's order.
  std::vector<Transform*> GetChildList() const;
  // Lays the children out in the grid's order, keeps them within the panel
  // when asked, then calls onReposition.
  void Reposition();
  // Places the list's entries in cells in that order.
  void ResetPosition(const std::vector<Transform*>& list) const;

  // The first row no other child sits on exactly (the row the dragged item
  // left); -1 for no children, no item or every row taken.
  int32_t GetGameObjIndex(Transform* item) const;
  // The list position of the other child nearest the item in y, with the
  // item put back at fromIndex; -1 when none is within half a cell.
  int32_t GetClosestGameObj(Transform* item, int32_t fromIndex) const;
  // Swaps the entries at fromIndex and toIndex (both 0 or more) of the list
  // with the item back at fromIndex, lays the grid out in that order, keeps
  // it within the panel when asked and calls onReposition.
  void ChangePos(Transform* item, int32_t fromIndex, int32_t toIndex);
  // Moves every entry named as the item to fromIndex.
  static void Undo(std::vector<Transform*>& list, Transform* item, int32_t fromIndex);

  void Start() override;
  void Update() override;

 private:
  void Finish();
};

class Table : public MonoBehaviour {
 public:
  float padding = 0;
  bool repositionNow = false;
  std::function<void()> onReposition;

  void Reposition();
  void Update() override;
};

}  // namespace platform::toolkit
