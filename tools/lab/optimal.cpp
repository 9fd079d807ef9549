// The optimal search: depth-first branch and bound over the sets of secrets still possible.
//
// T(S), the least total of the guesses still to make over the secrets S, is |S| plus the sum of
// T over the classes into which the best guess splits S by its answers (the class of the
// all-black answer costs nothing more). Each search is asked for T(S) below a limit and gives
// either T(S) exactly or a bound at least as high as the limit (fail-soft). The guesses are tried
// in the order of a lower bound on what they can reach, and a guess stops as soon as what its
// classes need reaches the limit. Sets are remembered by a 128-bit fingerprint with their exact
// value or their best bound. Guesses that a symmetry of the game maps onto each other while
// leaving every earlier guess in place give the same total: only the lowest of them is tried.
// Of the guesses that reach the least total a code still possible wins, then the lowest code,
// whatever the order in which the threads settle them, so every number of threads gives the same
// tree.
#include "optimal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "engine/packed.h"
#include "platform/random.h"

namespace {

using Index = std::uint16_t;
constexpr int Infinite = 1 << 29;
// The depth left when the games are not limited: it never runs out.
constexpr int Unlimited = 255;

// Answers of pairs are kept in a table up to this many codes (64 MB).
constexpr int MaxTabledCodes = 8192;
// Sets of fewer secrets are not remembered: they are settled faster than looked up.
constexpr int MemoMin = 4;
// Sets with at least this many secrets share their guesses out among the threads.
constexpr int ParallelMin = 40;
// The hole permutations kept of a group: all of them up to 8 holes (40320); above, the first so
// many. A code that no kept permutation makes lower is tried: the lowest of every orbit is among
// them, with a few more codes where some are left out.
constexpr std::size_t MaxHolePermutations = 40320;

struct Fingerprint {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
};

// The codes of a size, the answers of every pair and the bounds that depend only on counts.
class Board {
 public:
  Board(int holes, int colours) : holes_(holes), colours_(colours) {
    count_ = static_cast<int>(CodeCount(holes, colours));
    answers_ = (holes + 1) * (holes + 1);
    win_ = AnswerNumber(holes, 0, holes);
    pegs_.resize(static_cast<std::size_t>(count_) * holes);
    packed_.resize(count_);
    for (int index = 0; index < count_; ++index) {
      const Code code = CodeOfIndex(index, holes, colours);
      for (int i = 0; i < holes; ++i)
        pegs_[static_cast<std::size_t>(index) * holes + i] = code[i + 1];
      packed_[index] = packed::Pack(code, holes);
    }
    if (count_ <= MaxTabledCodes) {
      table_.resize(static_cast<std::size_t>(count_) * count_);
      for (int g = 0; g < count_; ++g) {
        for (int s = 0; s < count_; ++s) {
          table_[static_cast<std::size_t>(g) * count_ + s] = static_cast<std::uint8_t>(Score(g, s));
        }
      }
    }
    // The answers that can occur, other than the code found: at most so many classes. Every
    // guess gives the answers of the first code of its pattern of repeated colours.
    std::vector<bool> seen(answers_);
    for (int g = 0; g < count_; ++g) {
      if (!FirstOfPattern(g)) continue;
      for (int s = 0; s < count_; ++s) seen[Answer(g, s)] = true;
    }
    seen[win_] = false;
    classes_ = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    // The least total for n secrets split at best: the guess finds one of them and splits the
    // rest evenly into as many classes as can be.
    lowerBound_.resize(count_ + 1);
    lowerBound_[0] = 0;
    if (count_ >= 1) lowerBound_[1] = 1;
    for (int n = 2; n <= count_; ++n) lowerBound_[n] = n + EvenSplit(n - 1);
    // How many secrets a strategy can find within d guesses: 1 + k + k^2 + ...
    capacity_.assign(Unlimited + 1, count_ + 1);
    std::int64_t level = 1;
    std::int64_t within = 0;
    for (int d = 1; d < Unlimited && within <= count_; ++d) {
      within += level;
      capacity_[d] = static_cast<int>(std::min<std::int64_t>(within, count_ + 1));
      level = std::min<std::int64_t>(level * classes_, count_ + 1);
    }
    capacity_[0] = 0;
    RandomGenerator random(0x5eed);
    zobristA_.resize(count_);
    zobristB_.resize(count_);
    for (int i = 0; i < count_; ++i) {
      zobristA_[i] = Random64(random);
      zobristB_[i] = Random64(random);
    }
  }

