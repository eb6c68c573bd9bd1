// platform/network_info.h — this machine's host name and IPv4 addresses.
#pragma once
#include <string>
#include <vector>

// One network interface as the system lists it.
struct NetworkInterfaceRecord {
  std::string name;
  bool up = false;        // switched on
  bool running = false;   // has a link (a bridge without a port or an unplugged cable has none)
  bool loopback = false;  // reaches only this machine
  std::vector<std::string> ipv4_addresses;  // dotted decimal, in the system's order
};

// The addresses other machines can reach: those of interfaces that are up and have a link,
// loopback left out, in the order of `interfaces` and of their addresses.
std::vector<std::string> ReachableIpv4Addresses(
    const std::vector<NetworkInterfaceRecord>& interfaces);

class NetworkInfo {
 public:
  virtual ~NetworkInfo() = default;
  // The host name as the system gives it (gethostname); empty when it cannot be read.
  virtual std::string HostName() const = 0;
  // Dotted-decimal addresses of the interfaces that are up with a link, loopback left out, in the
  // order the system lists them (`ReachableIpv4Addresses`).
  virtual std::vector<std::string> Ipv4Addresses() const = 0;
};

class SystemNetworkInfo : public NetworkInfo {
 public:
  std::string HostName() const override;
  std::vector<std::string> Ipv4Addresses() const override;
};

// Test double with the host name and addresses the test gives it.
class FakeNetworkInfo : public NetworkInfo {
 public:
  FakeNetworkInfo(std::string host = "testhost", std::vector<std::string> addresses = {})
      : host_(std::move(host)), addresses_(std::move(addresses)) {}
  std::string HostName() const override { return host_; }
  std::vector<std::string> Ipv4Addresses() const override { return addresses_; }

 private:
  std::string host_;
  std::vector<std::string> addresses_;
};
