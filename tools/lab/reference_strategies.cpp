// The reference strategies: minimax, most parts and highest entropy, with their tie rules.
#include "reference_strategies.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <stdexcept>

#include "answer_classes.h"
#include "engine/packed.h"
#include "workers.h"

namespace {

constexpr double EntropyTolerance = 1e-9;

constexpr std::size_t NoPlace = static_cast<std::size_t>(-1);

}  // namespace

bool SplitRuleNamed(std::string_view name, SplitRule& rule) {
  for (const SplitRule candidate : {SplitRule::Minimax, SplitRule::Parts, SplitRule::Entropy}) {
    if (name == NameOf(candidate)) {
      rule = candidate;
      return true;
    }
  }
  return false;
}

std::string_view NameOf(SplitRule rule) {
  switch (rule) {
    case SplitRule::Minimax:
      return "minimax";
    case SplitRule::Parts:
      return "parts";
    case SplitRule::Entropy:
      return "entropy";
  }
  return "";
}

bool GuessChoiceNamed(std::string_view name, GuessChoice& choice) {
  for (const GuessChoice candidate : {GuessChoice::All, GuessChoice::Possible}) {
    if (name == NameOf(candidate)) {
      choice = candidate;
      return true;
    }
  }
  return false;
}

std::string_view NameOf(GuessChoice choice) {
  return choice == GuessChoice::All ? "all" : "possible";
}

GuessChoice DefaultGuessChoice(int holes, int colours) {
  return CodeCount(holes, colours) <= MaxEveryGuessCodes ? GuessChoice::All : GuessChoice::Possible;
}

// The choices after a sequence of answers: the secrets still possible there, the guess once it
// is chosen, and the nodes after each answer to it.
struct ReferencePlayer::Node {
  std::vector<int> possible;
  int guess = -1;
  // While the guess is being chosen; whoever needs it takes pieces of the work.
  std::shared_ptr<Choice> making;
  // A choice that failed (memory ran out): every thread that waits for it throws it.
  std::exception_ptr failure;
  std::map<int, std::unique_ptr<Node>> children;
};

// One choice being made, in pieces that any thread takes one at a time. The candidates are the
// possible codes (at the start, the patterns' lowest codes), then, when every code may be
// guessed, every other code; each part in the natural order.
struct ReferencePlayer::Choice {
  Choice(int holes, int colours, const std::vector<Code>& codes, const std::vector<int>& secrets)
      : lanes(holes, colours, codes, secrets) {}

  // The best measure a piece found, and its candidates that might still be chosen: those
  // within the tolerance of that best, each better than the one before, in the natural order.
  // Greater is better.
  struct Best {
    double value = -std::numeric_limits<double>::infinity();
    std::vector<std::pair<int, double>> near;
  };

  SecretLanes lanes;
  // The possible candidates, in the natural order.
  const std::vector<int>* possible = nullptr;
  // The possible secrets, skipped among the others.
  const std::vector<int>* secrets = nullptr;
  bool others = false;
  std::size_t pieceSize = 1;
  std::size_t possiblePieces = 0;
  std::size_t pieces = 0;
  std::vector<Best> best;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  // The first place among the possible candidates of one whose split no code can better.
  std::atomic<std::size_t> perfect{NoPlace};
  std::mutex errorMutex;
  std::exception_ptr error;
  int chosen = -1;
};

