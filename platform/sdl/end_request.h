// The request to end the program, and its ending: SIGINT, SIGTERM and the window's close ask,
// the program's thread takes the request up at its next call to the host (woken from its sleep),
// and the tick thread watches that it does. Shared by those threads and the signal handlers, so
// it lives here, in one place, and nowhere else.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Makes SIGINT and SIGTERM ask the program to end, instead of ending it at once. Called once,
// before any other function here.
void InstallEndSignals();

// Asks the program to end; safe in a signal handler and on any thread.
void RequestEnd();
bool EndRequested();

// The program's thread has taken the request up, or has come to its end by itself: what is left
// is closing the window and the sound device.
void MarkEnding();
bool EndingUnderWay();

// The window host's poll word (Host::PollWord): RequestEnd sets HostWantsCall in it, so that a
// program that only polls (a long search) calls the host and ends.
std::atomic<std::uint32_t>& ProgramPollWord();

// A descriptor that the program's thread sleeps on beside the display's (poll for reading): it
// becomes readable when RequestEnd or WakeProgram comes, and stays so until DrainProgramWake.
int ProgramWakeFd();
// Wakes the program's thread from its sleep; safe in a signal handler and on any thread.
void WakeProgram();
void DrainProgramWake();

// Sleeps until `deadline` of the steady clock, or until RequestEnd or WakeSleeper comes first, or
// `alsoFd` (when not -1) becomes readable: true in that last case.
bool SleepUntilWoken(std::chrono::steady_clock::time_point deadline, int alsoFd = -1);
void WakeSleeper();
