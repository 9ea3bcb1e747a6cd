#pragma once
// The one way to request a bundle.

#include "assets/LoaderItem.h"

namespace com::engine::massload {

class LoaderHelp {
 public:
  // On a pool hit the success callback has run, with the pooled record,
  // before this returns.
  static LoaderItemPtr LoadAB(const std::string& file, LoadCompleteDelegate complete = {},
                              UnLoadType unLoadType = UnLoadType::Part, bool cache = false,
                              LoadFailureDelegate failure = {}, std::any data = {}, bool storeLocal = false,
                              int32_t level = LoadLevel::LEVEL_200);
};

}  // namespace com::engine::massload
