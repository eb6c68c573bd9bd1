// server/join_key_display.cpp — the join keys of the server's addresses.
#include "server/join_key_display.h"

#include "platform/cp932.h"
#include "protocol/join_key.h"

namespace {

// One line of the hint: the key under its label in the memo, then the address it stands for.
std::string HintLine(const std::string& label, std::string_view address) {
  return "\n" + label + J("参加キー = ") + EncodeJoinKey(address) + "  [ " + std::string(address) +
         " ]";
}

}  // namespace

JoinKeyDisplay ComposeJoinKeys(std::string_view host_name,
                               const std::vector<std::string>& addresses) {
  JoinKeyDisplay display;
  display.hint = J("[ PC名 = ") + std::string(host_name) + " ]";
  if (addresses.empty()) {
    const std::string key = EncodeJoinKey(kThisPcAddress);
    display.memo_text = J("(このPC専用)参加キー = ") + key + "\r\n" + J(" (ネットワーク未接続)");
    display.clipboard = key;
    display.hint += HintLine(J("(このPC専用)"), kThisPcAddress);
  } else if (addresses.size() == 1) {
    const std::string key = EncodeJoinKey(addresses[0]);
    display.memo_text = J(" 参 加 キー = ") + key;
    display.clipboard = key;
    display.hint += HintLine("", addresses[0]);
  } else if (addresses.size() == 2) {
    const std::string lan = EncodeJoinKey(addresses[0]);
    const std::string internet = EncodeJoinKey(addresses[1]);
    display.memo_text =
        J("(ネット用)参加キー = ") + internet + "\r\n" + J("(ＬＡＮ用)参加キー = ") + lan;
    display.clipboard = internet;
    display.hint +=
        HintLine(J("(ネット用)"), addresses[1]) + HintLine(J("(ＬＡＮ用)"), addresses[0]);
  } else {
    // Which address the players reach is for the operator to tell: the hint names them all.
    display.memo_text = J("(１)参加キー = ") + EncodeJoinKey(addresses[0]) + "\r\n" +
                        J("(２)参加キー = ") + EncodeJoinKey(addresses[1]) + J(" 他");
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      display.hint += HintLine("(" + std::to_string(i + 1) + ")", addresses[i]);
    }
    display.clipboard = EncodeJoinKey(addresses[0]);
  }
  return display;
}
