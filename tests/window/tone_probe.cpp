// tone_probe FILE RATE: the tones in a file of raw 32-bit float mono samples (what SDL's disk
// audio driver writes), one line each: "<start ms> <length ms> <hz>".
// tone_probe --end FILE RATE: how long the file is silent at its end, 0 when its last sample
// sounds, and its length: "<silent ms> <length ms>".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A sample this small is silence.
constexpr float Quiet = 1e-4f;

void PrintTones(const std::vector<float>& samples, double rate) {
  // A tone is a stretch of sound with no silence of 5 ms or more inside.
  const std::size_t gap = static_cast<std::size_t>(rate * 0.005);
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && std::fabs(samples[i]) < Quiet) ++i;
    if (i == samples.size()) break;
    const std::size_t start = i;
    std::size_t last = i;
    int signChanges = 0;
    float previous = samples[i];
    for (; i < samples.size() && i - last < gap; ++i) {
      if (std::fabs(samples[i]) < Quiet) continue;
      if ((samples[i] > 0) != (previous > 0)) ++signChanges;
      previous = samples[i];
      last = i;
    }
    const double seconds = static_cast<double>(last + 1 - start) / rate;
    std::printf("%.1f %.1f %.1f\n", 1000.0 * static_cast<double>(start) / rate, 1000.0 * seconds,
                signChanges / 2.0 / seconds);
  }
}

void PrintSilentEnd(const std::vector<float>& samples, double rate) {
  std::size_t silent = 0;
  while (silent < samples.size() && std::fabs(samples[samples.size() - 1 - silent]) < Quiet) {
    ++silent;
  }
  std::printf("%.3f %.1f\n", 1000.0 * static_cast<double>(silent) / rate,
              1000.0 * static_cast<double>(samples.size()) / rate);
}

}  // namespace

int main(int argc, char** argv) {
  const bool end = argc == 4 && std::string(argv[1]) == "--end";
  if (end) {
    ++argv;
    --argc;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: tone_probe [--end] FILE RATE\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "tone_probe: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    std::memcpy(&samples[i], bytes.data() + i * sizeof(float), sizeof(float));
  }
  const double rate = std::atof(argv[2]);
  if (end) {
    PrintSilentEnd(samples, rate);
  } else {
    PrintTones(samples, rate);
  }
  return 0;
}