  int Holes() const { return holes_; }
  int Colours() const { return colours_; }
  int Count() const { return count_; }
  int Answers() const { return answers_; }
  int Win() const { return win_; }
  int Classes() const { return classes_; }
  int LowerBound(int n) const { return lowerBound_[n]; }
  // The least total for n secrets when the guess is none of them: every secret needs another.
  int OutsideBound(int n) const { return n + EvenSplit(n); }
  // What a class of n secrets adds to the bound when it grows by one.
  int Marginal(int n) const { return lowerBound_[n + 1] - lowerBound_[n]; }
  // The most secrets that `depth` more guesses can find.
  int Capacity(int depth) const { return depth >= Unlimited ? count_ + 1 : capacity_[depth]; }
  const std::int8_t* Pegs(int index) const {
    return &pegs_[static_cast<std::size_t>(index) * holes_];
  }
  // Whether the code's colours appear in the order 1, 2, 3, ... and in blocks of falling length:
  // one code of each pattern of repeated colours, the lowest.
  bool FirstOfPattern(int index) const {
    const std::int8_t* pegs = Pegs(index);
    int length = holes_ + 1;
    int i = 0;
    int colour = 1;
    while (i < holes_) {
      int run = 0;
      while (i < holes_ && pegs[i] == colour) ++i, ++run;
      if (run == 0 || run > length) return false;
      length = run;
      ++colour;
    }
    return true;
  }

  std::uint64_t ZobristA(int index) const { return zobristA_[index]; }
  std::uint64_t ZobristB(int index) const { return zobristB_[index]; }
  bool Tabled() const { return !table_.empty(); }
  const std::uint8_t* Row(int guess) const {
    return &table_[static_cast<std::size_t>(guess) * count_];
  }

  int Answer(int guess, int secret) const {
    if (!table_.empty()) return table_[static_cast<std::size_t>(guess) * count_ + secret];
    return Score(guess, secret);
  }

 private:
  static std::uint64_t Random64(RandomGenerator& random) {
    std::uint64_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = (value << 16) | static_cast<std::uint64_t>(random.Below(65536));
    return value;
  }

  int Score(int guess, int secret) const {
    const PackedCode& g = packed_[guess];
    const PackedCode& s = packed_[secret];
    const int blacks = packed::Blacks(g.pegs, s.pegs, holes_, packed::HoleBits(holes_));
    const int pins = packed::Pins(g.counts, s.counts);
    return AnswerNumber(blacks, pins - blacks, holes_);
  }

  int EvenSplit(int m) const {
    const int parts = std::min(classes_, m);
    if (parts == 0) return 0;
    const int q = m / parts;
    const int r = m % parts;
    return r * lowerBound_[q + 1] + (parts - r) * lowerBound_[q];
  }

  int holes_;
  int colours_;
  int count_;
  int answers_;
  int win_;
  int classes_ = 1;
  std::vector<std::int8_t> pegs_;
  std::vector<PackedCode> packed_;
  std::vector<std::uint8_t> table_;
  std::vector<int> lowerBound_;
  std::vector<int> capacity_;
  std::vector<std::uint64_t> zobristA_;
  std::vector<std::uint64_t> zobristB_;
};

// The symmetries left by the guesses so far: hole permutations, each with the map of the colours
// used so far that it forces, and any permutation of the colours not used yet.
struct Group {
  struct Permutation {
    std::array<std::int8_t, MaxHoles> to{};            // hole i goes to hole to[i]
    std::array<std::int8_t, MaxColours + 1> colour{};  // used colour c becomes colour[c]
  };
  std::vector<Permutation> permutations;  // the identity first
  unsigned freeColours = 0;               // bit c: colour c not used yet
  // Every permutation of the holes and of the colours, before the first guess: the lowest code
  // of each pattern of repeated colours stands for all of its orbit.
  bool whole = false;

