// Tests of message framing: messages split over reads are joined, messages that share a read are
// cut apart by their layouts, and nothing a peer sends makes the framer hold more than its bound.
#include "protocol/message_framer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp932.h"

namespace {
using Messages = std::vector<std::string>;
using Side = MessageFramer::Side;

// Feeds `stream` in two reads split at `at`, then lets the connection fall quiet; returns the
// messages handed over.
Messages SplitAt(Side side, const std::string& stream, std::size_t at) {
  MessageFramer framer(side);
  Messages out;
  for (std::string_view piece :
       {std::string_view(stream).substr(0, at), std::string_view(stream).substr(at)}) {
    framer.Feed(piece, out);
  }
  framer.Flush(out);
  EXPECT_FALSE(framer.Holding()) << stream << " split at " << at;
  return out;
}

// One read, then the connection falls quiet.
Messages OneRead(Side side, const std::string& stream) {
  MessageFramer framer(side);
  Messages out = framer.Feed(stream);
  framer.Flush(out);
  return out;
}

// One of each message a client sends, as the client writes it.
const Messages kClientMessages = {
    "<<QuellName=alice>><<IdFlag=1>>",
    "<<SeeMeseNow>>",
    "<<MainMese=[ alice ]" + J("：よろしく") + ">>",
    "<<ChangeMode>>",
    "<<GameSet>><<IsKuro=" + J("黒番") + ">><<KuroGameTime=15" + J(" 分") +
        ">><<SiroGameTime=" + J("任意") + ">><<AddTime=" + J("なし") + ">><<GameWari=" + J("２子") +
        ">><<GameKomi=0>><<Player1=alice>><<Player2=bob>><<BanSize=19>>",
    "OKRe<<GameSet>><<IsKuro=" + J("白番") +
        ">><<Player1=bob>><<Player2=alice>><<BanSize=9>>"
        "<<KifuStart=/<SiroTurn>/AB[cc];[dd]>>",
    "NORe<<GameSet>><<Player1=bob>><<Player2=alice>><<BanSize=13>>",
    "NoTimeRe<<GameSet>><<Player1=bob>><<Player2=alice>><<BanSize=13>>",
    "<<GameIndex=1>><<Move=88>><<Color=black>><<Time=895>>",
    "<<GameIndex=1>><<Move=0>><<Color=white>><<Suu=12>>",
    "<<GameIndex=1>><<Move=>><<MoveBack>>",
    "<<TimeStop=1>><<GameIndex=1>>",
    "<<GameIndex=1>><<RealTimeCountStart>>",
    "<<GameIndex=1>><<RealTimeCount>><<Type=2>><<Value=88>>",
    "<<GameIndex=1>><<RealTimeChange>>",
    "<<GameIndex=1>><<RealTimeCountEnd>>",
    "<<GameResign>><<Suu=31>><<GameIndex=1>>",
    "<<EndGameResign>><<Suu=31>><<GameIndex=1>>",
    "<<NewGameResign>><<Suu=31>><<GameIndex=1>>",
    "<<GameTimeOut>><<Suu=31>><<GameIndex=1>>",
    "<<WatchGame=2>>",
    "<<OffWatchGame>><<GameIndex=2>>",
    "<<GameMese=[ alice ]hi\r\n>><<GameIndex=1>>",
    "<<GameIndex=1>><<GameMese=[ alice ]look\r\n>><<DiaData=(;SZ[9]AB[cc])>>",
    "<<DiscussEnter>>",
    "<<GameIndex=0>><<DiscussReg>>",
    "<<DiscussCanEnd>>",
    "<<DiscussChange>><<Changer=bob>>",
    "<<DiscussInput>><<Value=88>><<Type=1>><<DiscussKifu=(;GM[1]FF[1]SZ[19];B[dd])>>",
    "<<DiscussInput>><<Type=5>><<MoveSuu=3>>",
    "<<DiscussClose>>",
    "<<DiscussMese=[ alice ]hi\r\n>>",
    "<<DiscussMese=[ alice ]x\r\n>><<DiaData=(;SZ[9])>>",
    "<<DiscussCallGame>>",
    "<<DiscussOffGame>>",
    "<<DiscussChangeGame>><<Index=2>>",
};

// One of each message the server sends, as the server writes it.
const std::string kLists = "<<PlayList=[ 1 ]\r\n>><<WaitList=a\r\n>><<WaitHint=[0]>>";
const Messages kServerMessages = {
    "<<QuellName=",
    "<<SysIdLimit>>",
    "<<SysSameName>>",
    "<<SysNotFound>>",
    "<<SysComeIn>><<Status>><<IdCount=2>>" + kLists + "<<LookList=>><<MainStr=[ a ]x\r\n>>",
    "<<Status>><<IdCount=2>><<WaitList=a\r\n>><<WaitHint=[0]>><<LookList=b\r\n>>",
    "<<Status>>" + kLists + "<<DiscussGameEnd>><<Result=W>>",
    "<<SeeMeseNow>>",
    "<<MainMese=[ a ]x>>",
    "<<SysMese=" + J("相手が見付かりません。Sorry。 [ザンテ]") + ">>",
    "<<GameIsFull>>",
    "<<GameSet>><<Player1=a>><<Player2=b>><<BanSize=19>>",
    "NORe<<GameSet>><<Player1=a>><<Player2=b>><<BanSize=19>>",
    "<<GameStart-NotFound>>",
    "<<GameStart-Play>><<Color=black>><<OpName=b>><<GameWari=" + J("２子") +
        ">><<BanSize=19>><<GameKomi=0>><<KuroGameTime=15" + J(" 分") +
        ">><<SiroGameTime=15>><<AddTime=" + J("なし") + ">><<GameIndex=1>>" + kLists +
        "<<KifuStartStr=(;AB[dp][pd]/<SiroSaki>/>>",
    "<<GameStart-Wait>><<Color=white>><<OpName=a>><<GameIndex=1>>" + kLists,
    "<<Move=88>><<Time=895>>",
    "<<Move=0>><<Time=>>",
    "<<Move=88>><<KuroTime=895>><<SiroTime=0>>",
    "<<GameIndex=1>><<Move=>><<MoveBack>>",
    "<<DisCussGameMove=88>>",
    "<<ReceiveMoveBack>>",
    "<<DisCussMoveBack>>",
    "<<TimeStop=1>><<GameIndex=1>><<Sender=b>>",
    "<<GameIndex=1>><<RealTimeCount>><<Type=2>><<Value=88>>",
    "<<GameIndex=1>><<RealTimeChange>>",
    "<<GameResign>><<Suu=2>><<GameIndex=1>><<Name=a>>" + kLists +
        "<<WatchCount=2>><<WatchList=a\nb\n>>(;SZ[19]PB[a]PW[b];[dd]/RE[W+R]/"
        "<<KuroTime=10>><<SiroTime=0>>",
    "<<PassEndGame>><<Name=a>><<Suu=3>>" + kLists +
        "<<WatchCount=2>><<WatchList=a\nb\n>>(;SZ[19];[dd]<<KuroTime=>><<SiroTime=>>",
    "<<OutGameResign>><<Name=a>><<IdCount=1>>" + kLists +
        "<<LookList=>><<WatchCount=1>><<WatchList=b\n>>(;SZ[19]<<KuroTime=0>><<SiroTime=0>>",
    "<<OutWatchCount=0>><<WatchList=>><<IdCount=2>><<WaitList=>><<WaitHint=>><<LookList=>>",
    "<<WatchGame=1>><<AllMese=>><<AllGameData=(;SZ[19];[pd]>><<KuroTime=0>><<SiroTime=0>>"
    "<<WatchCount=1>><<WatchList=c\n>><<WaitHint=>><<GameIndex=1>>"
    "<<DiaStr={1}<<DiaData=(;SZ[9])>>{2}<<DiaData=(;SZ[9])>>>><<DraumEND>>",
    "<<OnlyWatchCount=1>><<WaitHint=[1]>><<WatchList=c\n>>",
    "<<WaitHint=[0][1]>>",
    "<<GameMese=[ a ]hi\r\n>>",
    "<<GameMese=[ a ]x\r\n>><<DiaIndex=3>><<DiaData=(;SZ[9])>>",
    "<<DiscussEnter>><<Discusser=>><<DiscussCount=1>><<DiscussList=\r\na\r\n>><<DiscussMese=>>"
    "<<DiscussRegList=\r\n>><<DiscussKifu=(;SZ[19]>><<DiscussDia={3}<<DiaData=x>>>><<DraumEND>>",
    "<<DiscussInfo>><<DiscussCount=2>><<DiscussList=\r\na\r\nb\r\n>>",
    "<<DiscussInfo>><<DiscussCount=1>><<DiscussList=\r\na\r\n>><<DiscussRegList=\r\n>>",
    "<<DiscussCanPlay>><<DiscussRegList=\r\na\r\n>><<CanEnd>>",
    "<<DiscussCanPlay>><<DiscussRegList=\r\na\r\n>><<DiscussCount=1>><<DiscussList=\r\na\r\n>>"
    "<<DiscussRegList=\r\na\r\n>>",
    "<<OnlyRegList>><<DiscussRegList=\r\na\r\nb\r\n>><<Discusser=a>><<CanEnd>>",
    "<<OnlyRegList>><<DiscussRegList=\r\n>><<DiscussCount=1>><<DiscussList=\r\nb\r\n>>"
    "<<DiscussRegList=\r\n>><<Discusser=>><<CanEnd>>",
    "<<DiscussInput>><<Type=11>><<DiscussKifu=(;SZ[19];B[dd])>>",
    "<<DiscussInput>><<Value=88>><<Type=1>>",
    "<<DiscussMese=[ a ]hi\r\n>>",
    "<<DiscussCallGame>><<GameList=" + J("対局1,") + ">><<GameData=(;SZ[19]>>",
    "<<DiscussChangeGame>><<Index=1>><<GameData=(;SZ[19]>><<DisCussGameisOver>>",
    "<<DiscussNoGame>>",
    "<<DiscussOffGame>>",
};

struct SideCase {
  Side side;
  const Messages* messages;
  const char* name;
};
const SideCase kSides[] = {{Side::Server, &kClientMessages, "server reads"},
                           {Side::Client, &kServerMessages, "client reads"}};
}  // namespace

