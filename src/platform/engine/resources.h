#pragma once
// Built-in resources shipped in the packaged data folder under "Resources/".
// A resource path has no extension: "UIConfig/UIFrameworkConfig" is read from
// "Resources/UIConfig/UIFrameworkConfig.json" (typed by its "$type" member) or, for
// plain text and bytes, from "<path>.txt" / "<path>.bytes". Paths stay inside the root.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"

namespace engine::resources {

// The "$type" of a JSON resource, or empty when the resource is missing or unsafe.
std::string TypeOf(std::string_view path);
// A JSON resource whose "$type" equals `type`; none otherwise (missing, broken, other type).
std::optional<Json> LoadTyped(std::string_view path, std::string_view type);
// The JSON object of "<path>.json"; none when it is missing, unsafe, too large or broken.
// A broken one logs an error line, or sets `error` instead when given. With `uniqueKeys`,
// a key given twice in one object makes it broken.
std::optional<Json> LoadObject(std::string_view path, std::string* error = nullptr, bool uniqueKeys = false);
// Whether "<path>/" is a folder of built-in resources.
bool IsFolder(std::string_view path);
// The resource paths ("<path>/<name>") of the JSON files right inside the folder "<path>/",
// by name.
std::vector<std::string> JsonFilesIn(std::string_view path);
// The text of "<path>.txt", or of a JSON resource of type "Text" (member "text").
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
bool Exists(std::string_view path);

}  // namespace engine::resources
