// Read before every file of the layers above the platform (the engine, the mouse driver, the
// music player, the screens, the modes): the process and the machine are out of their reach.
// Ending the program goes through Halt, the environment and the files through the shell and the
// hosts, the text screen through the runtime, time through the host's clock; a use of any of
// these names is a compile error that says so.
#pragma once

// The standard headers that declare or use these names come first, so that their own text is read
// before the names are taken away; their include guards keep them from being read again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <shared_mutex>
// An older standard library (the web build's) may have no <stop_token> or <semaphore> yet.
#if __has_include(<stop_token>)
#include <stop_token>
#endif
#if __has_include(<semaphore>)
#include <semaphore>
#endif
#include <thread>

// Ending the process: Halt, after the exit chain.
#define exit(...) exit_is_not_for_the_game_layers_use_Halt
#define _Exit(...) _Exit_is_not_for_the_game_layers_use_Halt
#define quick_exit(...) quick_exit_is_not_for_the_game_layers_use_Halt
#define abort(...) abort_is_not_for_the_game_layers_use_Halt
#define system(...) system_is_not_for_the_game_layers

// The environment and the files: the shell and the hosts read them.
#define getenv(...) getenv_is_not_for_the_game_layers
#define fopen(...) fopen_is_not_for_the_game_layers
#define freopen(...) freopen_is_not_for_the_game_layers
#define ifstream ifstream_is_not_for_the_game_layers
#define ofstream ofstream_is_not_for_the_game_layers
#define fstream fstream_is_not_for_the_game_layers

// The standard streams: the text screen is the runtime's TextWrite.
#define printf(...) printf_is_not_for_the_game_layers_use_TextWrite
#define puts(...) puts_is_not_for_the_game_layers_use_TextWrite
#define fputs(...) fputs_is_not_for_the_game_layers_use_TextWrite
#define fprintf(...) fprintf_is_not_for_the_game_layers_use_TextWrite
#define fwrite(...) fwrite_is_not_for_the_game_layers_use_TextWrite
#define cout cout_is_not_for_the_game_layers_use_TextWrite
#define cerr cerr_is_not_for_the_game_layers_use_TextWrite
#define clog clog_is_not_for_the_game_layers_use_TextWrite

// Threads: the game runs on one; the host owns the tick's.
#define thread thread_is_not_for_the_game_layers
#define jthread jthread_is_not_for_the_game_layers

// The clock: the time of day is the runtime's GetTime and a pause its Delay, both the host's
// (Host::Now, Host::Delay), whose clock is virtual in the headless runner.
#define time(...) time_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define clock(...) clock_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define localtime(...) localtime_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define localtime_r(...) localtime_r_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define gmtime(...) gmtime_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define clock_gettime(...) clock_gettime_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define gettimeofday(...) gettimeofday_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
// std::chrono's clocks, and so their now(): durations stay, for arithmetic on the host's times.
#define system_clock system_clock_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define steady_clock steady_clock_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
#define high_resolution_clock \
  high_resolution_clock_is_not_for_the_game_layers_use_GetTime_the_hosts_clock
