/*
 * Loads UI packages from JSON and builds element trees from the components they define. AddPackage
 * reads a file or a folder into one JSON object, has Checker vet it, and only then makes a
 * Package, whose items point into that JSON. Creating an object finds an item by name or URL and
 * hands it to PackageBuilder, which recurses through children and instances under one shared
 * budget. Checker judges one package alone, so references into other packages are resolved while
 * building, and a missing one only leaves out its element. Added packages and class extensions
 * live in the shared UI state.
 */
#include "platform/ui/package.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/ui/state.h"

namespace ui {

using engine::Json;
namespace json = engine::json;

namespace {
// Elements from a component's root (1) to its deepest leaf, through instances too.
constexpr int kMaxDepth = 32;
constexpr int kMaxPages = 1000;
constexpr uint64_t kMaxObjects = Package::kMaxObjectsPerComponent;

// Counts stop at kMaxObjects + 1, which is enough to tell that the limit was passed. Capping the
// running total keeps components that multiply each other from wrapping the number round to a
// small one.
uint64_t SaturatedAdd(uint64_t a, uint64_t b) { return std::min(a + b, kMaxObjects + 1); }
// The division tests for excess before multiplying, so the product cannot wrap. With a limit of 10
// the cap is 11: for 4 and 3, 4 > 11 / 3 = 3 gives 11, while 3 and 3 give 9. A zero b skips the
// division.
uint64_t SaturatedMul(uint64_t a, uint64_t b) { return b && a > (kMaxObjects + 1) / b ? kMaxObjects + 1 : std::min(a * b, kMaxObjects + 1); }

const std::set<std::string, std::less<>> kItemTypes = {"component", "button",   "label", "progressbar",
                                                       "slider",    "combobox", "list",  "window"};
const std::set<std::string, std::less<>> kElementTypes = {
    "component", "button", "label",  "progressbar", "slider", "combobox",  "list",  "window",
    "text",      "richtext", "input", "loader",     "image",  "graph",     "movieclip", "group"};

bool IsContainerType(std::string_view t) { return kItemTypes.count(t) > 0; }

std::string QuotedName(const Json& el) {
  const std::string n = json::GetString(el, "name");
  return n.empty() ? std::string() : " (" + json::Clip(n) + ")";
}

bool IsNumberPair(const Json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

engine::Vector2 Pair(const Json& el, std::string_view key, engine::Vector2 def) {
  const Json* v = json::Find(el, key);
  if (!v || !IsNumberPair(*v)) return def;
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Takes # followed by three or four two-digit hex channels and scales each to 0..1. Without the
// fourth, alpha stays 255: #ff8000 gives about (1, 0.502, 0, 1). On a bad length or digit it
// returns false and leaves `out` untouched, which callers read as no colour.
bool ParseColor(const std::string& text, engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto hex = [&](size_t i) -> int {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      const char c = text[k];
      v *= 16;
      if (c >= '0' && c <= '9') v += c - '0';
      else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
      else return -1;
    }
    return v;
  };
  int parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    parts[i] = hex(1 + i * 2);
    if (parts[i] < 0) return false;
  }
  out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
  return true;
}

// ---------------------------------------------------------------- checking a package

class Checker {
 public:
  // Holds only a reference to the data, so the JSON must outlive the checker. The package name
  // lets Reference tell URLs into this package from URLs into others.
  Checker(const Json& data, std::string packageName) : data_(data), name_(std::move(packageName)) {}

  // The first problem, or "" when the package is sound.
  std::string Run() {
    RunChecks();
    return error_;
  }

 private:
  // Names are collected in a first pass over the components and definitions are checked in a
  // second, so a component may refer to one that stands later in the file. Sizes comes last,
  // because it needs the instance counts and depths that the second pass records.
  bool RunChecks() {
    if (const Json* images = json::Find(data_, "images"); images && !images->is_null()) {
      if (images->is_object()) {
        for (auto& [k, v] : images->items()) {
          if (k.empty() || k.find('/') != std::string::npos) return Fail("images", "bad image name '" + k + "'");
          if (!v.is_object()) return Fail("images." + json::Clip(k), "an image must be an object");
          if (const Json* s = json::Find(v, "size"); s && !IsNumberPair(*s)) return Fail("images." + json::Clip(k), "bad size");
          images_.insert(k);
        }
      } else {
        return Fail("images", "must be an object");
      }
    }
    const Json* comps = json::Find(data_, "components");
    if (comps && !comps->is_null() && !comps->is_object()) return Fail("components", "must be an object");
    if (comps && comps->is_object()) {
      for (auto& [k, v] : comps->items()) {
        if (k.empty() || k.find('/') != std::string::npos) return Fail("components", "bad component name '" + k + "'");
        // Images and components share the one name index of Package, where the later entry would
        // replace the earlier.
        if (images_.count(k)) return Fail("components." + json::Clip(k), "an image has the same name");
        components_.insert(k);
      }
      for (auto& [k, v] : comps->items()) {
        const std::string at = "components." + json::Clip(k);
        if (!v.is_object()) return Fail(at, "a component must be an object");
        const std::string type = json::GetString(v, "type", "component");
        if (!kItemTypes.count(type)) return Fail(at, "unknown component type '" + type + "'");
        // Reference and Element add their counts under this name, so it must be set before the
        // definition is walked.
        current_ = k;
        if (!Definition(v, at, 1)) return false;
      }
      if (!Sizes()) return false;
    }
    return true;
  }

  // Names and values from the file are cut short: the line never holds the whole input.
  bool Fail(const std::string& where, const std::string& what) {
    // Only the first problem is kept. The constant false lets a caller report and leave in one
    // statement.
    if (error_.empty()) error_ = json::Clip(where, 160) + ": " + json::Clip(what, 120);
    return false;
  }

