// platform/network_info.cpp — gethostname and getifaddrs.
#include "platform/network_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>

std::vector<std::string> ReachableIpv4Addresses(
    const std::vector<NetworkInterfaceRecord>& interfaces) {
  std::vector<std::string> addresses;
  for (const NetworkInterfaceRecord& record : interfaces) {
    if (!record.up || !record.running || record.loopback) continue;
    addresses.insert(addresses.end(), record.ipv4_addresses.begin(), record.ipv4_addresses.end());
  }
  return addresses;
}

namespace {

// The interfaces with their IPv4 addresses, in the order getifaddrs first names each of them.
std::vector<NetworkInterfaceRecord> ReadInterfaces() {
  std::vector<NetworkInterfaceRecord> interfaces;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const std::string name = entry->ifa_name != nullptr ? entry->ifa_name : "";
    auto record = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const NetworkInterfaceRecord& r) { return r.name == name; });
    if (record == interfaces.end()) {
      record = interfaces.insert(interfaces.end(), NetworkInterfaceRecord{});
      record->name = name;
      record->up = (entry->ifa_flags & IFF_UP) != 0;
      record->running = (entry->ifa_flags & IFF_RUNNING) != 0;
      record->loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
      record->ipv4_addresses.emplace_back(text);
    }
  }
  ::freeifaddrs(list);
  return interfaces;
}

}  // namespace

std::string SystemNetworkInfo::HostName() const {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::vector<std::string> SystemNetworkInfo::Ipv4Addresses() const {
  return ReachableIpv4Addresses(ReadInterfaces());
}
