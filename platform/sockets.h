// platform/sockets.h — the TCP connections of both programs: a listening socket that hands out
// connection ids, and a client socket. Every event arrives on the event loop, one at a time.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Identifies one accepted connection for the life of the process; ids are never reused.
using ConnectionId = std::uint64_t;

// How long a peer that stopped answering keeps its connection. A cable pulled, a laptop asleep or
// a router gone closes nothing: without help the connection stays until the system gives up
// sending to it, a quarter of an hour later, and in a quiet lobby never.
//
// So the system probes a peer that has been quiet for `first_probe_seconds`, every
// `probe_interval_seconds`, and the program looks at each connection every kLookSeconds: once the
// peer's side has sent nothing at all for `give_up_seconds` (no data, no acknowledgement, no
// answer to a probe, no probe of its own), the connection is ended and reported like a closed
// one. A quiet but living peer answers the probes from its system and is never let go, however
// long its user thinks.
//
// A link that comes back is found by the next packet that crosses it: the probes of a side with
// nothing to send, or the retries of a side whose data waits. The system waits longer and longer
// between retries (25 s, then 51 s, then 102 s after a send, and so on); where it can be told,
// from Linux 6.15 on, it waits no more than `probe_interval_seconds`, so what was sent during an
// outage arrives within that time of the link's return. Elsewhere it arrives at the next retry
// that finds the link, and the other side's probes, which the system answers at once, keep the
// connection meanwhile.
//
// A living peer that stops reading is let go too once it has taken nothing of what waits for it
// for LongestSilenceKept: the system gives up sending to it then.
struct PeerSilence {
  int first_probe_seconds = 0;
  int probe_interval_seconds = 0;
  int give_up_seconds = 0;
  friend bool operator==(const PeerSilence&, const PeerSilence&) = default;
};

// How often the program looks for silent peers.
inline constexpr int kLookSeconds = 1;

// What both programs use: a link that comes back within a minute keeps its connections, and a
// vanished peer is let go within two minutes of its last sign of life (LongestSilenceKept).
inline constexpr PeerSilence kPeerSilence{20, 10, 118};

// The longest a vanished peer keeps its connection under `silence`, counted from its last sign of
// life: a sign is seen at the look after it, and the silence is found at the look after it
// reached give_up_seconds.
constexpr int LongestSilenceKept(const PeerSilence& silence) {
  return silence.give_up_seconds + 2 * kLookSeconds;
}

// Asks the system to probe the connected TCP socket's peer and to give up sending to it as
// `silence` says; false when it refused.
bool WatchPeerSilence(int descriptor, const PeerSilence& silence);
// What the system holds for the socket; nothing when it does not probe the peer at all.
std::optional<PeerSilence> PeerSilenceOf(int descriptor);

// The signs of life the system keeps for a connection.
struct PeerSigns {
  std::uint32_t segments_in = 0;     // every packet that arrived from the peer's side
  std::uint32_t since_heard_ms = 0;  // since its last data or acknowledgement arrived
};
// Nothing when the system does not tell.
std::optional<PeerSigns> PeerSignsOf(int descriptor);

// Follows a connection's signs from look to look: how long its peer has shown no life.
class PeerLife {
 public:
  // The silence in milliseconds at `now_ms` (a steady clock). A packet counted since the last
  // look is taken as life now.
  std::int64_t Look(const PeerSigns& signs, std::int64_t now_ms);

 private:
  bool looked_ = false;
  std::uint32_t segments_in_ = 0;
  std::int64_t last_life_ms_ = 0;
};

class ServerTransportListener {
 public:
  virtual ~ServerTransportListener() = default;
  virtual void OnClientConnect(ConnectionId id) = 0;
  // The bytes of one read, in order; a message may arrive in several reads and one read may hold
  // several messages. The bytes are valid during the call only.
  virtual void OnClientRead(ConnectionId id, std::string_view bytes) = 0;
  // Reported once per connection, whether the peer or this side ended it.
  virtual void OnClientDisconnect(ConnectionId id) = 0;
  // Right after the connect: the system refused to watch the connection for a silent peer
  // (WatchPeerSilence), so only the program's own looks let a vanished peer go.
  virtual void OnClientUnwatched(ConnectionId /*id*/) {}
};

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  void SetListener(ServerTransportListener* listener) { listener_ = listener; }
  // Starts listening on all IPv4 interfaces; false with the reason on failure (a Japanese cp932
  // sentence naming the cause, such as another program using the port).
  virtual bool Listen(std::uint16_t port, std::string* error) = 0;
  // The port actually listened on (useful when 0 asked the system for a free one).
  virtual std::uint16_t Port() const = 0;
  // Queues the whole text for sending; nothing when the connection is gone.
  virtual void Send(ConnectionId id, std::string_view bytes) = 0;
  // Ends the connection; its disconnect is reported through the event loop.
  virtual void Close(ConnectionId id) = 0;
  // The peer's address as text ("192.168.0.5"); empty when it is not known.
  virtual std::string PeerAddress(ConnectionId /*id*/) const { return {}; }

 protected:
  ServerTransportListener* listener_ = nullptr;
};

class QSocketNotifier;
class QTcpSocket;
class QTimer;

