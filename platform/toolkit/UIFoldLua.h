#pragma once
// What Lua sees of the folds' data lists: each entry is a value (a copy
// crosses each way), so a script builds its entries, puts them in a table
// and assigns the whole list. The specialisations below must be visible
// wherever such an entry or list is handed to Lua.

#include "platform/lua/Convert.h"
#include "platform/toolkit/UIFold.h"

namespace platform::lua {
template <>
struct Convert<toolkit::UIFold::FoldData> : ValueConvert<toolkit::UIFold::FoldData> {};
template <>
struct Convert<toolkit::UIFoldListSort::FoldData> : ValueConvert<toolkit::UIFoldListSort::FoldData> {};
template <>
struct Convert<toolkit::UIScrollViewFold::FoldData> : ValueConvert<toolkit::UIScrollViewFold::FoldData> {};
template <>
struct Convert<toolkit::UIScrollViewFold::FoldCellData> : ValueConvert<toolkit::UIScrollViewFold::FoldCellData> {};
}  // namespace platform::lua
