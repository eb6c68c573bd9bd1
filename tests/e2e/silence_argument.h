// tests/e2e/silence_argument.h — the timings for letting a silent peer go, as the test programs
// take them on their command line ("first,interval,give-up" in seconds): a test of a vanished
// peer need not wait the programs' own two minutes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/sockets.h"
#include "protocol/tag_message.h"

inline std::string SilenceArgument(const PeerSilence& silence) {
  return std::to_string(silence.first_probe_seconds) + "," +
         std::to_string(silence.probe_interval_seconds) + "," +
         std::to_string(silence.give_up_seconds);
}

// Nothing unless the text is three positive numbers separated by commas.
inline std::optional<PeerSilence> SilenceFromArgument(std::string_view text) {
  const std::size_t first = text.find(',');
  const std::size_t second = first == text.npos ? first : text.find(',', first + 1);
  if (second == text.npos) return std::nullopt;
  const PeerSilence silence{ReadNumber(text.substr(0, first), 0),
                            ReadNumber(text.substr(first + 1, second - first - 1), 0),
                            ReadNumber(text.substr(second + 1), 0)};
  if (silence.first_probe_seconds <= 0 || silence.probe_interval_seconds <= 0 ||
      silence.give_up_seconds <= 0) {
    return std::nullopt;
  }
  return silence;
}