  bool Trivial() const { return permutations.size() <= 1 && std::popcount(freeColours) <= 1; }
};

Group FullGroup(int holes, int colours, bool symmetry) {
  Group group;
  for (int c = 1; c <= colours; ++c) group.freeColours |= 1u << c;
  std::array<std::int8_t, MaxHoles> to{};
  for (int i = 0; i < holes; ++i) to[i] = static_cast<std::int8_t>(i);
  do {
    Group::Permutation p;
    p.to = to;
    group.permutations.push_back(p);
  } while (symmetry && group.permutations.size() < MaxHolePermutations &&
           std::next_permutation(to.begin(), to.begin() + holes));
  group.whole = symmetry;
  if (!symmetry) group.freeColours = 0;
  return group;
}

// The symmetries of `group` that leave the guess where it is.
Group Stabilizer(const Group& group, const std::int8_t* guess, int holes) {
  Group result;
  unsigned used = 0;
  for (int i = 0; i < holes; ++i) used |= 1u << guess[i];
  result.freeColours = group.freeColours & ~used;
  for (const Group::Permutation& p : group.permutations) {
    Group::Permutation q = p;
    bool keeps = true;
    unsigned taken = 0;  // free colours of the group mapped onto
    for (int i = 0; i < holes && keeps; ++i) {
      const int from = guess[i];
      const int onto = guess[p.to[i]];
      if (group.freeColours >> from & 1u) {
        // A colour free until now may go onto a free colour, the same for every hole it is in.
        if (!(group.freeColours >> onto & 1u)) {
          keeps = false;
        } else if (q.colour[from] == 0) {
          if (taken >> onto & 1u) keeps = false;
          q.colour[from] = static_cast<std::int8_t>(onto);
          taken |= 1u << onto;
        } else if (q.colour[from] != onto) {
          keeps = false;
        }
      } else if (q.colour[from] != onto) {
        keeps = false;
      }
    }
    if (keeps) result.permutations.push_back(q);
  }
  return result;
}

// Whether the code is the lowest of those the group maps it onto.
bool LowestOfOrbit(const Group& group, const std::int8_t* code, int holes) {
  // The colours not used yet, lowest first, renamed in the order the code first uses them.
  const auto renameFree = [&](std::array<std::int8_t, MaxHoles>& pegs) {
    std::array<std::int8_t, MaxColours + 1> name{};
    unsigned left = group.freeColours;
    for (int i = 0; i < holes; ++i) {
      const int c = pegs[i];
      if (!(group.freeColours >> c & 1u)) continue;
      if (name[c] == 0) {
        const int lowest = std::countr_zero(left);
        left &= left - 1;
        name[c] = static_cast<std::int8_t>(lowest);
      }
      pegs[i] = name[c];
    }
  };
  std::array<std::int8_t, MaxHoles> own{};
  for (int i = 0; i < holes; ++i) own[i] = code[i];
  renameFree(own);
  for (int i = 0; i < holes; ++i) {
    if (own[i] != code[i]) return false;
  }
  for (std::size_t k = 1; k < group.permutations.size(); ++k) {
    const Group::Permutation& p = group.permutations[k];
    std::array<std::int8_t, MaxHoles> image{};
    for (int i = 0; i < holes; ++i) {
      const int c = code[i];
      image[p.to[i]] = (group.freeColours >> c & 1u) ? static_cast<std::int8_t>(c) : p.colour[c];
    }
    renameFree(image);
    for (int i = 0; i < holes; ++i) {
      if (image[i] != code[i]) {
        if (image[i] < code[i]) return false;
        break;
      }
    }
  }
  return true;
}

// What a search of a set gives: the least total exactly, or a bound at least the limit.
struct Outcome {
  int value = 0;
  bool exact = false;
  int guess = -1;  // with an exact value, the guess that reaches it and wins the ties
};

// Sets of secrets remembered by fingerprint and depth left: the exact total with its guess, or
// the highest bound proven. Buckets of four, the smallest set replaced first.
class Memo {
 public:
  explicit Memo(std::size_t bucketsLog2) : buckets_(std::size_t{1} << bucketsLog2) {}

