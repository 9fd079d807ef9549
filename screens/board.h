// The board: its geometry, the drawing of the whole board, single pegs, the secret row, the
// emptying of a guess row, and the title button that ends a phase.
#pragma once

#include <cstdint>

#include "engine/code.h"
#include "screens/session.h"

// Radii of what goes into the holes.
constexpr std::uint8_t PegRadius = 10;
constexpr std::uint8_t PinRadius = 5;

// The colours of the answer pins: black for the right colour in the right hole, white for the
// right colour in another.
constexpr std::uint8_t BlackPin = 0;
constexpr std::uint8_t WhitePin = 12;

// The guess rows of the board; the attempts after the twelfth go round them again.
constexpr std::uint8_t GuessRows = 12;
// The row of attempt 1, 2, ...: 1 to 12, then 1 again.
std::uint8_t RowOfAttempt(int attempt);

// Geometry of a board with its left edge at `left`. Row 0 is the secret row, rows 1 to 12 the
// guess rows from the bottom up; pegs k and pins i count from 1.
std::int16_t BoardLeftFor(std::uint8_t holes);
std::int16_t RowY(std::uint8_t row);
std::int16_t PegX(std::int16_t left, std::uint8_t holes, std::uint8_t k);
std::int16_t PinX(std::int16_t left, std::uint8_t i);
std::int16_t TitleCentreX(std::int16_t left, std::uint8_t holes);
std::int16_t PaletteY(std::uint8_t k);
std::int16_t BlackPinY(std::uint8_t colours);
std::int16_t WhitePinY(std::uint8_t colours);

// The board of one game: its size and its left edge (BoardLeft), and every coordinate of it.
// DrawBoard makes it for the game's size; the comparison screen makes its own for the secret row.
struct Board {
  std::uint8_t holes = 4;
  std::uint8_t colours = 6;
  std::int16_t left = 0;

  // The board of this size centred on the screen, as DrawBoard draws it.
  static Board Centred(std::uint8_t holes, std::uint8_t colours);

  std::int16_t PegX(std::uint8_t k) const { return ::PegX(left, holes, k); }
  std::int16_t PinX(std::uint8_t i) const { return ::PinX(left, i); }
  std::int16_t TitleCentreX() const { return ::TitleCentreX(left, holes); }
  std::int16_t BlackPinY() const { return ::BlackPinY(colours); }
  std::int16_t WhitePinY() const { return ::WhitePinY(colours); }
};

// Clears the screen and draws the whole board for this size; returns it and confines the mouse
// pointer to (10, 10)-(629, 469).
Board DrawBoard(const Session& session, std::uint8_t holes, std::uint8_t colours);

// A filled circle in the colour with a black outline. On a monochrome monitor a peg of radius 10
// also carries its colour's letter, and the Small font and centred text stay set.
void DrawPeg(const Session& session, std::int16_t x, std::int16_t y, std::uint8_t colour,
             std::uint8_t radius);

// The colour of the secret-row box under its pegs or holes.
constexpr std::uint8_t SecretRowBoxColour = 14;

// What the secret row shows once it is drawn again: the holes empty, for a code to be entered
// there, or the pegs of the code.
enum class SecretRowShows { EmptyHoles, Pegs };

// Repaints the secret-row box with its empty holes or with the pegs of the code.
void DrawSecretRow(const Session& session, const Board& board, Code code, SecretRowShows shows);

// Covers the secret-row box with its closed lid, as while the code is hidden.
void ResetSecretRow(const Board& board);

// Empties guess row 1 to 12, pins and pegs, for reuse; the bevels and grooves stay as they are.
void ClearBoardRow(const Board& board, std::uint8_t row);

// The title button in these colours; it rests in box colour 14 with text colour 13.
void DrawTitleButton(const Board& board, std::uint8_t boxColour, std::uint8_t textColour);

// True when the left button is down with the pointer strictly inside the title button's frame;
// the button then flashes with a tone. It does not wait for the release: callers poll it.
bool TitleButtonHit(const Session& session, const Board& board);