  // Returns the controller names and fills `pageCounts` in step with them, so index i means the
  // same controller in both. A problem is reported through error_ alone; the returned list is then
  // partial, and Definition must look at error_ before using it.
  std::vector<std::string> Controllers(const Json& def, const std::string& where, std::vector<int>& pageCounts) {
    std::vector<std::string> names;
    const Json* list = json::Find(def, "controllers");
    if (!list || list->is_null()) return names;
    if (!list->is_array()) {
      Fail(where + ".controllers", "must be an array");
      return names;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& c = (*list)[i];
      const std::string at = where + ".controllers[" + std::to_string(i) + "]";
      const std::string name = json::GetString(c, "name");
      if (!c.is_object() || name.empty()) {
        Fail(at, "a controller needs a name");
        return names;
      }
      if (std::find(names.begin(), names.end(), name) != names.end()) {
        Fail(at, "controller '" + name + "' is defined twice");
        return names;
      }
      const Json* pages = json::Find(c, "pages");
      int count = 0;
      if (pages && pages->is_number_integer())
        count = pages->get<int>();
      else if (pages && pages->is_array() &&
               std::all_of(pages->begin(), pages->end(), [](const Json& p) { return p.is_string(); }))
        count = static_cast<int>(pages->size());
      else {
        Fail(at, "pages must be a count or a list of names");
        return names;
      }
      if (count < 1 || count > kMaxPages) {
        Fail(at, "controller '" + name + "' needs 1 to " + std::to_string(kMaxPages) + " pages");
        return names;
      }
      const int sel = json::GetInt(c, "selected", 0);
      if (sel < 0 || sel >= count) {
        Fail(at, "selected page " + std::to_string(sel) + " does not exist");
        return names;
      }
      names.push_back(name);
      pageCounts.push_back(count);
    }
    return names;
  }

  // `depth`: of the element the definition is the body of (a component's root is 1).
  bool Definition(const Json& def, const std::string& where, int depth) {
    if (const Json* s = json::Find(def, "size"); s && !IsNumberPair(*s)) return Fail(where, "bad size");
    std::vector<int> pageCounts;
    const auto controllers = Controllers(def, where, pageCounts);
    if (!error_.empty()) return false;
    Scope scope{controllers, pageCounts};

    std::set<std::string> childNames, groups;
    std::vector<std::string> wantedGroups;
    if (const Json* kids = json::Find(def, "children"); kids && !kids->is_null()) {
      if (!kids->is_array()) return Fail(where + ".children", "must be an array");
      for (size_t i = 0; i < kids->size(); ++i) {
        const Json& el = (*kids)[i];
        const std::string at = where + ".children[" + std::to_string(i) + "]";
        // Element calls Definition again for an inline container, so the two recurse; kMaxDepth,
        // tested at the top of Element, bounds that recursion.
        if (!Element(el, at, depth + 1, scope)) return false;
        // An unnamed child at index 2 is called n2. BuildElement derives the same name, so a
        // transition checked against childNames finds its target in the built component; the two
        // must change together.
        const std::string name = json::GetString(el, "name", "n" + std::to_string(i));
        childNames.insert(name);
        if (json::GetString(el, "type") == "group") groups.insert(name);
        if (const Json* g = json::Find(el, "group")) {
          if (!g->is_string()) return Fail(at, "group must be a name");
          wantedGroups.push_back(g->get<std::string>());
        }
      }
    }
    // Checked after the loop, so a child may name a group that is listed after it.
    for (const auto& g : wantedGroups)
      if (!groups.count(g)) return Fail(where, "no group named '" + g + "'");

    const std::string type = json::GetString(def, "type", "component");
    if (type == "list") {
      if (const Json* items = json::Find(def, "items"); items && !items->is_null()) {
        if (!items->is_array()) return Fail(where + ".items", "must be an array");
        for (size_t i = 0; i < items->size(); ++i)
          if (!Element((*items)[i], where + ".items[" + std::to_string(i) + "]", depth + 1, scope)) return false;
      }
      if (const Json* d = json::Find(def, "defaultItem"); d && !d->is_null()) {
        if (!d->is_string()) return Fail(where, "defaultItem must be a URL");
        // The component must exist but adds nothing to the counts, since building the list only
        // hands over the URL of its default item.
        if (!Reference(d->get<std::string>(), where + ".defaultItem", 0)) return false;
      }
    }

    if (const Json* ts = json::Find(def, "transitions"); ts && !ts->is_null()) {
      if (!ts->is_array()) return Fail(where + ".transitions", "must be an array");
      std::set<std::string> names;
      for (size_t i = 0; i < ts->size(); ++i) {
        const Json& t = (*ts)[i];
        const std::string at = where + ".transitions[" + std::to_string(i) + "]";
        const std::string name = json::GetString(t, "name");
        if (!t.is_object() || name.empty()) return Fail(at, "a transition needs a name");
        if (!names.insert(name).second) return Fail(at, "transition '" + name + "' is defined twice");
        if (const Json* d = json::Find(t, "duration"); d && (!d->is_number() || d->get<double>() < 0))
          return Fail(at, "bad duration");
        if (const Json* items = json::Find(t, "items"); items && !items->is_null()) {
          if (!items->is_array()) return Fail(at + ".items", "must be an array");
          for (size_t k = 0; k < items->size(); ++k) {
            const Json& it = (*items)[k];
            const std::string ia = at + ".items[" + std::to_string(k) + "]";
            if (!it.is_object()) return Fail(ia, "must be an object");
            if (const Json* tm = json::Find(it, "time"); tm && (!tm->is_number() || tm->get<double>() < 0))
              return Fail(ia, "bad time");
            const std::string target = json::GetString(it, "target");
            if (!target.empty() && !childNames.count(target)) return Fail(ia, "no child named '" + target + "'");
            for (const char* key : {"xy", "size", "scale"})
              if (const Json* v = json::Find(it, key); v && !IsNumberPair(*v)) return Fail(ia, std::string("bad ") + key);
            const std::string ctrl = json::GetString(it, "controller");
            // With a target, the controller name and page pass unchecked; without one they must
            // name a controller and page of this definition.
            if (!ctrl.empty() && target.empty()) {
              const int count = scope.Pages(ctrl);
              if (count < 0) return Fail(ia, "no controller named '" + ctrl + "'");
              const int page = json::GetInt(it, "page", -1);
              if (page < 0 || page >= count) return Fail(ia, "controller '" + ctrl + "' has no page " + std::to_string(page));
            }
          }
        }
      }
    }
    return true;
  }

  // The controllers of the one definition being checked. Rules and links of its children and list
  // items are judged against these, not against controllers of an outer or inner component. An
  // unknown name gives -1, which cannot be mistaken for a count, as counts start at 1.
  struct Scope {
    std::vector<std::string> names;
    std::vector<int> pages;
    int Pages(const std::string& name) const {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return pages[i];
      return -1;
    }
  };