  bool Find(const Fingerprint& key, int depth, Outcome& found) {
    Bucket& bucket = BucketOf(key);
    const std::lock_guard<std::mutex> lock(LockOf(key));
    for (const Entry& e : bucket.entries) {
      if (e.size != 0 && e.a == key.a && e.b == key.b && e.depth == depth) {
        found = Outcome{e.value, e.exact != 0, e.guess};
        return true;
      }
    }
    return false;
  }

  void Store(const Fingerprint& key, int depth, int size, const Outcome& outcome) {
    Bucket& bucket = BucketOf(key);
    const std::lock_guard<std::mutex> lock(LockOf(key));
    Entry* slot = nullptr;
    for (Entry& e : bucket.entries) {
      if (e.size != 0 && e.a == key.a && e.b == key.b && e.depth == depth) {
        if (e.exact || (!outcome.exact && outcome.value <= e.value)) return;
        slot = &e;
        break;
      }
    }
    if (!slot) {
      slot = &bucket.entries[0];
      for (Entry& e : bucket.entries) {
        if (e.size < slot->size) slot = &e;
      }
      if (slot->size > size) return;
    }
    *slot = Entry{key.a,
                  key.b,
                  outcome.value,
                  outcome.guess,
                  static_cast<std::uint16_t>(size),
                  static_cast<std::uint8_t>(depth),
                  static_cast<std::uint8_t>(outcome.exact)};
  }

 private:
  struct Entry {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    int value = 0;
    int guess = -1;
    std::uint16_t size = 0;  // 0 for an empty entry
    std::uint8_t depth = 0;
    std::uint8_t exact = 0;
  };
  struct Bucket {
    std::array<Entry, 4> entries;
  };

  Bucket& BucketOf(const Fingerprint& key) { return buckets_[key.a & (buckets_.size() - 1)]; }
  std::mutex& LockOf(const Fingerprint& key) { return locks_[(key.a >> 40) % locks_.size()]; }

