#pragma once
// The link tables between the restaurant's folders. A lower folder that must ask a higher
// one declares a table of the questions ("ProgressAnswers", asked through AskProgress());
// the one owner that answers a question fills it when that owner is created, or a test
// does. Every answer starts as a neutral default, so a caller never checks for a missing
// one; where a missing answer is a fault, the default also logs once per run.
//
//   struct WorldAnswers {
//     std::function<int()> parkingOccupied = [] { return 0; };
//     std::function<void()> generateBus = [once = LogOnce{}] { once.Warning("no bus", "Bus"); };
//   };
//   WorldAnswers& AskWorld() { return AnswerTable<WorldAnswers>(); }
#include <memory>
#include <string_view>

#include "platform/engine/log.h"
#include "restaurant/core/lazy_singleton.h"

namespace Tovu::Restaurant {

// The table of this run, built with its defaults on first use; the engine's shutdown drops
// it, so every run starts from the defaults.
template <class T>
T& AnswerTable() {
  return LazySingleton<T>::Instance();
}

// Writes its line on the first call only; copies share the flag, so the default of one
// table logs once per run.
class LogOnce {
 public:
  void Warning(std::string_view text, std::string_view tag = {}) const { Write(engine::log::Level::Warning, text, tag); }
  void Error(std::string_view text, std::string_view tag = {}) const { Write(engine::log::Level::Error, text, tag); }
  void Info(std::string_view text, std::string_view tag = {}) const { Write(engine::log::Level::Info, text, tag); }

 private:
  void Write(engine::log::Level level, std::string_view text, std::string_view tag) const {
    if (*logged_) return;
    *logged_ = true;
    engine::log::Write(level, text, tag);
  }
  std::shared_ptr<bool> logged_ = std::make_shared<bool>(false);
};

}  // namespace Tovu::Restaurant