// Today's fault: two whole messages in one read were one text, and only the first was acted on.
// Every pair of messages, each side's own, comes out as the two messages it is.
TEST(MessageFramer, EveryPairOfMessagesInOneReadIsCutApart) {
  for (const SideCase& side : kSides) {
    for (const std::string& a : *side.messages) {
      EXPECT_EQ(OneRead(side.side, a), Messages{a}) << side.name;
      for (const std::string& b : *side.messages) {
        EXPECT_EQ(OneRead(side.side, a + b), (Messages{a, b})) << side.name << ": " << a << b;
      }
    }
  }
}

// Today's fault: a message split by TCP right after a tag where it could have ended lost its
// tail (a challenge its start position, a room input its record). A split anywhere is joined.
TEST(MessageFramer, AMessageSplitAtEveryByteArrivesWhole) {
  for (const SideCase& side : kSides) {
    for (const std::string& message : *side.messages) {
      for (std::size_t at = 0; at <= message.size(); ++at) {
        EXPECT_EQ(SplitAt(side.side, message, at), Messages{message})
            << side.name << " split at " << at;
      }
    }
  }
}

namespace {
// One layout as a message in pieces: a message cut after a piece is still whole, and nothing in
// it tells whether the next piece comes (once the next piece's first tag is there, the rest of
// it must come). `held`: the whole message too may still grow.
struct Layout {
  Messages pieces;
  bool held = false;
};

std::string Join(const Messages& pieces) {
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  return whole;
}

const std::string kRecord = "(;GM[1]FF[1]SZ[19];B[dd];W[pp])";
const std::string kTime = "<<KuroGameTime=15" + J(" 分") + ">><<SiroGameTime=" + J("任意") +
                          ">><<AddTime=" + J("なし") + ">>";
const std::string kSettings = "<<GameSet>><<IsKuro=" + J("黒番") + ">>" + kTime +
                              "<<GameWari=" + J("互先") +
                              ">><<GameKomi=6.5>><<Player1=a>><<Player2=b>>";
const std::string kStart = "<<KifuStart=/<SiroTurn>/AB[cc];[dd]>>";
const std::string kGameStart = ">><<BanSize=19>><<GameKomi=0>>" + kTime + "<<GameIndex=1>>";

// Every layout a client sends, with and without each optional part.
const std::vector<Layout> kClientLayouts = {
    {{"<<QuellName=alice>><<IdFlag=1>>"}},
    {{"<<SeeMeseNow>>"}},
    {{"<<MainMese=[ a ]" + J("：よろしく") + ">>"}},
    {{"<<ChangeMode>>"}},
    {{kSettings + "<<BanSize=19>>"}, true},
    {{kSettings + "<<BanSize=9>>", kStart}},
    {{"OKRe" + kSettings + "<<BanSize=9>>", kStart}},
    {{"OKRe" + kSettings + "<<BanSize=19>>"}, true},
    {{"NORe" + kSettings + "<<BanSize=13>>"}, true},
    {{"NoTimeRe" + kSettings + "<<BanSize=9>>", kStart}},
    {{"<<GameIndex=1>><<Move=88>><<Color=black>><<Time=895>>"}},
    {{"<<Move=88>><<Color=black>><<Time=895>><<GameIndex=1>>"}},
    {{"<<GameIndex=1>><<Move=0>><<Color=white>><<Suu=12>>"}},
    {{"<<GameIndex=1>><<Move=>><<MoveBack>>"}},
    {{"<<TimeStop=1>><<GameIndex=1>>"}},
    {{"<<GameIndex=1>><<RealTimeCountStart>>"}},
    {{"<<GameIndex=1>><<RealTimeCount>><<Type=5>><<Value=88>>"}},
    {{"<<GameIndex=1>><<RealTimeCount>><<Type=6>>"}},
    {{"<<GameIndex=1>><<RealTimeCount>><<Type=7>>"}},
    {{"<<GameIndex=1>><<RealTimeChange>>"}},
    {{"<<GameIndex=1>><<RealTimeCountEnd>>"}},
    {{"<<GameResign>><<Suu=31>><<GameIndex=1>>"}},
    {{"<<EndGameResign>><<Suu=31>><<GameIndex=1>>"}},
    {{"<<NewGameResign>><<Suu=31>><<GameIndex=1>>"}},
    {{"<<GameTimeOut>><<Suu=31>><<GameIndex=1>>"}},
    {{"<<WatchGame=2>>"}},
    {{"<<OffWatchGame>><<GameIndex=2>>"}},
    {{"<<GameMese=[ a ]hi\r\n>><<GameIndex=1>>"}, true},
    {{"<<GameMese=[ a ]" + J("見て") + "\r\n>><<GameIndex=1>>", "<<DiaData=SZ[9]AB[cc]>>"}},
    {{"<<GameIndex=1>><<GameMese=[ a ]x\r\n>>", "<<DiaData=SZ[9];B[ee]>>"}},
    {{"<<DiscussEnter>>"}},
    {{"<<GameIndex=1>><<DiscussReg>>"}},
    {{"<<DiscussReg>>"}},
    {{"<<DiscussCanEnd>>"}},
    {{"<<DiscussChange>><<Changer=bob>>"}},
    // Room inputs, one of each kind the holder's board sends.
    {{"<<DiscussInput>><<Value=88>><<Type=1>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Value=88>><<Type=2>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Type=3>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Type=4>><<DiscussKifu=(;GM[1]FF[1]SZ[19])>>"}},
    {{"<<DiscussInput>><<Type=5>><<MoveSuu=3>>"}},
    {{"<<DiscussInput>><<Type=10>><<MoveSuu=0>>"}},
    {{"<<DiscussInput>><<Type=11>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Type=12>><<Value=1>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Type=25>><<Value=2>><<MoveSuu=0>>"}},
    {{"<<DiscussInput>><<Type=50>><<Value=9>><<DiscussKifu=(;GM[1]FF[1]SZ[9]>>"}},
    {{"<<DiscussInput>><<Value=88>><<Type=105>><<DiscussKifu=(;GM[1]FF[1]SZ[19]AB[dd])>>"}},
    {{"<<DiscussInput>><<Value=88>><<Type=399>><<DiscussKifu=(;GM[1]FF[1]SZ[19])>>"}},
    {{"<<DiscussInput>><<Type=0>>"}},
    {{"<<DiscussClose>>"}},
    {{"<<DiscussMese=[ a ]hi\r\n>>"}, true},
    {{"<<DiscussMese=[ a ]x\r\n>>", "<<DiaData=SZ[9]>>"}},
    {{"<<DiscussCallGame>>"}},
    {{"<<DiscussOffGame>>"}},
    {{"<<DiscussChangeGame>><<Index=2>>"}},
};

const std::string kPlayWait = "<<PlayList=[ 1 ]\r\n>><<WaitList=a\r\n>><<WaitHint=[0]>>";
const std::string kAllLists = "<<Status>><<IdCount=3>>" + kPlayWait + "<<LookList=c\r\n>>";
const std::string kWatchers = "<<WatchCount=2>><<WatchList=a\nb\n>>";
const std::string kEndTail =
    kPlayWait + kWatchers + "(;SZ[19]PB[a]PW[b];[dd]/RE[W+R]/<<KuroTime=10>><<SiroTime=0>>";

// Every layout the server sends, with and without each optional part.
const std::vector<Layout> kServerLayouts = {
    {{"<<QuellName="}},
    {{"<<SysIdLimit>>"}},
    {{"<<SysSameName>>"}},
    {{"<<SysNotFound>>"}},
    {{"<<SysComeIn>>" + kAllLists, "<<MainStr=[ a ]x\r\n>>"}},
    {{"<<SysComeIn>>" + kAllLists}, true},
    // The lobby lists as each situation sends them.
    {{"<<Status>><<IdCount=2>><<WaitList=a\r\n>><<WaitHint=[0]>><<LookList=b\r\n>>"}},
    {{"<<Status>><<WaitList=a\r\n>><<WaitHint=[0]>><<LookList=>>"}},
    {{kAllLists}, true},
    {{kAllLists, "<<DiscussGameEnd>>"}},
    {{"<<Status>>" + kPlayWait}, true},
    {{"<<Status>>" + kPlayWait, "<<DiscussGameEnd>>"}, true},
    {{"<<Status>>" + kPlayWait, "<<DiscussGameEnd>>", "<<Result=W>>"}},
    {{"<<SeeMeseNow>>"}},
    {{"<<MainMese=[ a ]x>>"}},
    {{"<<SysMese=" + J("相手が見付かりません。Sorry。 [ザンテ]") + ">>"}},
    {{"<<GameIsFull>>"}},
    {{kSettings + "<<BanSize=19>>"}, true},
    {{kSettings + "<<BanSize=9>>", kStart}},
    {{"NORe" + kSettings + "<<BanSize=19>>"}, true},
    {{"NoTimeRe" + kSettings + "<<BanSize=9>>", kStart}},
    {{"<<GameStart-NotFound>>"}},
    // A handicap of stones always brings them; an even game may bring a start position.
    {{"<<GameStart-Play>><<Color=white>><<OpName=b>><<GameWari=" + J("２子") + kGameStart +
      kPlayWait + "<<KifuStartStr=(;AB[dp][pd]/<SiroSaki>/>>"}},
    {{"<<GameStart-Wait>><<Color=black>><<OpName=a>><<GameWari=" + J("９子") + kGameStart +
      kPlayWait + "<<KifuStartStr=(;AB[jj]/<SiroSaki>/>>"}},
    {{"<<GameStart-Play>><<Color=black>><<OpName=b>><<GameWari=" + J("互先") + kGameStart +
      kPlayWait},
     true},
    {{"<<GameStart-Wait>><<Color=black>><<OpName=b>><<GameWari=" + J("定先") + kGameStart +
          kPlayWait,
      "<<KifuStartStr=(;AB[cc]/<SiroTurn>/>>"}},
    {{"<<Move=88>><<Time=895>>"}},
    {{"<<Move=0>><<Time=>>"}},
    {{"<<Move=88>><<KuroTime=895>><<SiroTime=0>>"}},
    {{"<<GameIndex=1>><<Move=>><<MoveBack>>"}},
    {{"<<DisCussGameMove=88>>"}},
    {{"<<ReceiveMoveBack>>"}},
    {{"<<DisCussMoveBack>>"}},
    {{"<<TimeStop=1>><<GameIndex=1>><<Sender=b>>"}},
    {{"<<GameIndex=1>><<RealTimeCountStart>>"}},
    {{"<<GameIndex=1>><<RealTimeCount>><<Type=1>><<Value=88>>"}},
    {{"<<GameIndex=1>><<RealTimeCount>><<Type=6>>"}},
    {{"<<GameIndex=1>><<RealTimeChange>>"}},
    {{"<<GameIndex=1>><<RealTimeCountEnd>>"}},
    {{"<<GameResign>><<Suu=2>><<GameIndex=1>><<Name=a>>" + kEndTail}},
    {{"<<EndGameResign>><<Suu=2>><<GameIndex=1>><<Name=a>>" + kEndTail}},
    {{"<<NewGameResign>><<Suu=2>><<GameIndex=1>><<Name=a>>" + kEndTail}},
    {{"<<GameTimeOut>><<Suu=2>><<GameIndex=1>><<Name=a>>" + kEndTail}},
    {{"<<PassEndGame>><<Name=a>><<Suu=3>>" + kEndTail}},
    {{"<<OutGameResign>><<Name=a>><<IdCount=1>>" + kPlayWait + "<<LookList=>>" + kWatchers +
      "(;SZ[19]<<KuroTime=0>><<SiroTime=0>>"}},
    {{"<<OutWatchCount=0>><<WatchList=>><<IdCount=2>><<WaitList=>><<WaitHint=>><<LookList=>>"}},
    {{"<<WatchGame=1>><<AllMese=>><<AllGameData=(;SZ[19];[pd]>><<KuroTime=0>><<SiroTime=0>>"
      "<<WatchCount=1>><<WatchList=c\n>><<WaitHint=>><<GameIndex=1>>"
      "<<DiaStr={1}<<DiaData=SZ[9]>>>><<DraumEND>>"}},
    {{"<<OnlyWatchCount=1>><<WaitHint=[1]>><<WatchList=c\n>>"}},
    {{"<<WaitHint=[0][1]>>"}},
    {{"<<GameMese=[ a ]hi\r\n>>"}, true},
    {{"<<GameMese=[ a ]x\r\n>>", "<<DiaIndex=3>><<DiaData=SZ[9]>>"}},
    {{"<<DiscussEnter>><<Discusser=>><<DiscussCount=1>><<DiscussList=\r\na\r\n>>"
      "<<DiscussMese=>><<DiscussRegList=\r\n>><<DiscussKifu=(;SZ[19]>>"
      "<<DiscussDia={3}<<DiaData=x>>>><<DraumEND>>"}},
    {{"<<DiscussInfo>><<DiscussCount=2>><<DiscussList=\r\na\r\nb\r\n>>",
      "<<DiscussRegList=\r\n>>"}},
    {{"<<DiscussInfo>><<DiscussCount=2>><<DiscussList=\r\na\r\nb\r\n>>"}, true},
    {{"<<DiscussCanPlay>><<DiscussRegList=\r\na\r\n>>", "<<CanEnd>>"}},
    {{"<<DiscussCanPlay>><<DiscussRegList=\r\na\r\n>>"}, true},
    {{"<<DiscussCanPlay>><<DiscussRegList=\r\na\r\n>>",
      "<<DiscussCount=1>><<DiscussList=\r\na\r\n>><<DiscussRegList=\r\na\r\n>>"}},
    {{"<<OnlyRegList>><<DiscussRegList=\r\na\r\nb\r\n>>", "<<Discusser=a>>", "<<CanEnd>>"}},
    {{"<<OnlyRegList>><<DiscussRegList=\r\na\r\nb\r\n>>", "<<Discusser=a>>"}, true},
    {{"<<OnlyRegList>><<DiscussRegList=\r\na\r\nb\r\n>>"}, true},
    {{"<<OnlyRegList>><<DiscussRegList=\r\n>>",
      "<<DiscussCount=1>><<DiscussList=\r\nb\r\n>><<DiscussRegList=\r\n>><<Discusser=>><<CanEnd>"
      ">"}},
    // Room inputs as the server relays them: the record only with a loaded record.
    {{"<<DiscussInput>><<Type=11>><<DiscussKifu=" + kRecord + ">>"}},
    {{"<<DiscussInput>><<Value=88>><<Type=1>>"}},
    {{"<<DiscussInput>><<Type=3>>"}},
    {{"<<DiscussInput>><<Type=8>><<MoveSuu=4>>"}},
    {{"<<DiscussInput>><<Type=12>><<Value=1>>"}},
    {{"<<DiscussInput>><<Type=25>><<Value=5>><<MoveSuu=4>>"}},
    {{"<<DiscussInput>><<Type=50>><<Value=13>>"}},
    {{"<<DiscussInput>><<Value=88>><<Type=250>>"}},
    {{"<<DiscussMese=[ a ]hi\r\n>>"}, true},
    {{"<<DiscussMese=[ a ]x\r\n>>", "<<DiaIndex=4>><<DiaData=SZ[9]>>"}},
    {{"<<DiscussCallGame>><<GameList=" + J("対局1,対局3,") + ">><<GameData=(;SZ[19]>>",
      "<<DisCussGameisOver>>"}},
    {{"<<DiscussCallGame>><<GameList=" + J("対局1,") + ">><<GameData=(;SZ[19]>>"}, true},
    {{"<<DiscussChangeGame>><<Index=1>><<GameData=(;SZ[19]>>", "<<DisCussGameisOver>>"}},
    {{"<<DiscussNoGame>>"}},
    {{"<<DiscussOffGame>>"}},
};

struct LayoutSide {
  Side side;
  const std::vector<Layout>* layouts;
  const char* name;
};
const LayoutSide kLayoutSides[] = {{Side::Server, &kClientLayouts, "server reads"},
                                   {Side::Client, &kServerLayouts, "client reads"}};
}  // namespace