  std::vector<Bucket> buckets_;
  std::array<std::mutex, 4096> locks_;
};

// A few threads that run tasks; a thread that waits for its tasks runs others meanwhile.
class Pool {
 public:
  explicit Pool(int jobs) {
    for (int i = 1; i < jobs; ++i) {
      try {
        threads_.emplace_back([this] { Loop(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }
  // Whether some thread waits for work.
  bool Idle() const { return idle_.load(std::memory_order_relaxed) > 0; }

  struct Group {
    std::atomic<int> pending{0};
    std::exception_ptr error;
    std::mutex mutex;
  };

  void Spawn(Group& group, std::function<void()> task) {
    group.pending.fetch_add(1);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(Task{&group, std::move(task)});
    }
    ready_.notify_one();
  }

  // Runs tasks, its group's or others', until every task of the group has ended.
  void Wait(Group& group) {
    int idle = 0;
    while (group.pending.load() > 0) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (tasks_.empty()) {
          lock.unlock();
          // The group's last tasks run elsewhere: a short wait gives their processors back.
          if (++idle < 64) {
            std::this_thread::yield();
          } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
          }
          continue;
        }
        idle = 0;
        task = std::move(tasks_.back());
        tasks_.pop_back();
      }
      Run(task);
    }
    if (group.error) std::rethrow_exception(group.error);
  }

 private:
  struct Task {
    Group* group = nullptr;
    std::function<void()> work;
  };

  static void Run(Task& task) {
    try {
      task.work();
    } catch (...) {
      const std::lock_guard<std::mutex> lock(task.group->mutex);
      if (!task.group->error) task.group->error = std::current_exception();
    }
    task.group->pending.fetch_sub(1);
  }

  void Loop() {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.fetch_add(1);
        ready_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
        idle_.fetch_sub(1);
        if (stop_) return;
        // The oldest task: the largest piece of work.
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      Run(task);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  std::atomic<int> idle_{0};
  bool stop_ = false;
};

// Among guesses of the same total, a code still possible wins, then the lowest code: the rank of
// a guess orders them so.
constexpr int OutsideRank = 1 << 30;
constexpr int NoRank = 0x7fffffff;

int RankOf(int guess, bool outside) {
  return outside ? OutsideRank | guess : guess;
}
int GuessOfRank(int rank) {
  return rank & (OutsideRank - 1);
}

// The best guess of a set found so far, shared by the threads that try its guesses: the value in
// the high half, the guess's rank in the low half, so that the lowest pair is the best.
class Best {
 public:
  explicit Best(int limit) : packed_(Pack(limit, NoRank)) {}

  int Value() const { return static_cast<int>(packed_.load() >> 32); }
  int Guess() const {
    const int rank = static_cast<int>(packed_.load() & 0xffffffff);
    return rank == NoRank ? -1 : GuessOfRank(rank);
  }
  // What a guess must come below to win: the best value, one more for a guess of a lower rank.
  int LimitFor(int rank) const {
    const std::uint64_t now = packed_.load();
    const int value = static_cast<int>(now >> 32);
    const int best = static_cast<int>(now & 0xffffffff);
    return rank < best && best != NoRank ? value + 1 : value;
  }
  void Offer(int value, int rank) {
    const std::uint64_t mine = Pack(value, rank);
    std::uint64_t now = packed_.load();
    while (mine < now && !packed_.compare_exchange_weak(now, mine)) {
    }
  }

 private:
  static std::uint64_t Pack(int value, int guess) {
    return static_cast<std::uint64_t>(value) << 32 | static_cast<std::uint32_t>(guess);
  }
  std::atomic<std::uint64_t> packed_;
};

struct Candidate {
  int bound;  // what the guess can reach at best
  int guess;
  int rank;
};

bool Sooner(const Candidate& x, const Candidate& y) {
  return x.bound != y.bound ? x.bound < y.bound : x.rank < y.rank;
}

class Search {
 public:
  Search(const OptimalSettings& settings)
      : settings_(settings),
        board_(settings.holes, settings.colours),
        memo_(MemoBucketsLog2(board_.Count())),
        pool_(std::max(1, settings.jobs)),
        all_(board_.Count()) {
    std::iota(all_.begin(), all_.end(), 0);
    nodes_ = std::make_unique<std::atomic<std::int64_t>[]>(1);
    nodes_[0] = 0;
  }

  const Board& Codes() const { return board_; }
  std::int64_t Nodes() const { return nodes_[0].load(); }

  // T of every secret, below `limit`.
  Outcome Root(int limit, int depth, std::int64_t& bound) {
    const std::vector<Index> secrets(all_.begin(), all_.end());
    const Group group = FullGroup(board_.Holes(), board_.Colours(), settings_.symmetry);
    return Solve(secrets.data(), static_cast<int>(secrets.size()), Print(secrets), depth, limit,
                 group, true, &bound);
  }

  // The tree below a set whose value is known: at each node the guess that wins.
  void Build(const std::vector<Index>& secrets, int depth, const Group& group, StrategyTree& tree,
             int node, int knownGuess) {
    const int n = static_cast<int>(secrets.size());
    int guess = knownGuess;
    if (guess < 0) {
      if (n <= 2) {
        guess = secrets[0];
      } else {
        const Outcome outcome =
            Solve(secrets.data(), n, Print(secrets), depth, Infinite, group, false, nullptr);
        guess = outcome.guess;
      }
    }
    tree.nodes[node].guess = guess;
    std::vector<std::vector<Index>> classes(board_.Answers());
    for (const Index s : secrets) classes[board_.Answer(guess, s)].push_back(s);
    const Group child = Stabilizer(group, board_.Pegs(guess), board_.Holes());
    for (int answer = 0; answer < board_.Answers(); ++answer) {
      if (answer == board_.Win() || classes[answer].empty()) continue;
      const int next = static_cast<int>(tree.nodes.size());
      tree.nodes.emplace_back();
      tree.nodes[node].next.emplace_back(answer, next);
      Build(classes[answer], Deeper(depth), child, tree, next, -1);
    }
  }

 private:
  static std::size_t MemoBucketsLog2(int count) {
    // Room for about 16 million sets (512 MB) where the search is long, less where it is short.
    if (count >= 2000) return 22;
    if (count >= 1000) return 20;
    if (count >= 200) return 18;
    return 14;
  }

  static int Deeper(int depth) { return depth >= Unlimited ? Unlimited : depth - 1; }

  Fingerprint Print(const std::vector<Index>& secrets) const {
    Fingerprint print;
    for (const Index s : secrets) {
      print.a += board_.ZobristA(s);
      print.b += board_.ZobristB(s);
    }
    return print;
  }

  // The candidates of a set, every code the group leaves lowest with what it can reach at best:
  // the secrets themselves, or the codes outside, or both. A guess outside the set that leaves
  // it whole is no guess. A secret that splits the others into ones comes first and alone:
  // nothing can do better. Those that cannot come below `limit` are left out, the lowest of
  // their bounds kept in `excluded`.
  std::vector<Candidate> Candidates(const Index* secrets, int n, const Group& group, bool inside,
                                    bool outside, int limit, int& excluded) const {
    const int answers = board_.Answers();
    const int win = board_.Win();
    std::vector<Candidate> candidates;
    std::array<int, (MaxHoles + 1) * (MaxHoles + 1)> sizes{};
    // What the guess can reach at best: the secrets' count and each class's bound, summed as the
    // classes grow, so that a guess stops as soon as it reaches `stopAt` (cut short, with a
    // bound it reached so far). `largest` is the largest class but for the code found, or -1
    // for a guess outside that leaves the set whole.
    struct Judged {
      int bound;
      int largest;
      bool cut;
    };
    const auto judge = [&](int guess, int stopAt) {
      std::fill(sizes.begin(), sizes.begin() + answers, 0);
      int bound = n;
      const std::uint8_t* row = board_.Tabled() ? board_.Row(guess) : nullptr;
      for (int i = 0; i < n;) {
        for (const int end = std::min(n, i + 16); i < end; ++i) {
          const int a = row ? row[secrets[i]] : board_.Answer(guess, secrets[i]);
          bound += board_.Marginal(sizes[a]++);
        }
        // The code found needs nothing more.
        if (bound - sizes[win] >= stopAt) return Judged{bound - sizes[win], 0, true};
      }
      bound -= sizes[win];
      int largest = 0;
      for (int a = 0; a < answers; ++a) {
        if (a != win) largest = std::max(largest, sizes[a]);
      }
      return Judged{bound, sizes[win] == 0 && largest == n ? -1 : largest, false};
    };
    const bool trivial = group.Trivial();
    if (inside) {
      for (int i = 0; i < n; ++i) {
        const auto [bound, largest, cut] = judge(secrets[i], Infinite);
        if (largest <= 1) return {Candidate{bound, secrets[i], RankOf(secrets[i], false)}};
        if (!trivial && !Lowest(group, secrets[i])) continue;
        if (bound >= limit) {
          excluded = std::min(excluded, bound);
          continue;
        }
        candidates.push_back(Candidate{bound, secrets[i], RankOf(secrets[i], false)});
      }
    }
    if (outside) {
      int next = 0;  // the next secret, in the order of the codes
      for (int guess = 0; guess < board_.Count(); ++guess) {
        if (next < n && secrets[next] == guess) {
          ++next;
          continue;
        }
        if (!trivial && !Lowest(group, guess)) continue;
        const auto [bound, largest, cut] = judge(guess, limit);
        if (!cut && largest < 0) continue;
        if (bound >= limit) {
          excluded = std::min(excluded, bound);
          continue;
        }
        candidates.push_back(Candidate{bound, guess, RankOf(guess, true)});
      }
    }
    std::sort(candidates.begin(), candidates.end(), Sooner);
    return candidates;
  }

  // Whether the code stands for its orbit under the group.
  bool Lowest(const Group& group, int code) const {
    return group.whole ? board_.FirstOfPattern(code)
                       : LowestOfOrbit(group, board_.Pegs(code), board_.Holes());
  }

  // T(S) below the limit, or a bound at least the limit.
  Outcome Solve(const Index* secrets, int n, const Fingerprint& print, int depth, int limit,
                const Group& group, bool root, std::int64_t* rootBound) {
    if (n == 0) return Outcome{0, true, -1};
    if (n > board_.Capacity(depth)) return Outcome{Infinite, true, -1};
    if (n == 1) return Outcome{1, true, secrets[0]};
    if (n == 2) return Outcome{3, true, secrets[0]};
    int bound = board_.LowerBound(n);
    if (bound >= limit) return Outcome{bound, false, -1};
    if (n >= MemoMin) {
      Outcome known;
      if (memo_.Find(print, depth, known)) {
        if (known.exact) return known;
        bound = std::max(bound, known.value);
        if (bound >= limit) return Outcome{bound, false, -1};
      }
    }
    nodes_[0].fetch_add(1, std::memory_order_relaxed);
    Best best(limit);
    std::atomic<int> failed{Infinite};  // the lowest bound of the guesses that did not win
    const auto lower = [&](int value) {
      int now = failed.load();
      while (value < now && !failed.compare_exchange_weak(now, value)) {
      }
    };
    // At the first guess, only this process's share of the candidates, and the progress.
    const auto others = [&](std::size_t k) {
      return root && static_cast<int>(k % settings_.shares) != settings_.share;
    };
    std::int64_t rootTotal = 0;
    const auto settle = [&](std::int64_t secrets) {
      if (!root || !settings_.progress) return;
      settings_.progress(settled_.fetch_add(secrets) + secrets, rootTotal);
    };
    const auto tryGuess = [&](const Candidate& c) {
      const int candidateLimit = best.LimitFor(c.rank);
      Outcome outcome{c.bound, false, -1};
      std::int64_t here = 0;  // the secrets of the classes settled, at the first guess
      const std::function<void(int)> onClass = [&](int size) {
        here += size;
        settle(size);
      };
      if (c.bound < candidateLimit) {
        outcome = Evaluate(secrets, n, c, depth, best, group, root ? &onClass : nullptr);
      }
      if (outcome.exact && outcome.value < best.LimitFor(c.rank)) {
        best.Offer(outcome.value, c.rank);
      } else {
        lower(outcome.value);
      }
      settle(n - here);
    };
    // The guesses of one list, in their order, shared among the threads when the set is large.
    const auto tryAll = [&](const std::vector<Candidate>& candidates) {
      const bool parallel = n >= ParallelMin && pool_.Threads() > 1;
      if (!parallel) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
          if (others(k)) continue;
          if (candidates[k].bound > best.Value()) {
            lower(candidates[k].bound);
            break;
          }
          tryGuess(candidates[k]);
        }
        return;
      }
      Pool::Group tasks;
      bool first = true;
      for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (others(k)) continue;
        // Past the first bound that cannot win, none can: they are sorted by their bounds.
        if (candidates[k].bound > best.Value()) {
          lower(candidates[k].bound);
          break;
        }
        if (first || !pool_.Idle()) {
          // The most promising guess is tried at once, to give the others a limit.
          first = false;
          tryGuess(candidates[k]);
        } else {
          pool_.Spawn(tasks, [&, k] { tryGuess(candidates[k]); });
        }
      }
      pool_.Wait(tasks);
    };
    // A small set tries its own secrets first: a code outside needs at least a guess more for
    // each secret, and at the same total a secret wins, so often the others need no look.
    if (n <= 2 * board_.Classes()) {
      int excluded = Infinite;
      tryAll(Candidates(secrets, n, group, true, false, limit, excluded));
      if (best.Value() > board_.OutsideBound(n)) {
        tryAll(Candidates(secrets, n, group, false, true, best.Value(), excluded));
      }
      lower(excluded);
    } else {
      int excluded = Infinite;
      const std::vector<Candidate> candidates =
          Candidates(secrets, n, group, true, true, limit, excluded);
      lower(excluded);
      if (root) {
        for (std::size_t k = 0; k < candidates.size(); ++k) rootTotal += others(k) ? 0 : n;
      }
      tryAll(candidates);
    }
    if (root) settle(rootTotal - settled_.load());
    Outcome outcome;
    if (best.Guess() >= 0) {
      outcome = Outcome{best.Value(), true, best.Guess()};
    } else {
      outcome = Outcome{std::max({failed.load(), bound, limit}), false, -1};
    }
    if (rootBound) *rootBound = outcome.value;
    if (n >= MemoMin && !(root && settings_.shares > 1)) memo_.Store(print, depth, n, outcome);
    return outcome;
  }

