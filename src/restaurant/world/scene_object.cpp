#include "restaurant/world/scene_object.h"

#include <charconv>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "restaurant/core/num_tool.h"
#include "restaurant/world/cached_objects_manager.h"

namespace Tovu::Restaurant {

namespace {
constexpr const char* kTag = "SceneObject";

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

bool ParseNumber(std::string_view s, float& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string Vec(const engine::Vector3& v) {
  std::string out = "(";
  out.append(NumTool::FormatFixed(v.x, 4)).append(", ").append(NumTool::FormatFixed(v.y, 4)).append(", ");
  return out.append(NumTool::FormatFixed(v.z, 4)).append(")");
}
}  // namespace

void SceneObjectData::SetInfo(const engine::Vector3& pos, const engine::Vector3& euler, const engine::Vector3& scale) {
  localPos = pos;
  localEuler = euler;
  localScale = scale;
  valid = true;
}

std::vector<std::string> SceneObjectData::GetInfo(const std::string& goName) const {
  return {"", goName, Vec(localPos), Vec(localEuler), Vec(localScale)};
}

engine::Vector3 SceneObjectDataExtensions::Parse(std::string_view value) {
  value = Trim(value);
  if (value.empty()) return {};
  float c[3];
  for (int i = 0; i < 3; ++i) {
    const size_t comma = value.find(',');
    const bool last = i == 2;
    if (last != (comma == std::string_view::npos)) return {};  // not exactly three parts
    if (!ParseNumber(value.substr(0, comma), c[i])) return {};
    if (!last) value.remove_prefix(comma + 1);
  }
  return {c[0], c[1], c[2]};
}

void SceneObject::OnCreate() {
  data.emplace();
  data->uniqueId = (*s_currentUniqueId)++;
  boxCollider_ = entity().GetComponentInChildren<engine::BoxCollider>();
}

void SceneObject::SetSceneObjectData(const engine::Vector3& pos, const engine::Vector3& euler,
                                     const engine::Vector3& scale) {
  if (!data) return;
  data->SetInfo(pos, euler, scale);
  transform().setLocalPosition(pos);
  transform().setLocalEulerAngles(euler);
  transform().setLocalScale(scale);
}

void SceneObject::OnTouchDown() { engine::log::Info("Touch Down:" + std::to_string(UniqueId()), kTag); }
void SceneObject::OnTouchDrag() { engine::log::Info("Drag:" + std::to_string(UniqueId()), kTag); }

void SceneObjectManager::AddSceneObject(SceneObject* sceneObject) {
  const engine::Ref<SceneObject> ref(sceneObject);
  if (!ref.getLive()) return;
  const int id = sceneObject->UniqueId();
  if (!sceneMap_.try_emplace(id, ref).second)
    engine::log::Info("SceneMap has duplicate object:" + std::to_string(id) + ".", "SceneObjectManager");
}

SceneObject* SceneObjectManager::GetSceneObject(int uniqueId) const {
  const auto it = sceneMap_.find(uniqueId);
  return it == sceneMap_.end() ? nullptr : it->second.getLive();
}

void SceneObjectManager::ClearSceneObjects() {
  sceneMap_.clear();
  if (!CachedObjectsManager::Exists()) return;
  engine::Entity* custom = CachedObjectsManager::Instance()->Get(CachedObjectsManager::SCENE_CUSTOM_OBJECTS_ROOT);
  if (!custom) return;
  for (engine::Transform* child : std::vector<engine::Transform*>(custom->transform().children()))
    engine::Destroy(&child->entity());
}

}  // namespace Tovu::Restaurant
