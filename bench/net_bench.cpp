// Server-client benchmarks: framing and decoding through the codec against the bare
// libprotobuf serialise and parse of the same message, and reassembly throughput of one
// 4 MiB frame by chunk size. After the figures it prints each codec case's time ratio to
// the bare case of the same message measured in the same run (of the medians and of the
// minimums when repeated).
// Run: build/release/bench/net_bench
// On a busy machine: --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "bench_check.h"
#include "framework/loom.h"
#include "net/connection_message_handler.h"
#include "net/frame.h"
#include "net/messages/body_scan.h"
#include "net/messages/messages.h"
#include "net/messages/protocols.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

namespace pb = google::protobuf;
namespace Protocols = Tovu::Restaurant::Protocols;
using Codec = Tovu::ConnectionMessageHandler<Protocols::MESSAGE_TYPE>;

const pb::Message& Login() {
  static const ::login_ack m = [] {
    ::login_ack a;
    a.mutable_common()->set_status(0);
    a.mutable_common()->set_time_stamp(1718000000);
    a.mutable_player_info()->set_user_id("player-000042");
    a.mutable_player_info()->set_stamina(120);
    a.set_is_new(true);
    return a;
  }();
  return m;
}

// About 1 MiB: a mall listing of 20,000 shops.
const pb::Message& Mall() {
  static const ::minimall_custom_shops_ack m = [] {
    ::minimall_custom_shops_ack a;
    a.mutable_common()->set_status(0);
    for (int i = 0; i < 20000; ++i) {
      auto* s = a.add_shops();
      s->set_id("shop-" + std::to_string(100000 + i));
      s->set_position(i);
      s->set_shop_type(i % 7);
      s->set_name("Hollowmere corner shop " + std::to_string(i));
      s->set_is_recruiting(i % 3 == 0);
    }
    return a;
  }();
  return m;
}

// Every case runs for both messages. Beside the mean and median of repeated runs the
// minimum is kept: on a busy machine it is the figure others disturb least.
double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
#define HM_NET_CASES(fn)                                                 \
  BENCHMARK_CAPTURE(fn, login, &Login)->ComputeStatistics("min", Min); \
  BENCHMARK_CAPTURE(fn, mall, &Mall)->ComputeStatistics("min", Min)

Protocols::MESSAGE_TYPE IdOf(const pb::Message& m) {
  return &m == &Login() ? Protocols::LOGIN_ACK : Protocols::MINIMALL_CUSTOM_SHOPS_ACK;
}

std::shared_ptr<Tovu::ProtocolTable> Table() {
  auto t = std::make_shared<Tovu::ProtocolTable>();
  t->AddProtocol(Protocols::LOGIN_ACK, ::login_ack::descriptor(), &::login_ack::default_instance());
  t->AddProtocol(Protocols::MINIMALL_CUSTOM_SHOPS_ACK, ::minimall_custom_shops_ack::descriptor(),
                 &::minimall_custom_shops_ack::default_instance());
  return t;
}

void BM_FrameEncode(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> frame = Codec::Encode(IdOf(m), m);
    bytes = frame.size();
    benchmark::DoNotOptimize(frame.data());
  }
  bench::Require(state, bytes == 8 + m.ByteSizeLong(), "the frame is not the message");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
HM_NET_CASES(BM_FrameEncode);

void BM_BareSerialize(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string body = m.SerializeAsString();
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  bench::Require(state, bytes == m.ByteSizeLong() && bytes > 0, "the message serialised to nothing");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
HM_NET_CASES(BM_BareSerialize);

// The message helpers every frame goes through, apart from the codec.
void BM_ContractSerialize(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string body = Tovu::Messages::Serialize(m);
    bytes = body.size();
    benchmark::DoNotOptimize(body.data());
  }
  bench::Require(state, bytes == Tovu::Messages::Size(m) && bytes > 0, "the message serialised to nothing");
}
HM_NET_CASES(BM_ContractSerialize);