  // The total of one guess: exact, or a bound once it reaches what the best asks of it.
  Outcome Evaluate(const Index* secrets, int n, const Candidate& c, int depth, const Best& best,
                   const Group& group, const std::function<void(int)>* onClass) {
    const int answers = board_.Answers();
    const int win = board_.Win();
    std::array<int, (MaxHoles + 1) * (MaxHoles + 1) + 1> start{};
    std::vector<std::uint8_t> answerOf(n);
    for (int i = 0; i < n; ++i) {
      answerOf[i] = static_cast<std::uint8_t>(board_.Answer(c.guess, secrets[i]));
      ++start[answerOf[i] + 1];
    }
    for (int a = 0; a < answers; ++a) start[a + 1] += start[a];
    std::vector<Index> sorted(n);
    {
      std::array<int, (MaxHoles + 1) * (MaxHoles + 1)> at{};
      for (int a = 0; a < answers; ++a) at[a] = start[a];
      for (int i = 0; i < n; ++i) sorted[at[answerOf[i]]++] = secrets[i];
    }
    struct Class {
      int from;
      int size;
      int bound;
      Fingerprint print;
    };
    std::vector<Class> classes;
    int total = n;
    for (int a = 0; a < answers; ++a) {
      const int size = start[a + 1] - start[a];
      if (a == win || size == 0) continue;
      Class k{start[a], size, board_.LowerBound(size), {}};
      if (size >= MemoMin) {
        for (int i = k.from; i < k.from + size; ++i) {
          k.print.a += board_.ZobristA(sorted[i]);
          k.print.b += board_.ZobristB(sorted[i]);
        }
        Outcome known;
        if (memo_.Find(k.print, Deeper(depth), known)) k.bound = std::max(k.bound, known.value);
      }
      total += k.bound;
      classes.push_back(k);
    }
    if (total >= best.LimitFor(c.rank)) return Outcome{total, false, -1};
    // The largest first: it tells soonest whether the guess can win.
    std::sort(classes.begin(), classes.end(), [](const Class& x, const Class& y) {
      return x.size != y.size ? x.size > y.size : x.from < y.from;
    });
    const Group child =
        group.Trivial() ? group : Stabilizer(group, board_.Pegs(c.guess), board_.Holes());
    for (std::size_t k = 0; k < classes.size(); ++k) {
      const Class& cls = classes[k];
      const int limit = best.LimitFor(c.rank);
      if (total >= limit) return Outcome{total, false, -1};
      const Outcome outcome = Solve(&sorted[cls.from], cls.size, cls.print, Deeper(depth),
                                    limit - (total - cls.bound), child, false, nullptr);
      total += outcome.value - cls.bound;
      if (!outcome.exact) return Outcome{std::max(total, limit), false, -1};
      if (onClass) (*onClass)(cls.size);
    }
    return Outcome{total, true, c.guess};
  }

