#pragma once
// The element classes of the toolkit besides Object and Component.
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/ui/component.h"

namespace ui {

// ---------------------------------------------------------------- text

// Text with template variables: "{num}" or "{num=0}" in the text stand for the variable
// "num" (its default after "="). SetVar stores a value; FlushVars renders the text with
// the values set so far; setText renders at once.
class TextField : public Object {
 public:
  // The rendered text.
  const std::string& text() const { return text_; }
  void setText(std::string source);
  // The text as set, with its variables.
  const std::string& templateText() const { return source_; }
  TextField& SetVar(std::string_view name, std::string value);
  void FlushVars();
  // The value set for `name`, or none.
  const std::string* GetVar(std::string_view name) const;

  const std::string& font() const;  // the toolkit's default font unless set
  void setFont(std::string font);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  engine::Color color() const { return color_; }
  void setColor(engine::Color c);

  // Package rule: the text (template) shown on each page of a controller of the parent.
  void SetTextRule(std::string controller, std::map<int, std::string> pages);
  void ApplyController(const Controller& controller) override;

  // Renders `source` with `vars` (exposed for tests of the template syntax).
  static std::string Render(std::string_view source, const std::map<std::string, std::string, std::less<>>& vars);

 protected:
  virtual void HandleTextChanged() {}
  bool templated_ = true;  // renders "{var}" templates

 private:
  void Refresh();
  std::string source_;
  std::string text_;
  std::map<std::string, std::string, std::less<>> vars_;
  std::string font_;
  int fontSize_ = 24;
  engine::Color color_ = engine::Color::Black();
  std::string ruleController_;
  std::map<int, std::string> rulePages_;
};

// Text with markup tags in square brackets ("[color=#ff0000]5[/color]").
class RichTextField : public TextField {
 public:
  // The rendered text without its tags.
  std::string plainText() const;
};

// An editable text. Typed keys go first to the key-down capture listeners (which may
// change `restrict` or cancel the key), then to the bubble listeners, then are applied.
class TextInput : public TextField {
 public:
  TextInput();
  bool singleLine() const { return singleLine_; }
  void setSingleLine(bool v) { singleLine_ = v; }
  bool editable() const { return editable_; }
  void setEditable(bool v) { editable_ = v; }
  int maxLength() const { return maxLength_; }  // 0: no limit
  void setMaxLength(int n) { maxLength_ = n; }
  const std::string& promptText() const { return prompt_; }
  void setPromptText(std::string t) { prompt_ = std::move(t); }
  // A regular expression; typed text keeps only the concatenated matches ("" keeps all).
  const std::string& restrict() const { return restrict_; }
  void setRestrict(std::string pattern);
  // Character position of the caret, 0..length of the text.
  int caretPosition() const { return caret_; }
  void setCaretPosition(int pos);

  EventListener& onFocusIn() { return onFocusIn_; }
  EventListener& onFocusOut() { return onFocusOut_; }
  EventListener& onKeyDown() { return onKeyDown_; }
  EventListener& onChanged() { return onChanged_; }

  void RequestFocus();
  bool focused() const;
  // One key press while the input has focus (tests and the stage's key input).
  void TypeKey(int keyCode, char32_t character = 0);
  // Types every character of `text` (UTF-8) as a key of its own code.
  void TypeText(std::string_view text);

  // Called by the stage.
  void HandleFocusIn();
  void HandleFocusOut();

 protected:
  void HandleTextChanged() override;

 private:
  std::string Filter(const std::string& typed) const;
  bool singleLine_ = false;
  bool editable_ = true;
  int maxLength_ = 0;
  int caret_ = 0;
  std::string prompt_;
  std::string restrict_;
  std::shared_ptr<std::regex> restrictRegex_;
  EventListener onFocusIn_, onFocusOut_, onKeyDown_, onChanged_;
};

// ---------------------------------------------------------------- containers with a title

// A component with a title and an icon, shown by its children "title" (a text field, a
// label or a button) and "icon" (a loader) when it has them.
class Label : public Component {
 public:
  // The text of the "title" child when there is one.
  std::string title() const;
  void setTitle(std::string t);
  const std::string& icon() const { return icon_; }
  void setIcon(std::string url);
  void OnConstructFromPackage() override;

 protected:
  void ShowTitleAndIcon();

 private:
  std::string title_;
  std::string icon_;
  bool titleSet_ = false;
  bool iconSet_ = false;
};

enum class ButtonMode { Common, Check, Radio };

// A button: clicks run onClick unless it is disabled. A button linked to a page of a
// controller of its parent switches that page before its click listeners run (tabs);
// it then reads as selected while that page is shown.
class Button : public Label {
 public:
  ButtonMode mode() const { return mode_; }
  void setMode(ButtonMode m) { mode_ = m; }
  bool selected() const;
  void setSelected(bool v);
  // Disabling also grays the button.
  void setEnabled(bool v) override;
  void LinkToPage(std::string controller, int page);
  const std::string& linkedController() const { return linkController_; }
  int linkedPage() const { return linkPage_; }

 protected:
  bool PrepareClick() override;

 private:
  ButtonMode mode_ = ButtonMode::Common;
  bool selected_ = false;
  std::string linkController_;
  int linkPage_ = -1;
};

// A bar with a value between min and max; values beyond max are kept as they are.
class ProgressBar : public Component {
 public:
  double value() const { return value_; }
  void setValue(double v);
  double min() const { return min_; }
  void setMin(double v);
  double max() const { return max_; }
  void setMax(double v);

 private:
  double value_ = 0, min_ = 0, max_ = 100;
};

// A slider: its value is kept within min..max.
class Slider : public Component {
 public:
  double value() const { return value_; }
  void setValue(double v);
  double min() const { return min_; }
  double max() const { return max_; }
  void SetRange(double min, double max);
  EventListener& onChanged() { return onChanged_; }