// Every layout of both sides, split at every byte into two reads. With the tail at once the
// message is handed over exactly as from one read. When the connection falls quiet between the
// reads, the message waits for its tail only where nothing tells whether one follows: a message
// whose kind or values announce a tag waits for it however late it comes, and every message
// that cannot grow is handed over at once (a move never waits).
TEST(MessageFramer, EveryLayoutSplitAtEveryByteReadsAsOneRead) {
  for (const LayoutSide& side : kLayoutSides) {
    for (const Layout& layout : *side.layouts) {
      const std::string whole = Join(layout.pieces);
      // Where the message is whole but may grow: after each piece but the last, and after the
      // last for a message that is held whole.
      std::vector<std::size_t> pauses;
      for (std::size_t i = 0, end = 0; i < layout.pieces.size(); ++i) {
        end += layout.pieces[i].size();
        if (i + 1 < layout.pieces.size() || layout.held) pauses.push_back(end);
      }
      MessageFramer once(side.side);
      EXPECT_EQ(once.Feed(whole), layout.held ? Messages{} : Messages{whole})
          << side.name << ": " << whole;
      EXPECT_EQ(once.MayGrow(), layout.held) << side.name << ": " << whole;
      EXPECT_EQ(once.Flush(), layout.held ? Messages{whole} : Messages{}) << whole;

      for (std::size_t at = 0; at <= whole.size(); ++at) {
        const std::string where =
            std::string(side.name) + ": " + whole + " split at " + std::to_string(at);
        EXPECT_EQ(SplitAt(side.side, whole, at), Messages{whole}) << where;
        // The last pause before the split while the first tag of its next piece is unfinished.
        std::size_t pause = 0;
        for (std::size_t p : pauses) {
          if (p <= at && (p == whole.size() || at < whole.find(">>", p) + 2)) pause = p;
        }
        MessageFramer quiet(side.side);
        Messages got = quiet.Feed(std::string_view(whole).substr(0, at));
        EXPECT_EQ(quiet.MayGrow(), pause > 0) << where;
        quiet.Flush(got);
        quiet.Feed(std::string_view(whole).substr(at), got);
        quiet.Flush(got);
        Messages expected = {whole};
        if (pause > 0 && pause < whole.size()) {
          expected = {whole.substr(0, pause), whole.substr(pause)};
        }
        EXPECT_EQ(got, expected) << where;
        EXPECT_FALSE(quiet.Holding()) << where;
      }
    }
  }
}

