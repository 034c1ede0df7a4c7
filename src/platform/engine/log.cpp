#include "platform/engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine::log {
namespace {
std::mutex g_mutex;  // guards g_capture and stderr writes
Capture* g_capture = nullptr;
// Whether g_capture is set; written under g_mutex, read without it, so that a line nothing
// wants costs no lock. A line racing the first capture being installed may miss it.
std::atomic<bool> g_captured{false};
std::atomic<uint64_t> g_counts[3];
std::atomic<int> g_stderrLevel{0};
std::atomic<bool> g_stderrEnabled{true};
}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void Write(Level level, std::string_view text, std::string_view tag) {
  g_counts[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
  if (!g_captured.load(std::memory_order_relaxed) &&
      !(g_stderrEnabled.load(std::memory_order_relaxed) &&
        static_cast<int>(level) >= g_stderrLevel.load(std::memory_order_relaxed)))
    return;
  std::lock_guard<std::mutex> lock(g_mutex);
  bool echo = true;
  if (g_capture) {
    g_capture->Push(Line{level, std::string(tag), std::string(text)});
    echo = g_capture->echo_;
  }
  if (echo && g_stderrEnabled.load() && static_cast<int>(level) >= g_stderrLevel.load()) {
    static const char* kPrefix[] = {"I", "W", "E"};
    if (tag.empty())
      std::fprintf(stderr, "[%s] %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
    else
      std::fprintf(stderr, "[%s] [%.*s] %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(tag.size()),
                   tag.data(), static_cast<int>(text.size()), text.data());
  }
}

std::string Shorten(std::string_view text, size_t max) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out += c;
    if (out.size() > max) break;
  }
  if (out.size() <= max) return out;
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  out.resize(cut);
  return out + "...";
}

uint64_t Count(Level level) { return g_counts[static_cast<int>(level)].load(); }

void ResetCounts() {
  for (auto& c : g_counts) c.store(0);
}

void SetStderrLevel(Level level) { g_stderrLevel.store(static_cast<int>(level)); }
void SetStderrEnabled(bool enabled) { g_stderrEnabled.store(enabled); }

Capture::Capture(bool echo) : echo_(echo) {
  std::lock_guard<std::mutex> lock(g_mutex);
  previous_ = g_capture;
  g_capture = this;
  g_captured.store(true, std::memory_order_relaxed);
}

Capture::~Capture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_capture == this) g_capture = previous_;
  g_captured.store(g_capture != nullptr, std::memory_order_relaxed);
}

void Capture::Push(Line line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<Line> Capture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

void Capture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

bool Capture::Contains(Level level, std::string_view needle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(needle) != std::string::npos) return true;
  return false;
}

size_t Capture::CountOf(Level level) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace engine::log
