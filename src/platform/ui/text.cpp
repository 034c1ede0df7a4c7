#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/utf8.h"
#include "platform/ui/elements.h"
#include "platform/ui/root.h"
#include "platform/ui/state.h"

namespace ui {

namespace {
bool IsVarChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + static_cast<size_t>(len) > s.size()) len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) engine::utf8::Append(out, cp);
  return out;
}
}  // namespace

// ---------------------------------------------------------------- TextField

std::string TextField::Render(std::string_view source, const std::map<std::string, std::string, std::less<>>& vars) {
  std::string out;
  out.reserve(source.size());
  size_t i = 0;
  while (i < source.size()) {
    const size_t open = source.find('{', i);
    if (open == std::string_view::npos) break;
    const size_t close = source.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view inner = source.substr(open + 1, close - open - 1);
    const size_t eq = inner.find('=');
    const std::string_view name = inner.substr(0, eq);
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsVarChar)) {
      out.append(source.substr(i, open + 1 - i));  // not a variable: keep the brace
      i = open + 1;
      continue;
    }
    out.append(source.substr(i, open - i));
    if (auto it = vars.find(name); it != vars.end())
      out.append(it->second);
    else if (eq != std::string_view::npos)
      out.append(inner.substr(eq + 1));
    i = close + 1;
  }
  out.append(source.substr(std::min(i, source.size())));
  return out;
}

void TextField::setText(std::string source) {
  if (isDisposed()) return;
  source_ = std::move(source);
  Refresh();
}

TextField& TextField::SetVar(std::string_view name, std::string value) {
  if (!isDisposed()) vars_.insert_or_assign(std::string(name), std::move(value));
  return *this;
}

void TextField::FlushVars() {
  if (!isDisposed()) Refresh();
}

const std::string* TextField::GetVar(std::string_view name) const {
  auto it = vars_.find(name);
  return it == vars_.end() ? nullptr : &it->second;
}

void TextField::Refresh() {
  std::string next = templated_ ? Render(source_, vars_) : source_;
  if (next == text_) return;
  text_ = std::move(next);
  HandleTextChanged();
}

const std::string& TextField::font() const { return font_.empty() ? DefaultFont() : font_; }

void TextField::setFont(std::string font) {
  if (!isDisposed()) font_ = std::move(font);
}

void TextField::setFontSize(int size) {
  if (!isDisposed()) fontSize_ = size;
}

void TextField::setColor(engine::Color c) {
  if (!isDisposed()) color_ = c;
}

void TextField::SetTextRule(std::string controller, std::map<int, std::string> pages) {
  if (isDisposed()) return;
  ruleController_ = std::move(controller);
  rulePages_ = std::move(pages);
}

void TextField::ApplyController(const Controller& controller) {
  if (ruleController_.empty() || controller.name() != ruleController_) return;
  auto it = rulePages_.find(controller.selectedIndex());
  if (it != rulePages_.end()) setText(it->second);
}

// ---------------------------------------------------------------- RichTextField

std::string RichTextField::plainText() const {
  const std::string& t = text();
  std::string out;
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '[') {
      const size_t close = t.find(']', i + 1);
      if (close != std::string::npos) {
        size_t k = i + 1;
        if (k < close && t[k] == '/') ++k;
        const size_t nameStart = k;
        while (k < close && ((t[k] >= 'a' && t[k] <= 'z') || (t[k] >= 'A' && t[k] <= 'Z'))) ++k;
        if (k > nameStart && (k == close || t[k] == '=')) {
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(t[i++]);
  }
  return out;
}

// ---------------------------------------------------------------- TextInput

TextInput::TextInput() { templated_ = false; }

void TextInput::setRestrict(std::string pattern) {
  if (isDisposed() || pattern == restrict_) return;
  restrict_ = std::move(pattern);
  restrictRegex_.reset();
  if (restrict_.empty()) return;
  try {
    restrictRegex_ = std::make_shared<std::regex>(restrict_);
  } catch (const std::regex_error&) {
    engine::log::Warning("text input '" + name() + "': restrict pattern '" + restrict_ + "' is not a regular expression",
                         detail::kTag);
  }
}

void TextInput::setCaretPosition(int pos) {
  if (isDisposed()) return;
  caret_ = std::clamp(pos, 0, static_cast<int>(DecodeUtf8(templateText()).size()));
}

void TextInput::RequestFocus() {
  if (!isDisposed()) Root::Instance().SetFocus(this);
}

bool TextInput::focused() const {
  const detail::State* s = detail::Peek();
  return s && s->focus.lock().get() == this;
}

std::string TextInput::Filter(const std::string& typed) const {
  if (!restrictRegex_) return typed;
  std::string kept;
  for (std::sregex_iterator it(typed.begin(), typed.end(), *restrictRegex_), end; it != end; ++it) kept += it->str();
  return kept;
}

void TextInput::TypeKey(int keyCode, char32_t character) {
  if (isDisposed() || !editable_) return;
  auto keep = weak_from_this().lock();
  InputEvent input;
  input.keyCode = keyCode;
  input.character = character;
  EventContext ctx;
  ctx.sender = ctx.initiator = this;
  ctx.inputEvent = &input;
  onKeyDown_.Call(ctx, true);
  if (isDisposed()) return;
  onKeyDown_.Call(ctx, false);
  if (isDisposed() || ctx.isDefaultPrevented()) return;

  std::u32string t = DecodeUtf8(templateText());
  caret_ = std::clamp(caret_, 0, static_cast<int>(t.size()));
  const size_t at = static_cast<size_t>(caret_);
  bool changed = false;
  if (keyCode == keys::kBackspace) {
    if (at > 0) {
      t.erase(at - 1, 1);
      --caret_;
      changed = true;
    }
  } else if (keyCode == keys::kDelete) {
    if (at < t.size()) {
      t.erase(at, 1);
      changed = true;
    }
  } else {
    std::u32string typed;
    if (keyCode == keys::kReturn)
      typed = singleLine_ ? U"" : U"\n";
    else if (character != 0)
      typed = DecodeUtf8(Filter(EncodeUtf8(std::u32string(1, character))));
    if (maxLength_ > 0) {
      const size_t room = t.size() < static_cast<size_t>(maxLength_) ? static_cast<size_t>(maxLength_) - t.size() : 0;
      if (typed.size() > room) typed.resize(room);
    }
    if (!typed.empty()) {
      t.insert(at, typed);
      caret_ += static_cast<int>(typed.size());
      changed = true;
    }
  }
  if (!changed) return;
  setText(EncodeUtf8(t));
  if (!onChanged_.isEmpty() && !isDisposed()) onChanged_.Call(ctx, false);
}

void TextInput::TypeText(std::string_view text) {
  for (char32_t cp : DecodeUtf8(text)) TypeKey(cp < 128 ? static_cast<int>(cp) : 0, cp);
}

void TextInput::HandleTextChanged() {
  caret_ = std::clamp(caret_, 0, static_cast<int>(DecodeUtf8(templateText()).size()));
}

void TextInput::HandleFocusIn() {
  if (isDisposed()) return;
  EventContext ctx;
  ctx.sender = ctx.initiator = this;
  DispatchTo(onFocusIn_, ctx);
}

void TextInput::HandleFocusOut() {
  if (isDisposed()) return;
  EventContext ctx;
  ctx.sender = ctx.initiator = this;
  DispatchTo(onFocusOut_, ctx);
}

}  // namespace ui