 private:
  double value_ = 0, min_ = 0, max_ = 100;
  EventListener onChanged_;
};

// A drop-down choice among texts.
class ComboBox : public Component {
 public:
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items);
  const std::vector<std::string>& values() const { return values_; }
  void setValues(std::vector<std::string> values) { values_ = std::move(values); }
  int selectedIndex() const { return selected_; }
  // -1 clears the choice; other indices outside the items are ignored.
  void setSelectedIndex(int index);
  // The chosen item's text, "" when none.
  std::string text() const;
  std::string value() const;
  EventListener& onChanged() { return onChanged_; }

 private:
  std::vector<std::string> items_, values_;
  int selected_ = -1;
  EventListener onChanged_;
};

// ---------------------------------------------------------------- pictures

// A texture the toolkit can show: an image of a package, or one made by the program over
// an engine texture (`native`).
class Texture {
 public:
  Texture(std::string name, int width, int height, std::shared_ptr<void> native = nullptr)
      : name_(std::move(name)), width_(width), height_(height), native_(std::move(native)) {}
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::shared_ptr<void>& native() const { return native_; }
  void Dispose() {
    native_.reset();
    disposed_ = true;
  }
  bool isDisposed() const { return disposed_; }

 private:
  std::string name_;
  int width_, height_;
  std::shared_ptr<void> native_;
  bool disposed_ = false;
};

enum class BlendMode { Normal, None, Add, Multiply };

class Image : public Object {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Sizes the image to the texture when it has no size yet.
  void setTexture(std::shared_ptr<Texture> texture);
  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode b) { blend_ = b; }
  engine::Color color() const { return color_; }
  void setColor(engine::Color c) { color_ = c; }

 protected:
  void DisposeContent() override;

 private:
  std::shared_ptr<Texture> texture_;
  BlendMode blend_ = BlendMode::Normal;
  engine::Color color_ = engine::Color::White();
};

// Shows the package item at a "ui://package/item" URL: an image, or a component that it
// builds and owns.
class Loader : public Object {
 public:
  const std::string& url() const { return url_; }
  // An empty URL clears; one that names no item logs a warning and shows nothing.
  void setUrl(std::string url);
  bool isLoaded() const { return loaded_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::shared_ptr<Component>& component() const { return component_; }

 protected:
  void DisposeContent() override;

 private:
  void Clear();
  std::string url_;
  bool loaded_ = false;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Component> component_;
};

// A placeholder area that can host an engine entity (an effect inside a screen). The
// toolkit owns the hosted entity: it is kept across scene loads and destroyed with the
// graph, or when another one replaces it.
class Graph : public Object {
 public:
  ~Graph() override;
  void SetNativeEntity(engine::Entity* entity);
  engine::Entity* nativeEntity() const { return hosted_.get(); }
  engine::Color color() const { return color_; }
  void setColor(engine::Color c) { color_ = c; }

 protected:
  void DisposeContent() override;

 private:
  void DestroyHosted();
  engine::Ref<engine::Entity> hosted_;
  engine::Color color_ = engine::Color::White();
};

class MovieClip : public Object {
 public:
  bool playing() const { return playing_; }
  void setPlaying(bool v);
  int frame() const { return frame_; }
  void setFrame(int f);

 private:
  bool playing_ = true;
  int frame_ = 0;
};

// Groups siblings: hiding the group hides its members.
class Group : public Object {};

// ---------------------------------------------------------------- list

enum class ListLayout { Column, Row };

// Children laid out one after another. Items of numItems come from the default item URL
// and are filled by the item renderer.
class List : public Component {
 public:
  using ItemRenderer = std::function<void(int index, const std::shared_ptr<Object>& item)>;

  ListLayout layout() const { return layout_; }
  void setLayout(ListLayout l);
  float lineGap() const { return lineGap_; }
  void setLineGap(float gap);
  const std::string& defaultItem() const { return defaultItem_; }
  void setDefaultItem(std::string url) { defaultItem_ = std::move(url); }
  ItemRenderer itemRenderer;

  int numItems() const { return numChildren(); }
  // Adds items from the default item or disposes the last ones, then renders every item.
  void setNumItems(int n);
  // A new item from `url` (the default item when empty) added at the end; none when the
  // URL names no component.
  std::shared_ptr<Object> AddItem(std::string_view url = {});
  // Scrolls so that the item at `index` is at the top of the view (as far as it goes).
  void ScrollToView(int index);
  float scrollPosition() const { return scroll_; }
  // Length of the laid-out items along the layout axis.
  float contentLength() const { return content_; }

 protected:
  void HandleChildrenChanged() override;
  void HandleSizeChanged(float dw, float dh) override;

 private:
  void Layout();
  ListLayout layout_ = ListLayout::Column;
  float lineGap_ = 0;
  float scroll_ = 0;
  float content_ = 0;
  bool layingOut_ = false;
  std::string defaultItem_;
};

// ---------------------------------------------------------------- window

// A window shows a content pane on the root. The first Show runs OnInit; Hide runs the
// hide animation, which by default takes the window off the root at once.
class Window : public Component {
 public:
  const std::shared_ptr<Component>& contentPane() const { return contentPane_; }
  void setContentPane(std::shared_ptr<Component> pane);
  void Show();
  void Hide();
  void HideImmediately();
  bool isShowing() const { return parent() != nullptr; }

 protected:
  virtual void OnInit() {}
  virtual void OnShown() {}
  virtual void OnHide() {}
  virtual void DoShowAnimation() { OnShown(); }
  virtual void DoHideAnimation() { HideImmediately(); }

 private:
  std::shared_ptr<Component> contentPane_;
  bool inited_ = false;
};

}  // namespace ui
