#include "restaurant/world/path_tool.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "restaurant/world/path_mgr.h"

namespace Tovu::Restaurant {

namespace PathTool {

NodeConf Node::ToConf() const {
  NodeConf n;
  n.name = entity().name();
  n.pos = transform().position();
  n.nodeType = nodeType;
  n.reverse = reverse;
  return n;
}

void Node::Load(const engine::Json& props) {
  const int t = engine::json::GetInt(props, "nodeType", 0);
  nodeType = t >= 0 && t < kNodeTypeCount ? static_cast<NodeType>(t) : NodeType::NONE;
  reverse = engine::json::GetBool(props, "reverse", false);
}

std::vector<engine::Ref<Node>> ChildNodes(const engine::Transform* parent) {
  std::vector<engine::Ref<Node>> out;
  if (!parent) return out;
  for (engine::Transform* ch : parent->children())
    if (Node* n = ch->entity().GetComponent<Node>()) out.emplace_back(n);
  return out;
}

NodeList ToNodeList(const std::vector<engine::Ref<Node>>& nodes) {
  NodeList out;
  for (const auto& n : nodes)
    if (n) out.push_back(n->ToConf());
  return out;
}

void BasePath::Refresh() { nodeList = ChildNodes(&transform()); }

PathConf BasePath::ToConf() const { return PathConf{ToNodeList(nodeList)}; }

void Stall::Refresh() {
  nodeList = ChildNodes(transform().Find("nodeList"));
  customerLeave = ChildNodes(transform().Find("customerLeave"));
  customerBack = ChildNodes(transform().Find("customerBack"));
}

StallConf Stall::ToConf() const {
  return StallConf{ToNodeList(nodeList), ToNodeList(customerLeave), ToNodeList(customerBack)};
}

}  // namespace PathTool

void RegisterPathToolComponents() {
  engine::registry::Register<PathTool::Node>();
  engine::registry::Register<PathTool::BasePath>();
  engine::registry::Register<PathTool::Stall>();
  engine::registry::Register<PathMGR>();
}

}  // namespace Tovu::Restaurant
