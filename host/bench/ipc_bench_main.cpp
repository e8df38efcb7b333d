// The program as built, plus one large page file "/bench.bin" and a policy
// that lets the page fetch it: the benchmark compares IPC transfers with a
// bare fetch from the page's own scheme in the same web view.
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "startup.h"

int main(int argc, char** argv) {
  using namespace wendra;
  const std::size_t size = std::strtoull(std::getenv("WENDRA_BENCH_BYTES") ? std::getenv("WENDRA_BENCH_BYTES") : "104857600", nullptr, 10);
  std::vector<std::uint8_t> data(size);
  std::mt19937_64 rng(7);
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t v = rng();
    for (int b = 0; b < 8; ++b) data[i + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  // Stored, not compressed: random bytes do not shrink, and inflating stored
  // blocks costs next to nothing.
  uLongf storedSize = compressBound(static_cast<uLong>(size));
  std::vector<std::uint8_t> stored(storedSize);
  compress2(stored.data(), &storedSize, data.data(), static_cast<uLong>(size), 0);
  stored.resize(storedSize);

  std::vector<PageFile> files;
  return startHost(std::vector<std::string>(argv + 1, argv + argc), [&](AppContext& context) {
    files.assign(context.pageFiles.begin(), context.pageFiles.end());
    files.push_back({"/bench.bin", stored, size});
    context.pageFiles = files;
    const std::string connect = "connect-src ipc: ipc://localhost";
    std::string& policy = context.contentSecurityPolicy;
    policy.insert(policy.find(connect) + connect.size(), " 'self'");
  });
}
