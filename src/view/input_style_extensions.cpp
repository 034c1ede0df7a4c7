#include "view/input_style_extensions.h"

#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"

namespace Tovu::FGUI {

namespace {
struct Record {
  std::weak_ptr<ui::TextInput> input;
  ETextInputStyle style;
};

// Keyed by address, but an entry counts only while its input is that very object.
std::unordered_map<const ui::TextInput*, Record>& Styles() {
  static engine::PerRun<std::unordered_map<const ui::TextInput*, Record>> styles;
  return *styles;
}

const char kFocusIn = 0, kFocusOut = 0, kKeyFilter = 0;

bool IsDigit(int key) {
  return (key >= ui::keys::kDigit0 && key <= ui::keys::kDigit9) || (key >= ui::keys::kKeypad0 && key <= ui::keys::kKeypad9);
}
}  // namespace

const void* InputStyleExtensions::FocusInKey() { return &kFocusIn; }
const void* InputStyleExtensions::FocusOutKey() { return &kFocusOut; }
const void* InputStyleExtensions::KeyFilterKey() { return &kKeyFilter; }

void InputStyleExtensions::SetInputStyle(const std::shared_ptr<ui::TextInput>& input, ETextInputStyle style) {
  if (!input) return;
  auto& styles = Styles();
  std::erase_if(styles, [](const auto& kv) { return kv.second.input.expired(); });
  styles.insert_or_assign(input.get(), Record{input, style});
  input->onFocusIn().Remove(FocusInKey());
  input->onFocusOut().Remove(FocusOutKey());
  input->onFocusIn().Add(FocusInKey(), &_focuseInEventHandler);
  input->onFocusOut().Add(FocusOutKey(), &_focuseOutEventHandler);
}

ETextInputStyle InputStyleExtensions::GetInputStyle(const ui::TextInput* input) {
  auto& styles = Styles();
  auto it = styles.find(input);
  if (it == styles.end() || it->second.input.lock().get() != input) return ETextInputStyle::ALL;
  return it->second.style;
}

void InputStyleExtensions::_focuseInEventHandler(ui::EventContext& context) {
  auto* input = dynamic_cast<ui::TextInput*>(context.sender);
  if (!input) return;
  input->onKeyDown().RemoveCapture(KeyFilterKey());
  input->onKeyDown().AddCapture(KeyFilterKey(), &_inputEventHandler);
}

void InputStyleExtensions::_focuseOutEventHandler(ui::EventContext& context) {
  if (auto* input = dynamic_cast<ui::TextInput*>(context.sender)) input->onKeyDown().RemoveCapture(KeyFilterKey());
}

void InputStyleExtensions::_inputEventHandler(ui::EventContext& context) {
  auto* input = dynamic_cast<ui::TextInput*>(context.sender);
  if (!input || !context.inputEvent) return;
  const int key = context.inputEvent->keyCode;
  if (key == ui::keys::kReturn) ui::Root::Instance().ClearFocus();
  input->setRestrict("");
  if (!IsKeyAccepted(GetInputStyle(input), key, input->text(), input->caretPosition())) input->setRestrict("!.");
}

bool InputStyleExtensions::IsKeyAccepted(ETextInputStyle style, int key, const std::string& text, int caretPosition) {
  if (style == ETextInputStyle::ALL) return true;
  if (IsDigit(key) || key == ui::keys::kBackspace || key == ui::keys::kDelete) return true;
  const bool decimal = style == ETextInputStyle::Decimal || style == ETextInputStyle::PositiveDecimal;
  if (key == ui::keys::kPeriod || key == ui::keys::kKeypadPeriod) return decimal && text.find('.') == std::string::npos;
  if (key == ui::keys::kMinus) {
    if (style == ETextInputStyle::PositiveDecimal || style == ETextInputStyle::PositiveInterger) return false;
    return text.find('-') == std::string::npos && !(caretPosition > 0 && !text.empty());
  }
  return false;
}

}  // namespace Tovu::FGUI
