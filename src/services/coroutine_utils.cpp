#include "services/coroutine_utils.h"

namespace Tovu {

engine::RoutineHandle CoroutineUtils::LaunchCoroutine(engine::Routine routine, std::string methodName) {
  return Instance()->StartRoutine(std::move(routine), std::move(methodName));
}

void CoroutineUtils::KillAllCoroutine() { Instance()->StopAllRoutines(); }

void CoroutineUtils::KillCoroutine(engine::RoutineHandle handle) { Instance()->StopRoutine(handle); }

void CoroutineUtils::KillCoroutine(std::string_view methodName) { Instance()->StopRoutine(methodName); }

}  // namespace Tovu
