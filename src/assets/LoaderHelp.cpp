/*
 * Builds a bundle request from its arguments and hands it to the MassLoader queue in one call.
 */
#include "assets/LoaderHelp.h"

#include "assets/MassLoader.h"

namespace com::engine::massload {

LoaderItemPtr LoaderHelp::LoadAB(const std::string& file, LoadCompleteDelegate complete, UnLoadType unLoadType,
                                 bool cache, LoadFailureDelegate failure, std::any data, bool storeLocal,
                                 int32_t level) {
  auto item = LoaderItem::build(LoaderType::AssetBundle, file, std::move(complete), std::move(failure), unLoadType,
                                cache, std::move(data), storeLocal, level);
  // On a pool hit the callback gets the pooled record, while the item returned here stays in its
  // Init state.
  MassLoader::Instance()->Add(item);
  return item;
}

}  // namespace com::engine::massload