  // Checks the two shapes of rule. With `list`, pages is an array of page numbers, as in [0, 2];
  // otherwise it is an object whose keys are page numbers written as text, with a text for each.
  // Numbers run from 0 to one below the page count of the named controller.
  bool PageRule(const Json& rule, const std::string& at, const Scope& scope, const char* what, bool list) {
    const std::string ctrl = json::GetString(rule, "controller");
    const int count = scope.Pages(ctrl);
    if (!rule.is_object() || count < 0) return Fail(at, std::string(what) + " needs a controller of the component");
    const Json* pages = json::Find(rule, "pages");
    if (list) {
      if (!pages || !pages->is_array()) return Fail(at, std::string(what) + " needs a list of pages");
      for (const Json& p : *pages)
        if (!p.is_number_integer() || p.get<int>() < 0 || p.get<int>() >= count)
          return Fail(at, "controller '" + ctrl + "' has no page " + json::Describe(p));
    } else {
      if (!pages || !pages->is_object()) return Fail(at, std::string(what) + " needs texts by page");
      for (auto& [k, v] : pages->items()) {
        int page = -1;
        // stoi throws on a key without digits or out of range, and page then stays -1. It also
        // stops at the first character that is no digit, so for 1x it returns 1 with `used` 1;
        // comparing that with the key length of 2 rejects the key.
        try {
          size_t used = 0;
          page = std::stoi(k, &used);
          if (used != k.size()) page = -1;
        } catch (...) {
        }
        if (page < 0 || page >= count) return Fail(at, "controller '" + ctrl + "' has no page " + k);
        if (!v.is_string()) return Fail(at, "page texts must be texts");
      }
    }
    return true;
  }

  // An instance at `depth` is recorded for the counts; a default item (depth 0) is not.
  bool Reference(const std::string& src, const std::string& at, int depth) {
    std::string_view pkg, item;
    std::string name = src;
    // A URL into this package is cut down to its item name and treated like a plain name, so both
    // spellings meet the same checks and counts.
    if (src.rfind(Package::kUrlPrefix, 0) == 0) {
      if (!Package::ParseURL(src, pkg, item)) return Fail(at, "bad URL '" + src + "'");
      if (pkg != name_) return true;  // another package: checked when it is built
      name = std::string(item);
    }
    if (!components_.count(name)) return Fail(at, "no component named '" + name + "'");
    if (depth > 0) {
      // Counts how often current_ places this component and keeps its deepest place. Sizes
      // multiplies by the first and adds the second; three instances at depths 2, 4 and 3 record 3
      // and 4.
      ++uses_[current_][name];
      int& deepest = instanceDepth_[current_][name];
      deepest = std::max(deepest, depth);
    }
    return true;
  }

  // `depth`: the element's own, its component's root being 1.
  bool Element(const Json& el, const std::string& where, int depth, const Scope& scope) {
    const std::string at = where + QuotedName(el);
    if (depth > kMaxDepth) return Fail(at, "nested deeper than " + std::to_string(kMaxDepth));
    if (!el.is_object()) return Fail(at, "an element must be an object");
    int& height = localHeight_[current_];
    height = std::max(height, depth);
    // Instances are left out here, as Sizes adds their whole component instead, root included.
    if (!json::Find(el, "src")) ++local_[current_];
    if (const Json* n = json::Find(el, "name"); n && !n->is_string()) return Fail(at, "name must be a text");
    const Json* src = json::Find(el, "src");
    const Json* type = json::Find(el, "type");
    // Exactly one of the two must be there: type describes the element in place, src places a
    // component.
    if (src && type) return Fail(at, "has both type and src");
    if (!src && !type) return Fail(at, "needs a type or a src");
    std::string t;
    if (src) {
      if (!src->is_string()) return Fail(at, "src must be a name or a URL");
      if (!Reference(src->get<std::string>(), at, depth)) return false;
      // An instance takes its inner structure from its component, so these keys are refused rather
      // than ignored. For items this also keeps ApplyProperties from adding a second set to a
      // list.
      for (const char* key : {"children", "controllers", "transitions", "items"})
        if (json::Find(el, key)) return Fail(at, std::string("an instance cannot set ") + key);
    } else {
      if (!type->is_string() || !kElementTypes.count(type->get<std::string>()))
        return Fail(at, "unknown type " + json::Describe(*type));
      t = type->get<std::string>();
    }
    for (const char* key : {"xy", "size", "scale"})
      if (const Json* v = json::Find(el, key); v && !IsNumberPair(*v)) return Fail(at, std::string("bad ") + key);
    if (const Json* r = json::Find(el, "relations")) {
      if (!r->is_array()) return Fail(at, "relations must be a list");
      for (const Json& x : *r)
        if (!x.is_string() || (x != "width" && x != "height" && x != "size"))
          return Fail(at, "unknown relation " + json::Describe(x));
    }
    if (const Json* d = json::Find(el, "display"); d && !PageRule(*d, at + ".display", scope, "display", true)) return false;
    if (const Json* l = json::Find(el, "link")) {
      const std::string ctrl = json::GetString(*l, "controller");
      const int count = scope.Pages(ctrl);
      if (count < 0) return Fail(at + ".link", "link needs a controller of the component");
      const int page = json::GetInt(*l, "page", -1);
      if (page < 0 || page >= count) return Fail(at + ".link", "controller '" + ctrl + "' has no page " + std::to_string(page));
    }
    if (const Json* r = json::Find(el, "textRule"); r && !PageRule(*r, at + ".textRule", scope, "textRule", false))
      return false;
    if (const Json* c = json::Find(el, "color"); c && (!c->is_string() || !ParseColor(c->get<std::string>(), dummy_)))
      return Fail(at, "bad color");
    if (t == "image") {
      const std::string img = json::GetString(el, "image");
      if (!img.empty() && !images_.count(img)) return Fail(at, "no image named '" + img + "'");
    }
    if (t == "input")
      if (const Json* r = json::Find(el, "restrict"); r && !r->is_string()) return Fail(at, "restrict must be a text");
    // The body belongs to the element itself, so the depth is not raised here; Definition adds one
    // for the children.
    if (!t.empty() && IsContainerType(t)) return Definition(el, at, depth);
    return true;
  }

