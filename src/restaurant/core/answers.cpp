#include "restaurant/core/answers.h"

#include <set>
#include <string>

namespace Tovu::Restaurant::detail {

namespace {
// The questions of this run asked without an answer.
struct UnansweredQuestions {
  std::set<std::string, std::less<>> asked;
};
}  // namespace

void Unanswered(const char* question) {
  if (!Instances::Get<UnansweredQuestions>().asked.emplace(question).second) return;
  engine::log::Error(std::string("no answer to ") + question + ": it is wired at start-up (WireLayers)", "wiring");
}

}  // namespace Tovu::Restaurant::detail
