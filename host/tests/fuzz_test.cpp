// Random requests through the whole dispatcher: the host must answer every
// one exactly once, with a value or an error message, and never fail itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "commands.h"
#include "host.h"
#include "posix_files.h"

namespace wendra {
namespace {

namespace fs = std::filesystem;

// Dialogs answer at once as if the user had cancelled. They must call done before returning,
// because the test counts the answers as soon as onIpc is back.
class NullShell final : public Shell {
 public:
  Result<Unit> open(const AppContext&, ShellDelegate&) override { return Unit{}; }
  Result<Unit> run() override { return Unit{}; }
  void minimize() override {}
  void maximize() override {}
  void unmaximize() override {}
  void requestClose() override {}
  void destroy() override {}
  void setTitle(const std::string&) override {}
  void startMove() override {}
  WindowInfo info() const override { return {}; }
  void emit(std::string_view, const Json&) override {}
  void pickOpenFile(const OpenOptions&, std::function<void(std::optional<std::string>)> done) override { done({}); }
  void pickSavePath(const SaveOptions&, std::function<void(std::optional<std::string>)> done) override { done({}); }
  void showMessage(const MessageOptions&, std::function<void(bool)> done) override { done(false); }
  void print(const PrintOptions&, std::function<void(Result<bool>)> done) override { done(false); }
};

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  // A number from 0 to n - 1; n must be at least 1, or the range is invalid.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Text from an alphabet with the characters the commands care about; no
  // "/" so that no generated path leaves the test's folder.
  std::string text(int maxLength) {
    // Characters are drawn one byte at a time, so the two bytes of "ë" often come apart and, like
    // \xFF, give text that is not valid UTF-8.
    static const std::string kAlphabet = "ab.%25AZz+ \t\\~-_\xC3\xAB\xFF\x01\n";
    std::string s;
    for (int n = below(maxLength + 1); n > 0; --n) s += kAlphabet[below(static_cast<int>(kAlphabet.size()))];
    return s;
  }

  Json json(int depth) {
    // At depth 0 only the six scalar draws are left, which ends the recursion: json(2) nests at
    // most two containers. Text holds two of the draws and so comes up more often.
    switch (below(depth > 0 ? 8 : 6)) {
      case 0: return nullptr;
      case 1: return below(2) == 1;
      case 2: return below(1000) - 500;
      case 3: return below(1000) / 7.0;
      case 4:
      case 5: return text(12);
      case 6: {
        Json a = Json::array();
        for (int n = below(4); n > 0; --n) a.push_back(json(depth - 1));
        return a;
      }
      default: {
        Json o = Json::object();
        // A key drawn twice overwrites its earlier value, so the object may end up smaller than n.
        for (int n = below(4); n > 0; --n) o[key()] = json(depth - 1);
        return o;
      }
    }
  }

  std::string key() {
    static const char* kKeys[] = {"path", "name", "title", "event", "id", "options", "message", "x", "y", "target",
                                  "payload"};
    // Four keys in five are ones from the list, so that many requests get past the check for a
    // missing argument; the fifth is random text.
    return below(5) == 0 ? text(6) : kKeys[below(static_cast<int>(std::size(kKeys)))];
  }

  std::string command(const std::vector<std::string>& known) {
    // Half the requests name a registered command; the rest are random names, some under the
    // "window." prefix.
    switch (below(4)) {
      case 0: return text(10);
      case 1: return "window." + text(8);
      default: return known[below(static_cast<int>(known.size()))];
    }
  }

  Request request(const std::vector<std::string>& known) {
    Request r{command(known)};
    if (below(2) == 0) {
      Bytes body;
      for (const char c : text(40)) body.push_back(static_cast<std::uint8_t>(c));
      r.payload = body;
    } else {
      // One JSON payload in six is any value at all, such as null or an array, so handlers also
      // meet arguments that are not an object.
      r.payload = below(6) == 0 ? json(2) : [&] {
        Json o = Json::object();
        for (int n = below(4); n > 0; --n) o[key()] = json(2);
        return o;
      }();
    }
    for (int n = below(3); n > 0; --n) r.headers[key()] = text(16);
    return r;
  }

 private:
  std::mt19937 rng_;
};

TEST(Fuzz, EveryRandomRequestIsAnsweredOnceWithAValueOrAMessage) {
  char pattern[] = "/tmp/wendra-fuzz-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  // Kept so that later tests in the same process get their working folder back.
  const fs::path cwd = fs::current_path();
  // Relative paths the generator makes land in the test's folder.
  fs::current_path(dir);

  NullShell shell;
  CommandTable table;
  PosixFiles files([&]() -> Result<fs::path> { return dir / "share"; });
  addFileCommands(table, CommandEnv{{"prog", "x.md"}, files});
  Host host(shell, std::move(table));
  const std::vector<std::string> known = host.commands().names();

  // A fixed seed repeats the same requests on each run of a build, so a failure can be reproduced.
  Generator gen(20240611);
  for (int i = 0; i < 5000; ++i) {
    const Request request = gen.request(known);
    int answers = 0;
    std::optional<Answer> answer;
    ASSERT_NO_THROW(host.onIpc(kPageOrigin, request, [&](Answer a) {
      ++answers;
      answer = std::move(a);
    })) << request.command;
    // Zero means a request was dropped, two that it was answered twice. This check also guards the
    // dereference of answer below.
    ASSERT_EQ(answers, 1) << request.command;
    if (!answer->ok()) {
      EXPECT_FALSE(answer->error().empty()) << request.command;
    }
    // Whatever the answer, it goes out as a well-formed HTTP answer.
    const HttpAnswer http = encodeAnswer(*answer);
    EXPECT_TRUE(http.status == 200 || http.status == 400);
  }
  // Leaves the folder before it is deleted.
  fs::current_path(cwd);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace wendra
