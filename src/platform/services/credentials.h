#pragma once
// The platform's protected credential store: secrets kept apart from the plain prefs,
// by name. A headless machine has none; tests (or a platform that has one) install a
// store. What is installed is dropped when the engine shuts down.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::credentials {

class Store {
 public:
  virtual ~Store() = default;
  virtual bool Write(std::string_view name, std::string_view secret) = 0;
  virtual std::optional<std::string> Read(std::string_view name) const = 0;
  virtual bool Delete(std::string_view name) = 0;
};

// The installed store, or none.
Store* Protected();
void Install(std::unique_ptr<Store> store);

// A store that keeps its secrets in memory (for tests).
class MemoryStore : public Store {
 public:
  bool Write(std::string_view name, std::string_view secret) override;
  std::optional<std::string> Read(std::string_view name) const override;
  bool Delete(std::string_view name) override;

 private:
  std::unordered_map<std::string, std::string> secrets_;
};

}  // namespace engine::credentials
