/*
 * Turns a screen into its written name and such a name back into a screen. Both directions go
 * through one table of words, and IsSized decides in both whether two numbers follow the word.
 * Reading splits the text at blanks and tabs, finds the kind, then its sizes, then refuses what is
 * left over; the first fault found is returned as a message that quotes the offending words.
 */
#include "platform/shown_screen.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/quoted.h"

namespace {

// None has no entry: ScreenWord gives "" for it, and the reader can use it to mean that no word
// matched.
constexpr std::array<std::pair<ScreenKind, std::string_view>, 9> Words = {{
    {ScreenKind::Intro, "intro"},
    {ScreenKind::Monitor, "monitor"},
    {ScreenKind::Menu, "menu"},
    {ScreenKind::Difficulty, "difficulty"},
    {ScreenKind::Names, "names"},
    {ScreenKind::Board, "board"},
    {ScreenKind::Count, "count"},
    {ScreenKind::Comparison, "comparison"},
    {ScreenKind::End, "end"},
}};

constexpr std::string_view Known =
    "intro, monitor, menu, difficulty, names, board H C, count, comparison H C, end";

// A size of a game the game plays: 2 to 10.
bool ReadSize(std::string_view word, int& value) {
  // At most two digits pass, so the sum below cannot overflow. "04" reads as 4, while "11" is read
  // and then refused by the range.
  if (word.empty() || word.size() > 2 || word.find_first_not_of("0123456789") != word.npos) {
    return false;
  }
  value = word.size() == 1 ? word[0] - '0' : (word[0] - '0') * 10 + (word[1] - '0');
  return value >= 2 && value <= 10;
}

}  // namespace

std::string_view ScreenWord(ScreenKind kind) {
  for (const auto& [each, word] : Words) {
    if (each == kind) return word;
  }
  return {};
}

std::string ScreenName(const ShownScreen& screen) {
  std::string name(ScreenWord(screen.kind));
  if (IsSized(screen.kind)) {
    name += ' ' + std::to_string(screen.holes) + ' ' + std::to_string(screen.colours);
  }
  return name;
}

Result<ShownScreen> ReadScreenName(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == text.npos) break;
    // With no blank after the word, find_first_of gives npos, the largest value, and min turns it
    // into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  ShownScreen shown;
  for (const auto& [kind, word] : Words) {
    if (!words.empty() && words[0] == word) shown.kind = kind;
  }
  // Also taken for empty or blank text, so words[0] exists below.
  if (shown.kind == ScreenKind::None) {
    return Failure("no screen is called " + QuotedExcerpt(text) + ": " + std::string(Known));
  }
  const std::string name(words[0]);
  const bool sized = IsSized(shown.kind);
  if (sized) {
    for (std::size_t i = 1; i <= 2; ++i) {
      const char* what = i == 1 ? "holes" : "colours";
      if (i >= words.size()) {
        return Failure("the " + name + " screen needs its holes and colours (" + name +
                       " H C), each from 2 to 10");
      }
      if (!ReadSize(words[i], i == 1 ? shown.holes : shown.colours)) {
        return Failure("the " + name + " screen's " + what + " go from 2 to 10, not " +
                       QuotedExcerpt(words[i]));
      }
    }
  }
  // The index of the first surplus word as well as the count allowed: "menu 4 6" takes 1 word and
  // reports "4 6".
  const std::size_t taken = sized ? 3 : 1;
  if (words.size() > taken) {
    std::string more(words[taken]);
    for (std::size_t i = taken + 1; i < words.size(); ++i) more += ' ' + std::string(words[i]);
    return Failure("the " + name + " screen takes " +
                   (sized ? "nothing after its holes and colours" : "nothing after its name") +
                   ", not " + QuotedExcerpt(more));
  }
  return shown;
}
