// Strategies of the literature to measure the game's two against, in the lab tool only: each
// guess is the code that splits the secrets still possible best by one measure.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code.h"
#include "engine/packed.h"
#include "engine/strategy.h"

// How a guess is judged by the classes of the possible secrets that would earn each answer:
// Minimax, the smallest largest class; Parts, the most classes; Entropy, the highest entropy of
// the classes (within 1e-9 counts as equal). Ties go to a code still possible, then to the
// lowest code, colours compared from the first hole.
enum class SplitRule { Minimax, Parts, Entropy };

// The rule of a name ("minimax", "parts", "entropy"), or false.
bool SplitRuleNamed(std::string_view name, SplitRule& rule);
std::string_view NameOf(SplitRule rule);

// The sizes the reference strategies play: the list of every code must be held.
constexpr std::int64_t MaxReferenceCodes = MaxStrategy1Codes;

// Up to this many codes a guess is chosen from every code; above, only from the codes still
// possible, since the choice costs the codes times the possible secrets.
constexpr std::int64_t MaxCodesChosenFromAll = 1296;

// One strategy for one size. Its choices depend only on the answers so far, so they are kept
// and shared: a player serves many games, on many threads at once.
class ReferencePlayer {
 public:
  // `jobs` threads share the choices that take long (the first guess above all).
  ReferencePlayer(SplitRule rule, int holes, int colours, int jobs = 1);

  // Whether the guesses are only chosen among the codes still possible.
  bool ChoosesFromPossibleOnly() const { return possibleOnly_; }

  // The rule's own first guess.
  Code FirstGuess();

  // Plays until the secret is found from the rule's first guess, or from `first`; returns the
  // tries, the final all-black guess included. Each answer is handed to hooks->Turn.
  int Play(const Code& secret, const Code* first = nullptr, StrategyHooks* hooks = nullptr);

 private:
  // The index, in the natural order, of the code that the rule picks for these possible
  // secrets.
  int Choose(const std::vector<int>& possible, int jobs) const;
  int AnswerOf(int guess, int secret) const;
  // The choice after a sequence of answers from the rule's first guess, kept once made;
  // `possible` gives the secrets still possible, when they are needed.
  int ChosenFor(const std::string& answers,
                const std::function<const std::vector<int>&()>& possible);

  SplitRule rule_;
  int holes_;
  int colours_;
  int jobs_;
  int count_;
  bool possibleOnly_;
  // Every code in the natural order: 1, ..., 1 first, position 1 turning slowest.
  std::vector<Code> codes_;
  std::vector<PackedCode> packed_;
  // On the smaller sizes every pair's answer as one byte, blacks * (holes + 1) + whites.
  std::vector<std::uint8_t> answers_;
  std::mutex mutex_;
  // The choice after each sequence of answers, one byte each, from the rule's first guess.
  std::map<std::string, int> chosen_;
};
