#pragma once
// A triangle mesh as data: vertices, triangles (three vertex indices each) and one
// normal per vertex.
#include <vector>

#include "platform/engine/math.h"

namespace engine {

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Vector3> normals;
};

}  // namespace engine
