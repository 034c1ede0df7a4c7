#pragma once
// The global routine host: code that is not a component starts its routines here, on a
// manager that survives scene loads (child "CoroutineUtils" of the manager root).
//
//   auto h = CoroutineUtils::LaunchCoroutine(LoadScene("Restaurant"), "LoadScene");
//   CoroutineUtils::KillCoroutine(h);              // by the handle
//   CoroutineUtils::KillCoroutine("LoadScene");    // by the name given at launch
//   CoroutineUtils::KillAllCoroutine();
//
// The first step runs inside LaunchCoroutine; later steps when the routine's wait is over
// (see engine/routine.h). The host is made on first use. Main thread only.
#include <string>
#include <string_view>

#include "framework/singleton.h"
#include "platform/engine/routine.h"

namespace Tovu {

class CoroutineUtils : public Singleton<CoroutineUtils, ISeparateMode> {
  ENGINE_COMPONENT(CoroutineUtils)

 public:
  static engine::RoutineHandle LaunchCoroutine(engine::Routine routine, std::string methodName = {});
  static void KillAllCoroutine();
  static void KillCoroutine(engine::RoutineHandle handle);
  // Stops every routine launched under that name.
  static void KillCoroutine(std::string_view methodName);
};

}  // namespace Tovu
