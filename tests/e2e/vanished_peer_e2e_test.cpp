// End-to-end: a participant whose network link fails without a close. The client runs on a host
// of its own (a network namespace joined to this machine by a virtual cable). When the test pulls
// the cable, both programs must let the silent peer go as they do a closed connection: the
// server frees the name and ends the game for the opponent, the client shows the lost server.
// When the cable only drops everything for a while, both keep the connection and what was sent
// meanwhile arrives. The programs here take shorter timings than their own, so the test need
// not wait two minutes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <string>

#include "client/board/model/board_rules.h"
#include "tests/e2e/client_process.h"
#include "tests/e2e/server_process.h"

namespace {
using State = ClientProcess::State;

// Probe a quiet peer after 1 s, every second, retry unacknowledged data at least every second
// where the system allows it, and let the peer go after 12 s without a sign of life.
constexpr PeerSilence kTestSilence{1, 1, 12};
// An outage the connections outlive. A system that doubles its waits between retries of data
// sent as the outage begins retries at about 6.2 s and 12.6 s: a plain give-up time of 12 s
// would end the connection before the retry that finds the link back.
constexpr int kOutageMs = 7000;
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
    const std::string net =
        "10." + std::to_string((pid >> 14) & 255) + "." + std::to_string((pid >> 6) & 255) + ".";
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
    Restore();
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

  // Drops every packet that arrives at either end of the cable, as a failing link does, until
  // Restore; the senders' systems notice nothing. Empty on success, else what went wrong.
  std::string Drop() {
    std::string error = Nft({}, {"add", "table", "netdev", Q(name_)});
    if (error.empty()) error = Nft({}, DropChain(outer_));
    if (error.empty()) error = Nft(name_, {"add", "table", "netdev", Q(name_)});
    if (error.empty()) error = Nft(name_, DropChain(inner_));
    return error;
  }
  bool Restore() {
    const bool here = Nft({}, {"delete", "table", "netdev", Q(name_)}).empty();
    return Nft(name_, {"delete", "table", "netdev", Q(name_)}).empty() && here;
  }

 private:
  static QString Q(const std::string& text) { return QString::fromStdString(text); }
  // Runs a program; empty on success, else what went wrong.
  static std::string Run(const QString& program, const QStringList& arguments) {
    QProcess run;
    run.start(program, arguments);
    if (!run.waitForFinished(20000)) {
      return program.toStdString() + " did not run (" + run.errorString().toStdString() + ")";
    }
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0) return {};
    return program.toStdString() + " " + arguments.join(' ').toStdString() + ": " +
           run.readAllStandardError().trimmed().toStdString();
  }
  static std::string Ip(const QStringList& arguments) { return Run("ip", arguments); }
  // nft in the namespace `space`, or on this machine when it is empty. The table bears the host's
  // name and its chains see one device each: tests running beside it keep their own.
  static std::string Nft(const std::string& space, const QStringList& arguments) {
    if (space.empty()) return Run("nft", arguments);
    return Ip(QStringList{"netns", "exec", Q(space), "nft"} + arguments);
  }
  QStringList DropChain(const std::string& device) const {
    const std::string chain =
        "{ type filter hook ingress device " + device + " priority 0 ; policy drop ; }";
    return {"add", "chain", "netdev", Q(name_), Q("in" + device), Q(chain)};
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

  // alice, on this machine, plays black against bob.
  void StartGame(ClientProcess& alice) {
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
  ASSERT_NO_FATAL_FAILURE(StartGame(alice));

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

TEST_F(VanishedPeer, AnOutageThatEndsInTimeKeepsTheGameAndWhatWasSentMeanwhileArrives) {
  ClientProcess alice;
  ASSERT_NO_FATAL_FAILURE(StartGame(alice));
  const std::string drop = host.Drop();
  if (!drop.empty()) GTEST_SKIP() << "could not drop the cable's packets with nft: " << drop;
  QElapsedTimer outage;
  outage.start();
  // alice moves and chats into the dead link: the server's data for bob waits.
  ASSERT_EQ(alice.Command("play " + std::to_string(MakePoint(4, 4))), "ok");
  for (const char* line : {"一手目です", "聞こえますか", "まだいますか"}) {
    ASSERT_EQ(alice.Command(std::string("chat ") + line), "ok");
  }
  QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, kOutageMs - outage.elapsed())));
  ASSERT_TRUE(host.Restore());

  const auto caught_up = [](const State& s) {
    return Field(s, "top") == "1" && Field(s, "chat").find("まだいますか") != std::string::npos;
  };
  const State bob_after = bob.WaitFor(caught_up, kLetGoMs);
  const qint64 caught_up_ms = outage.elapsed();
  EXPECT_TRUE(caught_up(bob_after)) << Field(bob_after, "chat");
  for (const char* line : {"一手目です", "聞こえますか"}) {
    EXPECT_NE(Field(bob_after, "chat").find(line), std::string::npos) << line;
  }
  ASSERT_EQ(bob.Command("chat 回線が変です"), "ok");
  const State alice_after = alice.WaitFor(
      [](const State& s) { return Field(s, "chat").find("回線が変です") != std::string::npos; });
  EXPECT_NE(Field(alice_after, "chat").find("回線が変です"), std::string::npos);
  std::printf("outage of %d ms: bob's board caught up %lld ms after it began\n", kOutageMs,
              static_cast<long long>(caught_up_ms));

  // Past the give-up time both still hold the game: nobody was let go.
  QThread::msleep(LongestSilenceKept(kTestSilence) * 1000);
  for (ClientProcess* player : {&alice, &bob}) {
    const State now = player->Now();
    EXPECT_EQ(Field(now, "connected"), "1");
    EXPECT_EQ(Field(now, "mode"), "1");
    EXPECT_EQ(Field(now, "panel0").find("接続切れ"), std::string::npos) << Field(now, "panel0");
  }
  // And the game goes on: bob answers.
  ASSERT_EQ(bob.Command("play " + std::to_string(MakePoint(16, 16))), "ok");
  EXPECT_EQ(Field(alice.WaitFor(Shows({{"top", "2"}})), "top"), "2");
}
