#pragma once
// The outlines of the square cells of the area map, in three layers (main,
// extra, upper), each built into the mesh of its own mesh filter: every cell
// edge a thin flat rectangle, an edge shared by two cells of a layer drawn
// once, an edge the layer above has already drawn not drawn again. Called
// from Lua; keeps no state.

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

class AreaMapGridMaker {
 public:
  // One edge line: its middle and its full extent along x (first) and z.
  class LineSection {
   public:
    LineSection() = default;
    LineSection(platform::Vector3 p, platform::Vector2 size) : pos(p), lineSize(size) {}
    platform::Vector3 pos;
    platform::Vector2 lineSize{1, 1};
  };

  AreaMapGridMaker() = default;

  // Cells are 2 units wide, given by their centres. The upper cells' edges
  // go into mfUp at height 0.004, the main cells' (less those the upper
  // layer drew) into mfMain at 0.002, the extra cells' (less those the main
  // layer drew) into mfExtra at 0. Each filter gets a new mesh; its object's
  // mesh renderer, when it has a material, gets the layer's red, green and
  // blue in "_Color" (the material's own alpha stays). Nothing at all happens
  // when any of the three filters is missing.
  static void Make(platform::render::MeshFilter* mfMain, platform::render::MeshFilter* mfExtra,
                   platform::render::MeshFilter* mfUp, const std::vector<platform::Vector3>& gridPossMain,
                   const std::vector<platform::Vector3>& gridPossExta, const std::vector<platform::Vector3>& gridPossUp,
                   platform::Color colorMain, platform::Color colorExta, platform::Color colorUp);
};
