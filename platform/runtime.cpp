// The runtime services over the host, and the exit chain.
#include "platform/runtime.h"

#include <vector>

#include "platform/graphics.h"
#include "platform/host.h"

namespace {

Host* theHost = nullptr;
// For a host that keeps no word, and before any host: a word that always asks to be called.
std::atomic<std::uint32_t> AlwaysCall{HostWantsCall};

std::vector<ExitProc>& ExitChain() {
  static std::vector<ExitProc> chain;
  return chain;
}

}  // namespace

std::atomic<std::uint32_t>* host_state::pollWord = &AlwaysCall;

void SetHost(Host* host) {
  theHost = host;
  host_state::pollWord = host ? &host->PollWord() : &AlwaysCall;
}
std::atomic<std::uint32_t>& Host::PollWord() {
  return AlwaysCall;
}
Host& TheHost() {
  return *theHost;
}
bool HasHost() {
  return theHost != nullptr;
}

void Delay(int ms) {
  if (ms > 0) TheHost().Delay(ms);
}

void PresentScreen() {
  TheHost().Present();
}

void BetweenSteps() {
  TheHost().BetweenSteps();
}

void EndFromWork(int code) {
  TheHost().EndFromWork(code);
}

void Host::EndFromWork(int code) {
  CloseGraph();
  Halt(code);
}

void Sound(int hz) {
  if (hz > 0) TheHost().Tone(hz);
}

void NoSound() {
  TheHost().ToneOff();
}

TimeOfDay GetTime() {
  return TheHost().Now();
}

void Randomize() {
  std::uint64_t seed = 0;
  if (!TheHost().SeedOverride(seed)) seed = static_cast<std::uint64_t>(HundredthsOfDay(GetTime()));
  SeedRandom(seed);
}

int ReadKey() {
  return TheHost().ReadKey();
}

void AnnounceScreen(const ShownScreen& screen) {
  TheHost().ScreenShown(screen);
}

void AnnounceEntry(int row) {
  TheHost().EntryStarted(row);
}

RightButtonEnds::RightButtonEnds() {
  TheHost().RightButtonEndsProgram(true);
}

RightButtonEnds::~RightButtonEnds() {
  TheHost().RightButtonEndsProgram(false);
}

void TextWrite(std::string_view text) {
  TheHost().TextWrite(text);
}

void TextWriteLine(std::string_view text) {
  TheHost().TextWrite(text);
  TheHost().TextWrite("\n");
}

void TextClear() {
  TheHost().TextClear();
}

std::string TextReadLine() {
  return TheHost().TextReadLine();
}

void AddExitProc(ExitProc procedure) {
  ExitChain().push_back(procedure);
}

void Halt(int code) {
  // An exit procedure may end the program itself (by Halt again); each runs once.
  std::vector<ExitProc>& chain = ExitChain();
  while (!chain.empty()) {
    const ExitProc procedure = chain.back();
    chain.pop_back();
    procedure();
  }
  if (GraphicsOpen()) CloseGraph();
  TheHost().End(code);
  // End never returns; the compiler cannot see that through the virtual call.
  __builtin_unreachable();
}
