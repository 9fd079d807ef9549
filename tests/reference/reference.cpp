// The rules transcribed literally, for comparison with the engine.
#include "reference.h"

#include "engine/strategy2.h"

namespace reference {

// Plays whole games by two strategies. The first keeps a linked list of all codes, drops those
// that contradict each answer and guesses the head; the second keeps no list and searches digit by
// digit for a code that fits the logged answers. Both rest on this scoring, which overwrites
// matched digits in its own copies with 11 and 12, two different values, so that no digit counts
// twice. Positions start at 1.
Answer ScoreGuess(Code first, Code second, int holes) {
  Answer answer;
  for (int i = 1; i <= holes; ++i) {
    if (first[i] == second[i]) {
      ++answer.blacks;
      first[i] = 11;
      second[i] = 12;
    }
  }
  for (int i = 1; i <= holes; ++i) {
    for (int j = 1; j <= holes; ++j) {
      if (first[i] == second[j]) {
        ++answer.whites;
        first[i] = 11;
        second[j] = 12;
      }
    }
  }
  return answer;
}

namespace {

// Each full code goes to the front, so the list runs downwards: 2 holes and 2 colours give 22, 21,
// 12, 11.
void Extend(int depth, Code& digits, int holes, int colours, CandidateNode*& head) {
  digits[depth] = 0;
  while (digits[depth] < colours) {
    ++digits[depth];
    if (depth < holes) {
      Extend(depth + 1, digits, holes, colours, head);
    } else {
      auto* node = new CandidateNode;
      for (int i = 1; i <= holes; ++i) node->code[i] = digits[i];
      node->next = head;
      head = node;
    }
  }
}

}  // namespace

CandidateNode* BuildCandidates(int holes, int colours) {
  CandidateNode* head = nullptr;
  Code digits;
  Extend(1, digits, holes, colours, head);
  return head;
}

// At least one candidate must give this answer, as the first loop does not test for the list's
// end; the secret does, if it is in the list.
void FilterCandidates(CandidateNode*& head, Code guess, Answer answer, int holes) {
  for (;;) {
    if (reference::ScoreGuess(guess, head->code, holes) == answer) break;
    CandidateNode* old = head;
    head = head->next;
    old->next = nullptr;
    delete old;
  }
  // The head is known to stay by now, so there is always a previous node to relink when one is
  // deleted.
  CandidateNode* previous = head;
  CandidateNode* current = head->next;
  while (current != nullptr) {
    if (reference::ScoreGuess(guess, current->code, holes) == answer) {
      previous = current;
      current = current->next;
    } else {
      previous->next = current->next;
      delete current;
      current = previous->next;
    }
  }
}

void FreeCandidates(CandidateNode* head) {
  while (head != nullptr) {
    CandidateNode* next = head->next;
    delete head;
    head = next;
  }
}

// With 2 holes, 2 colours, secret 12 and first guess 11, the answer of one black leaves 21 and 12;
// 21 is guessed next, then 12.
std::vector<Code> PlayStrategy1(int holes, int colours, Code secret, Code first) {
  CandidateNode* list = BuildCandidates(holes, colours);
  std::vector<Code> guesses;
  Code guess = first;
  bool done = false;
  do {
    guesses.push_back(guess);
    const Answer answer = reference::ScoreGuess(guess, secret, holes);
    if (answer.blacks < holes) {
      FilterCandidates(list, guess, answer, holes);
    } else {
      done = true;
    }
    guess = list->code;
  } while (!done);
  FreeCandidates(list);
  return guesses;
}

namespace {

struct Search {
  int attempt;
  const ColourOrder& order;
  GuessTable& table;
  const AnswerLog& log;
  int holes;
  int colours;
  long nodes = 0;
  bool found = false;

  Answer ScorePrefix(Code prefix, Code earlier, int colour, int pos) const {
    // 13 equals no colour and neither of the scoring's markers, so the open holes score nothing.
    for (int i = pos + 1; i <= holes; ++i) prefix[i] = 13;
    prefix[pos] = static_cast<std::int8_t>(colour);
    return reference::ScoreGuess(prefix, earlier, holes);
  }

  // A full code must repeat every logged answer exactly; a prefix need only be able to reach it
  // with its r open holes. If 1 black and 1 white are logged and the prefix scores nothing, it
  // passes with r = 2 but fails with r = 1.
  bool PrefixIsPlausible(int colour, int pos, int count) const {
    bool ok = true;
    int k = 0;
    const int r = holes - pos;
    while (k < count && ok) {
      ++k;
      const Answer score = ScorePrefix(table[count + 1], table[k], colour, pos);
      const int b = score.blacks;
      const int w = score.whites;
      const int B = log[k].blacks;
      const int W = log[k].whites;
      if (pos == holes) {
        ok = b == B && w == W;
      } else {
        ok = b <= B && b + w <= B + W && w <= W + r && B + W <= b + w + r;
      }
    }
    return ok;
  }

  // Tries the colours in the given order and goes back a hole when none fits. On success found
  // stays true through all the returns, which leaves the code in the table's row.
  void SearchCode(int depth) {
    int i = 0;
    do {
      ++i;
      found = false;
      ++nodes;
      const int c = order[i];
      if (PrefixIsPlausible(c, depth, attempt - 1)) {
        table.At(attempt)[depth] = static_cast<std::int8_t>(c);
        if (depth < holes) {
          SearchCode(depth + 1);
        } else {
          found = true;
        }
      }
    } while (!found && i != colours);
  }
};

}  // namespace

bool FindConsistentCode(int attempt, const ColourOrder& order, GuessTable& table,
                        const AnswerLog& log, int holes, int colours, long* nodes) {
  table.At(attempt);
  Search search{attempt, order, table, log, holes, colours};
  search.SearchCode(1);
  if (nodes) *nodes = search.nodes;
  return search.found;
}

std::vector<Code> PlayStrategy2(int holes, int colours, Code secret, Code first,
                                ColourOrder order) {
  GuessTable table;
  AnswerLog log;
  table.At(1) = first;
  std::vector<Code> guesses;
  int tries = 1;
  for (;;) {
    guesses.push_back(table[tries]);
    log.At(tries) = reference::ScoreGuess(table[tries], secret, holes);
    if (log[tries].blacks == holes) return guesses;
    // The division rounds down: with 5 holes, 3 pegs count as many and 2 do not.
    const bool many = log[tries].blacks + log[tries].whites > holes / 2;
    ReorderColours(order, table[tries], many ? GuessColoursFirst : GuessColoursLast, holes,
                   colours);
    ++tries;
    // The search reads the log of all earlier tries, so the answer must be logged first. An empty
    // result means that no code fits.
    if (!reference::FindConsistentCode(tries, order, table, log, holes, colours)) return {};
  }
}

}  // namespace reference
