// A strategy written out in full: for each sequence of answers the next guess. The optimal search
// makes one, the lab writes it as JSON and reads it back, checks it and plays it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/code.h"
#include "engine/strategy.h"

// An answer as one number: blacks * (holes + 1) + whites.
constexpr int AnswerNumber(int blacks, int whites, int holes) {
  return blacks * (holes + 1) + whites;
}

// The code of an index in the natural order (0 is 1, ..., 1; position 1 turns slowest) and back.
Code CodeOfIndex(std::int64_t index, int holes, int colours);
std::int64_t IndexOfCode(const Code& code, int holes, int colours);

struct StrategyTree {
  struct Node {
    int guess = 0;  // the index of the code guessed
    // Each answer other than the code found, with the node that follows it, by answer number.
    std::vector<std::pair<int, int>> next;
  };

  int holes = 0;
  int colours = 0;
  // Node 0 is the first guess.
  std::vector<Node> nodes;

  // The node after `answer` at `node`, or -1.
  int Next(int node, int answer) const;
};

// What a valid tree does over every secret once.
struct TreeFigures {
  std::int64_t secrets = 0;
  std::int64_t total = 0;  // the guesses of every game together, the final all-black one included
  std::map<int, std::int64_t> histogram;  // games by their number of guesses
  int worst = 0;
};

// Plays every secret through the tree. Gives "" and the figures when the tree finds every secret
// and every answer it names can occur, else one line saying where it goes wrong.
std::string CheckTree(const StrategyTree& tree, TreeFigures& figures);

// The tree as JSON: {"holes": H, "colours": C, "secrets": N, "total": T, "tree": NODE}, where a
// NODE is {"guess": "1,1,2,3", "answers": {"B,W": NODE, ...}}; the all-black answer has none.
std::string TreeJson(const StrategyTree& tree, const TreeFigures& figures);

// Reads a tree from JSON text. Gives "" when it is a tree of codes that CheckTree accepts with the
// total it says, else one line saying what is wrong and where.
std::string ParseTreeJson(std::string_view text, StrategyTree& tree, TreeFigures& figures);

// The largest size whose trees are read: every secret is played through the tree to check it.
constexpr std::int64_t MaxTreeCodes = MaxStrategy1Codes;

// The largest tree file read.
constexpr std::size_t MaxTreeBytes = 64 * 1024 * 1024;

// Reads a tree file; gives "" or the line saying why it cannot be used.
std::string ReadTreeFile(const std::string& path, StrategyTree& tree, TreeFigures& figures);

// Writes text into a file of its own beside `path`, then renames it over `path`: an existing file
// is replaced only by a complete one. Gives "" or the line saying why it was not written.
std::string WriteFileWhole(const std::string& path, std::string_view text);

// Plays one game through a checked tree; returns the tries and hands each answer to hooks->Turn.
int PlayTree(const StrategyTree& tree, const Code& secret, StrategyHooks* hooks = nullptr);
