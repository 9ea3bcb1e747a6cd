// What Lua sees of the six-stat chart: every setting and the outline points.

#include "platform/lua/Bind.h"
#include "platform/toolkit/Polygon.h"
#include "platform/toolkit/Toolkit.h"

namespace platform::toolkit {

// Stats, muti, del and renderQueue are read in Update, so a change from Lua shows on the next
// frame. rotate, lineMat and meshMat are read in Start and must be set before it. LinePos is
// overwritten every frame.
void BindPolygon(lua::LuaState& s) {
  lua::Class<Polygon>(s, "Polygon")
      .Base<Behaviour>()
      .Field("rotate", &Polygon::rotate)
      .Field("muti", &Polygon::muti)
      .Field("hp", &Polygon::hp)
      .Field("phyAtk", &Polygon::phyAtk)
      .Field("phyDef", &Polygon::phyDef)
      .Field("spcAtk", &Polygon::spcAtk)
      .Field("spcDef", &Polygon::spcDef)
      .Field("speed", &Polygon::speed)
      .Field("del", &Polygon::del)
      .Field("renderQueue", &Polygon::renderQueue)
      .Field("lineMat", &Polygon::lineMat)
      .Field("meshMat", &Polygon::meshMat)
      .Field("LinePos", &Polygon::LinePos);
}

}  // namespace platform::toolkit
