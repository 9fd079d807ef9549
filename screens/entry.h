// Code entry and answers on the board: pegs dragged from the colour column into a row, pins
// clicked from their sources, and the flights that carry the computer's pegs and pins.
#pragma once

#include <cstdint>

#include "engine/code.h"
#include "screens/board.h"
#include "screens/session.h"

// The user fills the holes of the row from left to right by dragging pegs from the colour column;
// row 0 is the secret row, rows 1 to 12 the guess rows. Returns when every hole is filled, with
// the pointer hidden. The right button, down while no peg is dragged, closes graphics and ends the
// program with exit code 1.
void EnterCode(const Session& session, const Board& board, Code& code, std::uint8_t row);

// The colour of the peg that a press at (x, y) takes from the colour column, 0 for none: inside
// the strip of the palette pegs, on a peg's colour and not on its outline or the column around
// it. On a monochrome monitor a press on a peg's letter takes the peg too.
std::uint8_t PegTakenAt(const Session& session, const Board& board, std::int16_t x, std::int16_t y);

// The user answers guess row 1 to 12 by clicking the black and white pin sources; each pin flies
// into the next pin hole. Returns when every pin hole is filled or the title button is hit; pins
// not given count as neither.
void EnterAnswer(const Session& session, const Board& board, std::uint8_t& blacks,
                 std::uint8_t& whites, std::uint8_t row);

// Flies the pegs of the code, each from its colour's place in the colour column, into guess row
// 1 to 12.
void ShowGuess(const Session& session, const Board& board, Code code, std::uint8_t row);

// Flies the black pins, then the white ones, into the pin holes of guess row 1 to 12.
void ShowAnswer(const Session& session, const Board& board, std::uint8_t blacks,
                std::uint8_t whites, std::uint8_t row);

// A peg or pin flying from (x0, y0) to (x1, y1): one frame every 5 pixels of the longer axis,
// each standing for SpeedFactor ms. Leaves the screen as it found it: the caller draws the piece
// where it lands.
void FlyPeg(const Session& session, std::uint8_t colour, std::uint8_t radius, std::int32_t x0,
            std::int32_t x1, std::int32_t y0, std::int32_t y1);

// One frame of a flight: the piece drawn over the screen for SpeedFactor ms, then the patch
// under it put back.
void FlightFrame(const Session& session, std::int16_t x, std::int16_t y, std::uint8_t colour,
                 std::uint8_t radius);
