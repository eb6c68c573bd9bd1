// server/join_key_display.h — what the server shows and copies for its join keys.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the server shows and copies for its addresses.
struct JoinKeyDisplay {
  std::string memo_text;  // one or two lines separated by CR LF
  std::string clipboard;  // the key put on the clipboard
  std::string hint;       // "[ PC名 = " host " ]", then every key under its label with its address
};

// The key of 127.0.0.1, which reaches a server on the same PC.
constexpr std::string_view kThisPcAddress = "127.0.0.1";

// `addresses` are those other machines can reach (an interface without a link gives none).
// One address: one key for everyone. Two: the second for the Internet (shown first and copied),
// the first for the LAN. Three and more (a VPN or a container bridge in use beside the LAN): the
// first two keys in the memo, the first copied. None but loopback: the key of this PC, labelled
// so, and copied, so a trial on one machine connects. Whatever the count, the hint lists every
// key with its address, so the operator can tell which key is which.
JoinKeyDisplay ComposeJoinKeys(std::string_view host_name,
                               const std::vector<std::string>& addresses);
