#include "restaurant/world/sorting_mgr.h"

#include "restaurant/world/path_db_mgr.h"

namespace Tovu::Restaurant {

SortingMGR& SortingMGR::Instance() { return Instances::Get<SortingMGR>(); }

bool SortingMGR::IsQueueValid() const { return queueNum < PathDBMGR::Instance().GetPathsConf().SortingQueueNum; }

}  // namespace Tovu::Restaurant
