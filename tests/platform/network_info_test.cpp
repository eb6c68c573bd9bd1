// Tests of which addresses the server counts as reachable.
#include "platform/network_info.h"

#include <gtest/gtest.h>

namespace {

NetworkInterfaceRecord Interface(const char* name, bool up, bool running, bool loopback,
                                 std::vector<std::string> addresses) {
  return {name, up, running, loopback, std::move(addresses)};
}

}  // namespace

// An idle container bridge (up, no link) listed beside the LAN must not become a key nobody can
// reach; loopback never counts; linked interfaces keep the system's order.
TEST(ReachableIpv4Addresses, OnlyInterfacesUpWithALinkCount) {
  const auto lo = Interface("lo", true, true, true, {"127.0.0.1"});
  const auto lan = Interface("eth0", true, true, false, {"192.168.5.2"});
  const auto idle_bridge = Interface("docker0", true, false, false, {"172.17.0.1"});
  const auto down = Interface("wlan0", false, false, false, {"10.0.0.2"});
  const auto vpn = Interface("tun0", true, true, false, {"100.64.0.5", "100.64.0.6"});
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceRecord> interfaces;
    std::vector<std::string> addresses;
  } cases[] = {
      {"LAN and idle bridge", {lo, lan, idle_bridge}, {"192.168.5.2"}},
      {"idle bridge listed first", {idle_bridge, lo, lan}, {"192.168.5.2"}},
      {"loopback only", {lo}, {}},
      {"loopback and idle bridge", {lo, idle_bridge}, {}},
      {"interface down", {lo, down, lan}, {"192.168.5.2"}},
      {"two linked interfaces", {vpn, lo, lan}, {"100.64.0.5", "100.64.0.6", "192.168.5.2"}},
      {"no interfaces", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReachableIpv4Addresses(c.interfaces), c.addresses) << c.what;
  }
}
