// Strategies of the literature to measure the game's two against, in the lab tool only: each
// guess is the code that splits the secrets still possible best by one measure.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/code.h"
#include "engine/packed.h"
#include "engine/pruned_search.h"
#include "engine/strategy.h"

class Workers;

// How a guess is judged by the classes of the possible secrets that would earn each answer:
// Minimax, the smallest largest class; Parts, the most classes; Entropy, the highest entropy of
// the classes (within 1e-9 counts as equal). Ties go to a code still possible, then to the
// lowest code, colours compared from the first hole.
enum class SplitRule { Minimax, Parts, Entropy };

// The rule of a name ("minimax", "parts", "entropy"), or false.
bool SplitRuleNamed(std::string_view name, SplitRule& rule);
std::string_view NameOf(SplitRule rule);

// The codes a guess is chosen from: every code, or only the codes still possible.
enum class GuessChoice { All, Possible };

// The choice of a name ("all", "possible"), or false.
bool GuessChoiceNamed(std::string_view name, GuessChoice& choice);
std::string_view NameOf(GuessChoice choice);

// Up to this many codes a guess may be chosen from every code (5 holes with 8 colours, 4 with
// 10); above, only from the codes still possible.
constexpr std::int64_t MaxEveryGuessCodes = 32768;

// The sizes the reference strategies play: the list of every code is held, and the first
// choices among the possible codes are made in seconds.
constexpr std::int64_t MaxReferenceCodes = 1048576;

// Every code where it may be, else the possible ones.
GuessChoice DefaultGuessChoice(int holes, int colours);

// One strategy for one size. Its choices depend only on the answers so far, so they are kept
// and shared: a player serves many games, on many threads at once. A choice that takes long is
// shared out in pieces among the threads that need it, and, when one thread plays alone, among
// `jobs` threads of the player's own.
class ReferencePlayer {
 public:
  // `guesses` All needs at most MaxEveryGuessCodes codes.
  ReferencePlayer(SplitRule rule, int holes, int colours, GuessChoice guesses, int jobs = 1);
  ~ReferencePlayer();
  ReferencePlayer(const ReferencePlayer&) = delete;
  ReferencePlayer& operator=(const ReferencePlayer&) = delete;

  // Whether the guesses are only chosen among the codes still possible.
  bool ChoosesFromPossibleOnly() const { return guesses_ == GuessChoice::Possible; }

  // The rule's own first guess.
  Code FirstGuess();

  // Plays until the secret is found from the rule's first guess, or from `first`; returns the
  // tries, the final all-black guess included. Each answer is handed to hooks->Turn.
  int Play(const Code& secret, const Code* first = nullptr, StrategyHooks* hooks = nullptr);

  // The kind of lanes that the answers are counted in: SSE2 where the processor has it. Tests
  // set the plain kind to check it against the other.
  void UseLanes(LaneKind kind) { lanes_ = kind; }

  // About how many pairs a piece of a choice scores: enough that sharing it out costs little,
  // few enough that the threads finish together. Tests make the pieces small.
  void UsePieces(std::int64_t work) { pieceWork_ = std::max<std::int64_t>(1, work); }

 private:
  struct Node;
  struct Choice;
  class Playing;
  enum class Piece { NoneLeft, Done, Last };

  int Index(const Code& code) const;
  int AnswerOf(int guess, int secret) const;
  // The node after `answer` to the guess of `parent`, made when it is new.
  Node* Child(Node* parent, int guess, int answer);
  // The guess at a node, chosen when it is not yet.
  int GuessAt(Node* node);
  std::unique_ptr<Choice> Prepare(const Node& node) const;
  // Takes pieces of the choice until none is left; true for the thread that finished the last.
  bool Work(Choice& choice) const;
  // Takes one piece, if one is left; the thread that finishes the last decides.
  Piece WorkOne(Choice& choice) const;
  void Decide(Choice& choice) const;

  SplitRule rule_;
  int holes_;
  int colours_;
  GuessChoice guesses_;
  int jobs_;
  int count_;
  LaneKind lanes_;
  std::int64_t pieceWork_ = 1 << 20;
  // Every code in the natural order: 1, ..., 1 first, position 1 turning slowest.
  std::vector<Code> codes_;
  std::vector<PackedCode> packed_;
  // The lowest code of each pattern of colour counts, the only ones the first choice, with
  // every code possible, needs to judge: the others are the same under a change of colours and
  // holes, and higher.
  std::vector<int> patterns_;
  // n * log2(n), for the entropy of classes of n secrets.
  std::vector<double> nLogN_;
  std::vector<int> occurring_;
  // The tree of the choices after each sequence of answers from the rule's first guess; its
  // shape is guarded by mutex_.
  std::unique_ptr<Node> root_;
  std::mutex mutex_;
  std::condition_variable decided_;
  // Threads inside Play or FirstGuess now: one alone takes helpers.
  int playing_ = 0;
  std::mutex helpersMutex_;
  std::unique_ptr<Workers> helpers_;
};
