#include "restaurant/world/ask_screens.h"

namespace Tovu::Restaurant {

ScreenAnswers& AskScreens() { return AnswerTable<ScreenAnswers>(); }

}  // namespace Tovu::Restaurant