ReferencePlayer::ReferencePlayer(SplitRule rule, int holes, int colours, GuessChoice guesses,
                                 int jobs)
    : rule_(rule),
      holes_(holes),
      colours_(colours),
      guesses_(guesses),
      jobs_(std::max(1, jobs)),
      count_(static_cast<int>(CodeCount(holes, colours))),
      lanes_(LanesRun(LaneKind::Sse2) ? LaneKind::Sse2 : LaneKind::Plain),
      occurring_(OccurringAnswers(holes)) {
  if (CodeCount(holes, colours) > MaxReferenceCodes ||
      (guesses == GuessChoice::All && CodeCount(holes, colours) > MaxEveryGuessCodes)) {
    throw std::invalid_argument("too many codes for the reference strategies");
  }
  codes_.resize(count_);
  packed_.resize(count_);
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  for (int index = 0; index < count_; ++index) {
    codes_[index] = code;
    packed_[index] = packed::Pack(code, holes);
    // A pattern's lowest code holds colours 1, 2, ... in order, each no more often than the one
    // before.
    bool lowest = true;
    for (int i = 2; i <= holes; ++i) lowest = lowest && code[i] >= code[i - 1];
    std::array<int, MaxColours + 2> times{};
    for (int i = 1; i <= holes; ++i) ++times[code[i]];
    for (int c = 1; c <= colours; ++c) {
      lowest = lowest && (times[c] >= times[c + 1]) && (times[c] > 0 || times[c + 1] == 0);
    }
    if (lowest) patterns_.push_back(index);
    // The next code: the last position turns fastest.
    for (int i = holes; i >= 1; --i) {
      if (code[i] < colours) {
        ++code[i];
        break;
      }
      code[i] = 1;
    }
  }
  nLogN_.resize(count_ + 1);
  for (int n = 1; n <= count_; ++n) nLogN_[n] = n * std::log2(static_cast<double>(n));
  root_ = std::make_unique<Node>();
  root_->possible.resize(count_);
  for (int i = 0; i < count_; ++i) root_->possible[i] = i;
}

ReferencePlayer::~ReferencePlayer() = default;

int ReferencePlayer::Index(const Code& code) const {
  int index = 0;
  for (int i = 1; i <= holes_; ++i) index = index * colours_ + code[i] - 1;
  return index;
}

int ReferencePlayer::AnswerOf(int guess, int secret) const {
  const PackedCode& g = packed_[guess];
  const PackedCode& s = packed_[secret];
  const int blacks = packed::Blacks(g.pegs, s.pegs, holes_, packed::HoleBits(holes_));
  const int pins = packed::Pins(g.counts, s.counts);
  return AnswerNumber(blacks, pins - blacks, holes_);
}

std::unique_ptr<ReferencePlayer::Choice> ReferencePlayer::Prepare(const Node& node) const {
  auto choice = std::make_unique<Choice>(holes_, colours_, codes_, node.possible);
  // With every code possible, one code of each pattern stands for all.
  const bool start = static_cast<int>(node.possible.size()) == count_;
  choice->possible = start ? &patterns_ : &node.possible;
  choice->secrets = &node.possible;
  choice->others = !start && guesses_ == GuessChoice::All;
  const auto secrets = static_cast<std::int64_t>(std::max<std::size_t>(1, node.possible.size()));
  choice->pieceSize = static_cast<std::size_t>(std::max<std::int64_t>(1, pieceWork_ / secrets));
  const auto piecesOf = [&](std::size_t n) {
    return (n + choice->pieceSize - 1) / choice->pieceSize;
  };
  choice->possiblePieces = piecesOf(choice->possible->size());
  choice->pieces =
      choice->possiblePieces + (choice->others ? piecesOf(static_cast<std::size_t>(count_)) : 0);
  choice->best.resize(choice->pieces);
  return choice;
}

bool ReferencePlayer::Work(Choice& choice) const {
  for (;;) {
    const Piece piece = WorkOne(choice);
    if (piece != Piece::Done) return piece == Piece::Last;
  }
}

