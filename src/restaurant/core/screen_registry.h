#pragma once
// The screens the game builds, each under its name with a way to build one as the game
// does. The screens register themselves (RegisterScreens); a package test builds every
// registered screen and checks that each part it binds is in its component.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/core/base_ui.h"

namespace Tovu::Restaurant {

class ScreenRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::shared_ptr<BaseUI>()> build;
  };

  // The registry of this run, empty until the screens register.
  static ScreenRegistry& Instance();

  // Registers T under T::kName, built with no arguments; a second registration of a name
  // replaces the first.
  template <class T>
  void Add() {
    Add(T::kName, [] { return std::make_shared<T>(); });
  }
  void Add(std::string name, std::function<std::shared_ptr<BaseUI>()> build);
  // A new screen of that name; none when no screen registered under it.
  std::shared_ptr<BaseUI> Build(const std::string& name) const;
  // In registration order.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace Tovu::Restaurant