  // A component that contains itself, through any chain of instances, cannot be built;
  // nor one that would build more than kMaxObjects objects, or nest deeper than kMaxDepth
  // counted through its instances. Walked without recursion: a file may chain any number
  // of components.
  bool Sizes() {
    std::map<std::string, int, std::less<>> state;  // 1 visiting, 2 sized
    std::map<std::string, uint64_t, std::less<>> size;
    std::map<std::string, int, std::less<>> height;  // elements from the root to the deepest leaf
    using Uses = std::map<std::string, uint64_t>;
    // One shared empty map, so that begin and end taken in separate calls of usesOf belong to the
    // same container and can be compared.
    static const Uses kNone;
    auto usesOf = [&](const std::string& n) -> const Uses& {
      auto it = uses_.find(n);
      return it == uses_.end() ? kNone : it->second;
    };
    for (const auto& root : components_) {
      if (state[root] == 2) continue;
      // A depth-first walk with its own stack. Each entry holds a component and the next of its
      // uses to visit; the name pointers lead to strings inside components_ and uses_, which do
      // not change during the walk, so they stay valid as the stack grows.
      std::vector<std::pair<const std::string*, Uses::const_iterator>> stack;
      state[root] = 1;
      stack.emplace_back(&root, usesOf(root).begin());
      while (!stack.empty()) {
        const std::string& n = *stack.back().first;
        const Uses& uses = usesOf(n);
        if (stack.back().second != uses.end()) {
          // The iterator moves on before the push, as emplace_back may reallocate the stack and so
          // invalidate references into it. When the pushed component is done, the walk goes on
          // with the next use.
          const std::string& m = (stack.back().second++)->first;
          int& s = state[m];
          // State 1 means m is still open further down the stack, so it is reached from inside
          // itself. With A using B and B using A, the walk opens A, then B, and meets A again.
          if (s == 1) return Fail("components." + json::Clip(m), "contains itself");
          if (s == 0) {
            s = 1;
            stack.emplace_back(&m, usesOf(m).begin());
          }
          continue;
        }
        // All uses are sized by now. The 1 is the component's root: with 3 elements of its own and
        // 2 instances of a component of size 5, the total is 1 + 3 + 2 * 5 = 14.
        uint64_t total = SaturatedAdd(1, local_[n]);
        for (const auto& [m, times] : uses) total = SaturatedAdd(total, SaturatedMul(size[m], times));
        if (total > kMaxObjects)
          return Fail("components." + json::Clip(n), "it expands past " + std::to_string(kMaxObjects) + " objects");
        // An instance at depth d is the root of its component: that one's height, from d on.
        int h = std::max(1, localHeight_[n]);
        // The instance and the root of its component are one element, hence the minus one: an
        // instance at depth 3 of a component 4 high reaches down to 3 - 1 + 4 = 6.
        if (auto it = instanceDepth_.find(n); it != instanceDepth_.end())
          for (const auto& [m, d] : it->second) h = std::max(h, d - 1 + height[m]);
        if (h > kMaxDepth)
          return Fail("components." + json::Clip(n), "nested deeper than " + std::to_string(kMaxDepth) +
                                                         " through its instances");
        height[n] = h;
        size[n] = total;
        state[n] = 2;
        stack.pop_back();
      }
    }
    return true;
  }

  const Json& data_;
  std::string name_;
  std::string current_;
  std::set<std::string> images_, components_;
  std::map<std::string, std::map<std::string, uint64_t>> uses_;  // instances of this package's components
  std::map<std::string, uint64_t> local_;  // elements other than instances, by component
  std::map<std::string, int> localHeight_;  // the depth of the deepest element, instances as one
  std::map<std::string, std::map<std::string, int>> instanceDepth_;  // the deepest instance of each
  engine::Color dummy_;
  std::string error_;
};
}  // namespace

// ---------------------------------------------------------------- building

class PackageBuilder {
 public:
  // What one build may still make; spent once past kMaxObjects or kMaxDepth.
  struct Budget {
    uint64_t made = 0;
    bool tooDeep = false;
    // The count goes up even on refusal, so it stays above the limit and spent() holds from the
    // first refused object on.
    bool Take() { return ++made <= kMaxObjects; }
    bool spent() const { return made > kMaxObjects || tooDeep; }
  };

  // The component at `item` with everything inside it; none, with one error line, when
  // it would make more than kMaxObjects objects or nest deeper than kMaxDepth (instances
  // of other packages are counted here only).
  static std::shared_ptr<Object> Build(const PackageItem& item, const ItemCreator* creator) {
    Budget budget;
    auto root = BuildItem(item, creator, 1, budget);
    // A spent budget makes inner calls return nothing, so the tree may have holes; the root is
    // thrown away instead of being handed out incomplete.
    if (!budget.spent()) return root;
    const std::string what = budget.tooDeep ? "nests deeper than " + std::to_string(kMaxDepth)
                                            : "expands past " + std::to_string(kMaxObjects) + " objects";
    engine::log::Error("UI package '" + item.owner->name() + "': '" + item.url + "' " + what + "; not built",
                       detail::kTag);
    return nullptr;
  }

  // The names must match kElementTypes: a type accepted by the checker but missing here gives
  // nullptr, and BuildElement then leaves the element out without a log line.
  static std::shared_ptr<Object> NewOfType(std::string_view type) {
    if (type == "component") return std::make_shared<Component>();
    if (type == "button") return std::make_shared<Button>();
    if (type == "label") return std::make_shared<Label>();
    if (type == "progressbar") return std::make_shared<ProgressBar>();
    if (type == "slider") return std::make_shared<Slider>();
    if (type == "combobox") return std::make_shared<ComboBox>();
    if (type == "list") return std::make_shared<List>();
    if (type == "window") return std::make_shared<Window>();
    if (type == "text") return std::make_shared<TextField>();
    if (type == "richtext") return std::make_shared<RichTextField>();
    if (type == "input") return std::make_shared<TextInput>();
    if (type == "loader") return std::make_shared<Loader>();
    if (type == "image") return std::make_shared<Image>();
    if (type == "graph") return std::make_shared<Graph>();
    if (type == "movieclip") return std::make_shared<MovieClip>();
    if (type == "group") return std::make_shared<Group>();
    return nullptr;
  }

  // dynamic_cast also accepts derived classes, so an extension may subclass the expected one. The
  // last line serves type component, for which any Component will do.
  static bool IsKind(const Object* o, std::string_view type) {
    if (type == "button") return dynamic_cast<const Button*>(o);
    if (type == "label") return dynamic_cast<const Label*>(o);
    if (type == "progressbar") return dynamic_cast<const ProgressBar*>(o);
    if (type == "slider") return dynamic_cast<const Slider*>(o);
    if (type == "combobox") return dynamic_cast<const ComboBox*>(o);
    if (type == "list") return dynamic_cast<const List*>(o);
    if (type == "window") return dynamic_cast<const Window*>(o);
    return dynamic_cast<const Component*>(o);
  }

