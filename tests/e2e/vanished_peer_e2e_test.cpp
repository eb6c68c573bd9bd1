// End-to-end: a participant whose network link is cut without a close. The client runs on a host
// of its own (a network namespace joined to this machine by a virtual cable), the test pulls the
// cable, and both programs must let the silent peer go as they do a closed connection: the
// server frees the name and ends the game for the opponent, the client shows the lost server.
// The programs here take shorter timings than their own, so the test need not wait two minutes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <string>

#include "tests/e2e/client_process.h"
#include "tests/e2e/server_process.h"

namespace {
using State = ClientProcess::State;

// Probe a quiet peer after 1 s, every second, and let it go after 3 s without an answer.
constexpr PeerSilence kTestSilence{1, 1, 3};
// The bound of the timings, and room for a loaded machine.
constexpr int kLetGoMs = LongestSilenceKept(kTestSilence) * 1000 + 20000;

// A host of its own on this machine: a network namespace with one end of a virtual cable, this
// machine holding the other end. Needs root and iproute2.
class SeparateHost {
 public:
  SeparateHost() {
    // Names and a /30 network of this process's own, so tests running beside it never meet.
    const auto pid = static_cast<unsigned>(::getpid());
    const std::string id = std::to_string(pid);
    name_ = "korhost" + id;
    outer_ = "kor" + id + "o";
    inner_ = "kor" + id + "i";
    const std::string net = "10." + std::to_string((pid >> 14) & 255) + "." +
                            std::to_string((pid >> 6) & 255) + ".";
    const unsigned base = (pid & 63) * 4;
    our_address_ = net + std::to_string(base + 1);
    address_ = net + std::to_string(base + 2);
    if (::geteuid() != 0) {
      failure_ = "needs root to give the client a network namespace of its own";
      return;
    }
    const std::vector<QStringList> steps = {
        {"netns", "add", Q(name_)},
        {"link", "add", Q(outer_), "type", "veth", "peer", "name", Q(inner_)},
        {"link", "set", Q(inner_), "netns", Q(name_)},
        {"addr", "add", Q(our_address_ + "/30"), "dev", Q(outer_)},
        {"link", "set", Q(outer_), "up"},
        {"-n", Q(name_), "addr", "add", Q(address_ + "/30"), "dev", Q(inner_)},
        {"-n", Q(name_), "link", "set", Q(inner_), "up"},
        {"-n", Q(name_), "link", "set", "lo", "up"},
    };
    for (const QStringList& step : steps) {
      const std::string error = Ip(step);
      if (!error.empty()) {
        failure_ = "could not make a network namespace with iproute2: " + error;
        return;
      }
    }
  }
  ~SeparateHost() {
    Ip({"link", "del", Q(outer_)});
    Ip({"netns", "del", Q(name_)});
  }

  // Why the host could not be made; empty when it stands.
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }
  // This machine's address on the cable, which the host reaches the server by.
  const std::string& our_address() const { return our_address_; }

  // Pulls the cable at the host's end: nothing is closed, nothing more gets through.
  bool Cut() { return Ip({"-n", Q(name_), "link", "set", Q(inner_), "down"}).empty(); }

 private:
  static QString Q(const std::string& text) { return QString::fromStdString(text); }
  // Runs ip; empty on success, else what went wrong.
  static std::string Ip(const QStringList& arguments) {
    QProcess ip;
    ip.start("ip", arguments);
    if (!ip.waitForFinished(20000)) return "ip did not run (" + ip.errorString().toStdString() + ")";
    if (ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0) return {};
    return "ip " + arguments.join(' ').toStdString() + ": " +
           ip.readAllStandardError().trimmed().toStdString();
  }

  std::string name_, outer_, inner_, our_address_, address_, failure_;
};

struct VanishedPeer : testing::Test {
  void SetUp() override {
    if (!host.failure().empty()) GTEST_SKIP() << host.failure();
    server.LetSilentPeersGo(kTestSilence);
    ASSERT_TRUE(server.Start()) << server.ErrorOutput();
    bob.RunInNetworkNamespace(host.name());
    bob.ConnectTo(host.our_address());
    bob.LetSilentServerGo(kTestSilence);
    ASSERT_TRUE(bob.Start(server.port(), "bob")) << bob.ErrorOutput();
    const State in = bob.WaitFor(Shows({{"lobby_visible", "1"}, {"connected", "1"}}));
    ASSERT_EQ(Field(in, "lobby_visible"), "1") << bob.Messages() << bob.ErrorOutput();
  }

