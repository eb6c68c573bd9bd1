// server/join_key_display.h — what the server shows and copies for its join keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the server shows and copies for its addresses.
struct JoinKeyDisplay {
  std::string memo_text;  // one or two lines separated by CR LF
  std::string clipboard;  // the key put on the clipboard
  std::string hint;       // "[ PC名 = " host " ]", and every key with its address when not all fit
};

// The key of 127.0.0.1, which reaches a server on the same PC.
constexpr std::string_view kThisPcAddress = "127.0.0.1";

// One address: one key for everyone. Two: the second for the Internet (shown first and copied),
// the first for the LAN. Three and more (a container bridge or a VPN beside the LAN): the first
// two keys in the memo, every key with its address in the hint, the first copied. None but
// loopback: the key of this PC, labelled so, and copied, so a trial on one machine connects.
JoinKeyDisplay ComposeJoinKeys(std::string_view host_name, const std::vector<std::string>& addresses);
