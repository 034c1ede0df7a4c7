#pragma once
// Key filters for bound single-line text inputs: while such an input has focus, every
// key goes first through a filter that refuses the keys its style does not allow (the
// input's restriction pattern becomes "!.", which no typed character matches). Return
// clears the focus.
#include <memory>
#include <string>

#include "platform/ui/toolkit.h"

namespace Tovu::FGUI {

enum class ETextInputStyle { ALL = 0, Decimal = 1, Integer = 2, PositiveDecimal = 3, PositiveInterger = 4 };

class InputStyleExtensions {
 public:
  // Records the style (replacing an earlier one) and attaches the focus handlers, each
  // once. The record goes with the input: a new input never inherits an old one's style.
  static void SetInputStyle(const std::shared_ptr<ui::TextInput>& input, ETextInputStyle style);
  // ALL when none is recorded.
  static ETextInputStyle GetInputStyle(const ui::TextInput* input);

  // Focus gained: the key filter joins the input's key-down capture phase.
  static void _focuseInEventHandler(ui::EventContext& context);
  // Focus lost: the key filter leaves it.
  static void _focuseOutEventHandler(ui::EventContext& context);
  // The key filter.
  static void _inputEventHandler(ui::EventContext& context);

  // Whether `style` lets `keyCode` through, given the input's text and caret.
  static bool IsKeyAccepted(ETextInputStyle style, int keyCode, const std::string& text, int caretPosition);

  // Identities of the three handlers on the inputs' listeners.
  static const void* FocusInKey();
  static const void* FocusOutKey();
  static const void* KeyFilterKey();
};

}  // namespace Tovu::FGUI