  // `depth`: of the element the item's root is (1 for a component built alone).
  static std::shared_ptr<Object> BuildItem(const PackageItem& item, const ItemCreator* creator, int depth,
                                           Budget& budget) {
    // Images have no definition, and a src may name one through a URL into another package, which
    // the checker lets through.
    if (item.type != ItemType::Component || !item.definition) {
      engine::log::Error("'" + item.url + "' is not a component", detail::kTag);
      return nullptr;
    }
    // Taken before the creator runs, so no extension code is called for an object past the limit.
    if (!budget.Take()) return nullptr;
    std::shared_ptr<Object> root;
    // A creator from the caller serves the outermost component alone, since BuildElement passes
    // none; nested instances use the extension registered for their URL. If either returns null,
    // the plain class of the type is made.
    if (creator && *creator) {
      root = (*creator)();
    } else {
      const detail::State& s = detail::Get();
      if (auto it = s.extensions.find(item.url); it != s.extensions.end()) root = it->second();
    }
    // A class of the wrong kind is replaced by the plain one, so a wrong extension costs its
    // behaviour and not the whole component.
    if (root && !IsKind(root.get(), item.objectType)) {
      engine::log::Error("the class " + root->TypeName() + " made for '" + item.url + "' is no " + item.objectType,
                         detail::kTag);
      root.reset();
    }
    if (!root) root = NewOfType(item.objectType);
    // Relies on the classes behind kItemTypes deriving from Component: a custom object has passed
    // IsKind, and the checker has limited objectType to those types.
    auto& c = static_cast<Component&>(*root);
    c.setName(item.name);
    c.packageURL_ = item.url;
    // Children and controllers come first, then the properties of the component, and the hook runs
    // last, when both are in place.
    ApplyDefinition(c, *item.definition, *item.owner, depth, budget);
    ApplyProperties(c, *item.definition, *item.owner, depth, budget);
    c.OnConstructFromPackage();
    return root;
  }

  static void ApplyDefinition(Component& c, const Json& def, const Package& pkg, int depth, Budget& budget) {
    const engine::Vector2 size = Pair(def, "size", {0, 0});
    // Set before the children and their relations are added, so this first size moves none of
    // them. An instance's own size comes later, in ApplyCommon, and does reach the relations: a
    // component 100 wide placed at 150 widens a child of 80 that follows its width to 130.
    c.SetSize(size.x, size.y);
    c.sourceSize_ = size;
    c.setOpaque(json::GetBool(def, "opaque", true));
    if (const Json* list = json::Find(def, "controllers"); list && list->is_array())
      for (const Json& cd : *list) {
        std::vector<std::string> pages;
        const Json* p = json::Find(cd, "pages");
        if (p && p->is_number_integer())
          pages.resize(static_cast<size_t>(std::clamp(p->get<int>(), 1, kMaxPages)));
        else if (p && p->is_array())
          for (const Json& n : *p) pages.push_back(n.is_string() ? n.get<std::string>() : std::string());
        auto ctrl = std::make_shared<Controller>(json::GetString(cd, "name"), std::move(pages));
        // Written straight to the field before the controller joins the component; the pages are
        // applied below, once the children exist. The inner max keeps the upper bound from falling
        // under 0 when there are no pages, as clamp needs low <= high.
        ctrl->selected_ = std::clamp(json::GetInt(cd, "selected", 0), 0, std::max(ctrl->pageCount() - 1, 0));
        c.AddController(std::move(ctrl));
      }
    if (const Json* kids = json::Find(def, "children"); kids && kids->is_array()) {
      // Remembers which JSON belongs to which child, because a child that could not be built is
      // skipped and positions no longer match.
      std::vector<std::pair<std::shared_ptr<Object>, const Json*>> added;
      for (size_t i = 0; i < kids->size(); ++i) {
        const Json& el = (*kids)[i];
        auto child = BuildElement(el, static_cast<int>(i), pkg, depth + 1, budget);
        if (!child) continue;
        c.AddChild(child);
        added.emplace_back(child, &el);
      }
      // A second round over the children, so that a group listed after its members is found by
      // name. Relations follow the component itself, not a sibling.
      for (auto& [child, el] : added) {
        if (const Json* r = json::Find(*el, "relations"); r && r->is_array())
          for (const Json& x : *r)
            child->AddRelation(&c, x == "width" ? RelationType::Width : x == "height" ? RelationType::Height : RelationType::Size);
        if (const Json* g = json::Find(*el, "group"); g && g->is_string())
          child->setGroup(c.GetChild<Group>(g->get<std::string>()));
      }
    }
    // Per-page rules of the children start on the selected pages.
    for (const auto& ctrl : c.controllers_) c.HandleControllerChanged(*ctrl);
    if (const Json* ts = json::Find(def, "transitions"); ts && ts->is_array())
      for (const Json& td : *ts) {
        std::vector<TransitionItem> items;
        if (const Json* list = json::Find(td, "items"); list && list->is_array())
          for (const Json& id : *list) {
            TransitionItem it;
            it.time = json::GetFloat(id, "time", 0);
            it.target = json::GetString(id, "target");
            if (const Json* v = json::Find(id, "visible"); v && v->is_boolean()) it.visible = v->get<bool>();
            if (const Json* v = json::Find(id, "alpha"); v && v->is_number()) it.alpha = v->get<float>();
            if (const Json* v = json::Find(id, "xy"); v && IsNumberPair(*v)) it.xy = Pair(id, "xy", {});
            if (const Json* v = json::Find(id, "size"); v && IsNumberPair(*v)) it.size = Pair(id, "size", {});
            if (const Json* v = json::Find(id, "scale"); v && IsNumberPair(*v)) it.scale = Pair(id, "scale", {});
            it.controller = json::GetString(id, "controller");
            it.page = json::GetInt(id, "page", -1);
            items.push_back(std::move(it));
          }
        auto t = std::make_shared<Transition>(json::GetString(td, "name"), json::GetFloat(td, "duration", 0),
                                              std::move(items));
        c.AddTransition(t);
        // Started after it has joined the component and after children and controllers are set up,
        // because it may act on them.
        if (json::GetBool(td, "autoPlay", false)) t->Play(json::GetInt(td, "autoPlayTimes", 1), 0, nullptr);
      }
  }

  static std::shared_ptr<Object> BuildElement(const Json& el, int index, const Package& pkg, int depth,
                                              Budget& budget) {
    // tooDeep is sticky: it makes spent() true, so this and later elements of the same build are
    // skipped. The checker has bounded depth within one package; this catches chains that run
    // through others, including packages that place each other's components in a circle.
    if (depth > kMaxDepth) budget.tooDeep = true;
    if (budget.spent()) return nullptr;
    std::shared_ptr<Object> obj;
    if (const Json* src = json::Find(el, "src"); src && src->is_string()) {
      const std::string ref = src->get<std::string>();
      // A plain name is looked up in the package being built, a URL among the packages added by
      // now, so the package it names may be added after this one but must be there at build time.
      const PackageItem* item =
          ref.rfind(Package::kUrlPrefix, 0) == 0 ? Package::GetItemByURL(ref) : pkg.GetItem(ref);
      if (!item) {
        engine::log::Error("UI package '" + pkg.name() + "': no component '" + ref + "' (is its package added?)",
                           detail::kTag);
        return nullptr;
      }
      obj = BuildItem(*item, nullptr, depth, budget);
      if (!obj) return nullptr;
    } else {
      const std::string type = json::GetString(el, "type");
      obj = NewOfType(type);
      if (!obj || !budget.Take()) return nullptr;
      if (auto* c = dynamic_cast<Component*>(obj.get())) ApplyDefinition(*c, el, pkg, depth, budget);
    }
    obj->setName(json::GetString(el, "name", "n" + std::to_string(index)));
    ApplyCommon(*obj, el);
    // For an instance this is the second pass: BuildItem applied the component's own properties,
    // and those of the placing element now override them. A label titled OK in its component and
    // Buy in the instance ends as Buy.
    ApplyProperties(*obj, el, pkg, depth, budget);
    // An instance had its hook run in BuildItem, before its name and overrides were applied;
    // calling it here only for inline containers keeps it to one call each.
    if (!json::Find(el, "src"))
      if (auto* c = dynamic_cast<Component*>(obj.get())) c->OnConstructFromPackage();
    return obj;
  }

