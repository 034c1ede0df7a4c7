#include "framework/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Tovu::detail {
namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

std::string Demangle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && raw ? std::string(raw.get()) : std::string(type.name());
}

std::string Tidy(const std::type_info& type) {
  // Built-in names read the same on every platform.
  static const std::pair<const std::type_info*, const char*> kFixed[] = {
      {&typeid(bool), "bool"},         {&typeid(char), "char"},         {&typeid(int8_t), "int8"},
      {&typeid(uint8_t), "uint8"},     {&typeid(int16_t), "int16"},     {&typeid(uint16_t), "uint16"},
      {&typeid(int32_t), "int32"},     {&typeid(uint32_t), "uint32"},   {&typeid(int64_t), "int64"},
      {&typeid(uint64_t), "uint64"},   {&typeid(float), "float"},       {&typeid(double), "double"},
      {&typeid(std::string), "std::string"}, {&typeid(std::string_view), "std::string_view"},
  };
  for (const auto& [t, name] : kFixed)
    if (*t == type) return name;
  std::string s = Demangle(type);
  ReplaceAll(s, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
  ReplaceAll(s, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
  ReplaceAll(s, "std::__cxx11::", "std::");
  return s;
}

}  // namespace

const std::string& TypeNameFor(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::unique_ptr<std::string>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[std::type_index(type)];
  if (!slot) slot = std::make_unique<std::string>(Tidy(type));
  return *slot;
}

std::string SimpleTypeName(std::string_view full) {
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    else if (c == '>' || c == ')') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return std::string(full.substr(start));
}

}  // namespace Tovu::detail
