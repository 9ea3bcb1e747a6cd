#pragma once
// Registers the render components with the component registry under their
// class names, so templates and scenes in bundles can hold them:
// "MeshRenderer" and "SkinnedMeshRenderer" (saved field "materials": a list
// of material names, resolved through MaterialLibrary), "MeshFilter"
// (saved field "mesh": the mesh inline, vertices, triangles and uv),
// "Light" ("color", "intensity") and "PaintedTerrain". Call once at
// start-up, before bundles build their templates; calling again is harmless.

namespace platform::render {

void RegisterComponents();

}  // namespace platform::render