  // The same name logs in again, from this machine.
  void NameIsFreeAgain() {
    ProtocolClient again;
    ASSERT_TRUE(again.ConnectAndLogin(server.port(), "bob", true));
    EXPECT_TRUE(again.Expect("<<SysComeIn>>")) << again.Pending();
  }

  SeparateHost host;
  ServerProcess server;
  ClientProcess bob;  // on the separate host
};

}  // namespace

TEST_F(VanishedPeer, AQuietParticipantIsLetGoByBothSidesAndItsNameIsFreeAgain) {
  ProtocolClient carol;
  ASSERT_TRUE(carol.ConnectAndLogin(server.port(), "carol", false));
  ASSERT_TRUE(carol.Expect("<<SysComeIn>><<Status>><<IdCount=2>>")) << carol.Pending();
  ASSERT_TRUE(carol.Expect("<<LookList=carol\r\n>>")) << carol.Pending();
  // While the cable holds, a quiet participant stays however long nobody says anything.
  QThread::msleep(LongestSilenceKept(kTestSilence) * 1000 + 1000);
  EXPECT_EQ(carol.Pending(), "");
  EXPECT_EQ(Field(bob.Now(), "connected"), "1");

  // Nobody sends anything after the cut: only the probes can tell that bob is gone.
  ASSERT_TRUE(host.Cut());
  QElapsedTimer since_cut;
  since_cut.start();
  ASSERT_TRUE(carol.Expect("<<Status>><<IdCount=1>>", kLetGoMs)) << carol.Pending();
  const qint64 server_let_go = since_cut.elapsed();
  const State lost = bob.WaitFor(Shows({{"connected", "0"}}), kLetGoMs);
  const qint64 client_let_go = since_cut.elapsed();
  ASSERT_EQ(Field(lost, "connected"), "0");
  EXPECT_NE(bob.Messages().find("[ ザ ン テ ] サーバの接続が切れました"), std::string::npos);
  std::printf("quiet: the server let bob go after %lld ms, bob's client after %lld ms\n",
              static_cast<long long>(server_let_go), static_cast<long long>(client_let_go));
  NameIsFreeAgain();
}

TEST_F(VanishedPeer, APlayerIsLetGoWhileBothSidesHaveDataForTheOtherAndTheGameEnds) {
  ClientProcess alice;
  ASSERT_TRUE(alice.Start(server.port(), "alice")) << alice.ErrorOutput();
  const auto waits_for_bob = [](const State& s) {
    return Field(s, "waiting").find("bob") != std::string::npos;
  };
  ASSERT_TRUE(waits_for_bob(alice.WaitFor(waits_for_bob)));
  ASSERT_EQ(alice.Command("challenge bob black 互先 10 10 0 6.5 0"), "ok");
  ASSERT_EQ(Field(bob.WaitFor(Shows({{"offer", "1"}})), "offer"), "1");
  ASSERT_EQ(bob.Command("accept"), "ok");
  ASSERT_EQ(Field(alice.WaitFor(Shows({{"mode", "1"}})), "mode"), "1");
  ASSERT_EQ(Field(bob.WaitFor(Shows({{"mode", "1"}})), "mode"), "1");

  // Each side sends a chat line into the cut cable: its data waits unacknowledged.
  ASSERT_TRUE(host.Cut());
  QElapsedTimer since_cut;
  since_cut.start();
  ASSERT_EQ(alice.Command("chat まだいますか"), "ok");
  ASSERT_EQ(bob.Command("chat 聞こえますか"), "ok");

  // The server ends the game for alice as for a closed connection.
  const auto ended = [](const State& s) {
    return Field(s, "mode") == "2" &&
           Field(s, "panel0").find("[ bob ]  ==>  接続切れ") != std::string::npos;
  };
  const State alice_after = alice.WaitFor(ended, kLetGoMs);
  const qint64 server_let_go = since_cut.elapsed();
  EXPECT_TRUE(ended(alice_after)) << Field(alice_after, "panel0");
  // bob's client stops the game where it stands, as for any lost connection.
  const State bob_after =
      bob.WaitFor(Shows({{"connected", "0"}, {"panel3", "接続が切れました"}}), kLetGoMs);
  const qint64 client_let_go = since_cut.elapsed();
  EXPECT_EQ(Field(bob_after, "connected"), "0");
  EXPECT_EQ(Field(bob_after, "panel3"), "接続が切れました");
  std::printf("data waiting: the server let bob go after %lld ms, bob's client after %lld ms\n",
              static_cast<long long>(server_let_go), static_cast<long long>(client_let_go));
  NameIsFreeAgain();
}
