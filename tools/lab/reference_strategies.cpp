// The reference strategies: minimax, most parts and highest entropy, with their tie rules.
#include "reference_strategies.h"

#include <algorithm>
#include <cmath>

#include "workers.h"

namespace {

constexpr double EntropyTolerance = 1e-9;

// Work below this many scorings is not worth sharing among threads.
constexpr std::int64_t ParallelWork = 2'000'000;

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

ReferencePlayer::ReferencePlayer(SplitRule rule, int holes, int colours, int jobs)
    : rule_(rule),
      holes_(holes),
      colours_(colours),
      jobs_(std::max(1, jobs)),
      count_(static_cast<int>(CodeCount(holes, colours))),
      possibleOnly_(CodeCount(holes, colours) > MaxCodesChosenFromAll) {
  codes_.resize(count_);
  packed_.resize(count_);
  Code code;
  for (int i = 1; i <= holes; ++i) code[i] = 1;
  for (int index = 0; index < count_; ++index) {
    codes_[index] = code;
    packed_[index] = packed::Pack(code, holes);
    // The next code: the last position turns fastest.
    for (int i = holes; i >= 1; --i) {
      if (code[i] < colours) {
        ++code[i];
        break;
      }
      code[i] = 1;
    }
  }
  if (!possibleOnly_) {
    std::vector<std::uint8_t> answers(static_cast<std::size_t>(count_) * count_);
    for (int guess = 0; guess < count_; ++guess) {
      for (int secret = 0; secret < count_; ++secret) {
        answers[static_cast<std::size_t>(guess) * count_ + secret] =
            static_cast<std::uint8_t>(AnswerOf(guess, secret));
      }
    }
    answers_ = std::move(answers);
  }
}

int ReferencePlayer::AnswerOf(int guess, int secret) const {
  if (!answers_.empty()) return answers_[static_cast<std::size_t>(guess) * count_ + secret];
  const PackedCode& g = packed_[guess];
  const PackedCode& s = packed_[secret];
  const int blacks = packed::Blacks(g.pegs, s.pegs, holes_, packed::HoleBits(holes_));
  const int pins = packed::Pins(g.counts, s.counts);
  return blacks * (holes_ + 1) + pins - blacks;
}

int ReferencePlayer::Choose(const std::vector<int>& possible, int jobs) const {
  std::vector<int> candidates;
  if (possibleOnly_) {
    candidates = possible;
  } else {
    candidates.resize(count_);
    for (int i = 0; i < count_; ++i) candidates[i] = i;
  }
  std::vector<char> isPossible(count_, 0);
  for (const int secret : possible) isPossible[secret] = 1;

  // The measure of each candidate, greater is better.
  std::vector<double> measure(candidates.size());
  const int classes = (holes_ + 1) * (holes_ + 1);
  const auto judge = [&](std::size_t from, std::size_t to) {
    std::vector<int> size(classes);
    for (std::size_t c = from; c < to; ++c) {
      std::fill(size.begin(), size.end(), 0);
      for (const int secret : possible) ++size[AnswerOf(candidates[c], secret)];
      double value = 0;
      if (rule_ == SplitRule::Minimax) {
        value = -*std::max_element(size.begin(), size.end());
      } else if (rule_ == SplitRule::Parts) {
        value = static_cast<double>(
            std::count_if(size.begin(), size.end(), [](int n) { return n > 0; }));
      } else {
        const double total = static_cast<double>(possible.size());
        for (const int n : size) {
          if (n > 0) value -= n / total * std::log2(n / total);
        }
      }
      measure[c] = value;
    }
  };
  const std::int64_t work = static_cast<std::int64_t>(candidates.size()) * possible.size();
  if (jobs <= 1 || work < ParallelWork) {
    judge(0, candidates.size());
  } else {
    // Many more shares than threads, so that they finish together.
    const std::size_t share = (candidates.size() + 16 * jobs - 1) / (16 * jobs);
    Workers workers(jobs);
    workers.Run((candidates.size() + share - 1) / share, [&](std::size_t piece, int) {
      judge(piece * share, std::min(candidates.size(), (piece + 1) * share));
    });
  }

  // The best measure; among the candidates that reach it, a possible code, then the lowest.
  const double best = *std::max_element(measure.begin(), measure.end());
  const double tolerance = rule_ == SplitRule::Entropy ? EntropyTolerance : 0;
  int chosen = -1;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (measure[c] < best - tolerance) continue;
    if (chosen < 0) chosen = candidates[c];
    if (isPossible[candidates[c]]) return candidates[c];
  }
  return chosen;
}

int ReferencePlayer::ChosenFor(const std::string& answers,
                               const std::function<const std::vector<int>&()>& possible) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = chosen_.find(answers);
    if (found != chosen_.end()) return found->second;
  }
  // Found by whichever thread asks first; another that asks meanwhile finds the same.
  const int chosen = Choose(possible(), answers.empty() ? jobs_ : 1);
  const std::lock_guard<std::mutex> lock(mutex_);
  chosen_.emplace(answers, chosen);
  return chosen;
}

Code ReferencePlayer::FirstGuess() {
  std::vector<int> all(count_);
  for (int i = 0; i < count_; ++i) all[i] = i;
  return codes_[ChosenFor("", [&]() -> const std::vector<int>& { return all; })];
}

int ReferencePlayer::Play(const Code& secret, const Code* first, StrategyHooks* hooks) {
  int secretIndex = 0;
  for (int i = 1; i <= holes_; ++i) secretIndex = secretIndex * colours_ + secret[i] - 1;
  const int found = holes_ * (holes_ + 1);

  // The possible secrets are worked out only when a choice is not known yet: as far as the
  // turns they have been filtered by.
  std::vector<int> possible(count_);
  for (int i = 0; i < count_; ++i) possible[i] = i;
  std::size_t filtered = 0;
  std::vector<std::pair<int, int>> turns;  // each guess with its answer
  std::string answers;
  const std::function<const std::vector<int>&()> possibleNow = [&]() -> const std::vector<int>& {
    for (; filtered < turns.size(); ++filtered) {
      const int guess = turns[filtered].first;
      const int answer = turns[filtered].second;
      std::erase_if(possible, [&](int code) { return AnswerOf(guess, code) != answer; });
    }
    return possible;
  };

  int guess = 0;
  if (first) {
    for (int i = 1; i <= holes_; ++i) guess = guess * colours_ + (*first)[i] - 1;
  } else {
    guess = ChosenFor("", possibleNow);
  }
  int tries = 0;
  for (;;) {
    ++tries;
    const int answer = AnswerOf(guess, secretIndex);
    if (hooks) {
      hooks->Turn(tries, codes_[guess],
                  Answer{static_cast<std::int8_t>(answer / (holes_ + 1)),
                         static_cast<std::int8_t>(answer % (holes_ + 1))});
    }
    if (answer == found) return tries;
    turns.emplace_back(guess, answer);
    answers += static_cast<char>(answer);
    // The choices after another first guess are not kept: they serve only the one game.
    guess = first ? Choose(possibleNow(), jobs_) : ChosenFor(answers, possibleNow);
  }
}