// The listening socket and its connections on the system's sockets, TCP_NODELAY on each. One
// epoll set holds every connection, so the event loop watches one descriptor however many are
// connected and wakes once for what arrived. A read hands over at most kReadPiece bytes; what the
// kernel does not take of a send waits here, in order, and goes out as the peer reads. A failure
// to listen is told in Japanese (cp932), naming the cause.
class QtServerTransport : public ServerTransport {
 public:
  // Every accepted connection lets a silent peer go as `silence` says, reported as a disconnect.
  explicit QtServerTransport(const PeerSilence& silence = kPeerSilence);
  ~QtServerTransport() override;
  bool Listen(std::uint16_t port, std::string* error) override;
  std::uint16_t Port() const override;
  // Written to the socket at once. A peer that stops reading is closed like a lost connection
  // once more than kMaxUnsent bytes wait here to be sent to it: twice the largest message the
  // server sends (a snapshot of at most about 1 MiB), far beyond what a reading client ever lets
  // pile up.
  void Send(ConnectionId id, std::string_view bytes) override;
  // Ends the connection at once, whatever is still unsent; the end is reported from the loop.
  void Close(ConnectionId id) override;
  std::string PeerAddress(ConnectionId id) const override;
  // Bytes sent to the connection that the kernel has not taken yet.
  std::size_t Unsent(ConnectionId id) const;
  // How the system watches the connection for a silent peer.
  std::optional<PeerSilence> PeerSilenceOf(ConnectionId id) const;

  static constexpr std::int64_t kMaxUnsent = 2 * 1024 * 1024;
  // The most bytes one read takes from a connection: a peer that sends much at once is read a
  // piece at a time, every other connection getting its turn in between, and costs no more
  // memory here than one piece.
  static constexpr std::size_t kReadPiece = std::size_t{64} * 1024;

 private:
  struct Connection {
    int fd = -1;
    std::string unsent;  // what the kernel has not taken yet, from unsent_at on
    std::size_t unsent_at = 0;
    bool waiting_to_write = false;  // the epoll set reports when the socket takes more
    bool ending = false;  // closed or failed: nothing more is read or sent, its end is on the way
    std::string address;  // the peer's IP address as text
    PeerLife life;
  };

  void StopListening();
  void Accept();
  void TakeConnection(int descriptor);
  // The epoll set has events: each ready connection is read once and written to.
  void ServeReady();
  // Reads one piece; false when the connection ended (it is gone then).
  bool ReadPiece(ConnectionId id);
  void WriteUnsent(ConnectionId id, Connection& connection);
  void WatchWrites(ConnectionId id, Connection& connection, bool on);
  // A send failed: the end is reported from the loop, after the bytes that still wait.
  void Fail(ConnectionId id, Connection& connection);
  // Reports the end: what the peer sent before it first, then the disconnect.
  void Lost(ConnectionId id);
  // Closes every connection whose peer has been silent for the give-up time.
  void LookForSilence();

  // Connections are refused once a new one would leave fewer than kSpareDescriptors free.
  static constexpr int kSpareDescriptors = 16;
  int descriptor_ceiling_ = INT_MAX;
  int listen_fd_ = -1;
  // A descriptor kept open for the moment the process has none left: closing it makes room to
  // take a waiting connection and end it, so the listening socket never stays readable unserved.
  int spare_fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* retry_ = nullptr;  // accepting again after the system itself ran out of descriptors
  int epoll_fd_ = -1;        // every connection
  QSocketNotifier* ready_ = nullptr;  // the set has events
  QTimer* look_ = nullptr;            // LookForSilence, while there are connections
  std::unordered_map<ConnectionId, Connection> connections_;
  std::string read_buffer_;  // kReadPiece bytes, reused by every read
  ConnectionId next_id_ = 1;
  PeerSilence silence_;
};

class ClientConnectionListener {
 public:
  virtual ~ClientConnectionListener() = default;
  virtual void OnConnected() = 0;
  virtual void OnRead(const std::string& bytes) = 0;
  // The connection ended after it was established (reported once).
  virtual void OnDisconnected() = 0;
  // The connection could not be established, or failed; `message` is readable (UTF-8).
  virtual void OnConnectError(const std::string& message) = 0;
};

class ClientConnection {
 public:
  virtual ~ClientConnection() = default;
  void SetListener(ClientConnectionListener* listener) { listener_ = listener; }
  // Starts connecting; the outcome arrives as OnConnected or OnConnectError.
  virtual void Open(const std::string& host, std::uint16_t port) = 0;
  // Ends the connection (an established one reports OnDisconnected).
  virtual void Close() = 0;
  // Queues the whole text; false when not connected.
  virtual bool Send(std::string_view bytes) = 0;
  virtual bool Connected() const = 0;

 protected:
  ClientConnectionListener* listener_ = nullptr;
};

class QtClientConnection : public ClientConnection {
 public:
  // The connection lets a silent server go as `silence` says, reported as a disconnect; a
  // connection the system refused to watch is told on standard error.
  explicit QtClientConnection(const PeerSilence& silence = kPeerSilence);
  ~QtClientConnection() override;
  void Open(const std::string& host, std::uint16_t port) override;
  void Close() override;
  bool Send(std::string_view bytes) override;
  bool Connected() const override;
  // How the system watches the connection for a silent server; nothing while not connected.
  std::optional<PeerSilence> PeerSilenceOf() const;

 private:
  void Attach();
  // Ends the connection once the server has been silent for the give-up time.
  void LookForSilence();
  // Delivers `event` to the listener from the event loop, unless the connection was opened anew
  // or closed in between.
  void Post(std::function<void()> event);

  QTcpSocket* socket_ = nullptr;
  bool connected_ = false;
  unsigned generation_ = 0;
  PeerSilence silence_;
  QTimer* look_ = nullptr;  // LookForSilence, while connected
  PeerLife life_;
};
