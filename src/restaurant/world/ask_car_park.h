#pragma once
// What the walking drivers ask of the parked-car manager (ParkVicDataMGR), which is built
// on top of them: send their car off once they are back. ParkVicDataMGR fills these when
// it is created; until then a returning driver's car is not sent and the first one warns.
// The table is rebuilt with its defaults for every run of the engine.
#include <functional>
#include <string>

#include "restaurant/core/answers.h"

namespace Tovu::Restaurant {

struct CarParkAnswers {
  // ParkVicDataMGR::LeavPark(vicID) / LeavUGPark(vicID): the driver is back, the car
  // leaves its surface stall / the underground car park.
  std::function<void(const std::string& vicID)> leavPark = [once = LogOnce{}](const std::string& vicID) {
    once.Warning("no parked-car manager: the car " + vicID + " does not leave", "Vic");
  };
  std::function<void(const std::string& vicID)> leavUGPark = [once = LogOnce{}](const std::string& vicID) {
    once.Warning("no parked-car manager: the car " + vicID + " does not leave", "Vic");
  };
};

inline CarParkAnswers& AskCarPark() { return AnswerTable<CarParkAnswers>(); }

}  // namespace Tovu::Restaurant
