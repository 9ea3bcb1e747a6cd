#pragma once
// The map editor's 3D preview: the open map as scene objects under the
// engine's preview roots ("map" > "mapdata" > "terrain", "build", "grid"),
// which are the names the game's map-scene loader looks for.
//
// One copy of the ground template per cell that carries a ground piece,
// a walkable or blocked marker under each such cell, and one copy of the
// part template per part. A refresh is a diff: objects whose cell still
// shows the same ground id, the same walkability or the same part id stay
// and are only moved, named and turned again; the rest are destroyed and
// made anew. Templates are loaded once per config id (a template that is
// not found is remembered as not found).
//
// Placement: a cell (posX, posY) is centred at x = posY * 2, z = -posX * 2
// (Define::scale), at the height of the piece shown; markers stand at -8.
// Every object is named "x,y" with the cell's displayed coordinates.
//
// Where a template is missing nothing is made: a ground piece without its
// template shows neither the piece nor its marker, a part without its
// template is not shown, a marker without its template is left out. A part
// row without a "size" list is not shown (the error is logged); a size
// entry that is not a number counts as 1, as in the grid export.

#include "tools/map_editor/MapData.h"
#include "tools/map_editor/MapEditorEngine.h"

namespace Vexor::MapEditor {

// Brings the engine's preview in line with the map.
void RefreshMapPreview(MapEditorEngine& engine, const MapData& data);

// Makes RefreshMapPreview what MapEditorEngine::RefreshMap runs.
void InstallMapPreview();

}  // namespace Vexor::MapEditor
