#pragma once
// Toolkit tests run on a data folder of their own, so each test writes the packages it
// needs (sound or broken) as built-in resources.
#include <fstream>
#include <string>

#include "platform/ui/toolkit.h"
#include "support/engine_fixture.h"

namespace test {

class UIToolkitTest : public EngineTest {
 protected:
  FixtureOptions Options() override {
    FixtureOptions o;
    o.dataPath = data_.path();
    return o;
  }

  // Writes "Resources/<path>.json".
  void WriteResource(const std::string& path, const std::string& text) {
    const auto file = data_.path() / "Resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Adds a package named "T" with the given components (the JSON members of
  // "components") and images.
  std::shared_ptr<ui::Package> AddTestPackage(const std::string& components, const std::string& images = "{}") {
    WriteResource("FGUI/T", R"({"$type": "UIPackage", "name": "T", "images": )" + images +
                                R"(, "components": {)" + components + "}}");
    return ui::Package::AddPackage("FGUI/T");
  }

  template <class T = ui::Component>
  std::shared_ptr<T> Create(const std::string& component) {
    return std::dynamic_pointer_cast<T>(ui::Package::CreateObject("T", component));
  }

 private:
  TempDir data_;
};

}  // namespace test