ReferencePlayer::Piece ReferencePlayer::WorkOne(Choice& choice) const {
  const std::size_t piece = choice.next.fetch_add(1);
  if (piece >= choice.pieces) return Piece::NoneLeft;
  const std::size_t secrets = choice.lanes.Secrets();
  const auto classes = static_cast<std::size_t>(occurring_.size());
  // No code splits the secrets into more classes than there are answers.
  const std::size_t fewestLargest = std::max<std::size_t>(1, (secrets + classes - 1) / classes);
  const std::size_t mostParts = std::min(secrets, classes);
  const double tolerance = rule_ == SplitRule::Entropy ? EntropyTolerance * secrets : 0;
  // The measure of a candidate, and whether no code can better it.
  const auto judge = [&](AnswerCounter& counter, int code, bool& perfect) {
    const auto& counts = counter.Count(codes_[code], choice.lanes);
    std::uint32_t largest = 0;
    std::size_t parts = 0;
    double sum = 0;
    for (const int number : occurring_) {
      const std::uint32_t n = counts[number];
      largest = std::max(largest, n);
      parts += n > 0;
      sum += nLogN_[n];
    }
    if (rule_ == SplitRule::Minimax) {
      perfect = largest <= fewestLargest;
      return -static_cast<double>(largest);
    }
    if (rule_ == SplitRule::Parts) {
      perfect = parts >= mostParts;
      return static_cast<double>(parts);
    }
    // The entropy of the classes is log2(secrets) - sum / secrets.
    perfect = largest <= 1;
    return -sum;
  };
  Choice::Best& best = choice.best[piece];
  const auto keep = [&](int code, double value) {
    if (value > best.value) {
      best.value = value;
      std::erase_if(best.near, [&](const auto& kept) { return kept.second < value - tolerance; });
    }
    if (value >= best.value - tolerance && (best.near.empty() || value > best.near.back().second)) {
      best.near.emplace_back(code, value);
    }
  };
  try {
    AnswerCounter counter(lanes_, holes_);
    bool perfect = false;
    if (piece < choice.possiblePieces) {
      const std::size_t from = piece * choice.pieceSize;
      const std::size_t to = std::min(choice.possible->size(), from + choice.pieceSize);
      for (std::size_t place = from; place < to; ++place) {
        // Past a perfect possible code nothing can be chosen.
        if (place > choice.perfect.load(std::memory_order_relaxed)) break;
        const int code = (*choice.possible)[place];
        keep(code, judge(counter, code, perfect));
        if (perfect) {
          std::size_t known = choice.perfect.load();
          while (place < known && !choice.perfect.compare_exchange_weak(known, place)) {
          }
        }
      }
    } else if (choice.perfect.load() == NoPlace) {
      const auto from = static_cast<int>((piece - choice.possiblePieces) * choice.pieceSize);
      const int to = std::min(count_, from + static_cast<int>(choice.pieceSize));
      // The possible secrets are in the natural order: they are passed over as they come.
      auto skip = std::lower_bound(choice.secrets->begin(), choice.secrets->end(), from);
      for (int code = from; code < to; ++code) {
        if (skip != choice.secrets->end() && *skip == code) {
          ++skip;
          continue;
        }
        if (choice.perfect.load(std::memory_order_relaxed) != NoPlace) break;
        keep(code, judge(counter, code, perfect));
      }
    }
  } catch (...) {
    const std::lock_guard<std::mutex> lock(choice.errorMutex);
    if (!choice.error) choice.error = std::current_exception();
  }
  if (choice.finished.fetch_add(1) + 1 < choice.pieces) return Piece::Done;
  Decide(choice);
  return Piece::Last;
}

void ReferencePlayer::Decide(Choice& choice) const {
  if (choice.error) return;
  const std::size_t perfect = choice.perfect.load();
  if (perfect != NoPlace) {
    choice.chosen = (*choice.possible)[perfect];
    return;
  }
  // The best measure; among the candidates that reach it, a possible code, then the lowest: the
  // pieces of the possible codes come first, each part in the natural order.
  double best = -std::numeric_limits<double>::infinity();
  for (const Choice::Best& piece : choice.best) best = std::max(best, piece.value);
  const double tolerance =
      rule_ == SplitRule::Entropy ? EntropyTolerance * choice.lanes.Secrets() : 0;
  for (const Choice::Best& piece : choice.best) {
    for (const auto& [code, value] : piece.near) {
      if (value >= best - tolerance) {
        choice.chosen = code;
        return;
      }
    }
  }
}

