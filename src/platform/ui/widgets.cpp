/*
 * Implements the concrete elements on top of Object and Component: labels, buttons, value bars,
 * pictures, lists and windows. Setters on a disposed element do nothing, except that a graph
 * destroys an entity handed to it. Several calls can run program handlers that dispose the element
 * or change its children, so state is read again afterwards, and some methods hold a shared_ptr to
 * themselves meanwhile. Elements that own content release it in DisposeContent.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/elements.h"
#include "platform/ui/package.h"
#include "platform/ui/root.h"
#include "platform/ui/state.h"

namespace ui {

// ---------------------------------------------------------------- Label

std::string Label::title() const {
  // The child named "title" is the source of truth when it is a text field or a nested label;
  // title_ answers only when there is no such child.
  if (auto child = GetChild("title")) {
    if (auto* t = dynamic_cast<TextField*>(child.get())) return t->text();
    if (auto* l = dynamic_cast<Label*>(child.get())) return l->title();
  }
  return title_;
}

void Label::setTitle(std::string t) {
  if (isDisposed()) return;
  title_ = std::move(t);
  titleSet_ = true;
  ShowTitleAndIcon();
}

void Label::setIcon(std::string url) {
  if (isDisposed()) return;
  icon_ = std::move(url);
  iconSet_ = true;
  ShowTitleAndIcon();
}

// Pushes a title or icon set earlier into the children that exist by now.
void Label::OnConstructFromPackage() { ShowTitleAndIcon(); }

// Until the program (or the package) sets them, the children keep their own text and icon.
void Label::ShowTitleAndIcon() {
  if (titleSet_)
    if (auto child = GetChild("title")) {
      if (auto* t = dynamic_cast<TextField*>(child.get()))
        t->setText(title_);
      else if (auto* l = dynamic_cast<Label*>(child.get()))
        l->setTitle(title_);
    }
  if (iconSet_)
    if (auto child = GetChild("icon")) {
      if (auto* loader = dynamic_cast<Loader*>(child.get()))
        loader->setUrl(icon_);
      else if (auto* l = dynamic_cast<Label*>(child.get()))
        l->setIcon(icon_);
    }
}

// ---------------------------------------------------------------- Button

bool Button::selected() const {
  // A linked button derives its state from the parent's controller: linked to page 2, it reads as
  // selected exactly while that controller is on page 2. selected_ counts only without a link, a
  // parent or that controller.
  if (!linkController_.empty() && parent())
    if (auto c = parent()->GetController(linkController_)) return c->selectedIndex() == linkPage_;
  return selected_;
}

void Button::setSelected(bool v) {
  if (isDisposed()) return;
  // Only selecting moves the controller. Deselecting names no page to go to, so the controller
  // stays where it is.
  if (v && !linkController_.empty() && parent())
    if (auto c = parent()->GetController(linkController_)) c->setSelectedIndex(linkPage_);
  selected_ = v;
}

void Button::setEnabled(bool v) {
  if (isDisposed()) return;
  Object::setEnabled(v);
  setGrayed(!v);
}

void Button::LinkToPage(std::string controller, int page) {
  if (isDisposed()) return;
  linkController_ = std::move(controller);
  linkPage_ = page;
}

// Applies the effect of a click on the button's own state and returns whether the click may go on.
// Check toggles, Radio only ever switches on, and other modes leave selected_ alone.
bool Button::PrepareClick() {
  if (!enabled()) return false;
  if (mode_ == ButtonMode::Check) selected_ = !selected_;
  if (mode_ == ButtonMode::Radio) selected_ = true;
  if (!linkController_.empty() && parent())
    if (auto c = parent()->GetController(linkController_)) c->setSelectedIndex(linkPage_);
  // The page change above can run handlers that dispose this button, so this is asked last.
  return !isDisposed();
}

// ---------------------------------------------------------------- bars

void ProgressBar::setValue(double v) {
  // NaN and infinity are ignored. The value is not clamped to min_ and max_ here, unlike in
  // Slider.
  if (!isDisposed() && std::isfinite(v)) value_ = v;
}
void ProgressBar::setMin(double v) {
  if (!isDisposed() && std::isfinite(v)) min_ = v;
}
void ProgressBar::setMax(double v) {
  if (!isDisposed() && std::isfinite(v)) max_ = v;
}

void Slider::setValue(double v) {
  if (isDisposed() || !std::isfinite(v)) return;
  // std::clamp needs its lower bound not above its upper one, hence the inner max.
  v = std::clamp(v, min_, std::max(min_, max_));
  // Compared after clamping: in a range of 0 to 10 at value 10, setting 15 gives 10 again and
  // raises no event.
  if (v == value_) return;
  value_ = v;
  if (!onChanged_.isEmpty()) {
    EventContext ctx;
    ctx.sender = ctx.initiator = this;
    DispatchTo(onChanged_, ctx);
  }
}

void Slider::SetRange(double min, double max) {
  if (isDisposed() || !std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = std::max(min, max);
  // Narrowing the range can move the value without an event: 50 in 0 to 100 becomes 20 when the
  // range turns into 0 to 20.
  value_ = std::clamp(value_, min_, max_);
}

void ComboBox::setItems(std::vector<std::string> items) {
  if (isDisposed()) return;
  items_ = std::move(items);
  // The selection is kept by index, not by text. With index 3 selected, a new list of three items
  // resets it to -1, without an event.
  if (selected_ >= static_cast<int>(items_.size())) selected_ = -1;
}

void ComboBox::setSelectedIndex(int index) {
  if (isDisposed() || index == selected_) return;
  // -1 is accepted and clears the selection; other indexes outside the list are ignored rather
  // than clamped.
  if (index < -1 || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  if (!onChanged_.isEmpty()) {
    EventContext ctx;
    ctx.sender = ctx.initiator = this;
    DispatchTo(onChanged_, ctx);
  }
}

std::string ComboBox::text() const { return selected_ >= 0 ? items_[static_cast<size_t>(selected_)] : std::string(); }

std::string ComboBox::value() const {
  // values_ may be shorter than items_, so the index is checked against it separately; an item
  // without a value yields an empty string.
  return selected_ >= 0 && selected_ < static_cast<int>(values_.size()) ? values_[static_cast<size_t>(selected_)]
                                                                         : std::string();
}

// ---------------------------------------------------------------- pictures

void Image::setTexture(std::shared_ptr<Texture> texture) {
  if (isDisposed()) return;
  texture_ = std::move(texture);
  // The texture gives the element its size only while both dimensions are still 0, so a size set
  // earlier survives.
  if (texture_ && width() == 0 && height() == 0)
    SetSize(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

void Image::DisposeContent() { texture_.reset(); }

void Loader::setUrl(std::string url) {
  if (isDisposed() || url == url_) return;
  Clear();
  // Stored before the lookup, so asking again for the same missing URL returns early and does not
  // log a second time.
  url_ = std::move(url);
  if (url_.empty()) return;
  const PackageItem* item = Package::GetItemByURL(url_);
  if (!item) {
    engine::log::Warning("loader '" + name() + "': nothing at '" + url_ + "'", detail::kTag);
    return;
  }
  if (item->type == ItemType::Image) {
    texture_ = item->owner->GetTexture(item->name);
  } else {
    // Any item that is not an image is built as an object. If that object is no Component, the
    // cast gives null and loaded_ stays false.
    component_ = std::dynamic_pointer_cast<Component>(Package::CreateObjectFromURL(url_));
  }
  loaded_ = texture_ || component_;
}

void Loader::Clear() {
  if (component_) component_->Dispose();
  component_.reset();
  texture_.reset();
  loaded_ = false;
}

void Loader::DisposeContent() { Clear(); }

Graph::~Graph() { DestroyHosted(); }

void Graph::SetNativeEntity(engine::Entity* entity) {
  if (isDisposed()) {
    // The toolkit owns what it is given: a disposed graph does not leave it in the scene.
    engine::Destroy(entity);
    return;
  }
  // Passing the hosted entity again must not reach DestroyHosted, which would destroy the very
  // entity to be kept.
  if (entity && entity == hosted_.get()) return;
  DestroyHosted();
  hosted_ = engine::Ref<engine::Entity>(entity);
  // Only an entity without a parent is registered to survive scene loads. Null just leaves the
  // graph empty.
  if (entity && !entity->transform().parent()) engine::scenes::KeepAcrossLoads(entity);
}

void Graph::DestroyHosted() {
  if (engine::Entity* e = hosted_.getLive()) engine::Destroy(e);
  hosted_.reset();
}

void Graph::DisposeContent() { DestroyHosted(); }

void MovieClip::setPlaying(bool v) {
  if (!isDisposed()) playing_ = v;
}

void MovieClip::setFrame(int f) {
  if (!isDisposed()) frame_ = std::max(f, 0);
}

// ---------------------------------------------------------------- List

void List::setLayout(ListLayout l) {
  if (isDisposed()) return;
  layout_ = l;
  Layout();
}

void List::setLineGap(float gap) {
  if (isDisposed() || !std::isfinite(gap)) return;
  lineGap_ = gap;
  Layout();
}

void List::setNumItems(int n) {
  if (isDisposed()) return;
  n = std::max(n, 0);
  // Removing items and running the renderer can drop the last outside reference to this list; this
  // one keeps it alive until the method returns.
  auto keep = weak_from_this().lock();
  while (numChildren() > n && !isDisposed()) RemoveChildAt(numChildren() - 1, true);
  while (numChildren() < n && !isDisposed())
    if (!AddItem()) break;  // the default item is missing: already logged once
  if (!itemRenderer) return;
  // Calls go through a copy, since the renderer may assign a new itemRenderer while it is running.
  // Every child is rendered, not just the added ones.
  const ItemRenderer renderer = itemRenderer;
  for (int i = 0; i < numChildren() && !isDisposed(); ++i) renderer(i, GetChildAt(i));
}

std::shared_ptr<Object> List::AddItem(std::string_view url) {
  if (isDisposed()) return nullptr;
  const std::string u(url.empty() ? std::string_view(defaultItem_) : url);
  if (u.empty()) {
    engine::log::Error("list '" + name() + "' has no default item", detail::kTag);
    return nullptr;
  }
  auto item = Package::CreateObjectFromURL(u);
  if (item) AddChild(item);
  return item;
}

void List::ScrollToView(int index) {
  if (isDisposed()) return;
  auto item = GetChildAt(index);
  if (!item) return;
  const float view = layout_ == ListLayout::Column ? height() : width();
  const float pos = layout_ == ListLayout::Column ? item->y() : item->x();
  // The item is brought to the start of the view as far as the content allows: with content 500
  // and view 200, an item at 400 scrolls to 300.
  scroll_ = std::clamp(pos, 0.0f, std::max(0.0f, content_ - view));
}

void List::HandleChildrenChanged() { Layout(); }

// A resize moves no children; it only pulls the offset back into the range the new view allows.
void List::HandleSizeChanged(float, float) {
  const float view = layout_ == ListLayout::Column ? height() : width();
  scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, content_ - view));
}

void List::Layout() {
  // Moving children may lead back here through the change hooks; the flag turns such a nested call
  // into a no-op.
  if (isDisposed() || layingOut_) return;
  layingOut_ = true;
  float pos = 0;
  bool any = false;
  for (const auto& child : children()) {
    // Hidden children take neither space nor a gap.
    if (!child->effectiveVisible()) continue;
    if (layout_ == ListLayout::Column) {
      child->SetXY(0, pos);
      pos += child->height() + lineGap_;
    } else {
      child->SetXY(pos, 0);
      pos += child->width() + lineGap_;
    }
    any = true;
  }
  // The gap after the last item is taken off: heights 20 and 30 with gap 5 put the items at 0 and
  // 25, pos ends at 60 and the content is 55.
  content_ = any ? pos - lineGap_ : 0;
  layingOut_ = false;
  HandleSizeChanged(0, 0);
}

// ---------------------------------------------------------------- Window

void Window::setContentPane(std::shared_ptr<Component> pane) {
  if (isDisposed() || pane == contentPane_) return;
  if (contentPane_) RemoveChild(contentPane_.get());
  contentPane_ = std::move(pane);
  if (!contentPane_) return;
  AddChild(contentPane_);
  contentPane_->SetXY(0, 0);
  SetSize(contentPane_->width(), contentPane_->height());
}

void Window::Show() {
  if (isDisposed()) return;
  auto self = weak_from_this().lock();
  if (!self) return;
  Root::Instance().AddChild(self);
  // OnInit runs once, on the first Show, when the window has already been added to the root. It
  // may dispose the window, hence the check before the animation.
  if (!inited_) {
    inited_ = true;
    OnInit();
  }
  if (!isDisposed()) DoShowAnimation();
}

void Window::Hide() {
  if (!isDisposed() && isShowing()) DoHideAnimation();
}

void Window::HideImmediately() {
  if (isDisposed() || !isShowing()) return;
  // The parent may hold the last reference, so without this one the window could be gone before
  // OnHide runs.
  auto keep = weak_from_this().lock();
  RemoveFromParent();
  OnHide();
}

}  // namespace ui