  // Sets only what the element gives, so an instance keeps the values of its component for the
  // rest. Wrongly typed values, which the checker does not test for all of these keys, are
  // skipped.
  static void ApplyCommon(Object& o, const Json& el) {
    if (const Json* v = json::Find(el, "xy"); v && IsNumberPair(*v)) o.SetXY((*v)[0].get<float>(), (*v)[1].get<float>());
    if (const Json* v = json::Find(el, "size"); v && IsNumberPair(*v)) {
      o.SetSize((*v)[0].get<float>(), (*v)[1].get<float>());
      // A container keeps the size of its definition as source size, even when the instance is
      // placed larger.
      if (!dynamic_cast<Component*>(&o)) o.sourceSize_ = o.size();
    }
    if (const Json* v = json::Find(el, "scale"); v && IsNumberPair(*v)) o.SetScale((*v)[0].get<float>(), (*v)[1].get<float>());
    if (const Json* v = json::Find(el, "alpha"); v && v->is_number()) o.setAlpha(v->get<float>());
    if (const Json* v = json::Find(el, "rotation"); v && v->is_number()) o.setRotation(v->get<float>());
    if (const Json* v = json::Find(el, "visible"); v && v->is_boolean()) o.setVisible(v->get<bool>());
    if (const Json* v = json::Find(el, "touchable"); v && v->is_boolean()) o.setTouchable(v->get<bool>());
    if (const Json* v = json::Find(el, "enabled"); v && v->is_boolean()) o.setEnabled(v->get<bool>());
    if (const Json* v = json::Find(el, "grayed"); v && v->is_boolean()) o.setGrayed(v->get<bool>());
    if (const Json* v = json::Find(el, "sortingOrder"); v && v->is_number_integer()) o.setSortingOrder(v->get<int>());
    if (const Json* d = json::Find(el, "display"); d && d->is_object()) {
      std::vector<int> pages;
      if (const Json* p = json::Find(*d, "pages"); p && p->is_array())
        for (const Json& x : *p)
          if (x.is_number_integer()) pages.push_back(x.get<int>());
      o.SetDisplayRule(json::GetString(*d, "controller"), std::move(pages));
    }
  }