int ReferencePlayer::GuessAt(Node* node) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (node->guess >= 0) return node->guess;
  if (node->failure) std::rethrow_exception(node->failure);
  // Of one or two possible secrets, the lowest splits them as no code can better.
  if (node->possible.size() <= 2) {
    node->guess = node->possible.front();
    return node->guess;
  }
  std::shared_ptr<Choice> choice = node->making;
  if (!choice) {
    lock.unlock();
    std::shared_ptr<Choice> made = Prepare(*node);
    lock.lock();
    if (node->guess >= 0) return node->guess;
    if (!node->making) node->making = std::move(made);
    choice = node->making;
  }
  const bool alone = playing_ == 1;
  lock.unlock();

  bool last = false;
  std::unique_lock<std::mutex> helping(helpersMutex_, std::defer_lock);
  if (alone && jobs_ > 1 && choice->pieces > 1 && helping.try_lock()) {
    if (!helpers_) helpers_ = std::make_unique<Workers>(jobs_);
    std::atomic<bool> lastHere{false};
    helpers_->Run(choice->pieces, [&](std::size_t, int) {
      // Each call takes at most one piece, so that every helper finds some.
      if (WorkOne(*choice) == Piece::Last) lastHere = true;
    });
    last = lastHere;
  } else {
    last = Work(*choice);
  }

  lock.lock();
  if (last) {
    if (choice->error) {
      node->failure = choice->error;
    } else {
      node->guess = choice->chosen;
    }
    node->making.reset();
    decided_.notify_all();
  } else {
    decided_.wait(lock, [&] { return node->guess >= 0 || node->failure; });
  }
  if (node->failure) std::rethrow_exception(node->failure);
  return node->guess;
}

ReferencePlayer::Node* ReferencePlayer::Child(Node* parent, int guess, int answer) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = parent->children.find(answer);
    if (found != parent->children.end()) return found->second.get();
  }
  // The parent's secrets do not change once it is made: they are filtered without the lock.
  auto child = std::make_unique<Node>();
  for (const int secret : parent->possible) {
    if (AnswerOf(guess, secret) == answer) child->possible.push_back(secret);
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<Node>& place = parent->children[answer];
  if (!place) place = std::move(child);
  return place.get();
}

// Counts the threads inside Play and FirstGuess.
class ReferencePlayer::Playing {
 public:
  explicit Playing(ReferencePlayer& player) : player_(player) {
    const std::lock_guard<std::mutex> lock(player_.mutex_);
    ++player_.playing_;
  }
  ~Playing() {
    const std::lock_guard<std::mutex> lock(player_.mutex_);
    --player_.playing_;
  }
  Playing(const Playing&) = delete;
  Playing& operator=(const Playing&) = delete;

 private:
  ReferencePlayer& player_;
};

Code ReferencePlayer::FirstGuess() {
  const Playing playing(*this);
  return codes_[GuessAt(root_.get())];
}

int ReferencePlayer::Play(const Code& secret, const Code* first, StrategyHooks* hooks) {
  const Playing playing(*this);
  const int secretIndex = Index(secret);
  const int found = AnswerNumber(holes_, 0, holes_);
  // The choices after another first guess are not kept: they serve only the one game.
  std::unique_ptr<Node> own;
  Node* node = root_.get();
  if (first) {
    own = std::make_unique<Node>();
    own->possible = root_->possible;
    own->guess = Index(*first);
    node = own.get();
  }
  int guess = GuessAt(node);
  for (int tries = 1;; ++tries) {
    const int answer = AnswerOf(guess, secretIndex);
    if (hooks) {
      hooks->Turn(tries, codes_[guess],
                  Answer{static_cast<std::int8_t>(answer / (holes_ + 1)),
                         static_cast<std::int8_t>(answer % (holes_ + 1))});
    }
    if (answer == found) return tries;
    node = Child(node, guess, answer);
    guess = GuessAt(node);
  }
}
