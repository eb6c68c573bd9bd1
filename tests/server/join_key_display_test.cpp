// Tests of what the server shows and copies for its addresses.
#include "server/join_key_display.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"

// Whatever the count, the hint names every key's address, so the operator can tell which key a
// friend can reach.
TEST(ComposeJoinKeys, EveryCountOfAddressesShowsAndCopiesAKey) {
  const std::string pc = J("[ PC名 = ") + "h ]";
  struct Case {
    std::vector<std::string> addresses;
    std::string memo_text;
    std::string clipboard;
    std::string hint;
  } cases[] = {
      // Loopback only: the key that reaches a server on this PC.
      {{},
       J("(このPC専用)参加キー = ") + "J0013000\r\n" + J(" (ネットワーク未接続)"),
       "J0013000",
       pc + "\n" + J("(このPC専用)参加キー = ") + "J0013000  [ 127.0.0.1 ]"},
      {{"192.168.0.1"},
       J(" 参 加 キー = ") + "CO015400",
       "CO015400",
       pc + "\n" + J("参加キー = ") + "CO015400  [ 192.168.0.1 ]"},
      // The second address is for the Internet: shown first and copied.
      {{"192.168.0.1", "10.0.0.2"},
       J("(ネット用)参加キー = ") + "A0020000\r\n" + J("(ＬＡＮ用)参加キー = ") + "CO015400",
       "A0020000",
       pc + "\n" + J("(ネット用)参加キー = ") + "A0020000  [ 10.0.0.2 ]\n" +
           J("(ＬＡＮ用)参加キー = ") + "CO015400  [ 192.168.0.1 ]"},
      // A VPN or a container bridge in use beside the LAN: the first two keys, the first copied.
      {{"192.168.0.1", "10.0.0.2", "172.17.0.1"},
       J("(１)参加キー = ") + "CO015400\r\n" + J("(２)参加キー = ") + "A0020000" + J(" 他"),
       "CO015400",
       pc + "\n(1)" + J("参加キー = ") + "CO015400  [ 192.168.0.1 ]" + "\n(2)" + J("参加キー = ") +
           "A0020000  [ 10.0.0.2 ]" + "\n(3)" + J("参加キー = ") + "SH014000  [ 172.17.0.1 ]"},
      {{"10.0.0.2", "192.168.0.1", "172.17.0.1", "100.64.0.5"},
       J("(１)参加キー = ") + "A0020000\r\n" + J("(２)参加キー = ") + "CO015400" + J(" 他"),
       "A0020000",
       pc + "\n(1)" + J("参加キー = ") + "A0020000  [ 10.0.0.2 ]" + "\n(2)" + J("参加キー = ") +
           "CO015400  [ 192.168.0.1 ]" + "\n(3)" + J("参加キー = ") + "SH014000  [ 172.17.0.1 ]" +
           "\n(4)" + J("参加キー = ") + "SS052100  [ 100.64.0.5 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.addresses.size());
    const JoinKeyDisplay display = ComposeJoinKeys("h", c.addresses);
    EXPECT_EQ(display.memo_text, c.memo_text);
    EXPECT_EQ(display.clipboard, c.clipboard);
    EXPECT_EQ(display.hint, c.hint);
  }
}