  static void ApplyProperties(Object& o, const Json& el, const Package& pkg, int depth, Budget& budget) {
    engine::Color color;
    const bool hasColor = ParseColor(json::GetString(el, "color"), color);
    // The casts below are tested one after another, not as alternatives: an object gets the
    // properties of each class it derives from, as a TextInput is also handled as a TextField.
    if (auto* t = dynamic_cast<TextField*>(&o)) {
      if (const Json* r = json::Find(el, "textRule"); r && r->is_object()) {
        std::map<int, std::string> pages;
        if (const Json* p = json::Find(*r, "pages"); p && p->is_object())
          for (auto& [k, v] : p->items())
            if (v.is_string()) pages[std::atoi(k.c_str())] = v.get<std::string>();
        t->SetTextRule(json::GetString(*r, "controller"), std::move(pages));
      }
      if (const Json* v = json::Find(el, "text"); v && v->is_string()) t->setText(v->get<std::string>());
      if (const Json* v = json::Find(el, "font"); v && v->is_string()) t->setFont(v->get<std::string>());
      if (const Json* v = json::Find(el, "fontSize"); v && v->is_number_integer()) t->setFontSize(v->get<int>());
      if (hasColor) t->setColor(color);
      if (auto* in = dynamic_cast<TextInput*>(&o)) {
        in->setSingleLine(json::GetBool(el, "singleLine", in->singleLine()));
        if (const Json* v = json::Find(el, "restrict"); v && v->is_string()) in->setRestrict(v->get<std::string>());
        in->setMaxLength(json::GetInt(el, "maxLength", in->maxLength()));
        if (const Json* v = json::Find(el, "prompt"); v && v->is_string()) in->setPromptText(v->get<std::string>());
      }
    }
    if (auto* b = dynamic_cast<Button*>(&o)) {
      const std::string mode = json::GetString(el, "mode");
      if (mode == "check") b->setMode(ButtonMode::Check);
      if (mode == "radio") b->setMode(ButtonMode::Radio);
      if (mode == "common") b->setMode(ButtonMode::Common);
      if (const Json* l = json::Find(el, "link"); l && l->is_object())
        b->LinkToPage(json::GetString(*l, "controller"), json::GetInt(*l, "page", 0));
      if (const Json* v = json::Find(el, "selected"); v && v->is_boolean()) b->setSelected(v->get<bool>());
    }
    if (auto* l = dynamic_cast<Label*>(&o)) {
      if (const Json* v = json::Find(el, "title"); v && v->is_string()) l->setTitle(v->get<std::string>());
      if (const Json* v = json::Find(el, "icon"); v && v->is_string()) l->setIcon(v->get<std::string>());
    }
    if (auto* p = dynamic_cast<ProgressBar*>(&o)) {
      // The current value serves as the default, so an absent key writes back what is there and an
      // instance changes only the limits it names.
      p->setMin(json::GetDouble(el, "min", p->min()));
      p->setMax(json::GetDouble(el, "max", p->max()));
      p->setValue(json::GetDouble(el, "value", p->value()));
    }
    if (auto* s = dynamic_cast<Slider*>(&o)) {
      s->SetRange(json::GetDouble(el, "min", s->min()), json::GetDouble(el, "max", s->max()));
      s->setValue(json::GetDouble(el, "value", s->value()));
    }
    if (auto* cb = dynamic_cast<ComboBox*>(&o)) {
      auto texts = [&](const char* key) {
        std::vector<std::string> out;
        if (const Json* v = json::Find(el, key); v && v->is_array())
          for (const Json& x : *v) out.push_back(x.is_string() ? x.get<std::string>() : std::string());
        return out;
      };
      // For a combo box, items holds texts; for a list the same key holds elements. An entry that
      // is no text becomes an empty one, so items and values keep their positions.
      if (json::Find(el, "items")) cb->setItems(texts("items"));
      if (json::Find(el, "values")) cb->setValues(texts("values"));
      cb->setSelectedIndex(json::GetInt(el, "selected", cb->selectedIndex()));
    }
    if (auto* list = dynamic_cast<List*>(&o)) {
      const std::string layout = json::GetString(el, "layout");
      if (layout == "row") list->setLayout(ListLayout::Row);
      if (layout == "column") list->setLayout(ListLayout::Column);
      if (const Json* v = json::Find(el, "lineGap"); v && v->is_number()) list->setLineGap(v->get<float>());
      if (const Json* v = json::Find(el, "defaultItem"); v && v->is_string()) {
        std::string url = v->get<std::string>();
        // The list gets only this string, with no package to resolve a plain name in, so the name
        // is completed here: Row in package Main becomes the prefix followed by Main/Row.
        if (url.rfind(Package::kUrlPrefix, 0) != 0) url = std::string(Package::kUrlPrefix) + pkg.name() + "/" + url;
        list->setDefaultItem(std::move(url));
      }
      if (const Json* items = json::Find(el, "items"); items && items->is_array())
        for (size_t i = 0; i < items->size(); ++i)
          if (auto item = BuildElement((*items)[i], static_cast<int>(i), pkg, depth + 1, budget)) list->AddChild(item);
    }
    if (auto* ld = dynamic_cast<Loader*>(&o))
      if (const Json* v = json::Find(el, "url"); v && v->is_string()) ld->setUrl(v->get<std::string>());
    if (auto* img = dynamic_cast<Image*>(&o)) {
      // Resolved in the package that holds this element's JSON, which for an instance is not
      // always the package of its component.
      if (const Json* v = json::Find(el, "image"); v && v->is_string()) img->setTexture(pkg.GetTexture(v->get<std::string>()));
      if (hasColor) img->setColor(color);
    }
    if (auto* g = dynamic_cast<Graph*>(&o))
      if (hasColor) g->setColor(color);
    if (auto* mc = dynamic_cast<MovieClip*>(&o)) {
      mc->setPlaying(json::GetBool(el, "playing", mc->playing()));
      mc->setFrame(json::GetInt(el, "frame", mc->frame()));
    }
  }
};

// ---------------------------------------------------------------- reading a package

namespace {
constexpr size_t kMaxPackageFiles = 1000;

// The data of the package at `path`: the file "<path>.json", or the folder "<path>/" read
// as one (its "package.json" and every other JSON file in it, whose images and components
// join the package's). None, with the error line in `line`, when it is missing or broken.
std::optional<Json> ReadPackage(const std::string& path, std::string& line) {
  namespace res = engine::resources;
  const std::string name = "UI package '" + path + "'";
  auto broken = [&](const std::string& why) {
    line = name + " is broken: " + why;
    return std::nullopt;
  };
  const bool folder = res::IsFolder(path);
  if (!folder && !res::Exists(path)) {
    line = name + " not found";
    return std::nullopt;
  }
  if (folder && res::Exists(path)) return broken("it is both a file and a folder");
  if (!folder) {
    std::string why;
    auto data = res::LoadObject(path, &why, /*uniqueKeys=*/true);
    if (!data) return broken(why);
    if (json::GetString(*data, "$type") != "UIPackage") {
      line = name + " is not a UI package";
      return std::nullopt;
    }
    return data;
  }

  const std::vector<std::string> files = res::JsonFilesIn(path);
  const std::string headPath = path + "/package";
  if (files.size() > kMaxPackageFiles)
    return broken("the folder holds more than " + std::to_string(kMaxPackageFiles) + " files");
  if (std::find(files.begin(), files.end(), headPath) == files.end()) return broken("the folder holds no package.json");
  // Finds names given twice across files. The kind is part of the key, so an image and a component
  // of one name pass here and are caught by Checker afterwards.
  std::map<std::string, std::string> from;  // "<kind> <name>" -> the file that gave it
  Json data;
  for (const std::string& file : files) {
    std::string why;
    auto part = res::LoadObject(file, &why, /*uniqueKeys=*/true);
    if (!part) return broken("'" + file + "': " + why);
    const bool head = file == headPath;
    // The head file and the other files carry different type marks, so a whole package cannot be
    // folded into another one by lying in its folder.
    if (json::GetString(*part, "$type") != (head ? "UIPackage" : "UIPackagePart"))
      return broken("'" + file + "' is not a UI package" + (head ? "" : " part"));
    for (auto& [key, value] : part->items()) {
      if (key == "images" || key == "components") {
        if (!value.is_object()) return broken("'" + file + "': " + key + " must be an object");
        const std::string kind = key == "images" ? "image" : "component";
        Json& into = data[key];
        if (into.is_null()) into = Json::object();
        for (auto& [item, def] : value.items()) {
          auto [at, fresh] = from.emplace(kind + " " + item, file);
          if (!fresh)
            return broken(kind + " '" + json::Clip(item) + "' is in both '" + at->second + "' and '" + file + "'");
          into[item] = std::move(def);
        }
      } else if (head) {
        data[key] = std::move(value);  // $type, name, dependencies
      } else if (key != "$type") {
        return broken("'" + file + "' may hold only images and components");
      }
    }
  }
  return data;
}
}  // namespace

// ---------------------------------------------------------------- Package

Package::Package(std::string path, Json data) : path_(std::move(path)), data_(std::move(data)) {
  name_ = json::GetString(data_, "name");
  if (const Json* images = json::Find(data_, "images"); images && images->is_object())
    for (auto& [k, v] : images->items()) {
      PackageItem item;
      item.type = ItemType::Image;
      item.name = k;
      item.size = Pair(v, "size", {0, 0});
      items_.push_back(std::move(item));
    }
  if (const Json* comps = json::Find(data_, "components"); comps && comps->is_object())
    for (auto& [k, v] : comps->items()) {
      PackageItem item;
      item.type = ItemType::Component;
      item.name = k;
      item.objectType = json::GetString(v, "type", "component");
      item.size = Pair(v, "size", {0, 0});
      // Points into data_, so data_ must stay unchanged for as long as the items are used.
      item.definition = &v;
      items_.push_back(std::move(item));
    }
  // Done once items_ is complete. Items keep the address of this package as owner, so it must not
  // be copied or moved afterwards; index_ keeps positions, and names are unique over images and
  // components because Checker demands it.
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i].url = std::string(kUrlPrefix) + name_ + "/" + items_[i].name;
    items_[i].owner = this;
    index_[items_[i].name] = i;
  }
}

