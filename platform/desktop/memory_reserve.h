// Memory held back from the start, so that running out of memory can still be told: throwing
// std::bad_alloc itself needs a little memory, and without it the program would end at once,
// past its own exit chain.
#pragma once

#include <functional>

// Takes the reserve and makes every failed allocation give it back before std::bad_alloc is
// thrown. False when not even the reserve can be had: the program then says it is out of memory
// and ends with OutOfMemoryExit. GuardedMain calls it first.
bool HoldMemoryReserve();

// The whole of a program's main: prepares the process (PrepareProcess, before anything is
// opened), takes the reserve, then runs `run` and returns its status.
// Memory that runs out, before `run` or inside it, is the one line "PROGRAM: out of memory" and
// OutOfMemoryExit; anything else thrown is "PROGRAM: " and its text, with status 1. (The game
// catches what it throws itself and ends through the exit chain; this is for what comes before.)
int GuardedMain(const char* program, const std::function<int()>& run);
