// A save of 100 MB through the write routine, with its flushes to the disk and
// without them, in the folder given (on the disk a user's documents are on).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "posix_files.h"

int main(int argc, char** argv) {
  using namespace wendra;
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  constexpr std::size_t kSize = 100 * 1024 * 1024;
  constexpr int kRuns = 5;
  Bytes data(kSize);
  std::mt19937_64 rng(11);
  for (std::size_t i = 0; i + 8 <= kSize; i += 8) {
    const std::uint64_t v = rng();
    for (int b = 0; b < 8; ++b) data[i + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "bench-save.wendra").string();
  for (const auto& [name, flush] : {std::pair{"flushed", PosixFiles::Flush::ToDisk}, std::pair{"unflushed", PosixFiles::Flush::No}}) {
    PosixFiles files(xdgDataHome, flush);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      const auto t0 = Clock::now();
      if (!writeRoutine(files, path, data)) {
        std::fprintf(stderr, "write bench: the save failed\n");
        return 1;
      }
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("bench host.save_100mb.%s.median %.1f ms\n", name, times[kRuns / 2]);
  }
  std::filesystem::remove(path);
  return 0;
}