TEST(MessageFramer, OnlyTheClientWaitsForASnapshotEnd) {
  MessageFramer server(Side::Server);
  EXPECT_EQ(server.Feed("<<WatchGame=1>>"), Messages{"<<WatchGame=1>>"});
  EXPECT_EQ(server.Feed("<<DiscussEnter>>"), Messages{"<<DiscussEnter>>"});
  MessageFramer client(Side::Client);
  EXPECT_EQ(client.Feed("<<WatchGame=1>><<DiaStr={1}<<DiaData=x>>"), Messages{});
  EXPECT_EQ(client.Feed(">><<DraumEND>><<WaitHint=>>"),
            (Messages{"<<WatchGame=1>><<DiaStr={1}<<DiaData=x>>>><<DraumEND>>", "<<WaitHint=>>"}));
}

// Text that no layout knows stays with the message it follows, as the dispatcher's substring
// tests expect of a peer that adds its own tags; stray text after a whole message goes with it.
TEST(MessageFramer, UnknownTagsAndStrayTextStayWithTheirMessage) {
  struct Case {
    Side side;
    std::string stream;
    Messages messages;
  } cases[] = {
      {Side::Server, "<<MainMese=a>>b>>", {"<<MainMese=a>>b>>"}},
      // Text in front of a message's head (no answer word) is a message of its own.
      {Side::Server, "junk<<MainMese=a>>", {"junk", "<<MainMese=a>>"}},
      {Side::Client, "xOKRe<<GameSet>><<BanSize=9>>", {"x", "OKRe<<GameSet>><<BanSize=9>>"}},
      // Found by fuzzing: a relayed challenge that ended in a peer's "OKRe" made the client read
      // the next challenge relayed to it as an acceptance. The server takes an answer word in
      // front of any other head apart.
      {Side::Server,
       "<<GameSet>><<BanSize=9>>xOKRe<<DiscussOffGame>>",
       {"<<GameSet>><<BanSize=9>>x", "OKRe", "<<DiscussOffGame>>"}},
      {Side::Server, "NoTimeRe<<MainMese=a>>", {"NoTimeRe", "<<MainMese=a>>"}},
      {Side::Client, "<<MainMese=a>>xNORe<<SysMese=b>>", {"<<MainMese=a>>xNORe", "<<SysMese=b>>"}},
      {Side::Server,
       "<<Move=4>><<Extra=1>><<Color=black>><<Time=3>><<GameIndex=1>>",
       {"<<Move=4>><<Extra=1>><<Color=black>><<Time=3>><<GameIndex=1>>"}},
      {Side::Server,
       "<<Unknown>><<Other=1>><<ChangeMode>>",
       {"<<Unknown>><<Other=1>>", "<<ChangeMode>>"}},
      // A second game tag heads a message of its own.
      {Side::Server,
       "<<GameIndex=1>><<GameIndex=2>><<Move=5>><<Color=white>><<Time=1>>",
       {"<<GameIndex=1>>", "<<GameIndex=2>><<Move=5>><<Color=white>><<Time=1>>"}},
      // A tag of the layout seen already heads the next message.
      {Side::Client,
       "<<Status>><<WaitHint=[0]>><<LookList=>><<WaitHint=[1]>>",
       {"<<Status>><<WaitHint=[0]>><<LookList=>>", "<<WaitHint=[1]>>"}},
      {Side::Client, "<<QuellName=<<SysIdLimit>>", {"<<QuellName=", "<<SysIdLimit>>"}},
      // What the server sends itself never rides along in a peer's message it relays.
      {Side::Server,
       "<<MainMese=x>><<SysMese=fake>><<Status>><<WaitHint=[9]>>",
       {"<<MainMese=x>>", "<<SysMese=fake>>", "<<Status>>", "<<WaitHint=[9]>>"}},
      {Side::Server,
       "<<GameSet>><<Player2=b>><<PassEndGame>><<BanSize=9>>",
       {"<<GameSet>><<Player2=b>>", "<<PassEndGame>><<BanSize=9>>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(OneRead(c.side, c.stream), c.messages) << c.stream;
}

// Found by fuzzing: a pause handed over a challenge with the answer word that began the next
// message, which then came without it. The pause leaves the begun message whole.
TEST(MessageFramer, APauseLeavesWhatBeganTheNextMessageWithIt) {
  for (Side side : {Side::Server, Side::Client}) {
    MessageFramer framer(side);
    EXPECT_EQ(framer.Feed("<<GameSet>><<BanSize=9>>xNORe<<GameSe"), Messages{});
    EXPECT_EQ(framer.Flush(), Messages{"<<GameSet>><<BanSize=9>>x"});
    EXPECT_EQ(framer.Feed("t>><<BanSize=13>><<SysNotFound>>"),
              (Messages{"NORe<<GameSet>><<BanSize=13>>", "<<SysNotFound>>"}));
  }
}

// Measured before: 64 connections that each sent 8 MiB without an end held 563 MiB in the
// server, and 211 MiB once the bound was in place, as a dropped message kept its memory. Now a
// connection holds at most 256 KiB of an unfinished message and gives it back when the message
// is dropped; the rest of the dropped message is skipped and the next message is read as usual.
TEST(MessageFramer, AnUnfinishedMessageBeyondTheBoundIsDropped) {
  for (Side side : {Side::Server, Side::Client}) {
    for (const std::string_view head :
         {"<<MainMese=", "<<Unknown>><<x=", "<<WatchGame=1>><<AllMese="}) {
      MessageFramer framer(side);
      std::size_t most = 0;
      Messages got = framer.Feed(head);
      const std::string block(64 * 1024, 'x');
      for (int i = 0; i < 128; ++i) {  // 8 MiB in reads of 64 KiB
        for (std::string& m : framer.Feed(block)) got.push_back(std::move(m));
        most = std::max(most, framer.HeldBytes());
      }
      EXPECT_LE(most, framer.MaxMessage()) << head;
      EXPECT_LT(framer.HeldCapacity(), 4096u) << head;  // skipping the rest keeps nothing
      const bool snapshot = side == Side::Client && head.starts_with("<<WatchGame=");
      for (std::string& m :
           framer.Feed(snapshot ? ">><<DraumEND>><<ChangeMode>>" : ">><<ChangeMode>>")) {
        got.push_back(std::move(m));
      }
      ASSERT_FALSE(got.empty()) << head;
      EXPECT_EQ(got.back(), "<<ChangeMode>>") << head;
      for (const std::string& m : got) EXPECT_LE(m.size(), framer.MaxMessage()) << head;
      EXPECT_FALSE(framer.Holding());
    }
  }
  // A whole message beyond the bound in one read is dropped too.
  MessageFramer framer(Side::Server);
  const std::string huge = "<<MainMese=" + std::string(MessageFramer::kMaxServerRead, 'x') + ">>";
  EXPECT_EQ(framer.Feed(huge + "<<ChangeMode>>"), Messages{"<<ChangeMode>>"});
  framer.Feed("<<Move=");
  framer.Reset();
  EXPECT_FALSE(framer.Holding());
}

namespace {
// The sizes of `messages`, to say what came without printing a message of a megabyte.
std::string Sizes(const Messages& messages) {
  std::string sizes;
  for (const std::string& m : messages) sizes += std::to_string(m.size()) + " ";
  return sizes;
}
}  // namespace

// A chat line of exactly the bound, whose diagram might still come, was held with the next
// message's head that a read had cut, and the two were dropped as one message beyond the bound. A
// message within the bound is taken whatever follows it, in pieces cut anywhere in the next
// message's head, while the framer holds at most the bound and one head.
TEST(MessageFramer, AMessageAtTheBoundIsTakenWhateverFollowsIt) {
  struct Case {
    Side side;
    std::string head;                // the chat line up to its text
    std::vector<std::string> tails;  // without and with its optional tail
    Messages next;
  } cases[] = {
      {Side::Server,
       "<<GameIndex=1>><<GameMese=[ a ]",
       {"", "<<DiaData=SZ[9]>>"},
       {"<<DiscussInput>><<Type=5>><<MoveSuu=3>>", "<<GameIndex=1>><<Move=88>><<Time=895>>",
        "NoTimeRe<<GameSet>><<Player1=b>><<BanSize=13>>", "<<MainMese=[ b ]hi>>"}},
      {Side::Client,
       "<<GameMese=[ a ]",
       {"", "<<DiaIndex=3>><<DiaData=SZ[9]>>"},
       {"<<Move=88>><<Time=895>>", "<<GameStart-NotFound>>",
        "NORe<<GameSet>><<Player1=a>><<BanSize=19>>", "<<SysMese=x>>"}},
  };
  for (const Case& c : cases) {
    const std::size_t bound = MessageFramer::MaxMessageOf(c.side);
    for (const std::string& tail : c.tails) {
      // At the bound, short of it by 8 bytes (a cut after 9 bytes goes one past it), one over.
      for (const std::size_t size : {bound - 8, bound, bound + 1}) {
        const std::size_t text = size - c.head.size() - 4 - tail.size();
        const std::string line = c.head + std::string(text, 'x') + "\r\n>>" + tail;
        for (const std::string& next : c.next) {
          for (std::size_t cut = 1; cut < next.size() && cut <= MessageFramer::kMaxHead; ++cut) {
            MessageFramer framer(c.side);
            Messages got = framer.Feed(line + next.substr(0, cut));
            const std::size_t held = framer.HeldCapacity();
            framer.Feed(next.substr(cut), got);
            framer.Flush(got);
            const Messages expected = size <= bound ? Messages{line, next} : Messages{next};
            const std::string where = "line of " + std::to_string(size) + " with tail \"" + tail +
                                      "\", then " + next + " cut after " + std::to_string(cut);
            EXPECT_EQ(Sizes(got), Sizes(expected)) << where;
            EXPECT_TRUE(got == expected) << where;
            EXPECT_LE(held, bound + MessageFramer::kMaxHead) << where;
            EXPECT_LE(framer.HeldCapacity(), bound + MessageFramer::kMaxHead) << where;
            EXPECT_FALSE(framer.Holding()) << where;
          }
        }
      }
    }
  }
}

// A peer that sends a message one byte at a time costs time in proportion to its bytes.
TEST(MessageFramer, ByteByByteReadsAreJoined) {
  for (const SideCase& side : kSides) {
    std::string stream;
    for (const std::string& m : *side.messages) stream += m;
    MessageFramer framer(side.side);
    Messages got;
    for (char c : stream) {
      for (std::string& m : framer.Feed(std::string_view(&c, 1))) got.push_back(std::move(m));
    }
    std::string joined;
    for (const std::string& m : got) joined += m;
    EXPECT_EQ(joined, stream) << side.name;
  }
}