  const OptimalSettings& settings_;
  Board board_;
  Memo memo_;
  Pool pool_;
  std::vector<Index> all_;
  std::unique_ptr<std::atomic<std::int64_t>[]> nodes_;
  std::atomic<std::int64_t> settled_{0};
};

}  // namespace

OptimalResult FindOptimal(const OptimalSettings& settings) {
  Search search(settings);
  const int depth = settings.worst > 0 ? std::min(settings.worst, Unlimited - 1) : Unlimited;
  const int limit =
      settings.upperBound >= 0
          ? static_cast<int>(std::min<std::int64_t>(settings.upperBound + 1, Infinite))
          : Infinite;
  OptimalResult result;
  std::int64_t bound = 0;
  const Outcome outcome = search.Root(limit, depth, bound);
  result.nodes = search.Nodes();
  result.bound = bound;
  if (!outcome.exact || outcome.value >= Infinite) return result;
  result.found = true;
  result.total = outcome.value;
  result.tree.holes = settings.holes;
  result.tree.colours = settings.colours;
  result.tree.nodes.emplace_back();
  std::vector<Index> all(search.Codes().Count());
  std::iota(all.begin(), all.end(), 0);
  search.Build(all, depth, FullGroup(settings.holes, settings.colours, settings.symmetry),
               result.tree, 0, outcome.guess);
  return result;
}
