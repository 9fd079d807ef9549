// Quoting a user's text for messages and traces.
#include "platform/quoted.h"

// Escapes text byte by byte into one line; the excerpt and in-line forms only choose how much of
// it, if any, goes through Quoted.
std::string Quoted(std::string_view text, char quote) {
  constexpr char hex[] = "0123456789abcdef";
  std::string quoted(1, quote);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
      quoted += {'\\', c};
    } else if (byte < 0x20 || byte == 0x7f) {
      quoted += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    } else {
      quoted += c;
    }
  }
  return quoted + quote;
}

std::string QuotedExcerpt(std::string_view text, char quote, std::size_t bytes) {
  if (text.size() <= bytes) return Quoted(text, quote);
  // text[end] is the first byte left out: with bytes 80 and a two-byte character at 79 and 80, end
  // steps back to 79, dropping it whole.
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  return Quoted(text.substr(0, end), quote) + "...";
}

std::string ShownInLine(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return Quoted(text);
  }
  return std::string(text);
}
