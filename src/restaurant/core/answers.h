#pragma once
// The link tables between the layers. A lower folder that must ask a higher one declares
// a table of its questions ("ProgressAnswers", asked through AskProgress()); one wiring
// file at the top (flow/layer_wiring.cpp) gives every question its answer once per run,
// at start-up, before any can be asked. Tests replace single answers after that.
//
//   struct WorldAnswers {
//     Answer<int()> parkingOccupied{"AskWorld().parkingOccupied"};
//   };
//   WorldAnswers& AskWorld() { return AnswerTable<WorldAnswers>(); }
//
// A question asked before it has an answer writes one error line naming it (once per
// run) and gets the neutral result: nothing, 0, false, none.
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/log.h"
#include "restaurant/core/instances.h"

namespace Tovu::Restaurant {

// The table of this run: every run starts unanswered.
template <class T>
T& AnswerTable() {
  return Instances::Get<T>();
}

namespace detail {
// The error line of a question without an answer, once per run and question.
void Unanswered(const char* question);
}  // namespace detail

template <class Signature>
class Answer;

template <class R, class... Args>
class Answer<R(Args...)> {
 public:
  // `question` names it in the error line: "AskWorld().parkingOccupied".
  explicit Answer(const char* question) : question_(question) {}

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Answer> && std::is_invocable_r_v<R, F&, Args...>)
  Answer& operator=(F&& answer) {
    fn_ = std::forward<F>(answer);
    return *this;
  }

  R operator()(Args... args) const {
    if (fn_) return fn_(std::forward<Args>(args)...);
    detail::Unanswered(question_);
    if constexpr (!std::is_void_v<R>) return R{};
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }

 private:
  const char* question_;
  std::function<R(Args...)> fn_;
};

// Writes its line on the first call only; copies share the flag, so an answer that is
// wired once per run logs once per run.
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