// The pass over the wire bytes that bounds the decoded size before decoding; part of
// every decode below.
void BM_BodyScan(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  const std::string body = m.SerializeAsString();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  bool fits = true;
  for (auto _ : state) {
    const Tovu::Messages::BodyScan scan = Tovu::Messages::ScanBody(m, bytes, SIZE_MAX);
    fits &= scan.verdict == Tovu::Messages::BodyScan::Verdict::Fits && !scan.unknownFields;
    benchmark::DoNotOptimize(scan.decodedBytes);
  }
  bench::Require(state, fits, "the scan refused the body");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
HM_NET_CASES(BM_BodyScan);

// The helpers' parse, scan included.
void BM_ContractParse(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  const std::string body = m.SerializeAsString();
  bool ok = true;
  for (auto _ : state) {
    std::unique_ptr<pb::Message> out(m.New());
    ok &= Tovu::Messages::Parse(*out, body).ok;
    benchmark::DoNotOptimize(out.get());
  }
  bench::Require(state, ok, "the body did not parse");
}
HM_NET_CASES(BM_ContractParse);

// One whole frame through the receive entry (reassembly, the id log line, lookup,
// decode, queue) and the dispatch that takes it off the queue.
void BM_FrameDecode(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  const std::vector<uint8_t> frame = Codec::Encode(IdOf(m), m);
  Codec codec(Table());
  size_t decoded = 0;
  codec.AddReplyReceiver(IdOf(m), Codec::ServerReplyHandler([&](const pb::Message* got) { decoded += got != nullptr; }));
  for (auto _ : state) {
    codec.OnReceive(nullptr, frame);
    codec.DispatchPacket();
  }
  bench::Require(state, decoded == static_cast<size_t>(state.iterations()), "a frame was not decoded");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
HM_NET_CASES(BM_FrameDecode);

void BM_BareParse(benchmark::State& state, const pb::Message& (*message)()) {
  const pb::Message& m = message();
  const std::string body = m.SerializeAsString();
  bool ok = true;
  for (auto _ : state) {
    // A fresh message each time, as every received frame gets.
    std::unique_ptr<pb::Message> out(m.New());
    ok &= out->ParseFromString(body);
    benchmark::DoNotOptimize(out.get());
  }
  bench::Require(state, ok, "the body did not parse");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
HM_NET_CASES(BM_BareParse);

// One frame with a 4 MiB body (the frame cap) fed in chunks of range(0) bytes; its id has
// no parser, so this is reassembly alone.
void BM_Reassembly4MiB(benchmark::State& state) {
  const auto chunk = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t> frame = Tovu::Frame::Encode(999, std::string(4 << 20, 'x'));
  Codec codec(Table());
  size_t frames = 0;
  codec.frameNotify = [&](Protocols::MESSAGE_TYPE, size_t size, Tovu::FrameDecode) { frames += size == (4u << 20); };
  const std::span<const uint8_t> bytes(frame);
  for (auto _ : state)
    for (size_t at = 0; at < bytes.size(); at += chunk)
      codec.OnReceive(nullptr, bytes.subspan(at, std::min(chunk, bytes.size() - at)));
  bench::Require(state, frames == static_cast<size_t>(state.iterations()), "the frame was not reassembled");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_Reassembly4MiB)->Arg(1)->Arg(64 << 10)->Unit(benchmark::kMillisecond);

// The console figures, then each codec case against the bare case it stands beside.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& args = run.run_name.args;
      Figures& f = figures_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
      const double time = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Iteration)
        f.last = time;
      else if (run.aggregate_name == "median")
        f.median = time;
      else if (run.aggregate_name == "min")
        f.min = time;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    static const char* const kPairs[][2] = {
        {"BM_FrameEncode", "BM_BareSerialize"}, {"BM_ContractSerialize", "BM_BareSerialize"},
        {"BM_FrameDecode", "BM_BareParse"},     {"BM_ContractParse", "BM_BareParse"},
        {"BM_BodyScan", "BM_BareParse"},
    };
    std::ostream& out = GetOutputStream();
    out << "\nAgainst the bare library in this run (time ratio; when repeated, of the medians and of the minimums):\n";
    for (const auto& pair : kPairs)
      for (const char* message : {"login", "mall"}) {
        const auto ours = figures_.find(std::string(pair[0]) + "/" + message);
        const auto bare = figures_.find(std::string(pair[1]) + "/" + message);
        if (ours == figures_.end() || bare == figures_.end()) continue;
        const Figures& a = ours->second;
        const Figures& b = bare->second;
        char line[200];
        if (a.median > 0 && b.median > 0 && a.min > 0 && b.min > 0)
          std::snprintf(line, sizeof line, "  %-28s %6.2fx (min %.2fx)  %s\n", ours->first.c_str(), a.median / b.median,
                        a.min / b.min, bare->first.c_str());
        else if (a.last > 0 && b.last > 0)
          std::snprintf(line, sizeof line, "  %-28s %6.2fx  %s\n", ours->first.c_str(), a.last / b.last,
                        bare->first.c_str());
        else
          continue;
        out << line;
      }
  }

 private:
  struct Figures {
    double last = 0, median = 0, min = 0;
  };
  std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  engine::EngineOptions options;
  options.persistentPath = std::filesystem::temp_directory_path() / "hm-net-bench";
  engine::Engine::Start(options);
  engine::log::SetStderrEnabled(false);  // the receive road logs every frame's id
  Tovu::Loom::Initialize();
  RatioReporter reporter;
  const int code = bench::Run(&reporter);
  engine::Engine::Shutdown();
  benchmark::Shutdown();
  return code;
}
