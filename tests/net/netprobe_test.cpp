// The netprobe tool, run as a process against a loopback server.
#ifdef HM_NETPROBE
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "net/messages/messages.h"
#include "net/messages/protocols.h"
#include "net_fixture.h"
#include "support/loopback_peer.h"

namespace {

namespace Protocols = Tovu::Restaurant::Protocols;

struct ProbeRun {
  std::string output;  // stdout and stderr
  int exitCode = -1;
};

ProbeRun Netprobe(const std::string& args) {
  ProbeRun run;
  FILE* p = ::popen((std::string(HM_NETPROBE) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) run.output.append(buffer, n);
  const int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Netprobe, LogsInAndPrintsEveryFrame) {
  ::login_req request;
  request.set_user_id("probe-1");
  const std::string requestFrame = test::FrameBytes(Protocols::LOGIN_REQ, test::Body(request));
  ::login_ack ok, refused;
  ok.mutable_common();
  refused.mutable_common()->set_status(3);
  const std::string amplifying = test::AmplifyingLoginAck(1 << 20);
  struct Case {
    const char* name;
    std::string answer;
    std::string expected;  // in the output
    const char* last;      // the output's last line
    int exitCode;
  };
  const Case cases[] = {
      {"a success", test::FrameBytes(Protocols::LOGIN_ACK, test::Body(ok)) + test::FrameBytes(999, "xyz"),
       "frame 2 LoginAck: 2 bytes, decoded\nframe 999 999: 3 bytes, no class for this id\n", "login: logged in", 0},
      {"a refusal", test::FrameBytes(Protocols::LOGIN_ACK, test::Body(refused)), "Login failed: status 3",
       "login: not logged in", 0},
      {"an undecodable body", test::FrameBytes(Protocols::LOGIN_ACK, "\xFF"), "frame 2 LoginAck: 1 bytes, not decoded",
       "login: not logged in", 1},
      {"a bad frame length", test::FrameBytes(-5, Protocols::LOGIN_ACK, ""), "Bad frame length: -5",
       "login: not logged in", 1},
      {"a reply of empty list entries", test::FrameBytes(Protocols::LOGIN_ACK, amplifying),
       "frame 2 LoginAck: " + std::to_string(amplifying.size()) + " bytes, refused", "login: not logged in", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LoopbackPeer peer;
    peer.Expect(requestFrame.size()).Answer({c.answer}).Close();
    const ProbeRun run = Netprobe("127.0.0.1:" + std::to_string(peer.port()) + " --user probe-1 --seconds 1");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    EXPECT_TRUE(run.output.ends_with(std::string(c.last) + "\n")) << run.output;
    EXPECT_EQ(peer.Received(), requestFrame);
  }
}

TEST(Netprobe, RefusesBadArgumentsAndReportsAFailedConnect) {
  for (const char* args : {"", "localhost", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:9 --user", "127.0.0.1:9 --x 1"})
    EXPECT_EQ(Netprobe(args).exitCode, 2) << args;
  uint16_t port;
  {
    test::LoopbackPeer gone;
    port = gone.port();
  }
  const ProbeRun run = Netprobe("127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("failed"), std::string::npos) << run.output;
  EXPECT_TRUE(run.output.ends_with("login: not logged in\n")) << run.output;
}

}  // namespace
#endif