std::shared_ptr<Package> Package::AddPackage(std::string_view resourcePath) {
  detail::State& s = detail::Get();
  // Adding the same path again returns the known package without reading the file anew.
  for (const auto& p : s.packages)
    if (p->resourcePath() == resourcePath) return p;
  const std::string path(resourcePath);
  std::string line;
  auto data = ReadPackage(path, line);
  if (!data) {
    engine::log::Error(line, detail::kTag);
    return nullptr;
  }
  const std::string name = json::GetString(*data, "name");
  // The name becomes the part of a URL between prefix and slash, so a slash inside it would make
  // ParseURL split at the wrong place.
  if (name.empty() || name.find('/') != std::string::npos) {
    engine::log::Error("UI package '" + path + "' is broken: it needs a name without '/'", detail::kTag);
    return nullptr;
  }
  // Two paths may carry the same name; the second is refused, because lookups and URLs know a
  // package by name alone.
  if (GetByName(name)) {
    engine::log::Error("UI package '" + path + "': a package named '" + name + "' is already added", detail::kTag);
    return nullptr;
  }
  if (std::string problem = Checker(*data, name).Run(); !problem.empty()) {
    engine::log::Error("UI package '" + path + "' is broken: " + problem, detail::kTag);
    return nullptr;
  }
  auto pkg = std::make_shared<Package>(path, std::move(*data));
  s.packages.push_back(pkg);
  // Dependencies come after the package is known, so that a cycle of them ends here.
  if (const Json* deps = json::Find(pkg->data_, "dependencies"); deps && deps->is_array())
    for (const Json& d : *deps)
      if (d.is_string()) AddPackage(d.get<std::string>());
  // A dependency that fails logs its own error and leaves this package added.
  return pkg;
}

std::shared_ptr<Package> Package::GetByName(std::string_view name) {
  const detail::State* s = detail::Peek();
  if (!s) return nullptr;
  for (const auto& p : s->packages)
    if (p->name() == name) return p;
  return nullptr;
}

std::vector<std::shared_ptr<Package>> Package::Packages() {
  const detail::State* s = detail::Peek();
  // Returned by value, so callers can walk the list while packages are added.
  return s ? s->packages : std::vector<std::shared_ptr<Package>>{};
}

const PackageItem* Package::GetItem(std::string_view itemName) const {
  auto it = index_.find(std::string(itemName));
  // The pointer leads into items_ and lives as long as the package.
  return it == index_.end() ? nullptr : &items_[it->second];
}

std::shared_ptr<Texture> Package::GetTexture(std::string_view imageName) const {
  const PackageItem* item = GetItem(imageName);
  if (!item || item->type != ItemType::Image) return nullptr;
  return std::make_shared<Texture>(item->name, static_cast<int>(item->size.x), static_cast<int>(item->size.y));
}

std::shared_ptr<Object> Package::CreateObject(std::string_view componentName) const {
  const PackageItem* item = GetItem(componentName);
  if (!item || item->type != ItemType::Component) {
    engine::log::Error("UI package '" + name_ + "' has no component '" + std::string(componentName) + "'", detail::kTag);
    return nullptr;
  }
  return PackageBuilder::Build(*item, nullptr);
}

std::shared_ptr<Object> Package::CreateObject(std::string_view packageName, std::string_view componentName) {
  return CreateWith(packageName, componentName, nullptr);
}

std::shared_ptr<Object> Package::CreateWith(std::string_view packageName, std::string_view componentName,
                                            const ItemCreator& creator) {
  auto pkg = GetByName(packageName);
  if (!pkg) {
    engine::log::Error("UI package '" + std::string(packageName) + "' is not added (creating '" +
                           std::string(componentName) + "')",
                       detail::kTag);
    return nullptr;
  }
  // `pkg` is held until the build returns, as `item` points into the package and creators run
  // meanwhile.
  const PackageItem* item = pkg->GetItem(componentName);
  if (!item || item->type != ItemType::Component) {
    engine::log::Error("UI package '" + pkg->name() + "' has no component '" + std::string(componentName) + "'",
                       detail::kTag);
    return nullptr;
  }
  // An empty creator becomes a null pointer, which lets BuildItem look for a registered extension.
  return PackageBuilder::Build(*item, creator ? &creator : nullptr);
}

std::shared_ptr<Object> Package::CreateObjectFromURL(std::string_view url) {
  std::string_view pkg, item;
  if (!ParseURL(url, pkg, item)) {
    engine::log::Error(std::string("'").append(url).append("' is not a UI URL"), detail::kTag);
    return nullptr;
  }
  return CreateObject(pkg, item);
}

bool Package::ParseURL(std::string_view url, std::string_view& packageName, std::string_view& itemName) {
  if (url.substr(0, kUrlPrefix.size()) != kUrlPrefix) return false;
  const std::string_view rest = url.substr(kUrlPrefix.size());
  const size_t slash = rest.find('/');
  // After the prefix, Main/Row is accepted, while Main, /Row and Main/ are refused.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rest.size()) return false;
  packageName = rest.substr(0, slash);
  itemName = rest.substr(slash + 1);
  // A second slash, as in Main/A/B, fails only here, after both outputs are written, so they count
  // only when the result is true. They are views into `url` and need its text to stay alive.
  return itemName.find('/') == std::string_view::npos;
}

std::string Package::GetItemURL(std::string_view packageName, std::string_view itemName) {
  auto pkg = GetByName(packageName);
  if (!pkg) return {};
  const PackageItem* item = pkg->GetItem(itemName);
  return item ? item->url : std::string();
}

const PackageItem* Package::GetItemByURL(std::string_view url) {
  std::string_view pkg, item;
  if (!ParseURL(url, pkg, item)) return nullptr;
  auto p = GetByName(pkg);
  // `p` lets go on return, so the pointer relies on the UI state still holding the package.
  return p ? p->GetItem(item) : nullptr;
}

void Package::SetItemExtension(std::string_view url, ItemCreator creator) {
  // An empty creator removes the entry. The URL is not parsed or looked up: BuildItem compares it
  // as exact text, so it may be registered before its package is added, and it affects only
  // objects built afterwards.
  detail::State& s = detail::Get();
  if (creator)
    s.extensions[std::string(url)] = std::move(creator);
  else
    s.extensions.erase(std::string(url));
}

bool Package::HasItemExtension(std::string_view url) {
  const detail::State* s = detail::Peek();
  return s && s->extensions.count(std::string(url));
}

}  // namespace ui
