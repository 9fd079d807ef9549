// The runtime services the game uses by role: delay, tone, time of day, random numbers, keys,
// the text screen and the exit chain. Each goes to the host.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/random.h"
#include "platform/shown_screen.h"
#include "platform/time_of_day.h"

void Delay(int ms);

// Shows the screen now. The host shows changes by itself at input reads and delays; an effect that
// draws and at once erases calls this between the two, so that it is seen.
void PresentScreen();

// Work that goes on without waiting (the strategies) calls it between two of its steps: the host
// may take in its events and show the picture, and on a page give the browser its turn now and
// then. Never waits for input.
void BetweenSteps();

// The user ends the program from inside work that polls as it goes (the right button at a node of
// the search): graphics closed and Halt(code), at once where the host can (the window, the
// runner); on the page once the work is back (the call returns meanwhile, and may come again).
void EndFromWork(int code);

// The PC speaker at hz, until NoSound.
void Sound(int hz);
void NoSound();

TimeOfDay GetTime();

// Seeds the program's one generator (RandomBelow) from the time of day, or from the host's
// override. Start-up calls it once.
void Randomize();

// One key, as the host delivers it: special keys as 0 and then their scan code.
int ReadKey();

// Tells the host which screen now takes over the pointer (see Host::ScreenShown).
void AnnounceScreen(const ShownScreen& screen);
// Tells the host which row the code entry now fills (see Host::EntryStarted).
void AnnounceEntry(int row);

// While one lives, the right button ends the program, and the host knows it
// (Host::RightButtonEndsProgram): the code entry, the computer's play on the board and the
// searches make one for as long as they end the program on it. They do not nest.
class RightButtonEnds {
 public:
  RightButtonEnds();
  ~RightButtonEnds();
  RightButtonEnds(const RightButtonEnds&) = delete;
  RightButtonEnds& operator=(const RightButtonEnds&) = delete;
};

void TextWrite(std::string_view text);
void TextWriteLine(std::string_view text);
void TextClear();
std::string TextReadLine();

// The exit chain: procedures run at every end of the program, the one added last first.
using ExitProc = void (*)();
void AddExitProc(ExitProc procedure);

// The exit code of a heap allocation that fails, as the runtime's own.
constexpr int OutOfMemoryExit = 203;

// The one way out: runs the exit chain, closes graphics if they are open and ends the process
// with the code. Closing the window and the signals SIGINT and SIGTERM end the program through it
// with code 1.
[[noreturn]] void Halt(int code);
