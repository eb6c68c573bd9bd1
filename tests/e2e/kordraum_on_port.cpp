// tests/e2e/kordraum_on_port.cpp — the server program with its port as the first argument, so
// end-to-end tests can run it beside a server on 4523; an optional second argument gives shorter
// timings for letting a silent peer go (tests/e2e/silence_argument.h). Everything else is the
// program itself.
#include "server/server_window.h"
#include "tests/e2e/silence_argument.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int port = ReadNumber(argv[1], -1);
  if (port < 0 || port > 65535) return 2;
  const std::optional<PeerSilence> silence =
      argc >= 3 ? SilenceFromArgument(argv[2]) : std::nullopt;
  const int taken = silence ? 2 : 1;
  argv[taken] = argv[0];
  return ServerMain(argc - taken, argv + taken, static_cast<std::uint16_t>(port),
                    silence.value_or(kPeerSilence));
}
