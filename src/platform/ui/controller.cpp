/*
 * Holds the selected page of a controller and carries a change through in a fixed order: indices
 * first, then the parent's children, then the onChanged listeners. Selecting by name resolves to
 * an index and takes the same path.
 */
#include "platform/ui/controller.h"

#include "platform/engine/log.h"
#include "platform/ui/component.h"
#include "platform/ui/state.h"

namespace ui {

namespace {
// A lasting empty string, so GetPageName can return a reference even for a bad index.
const std::string kNoPage;
}

// Starts on page 0, or at -1 when there are no pages.
Controller::Controller(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)), selected_(pages_.empty() ? -1 : 0) {}

const std::string& Controller::GetPageName(int index) const {
  if (index < 0 || index >= pageCount()) return kNoPage;
  return pages_[static_cast<size_t>(index)];
}

int Controller::GetPageIndex(std::string_view pageName) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] == pageName) return static_cast<int>(i);
  return -1;
}

void Controller::setSelectedIndex(int index) {
  if (parent_ && parent_->isDisposed()) return;
  if (index == selected_) return;
  if (index < 0 || index >= pageCount()) {
    engine::log::Warning("controller '" + name_ + "' of '" + (parent_ ? parent_->name() : std::string()) +
                             "' has no page " + std::to_string(index),
                         detail::kTag);
    return;
  }
  // The component (and with it this controller) stays alive while the page applies.
  auto keep = parent_ ? parent_->weak_from_this().lock() : nullptr;
  // Both indices are updated before anything is notified, so children and listeners that read them
  // see the new state: going from 0 to 2 shows previous 0, selected 2.
  previous_ = selected_;
  selected_ = index;
  if (parent_) parent_->HandleControllerChanged(*this);
  if (!onChanged_.isEmpty()) {
    EventContext ctx;
    ctx.sender = ctx.initiator = parent_;
    onChanged_.Call(ctx, false);
  }
}

void Controller::setSelectedPage(std::string_view pageName) {
  const int i = GetPageIndex(pageName);
  if (i < 0) {
    engine::log::Warning("controller '" + name_ + "' has no page named '" + std::string(pageName) + "'", detail::kTag);
    return;
  }
  setSelectedIndex(i);
}

}  // namespace ui
