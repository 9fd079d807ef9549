// A fuzz input as a command line: each word ends at a NUL byte, the last one also at the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> WordsOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (std::size_t from = 0; from < input.size();) {
    const std::size_t nul = std::min(input.find('\0', from), input.size());
    words.emplace_back(input.substr(from, nul - from));
    from = nul + 1;
  }
  return words;
}
