// Server-client benchmarks: framing and decoding through the codec against the bare
// libprotobuf serialise and parse of the same message, and reassembly throughput of one
// 4 MiB frame by chunk size. Run: build/release/bench/net_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "bench_check.h"
#include "framework/loom.h"
#include "net/connection_message_handler.h"
#include "net/frame.h"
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
BENCHMARK_CAPTURE(BM_FrameEncode, login, &Login);
BENCHMARK_CAPTURE(BM_FrameEncode, mall, &Mall);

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
BENCHMARK_CAPTURE(BM_BareSerialize, login, &Login);
BENCHMARK_CAPTURE(BM_BareSerialize, mall, &Mall);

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
BENCHMARK_CAPTURE(BM_ContractSerialize, login, &Login);
BENCHMARK_CAPTURE(BM_ContractSerialize, mall, &Mall);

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
BENCHMARK_CAPTURE(BM_ContractParse, login, &Login);
BENCHMARK_CAPTURE(BM_ContractParse, mall, &Mall);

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
BENCHMARK_CAPTURE(BM_FrameDecode, login, &Login);
BENCHMARK_CAPTURE(BM_FrameDecode, mall, &Mall);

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
BENCHMARK_CAPTURE(BM_BareParse, login, &Login);
BENCHMARK_CAPTURE(BM_BareParse, mall, &Mall);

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine::EngineOptions options;
  options.persistentPath = std::filesystem::temp_directory_path() / "hm-net-bench";
  engine::Engine::Start(options);
  engine::log::SetStderrEnabled(false);  // the receive road logs every frame's id
  Tovu::Loom::Initialize();
  const int code = bench::Run();
  engine::Engine::Shutdown();
  benchmark::Shutdown();
  return code;
}
