#pragma once
// The engine log: three levels, exact texts, an optional subsystem tag.
// Lines go to stderr unless a sink is installed; a capture sink records them for tests.
// Thread-safe; the log's lock is never held while anything else is locked by it.
#include <cstdint>
#include <functional>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info = 0, Warning = 1, Error = 2 };
const char* LevelName(Level level);

struct Line {
  Level level;
  std::string tag;
  std::string text;
};

void Write(Level level, std::string_view text, std::string_view tag = {});
inline void Info(std::string_view text, std::string_view tag = {}) { Write(Level::Info, text, tag); }
inline void Warning(std::string_view text, std::string_view tag = {}) { Write(Level::Warning, text, tag); }
inline void Error(std::string_view text, std::string_view tag = {}) { Write(Level::Error, text, tag); }

// Outside text (a server's, a save's, a table's) made fit for one line: control characters
// (newlines too) dropped, at most `max` bytes, never cut inside a UTF-8 sequence, "..."
// where it was cut.
std::string Shorten(std::string_view text, size_t max = 80);

// Lines written since start (or the last ResetCounts), by level.
uint64_t Count(Level level);
void ResetCounts();

// Below this level nothing reaches stderr (captures and counts still see every line).
void SetStderrLevel(Level level);
// When false, stderr gets nothing at all.
void SetStderrEnabled(bool enabled);

// Records every line while alive; the most recent capture wins, earlier ones are
// restored when it ends. Lines still go to stderr when `echo` is true.
class Capture {
 public:
  explicit Capture(bool echo = false);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> Lines() const;
  void Clear();
  // Whether any line of that level contains `needle` (an empty needle matches any).
  bool Contains(Level level, std::string_view needle) const;
  size_t CountOf(Level level) const;

 private:
  friend void Write(Level, std::string_view, std::string_view);
  void Push(Line line);
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  bool echo_;
  Capture* previous_;
};

}  // namespace engine::log
