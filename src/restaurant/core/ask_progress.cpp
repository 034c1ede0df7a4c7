#include "restaurant/core/ask_progress.h"

#include "restaurant/core/answers.h"

namespace Tovu::Restaurant {

ProgressAnswers& AskProgress() { return AnswerTable<ProgressAnswers>(); }

}  // namespace Tovu::Restaurant
