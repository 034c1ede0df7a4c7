#include "platform/engine/texture.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/per_run.h"

namespace engine {

namespace {
constexpr const char* kTag = "engine";

struct State {
  std::shared_ptr<RenderTexture> active;
};
PerRun<State> g_state;
State& S() { return *g_state; }

int g_liveRenderTextures = 0;
int g_liveReadableTextures = 0;
}  // namespace

// ---------------------------------------------------------------- render textures

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depth), format_(format) {
  ++g_liveRenderTextures;
}

RenderTexture::~RenderTexture() { Destroy(); }

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth,
                                                     RenderTextureFormat format) {
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, depth, format));
}

void RenderTexture::SetPicture(Picture picture) {
  if (!destroyed_) picture_ = std::move(picture);
}

void RenderTexture::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  picture_ = {};
  --g_liveRenderTextures;
}

const std::shared_ptr<RenderTexture>& RenderTexture::Active() { return S().active; }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  S().active = std::move(target);
}
int RenderTexture::LiveCount() { return g_liveRenderTextures; }

// ---------------------------------------------------------------- readable textures

ReadableTexture::ReadableTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  ++g_liveReadableTextures;
}

ReadableTexture::~ReadableTexture() { Destroy(); }

std::shared_ptr<ReadableTexture> ReadableTexture::Create(int width, int height) {
  return std::shared_ptr<ReadableTexture>(new ReadableTexture(width, height));
}

void ReadableTexture::ReadPixels(const Rect& source, int destX, int destY) {
  if (destroyed_) return;
  const std::shared_ptr<RenderTexture>& from = RenderTexture::Active();
  if (!from || from->isDestroyed()) {
    log::Warning("ReadPixels without an active render target; nothing read", kTag);
    return;
  }
  read_ = from->picture();
  lastRead_ = source;
  ++reads_;
}

void ReadableTexture::Apply() {
  if (destroyed_) return;
  applied_ = read_;
  ++applies_;
}

void ReadableTexture::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  read_ = applied_ = {};
  --g_liveReadableTextures;
}

int ReadableTexture::LiveCount() { return g_liveReadableTextures; }

}  // namespace engine
