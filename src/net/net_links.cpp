#include "net/net_links.h"

#include "platform/engine/per_run.h"

namespace Tovu::Restaurant {

namespace {
engine::PerRun<NetLinks> g_links;
}  // namespace

NetLinks& NetCalls() { return *g_links; }

}  // namespace Tovu::Restaurant
