#include "platform/engine/json.h"

#include <cmath>
#include <set>
#include <vector>

namespace engine::json {

std::string_view StripBom(std::string_view text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  return text;
}

namespace {
// Whether arrays and objects nest deeper than `max` anywhere outside strings. Exact for
// valid JSON; for anything else the parser says what is wrong.
bool NestsDeeperThan(std::string_view text, int max) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Finds the first key given twice in one object; stops there.
class RepeatedKeys : public nlohmann::json_sax<Json> {
 public:
  std::string repeated;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    open_.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
    if (open_.back().insert(k).second) return true;
    repeated = k;
    return false;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> open_;  // keys of each open object
};
}  // namespace

bool CheckDepth(std::string_view text, std::string* error) {
  if (!NestsDeeperThan(text, kMaxDepth)) return true;
  if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  return false;
}

Json Parse(std::string_view text, std::string* error, bool uniqueKeys) {
  text = StripBom(text);
  // Checked first: nothing is built from a text that nests too deep.
  if (!CheckDepth(text, error)) return Json(Json::value_t::discarded);
  if (uniqueKeys) {
    RepeatedKeys check;
    Json::sax_parse(text.begin(), text.end(), &check);
    if (!check.repeated.empty()) {
      if (error) *error = "the key '" + Clip(check.repeated) + "' is given twice in one object";
      return Json(Json::value_t::discarded);
    }
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() && error) *error = "invalid JSON";
  return j;
}

std::string Clip(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

std::string Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::string: return "\"" + Clip(v.get_ref<const std::string&>()) + "\"";
    default: return v.dump();  // a number, a boolean or null
  }
}

const Json* Find(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

bool GetBool(const Json& j, std::string_view key, bool def) {
  const Json* v = Find(j, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

int GetInt(const Json& j, std::string_view key, int def) {
  const Json* v = Find(j, key);
  if (!v || !v->is_number()) return def;
  const double d = v->get<double>();
  if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) return def;
  return static_cast<int>(d);
}

float GetFloat(const Json& j, std::string_view key, float def) {
  const Json* v = Find(j, key);
  if (!v || !v->is_number()) return def;
  const double d = v->get<double>();
  return std::isfinite(d) && std::fabs(d) < 3.0e38 ? static_cast<float>(d) : def;
}

double GetDouble(const Json& j, std::string_view key, double def) {
  const Json* v = Find(j, key);
  if (!v || !v->is_number()) return def;
  const double d = v->get<double>();
  return std::isfinite(d) ? d : def;
}

std::string GetString(const Json& j, std::string_view key, std::string def) {
  const Json* v = Find(j, key);
  return v && v->is_string() ? v->get<std::string>() : def;
}

bool ToVector3(const Json& v, Vector3& out) {
  auto num = [](const Json& n, float& f) {
    if (!n.is_number()) return false;
    const double d = n.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    f = static_cast<float>(d);
    return true;
  };
  Vector3 r;
  if (v.is_array() && v.size() == 3) {
    if (!num(v[0], r.x) || !num(v[1], r.y) || !num(v[2], r.z)) return false;
  } else if (v.is_object()) {
    const Json *x = Find(v, "x"), *y = Find(v, "y"), *z = Find(v, "z");
    if (!x || !y || !z || !num(*x, r.x) || !num(*y, r.y) || !num(*z, r.z)) return false;
  } else {
    return false;
  }
  out = r;
  return true;
}

Vector3 GetVector3(const Json& j, std::string_view key, Vector3 def) {
  const Json* v = Find(j, key);
  Vector3 out = def;
  if (v) ToVector3(*v, out);
  return out;
}

}  // namespace engine::json
