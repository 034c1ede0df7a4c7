#pragma once
// The UI toolkit: a retained-mode element tree built from JSON packages.
#include <type_traits>

#include "platform/ui/component.h"
#include "platform/ui/elements.h"
#include "platform/ui/gesture.h"
#include "platform/ui/package.h"
#include "platform/ui/panel.h"
#include "platform/ui/root.h"

namespace ui {

class Root;

// True for the toolkit's own element classes (not for program classes derived from them).
template <class T>
inline constexpr bool IsToolkitClass =
    std::is_same_v<T, Object> || std::is_same_v<T, Component> || std::is_same_v<T, Button> ||
    std::is_same_v<T, Label> || std::is_same_v<T, TextField> || std::is_same_v<T, RichTextField> ||
    std::is_same_v<T, TextInput> || std::is_same_v<T, List> || std::is_same_v<T, Loader> ||
    std::is_same_v<T, ProgressBar> || std::is_same_v<T, Image> || std::is_same_v<T, Graph> ||
    std::is_same_v<T, Group> || std::is_same_v<T, Slider> || std::is_same_v<T, ComboBox> ||
    std::is_same_v<T, MovieClip> || std::is_same_v<T, Window> || std::is_same_v<T, Root>;

}  // namespace ui
