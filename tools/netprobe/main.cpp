// netprobe HOST:PORT [--user ID] [--seconds N]: logs in to a game server and shows what
// comes back. It connects, sends the login request, pumps frames for N seconds (3 by
// default, less when the server closes first) and prints one line per frame received,
//   frame 2 LoginAck: 14 bytes, decoded
// then "login: logged in" or "login: not logged in". Every id of the protocol is decoded
// with the current revision's class of its number. Warnings and errors go to stderr.
//
// Exit code: 0 when it ended cleanly, 1 when the connect failed or the server broke the
// protocol (a bad frame length, a body too long for its id or too large once decoded, a
// flood, a body that does not decode), 2 on bad arguments.
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/loom.h"
#include "net/messages/messages.h"
#include "net/network_manager.h"
#include "net/s2c_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

namespace Protocols = Tovu::Restaurant::Protocols;
namespace Protobuf = Tovu::Restaurant::Protobuf;
using Tovu::Restaurant::NetworkManager;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string host;
  uint16_t port = 0;
  std::string user = "netprobe";
  double seconds = 3;
};

const char* const kUsage = "usage: netprobe HOST:PORT [--user ID] [--seconds N]\n";

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return std::nullopt;
  const std::string& target = args[0];
  const size_t colon = target.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  o.host = target.substr(0, colon);
  if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
  const std::string port = target.substr(colon + 1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
  o.port = static_cast<uint16_t>(value);
  for (size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::nullopt;
    if (args[i] == "--user") {
      o.user = args[i + 1];
    } else if (args[i] == "--seconds") {
      const std::string& s = args[i + 1];
      const auto r = std::from_chars(s.data(), s.data() + s.size(), o.seconds);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !(o.seconds > 0 && o.seconds <= 3600)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

const char* DecodeName(Tovu::FrameDecode d) {
  switch (d) {
    case Tovu::FrameDecode::Decoded: return "decoded";
    case Tovu::FrameDecode::Failed: return "not decoded";
    case Tovu::FrameDecode::NoParser: return "no class for this id";
    case Tovu::FrameDecode::Refused: return "refused";
  }
  return "";
}

// Frame lines come from the receive thread and are printed on the main thread.
class FrameLines {
 public:
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(m_);
    lines_.push_back(std::move(line));
  }
  void Print() {
    std::vector<std::string> out;
    {
      std::lock_guard<std::mutex> lock(m_);
      out.swap(lines_);
    }
    for (const auto& l : out) std::printf("%s\n", l.c_str());
    std::fflush(stdout);
  }

 private:
  std::mutex m_;
  std::vector<std::string> lines_;
};

// Steps frames in real time until `done` holds or `until` passes.
template <class Done>
void Pump(Clock::time_point until, FrameLines& lines, Done done) {
  while (!done() && Clock::now() < until) {
    engine::Engine::Step(1.0f / 60.0f);
    lines.Print();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  lines.Print();
}

int Probe(const Options& o) {
  Tovu::Loom::Initialize();
  Tovu::Restaurant::S2C_Handler::Register();
  // Decode every id of the protocol, not the login reply alone.
  auto& map = Tovu::NetworkProtocolMap::Instance();
  const auto* ids = Protocols::MESSAGE_TYPE_descriptor();
  for (int i = 0; i < ids->value_count(); ++i) {
    const int number = ids->value(i)->number();
    if (const auto* prototype = Tovu::Messages::PrototypeFor(static_cast<Protobuf::MESSAGE_TYPE>(number)))
      map.AddProtocol(static_cast<Protocols::MESSAGE_TYPE>(number), prototype->GetDescriptor(), prototype);
  }

  NetworkManager& manager = NetworkManager::Instance();
  auto& codec = *manager.connectionHandler;
  FrameLines lines;
  std::atomic<bool> connected{false}, closed{false}, failed{false};
  codec.frameNotify = [&](Protocols::MESSAGE_TYPE id, size_t size, Tovu::FrameDecode result) {
    lines.Add("frame " + std::to_string(id) + " " + Tovu::Messages::MemberName(id) + ": " + std::to_string(size) +
              " bytes, " + DecodeName(result));
  };
  codec.OnConnectedNotify = [&](Tovu::ClientSocket*) { connected = true; };
  codec.OnErrorNotify = [&](Tovu::ClientSocket*) { failed = true; };
  codec.OnCloseNotify = [&, logged = codec.OnCloseNotify](Tovu::ClientSocket* s) {
    logged(s);
    closed = true;
  };
  codec.OnTimeOutNotify = [&, logged = codec.OnTimeOutNotify](Tovu::ClientSocket* s) {
    logged(s);
    failed = true;
  };

  const auto connectTimeout = std::chrono::milliseconds(codec.clientSocket->m_ConnectTimeout);
  manager.Connect(o.host, o.port);
  Pump(Clock::now() + connectTimeout + std::chrono::seconds(1), lines, [&] { return connected || failed || closed; });
  if (connected) {
    Tovu::Restaurant::C2S_Command::Login("", o.user, "");
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    Pump(until, lines, [&] { return closed.load(); });
    // Replies read before the close are still in the queue.
    engine::Engine::Step(1.0f / 60.0f);
    lines.Print();
  } else if (!failed) {
    engine::log::Error("netprobe: no connection to " + o.host + ":" + std::to_string(o.port), "net");
    failed = true;
  }
  manager.Shutdown();
  std::printf("login: %s\n", manager.IsLogin ? "logged in" : "not logged in");
  std::fflush(stdout);
  return failed || codec.ProtocolErrors() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char dir[] = "/tmp/netprobe-XXXXXX";
  if (!::mkdtemp(dir)) {
    std::fputs("netprobe: can not create a temporary folder\n", stderr);
    return 1;
  }
  engine::EngineOptions eo;
  eo.persistentPath = dir;
  engine::Engine::Start(eo);
  engine::log::SetStderrLevel(engine::log::Level::Warning);
  int code = 1;
  try {
    code = Probe(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "netprobe: %s\n", e.what());
  }
  engine::Engine::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return code;
}
