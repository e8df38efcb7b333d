/*
 * Runs the file and data-store commands through a real CommandTable and PosixFiles on a temporary
 * folder, then checks both the answer and what is left on disk. The fixture's json and raw build
 * the two request shapes, call dispatches them and keeps the answer, and error, value and data
 * turn it into something comparable. The data-folder callback points into the same temporary
 * folder, so a test can prepare or inspect the store directly. commandLineFile and xdgDataHome are
 * also called on their own, the latter with the environment put back afterwards.
 */
#include "commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "identity.h"
#include "posix_files.h"

namespace wendra {
namespace {

namespace fs = std::filesystem;

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A file that cannot be opened reads as an empty string, so tests of empty files check fs::exists
// or fs::file_size instead.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every command against a fresh temporary folder that also holds the data store.
class CommandsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, so the pattern has to be a writable array. The members
  // below are already constructed when this body runs, which is why table_ and files_ can be used
  // here.
  CommandsTest() {
    char pattern[] = "/tmp/wendra-commands-XXXXXX";
    dir_ = mkdtemp(pattern);
    addFileCommands(table_, CommandEnv{{"--flag", "/docs/Letter.DOCX", "notes.md"}, files_});
  }
  // Also runs after a failed ASSERT, which only returns from the test body.
  ~CommandsTest() override { fs::remove_all(dir_); }

  // The reply writes to a local, so this relies on the handler answering before dispatch returns.
  // A command that stays silent shows up as the error "no answer".
  Answer call(Request request) {
    std::optional<Answer> out;
    table_.dispatch(request, [&](Answer a) { out = std::move(a); });
    return out ? *out : Answer(fail("no answer"));
  }
  Answer json(std::string command, Json args) { return call(Request{std::move(command), std::move(args)}); }
  Answer raw(std::string command, Headers headers, std::string_view body) {
    return call(Request{std::move(command), bytes(body), std::move(headers)});
  }
  // The placeholders here and in value and data make an answer of the wrong kind compare unequal
  // and name itself in the failure text. Only a successful JSON null equals nullptr in value, for
  // instance.
  static std::string error(const Answer& a) { return a.ok() ? "(success)" : a.error(); }
  static Json value(const Answer& a) { return a.ok() && std::holds_alternative<Json>(a.value()) ? std::get<Json>(a.value()) : Json("(not JSON)"); }
  static std::string data(const Answer& a) {
    return a.ok() && std::holds_alternative<Bytes>(a.value())
               ? std::string(std::get<Bytes>(a.value()).begin(), std::get<Bytes>(a.value()).end())
               : "(no bytes)";
  }
  fs::path store() const { return dir_ / "share" / std::string(kAppId); }
  // Looks at the folder's direct entries only; a folder that does not exist holds none.
  bool hasTemporaryFile(const fs::path& folder) const {
    if (!fs::exists(folder)) return false;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().string().ends_with(".wendra-tmp")) return true;
    }
    return false;
  }

  fs::path dir_;
  bool noDataFolder_ = false;
  // The callback reads dir_ and noDataFolder_ when it is called, not when it is built. So it sees
  // the path assigned in the constructor body, and a test can set the flag midway to make the data
  // folder unavailable.
  PosixFiles files_{[this]() -> Result<fs::path> {
    if (noDataFolder_) return fail("no data folder");
    return dir_ / "share";
  }};
  CommandTable table_;
};

TEST_F(CommandsTest, ReadLimitAllowsExactly256MegabytesAndNotOneByteMore) {
  const fs::path atLimit = dir_ / "at-limit.bin";
  const fs::path over = dir_ / "over.bin";
  // Sparse files: the size is real, the disk use is not.
  fs::resize_file((std::ofstream(atLimit), atLimit), kReadLimit);
  // resize_file needs an existing file, so the comma expression first creates an empty one and
  // then yields its path.
  fs::resize_file((std::ofstream(over), over), kReadLimit + 1);
  Answer read = json("read_file", {{"path", atLimit.string()}});
  // Stops here on failure, because value() on an error would throw.
  ASSERT_TRUE(read.ok()) << error(read);
  EXPECT_EQ(std::get<Bytes>(read.value()).size(), kReadLimit);
  EXPECT_EQ(error(json("read_file", {{"path", over.string()}})), "File is too large to open (over 256 MB)");
  fs::create_directories(store());
  // A rename within the folder keeps the file sparse, where a copy might write out all of it.
  fs::rename(over, store() / "big.json");
  EXPECT_EQ(error(json("data_read", {{"name", "big.json"}})), "File is too large to open (over 256 MB)");
}

TEST_F(CommandsTest, ReadFailuresCarryTheSystemText) {
  fs::create_directories(dir_ / "folder");
  // The texts pair the system's message with its Linux error number: 2 is ENOENT and 21 is EISDIR.
  const std::pair<fs::path, std::string> cases[] = {
      {dir_ / "missing.docx", "No such file or directory (os error 2)"},
      {dir_ / "folder", "Is a directory (os error 21)"},
      {dir_ / "missing" / "x.docx", "No such file or directory (os error 2)"},
  };
  for (const auto& [path, text] : cases) EXPECT_EQ(error(json("read_file", {{"path", path.string()}})), text);
}

TEST_F(CommandsTest, WriteDecodesThePathHeader) {
  const std::string folder = dir_.string();
  std::string encodedFolder;
  // Encodes just the slashes, so "/tmp/a" becomes "%2Ftmp%2Fa". The header then has no folder
  // separator until it is decoded, which proves that decoding comes before the path is split.
  for (char c : folder) encodedFolder += c == '/' ? std::string("%2F") : std::string(1, c);
  // "%ZZ" has no hexadecimal digits and "%4" has one too few, so both stay as typed. "%FF" decodes
  // to a byte that is not UTF-8 and ends up as U+FFFD, the bytes EF BF BD. That last literal is in
  // two pieces because the "b" of "byte" would otherwise be read as part of the \xBD escape.
  const std::pair<std::string, std::string> cases[] = {
      {encodedFolder + "%2FZo%C3%AB%20%E2%82%AC.txt", "Zo\xC3\xAB \xE2\x82\xAC.txt"},
      {encodedFolder + "%2Fa%ZZb.txt", "a%ZZb.txt"},
      {folder + "/trailing%4", "trailing%4"},
      {folder + "/plus+sign.txt", "plus+sign.txt"},
      {encodedFolder + "%2Fbad%FFbyte.txt", "bad\xEF\xBF\xBD" "byte.txt"},
  };
  for (const auto& [header, name] : cases) {
    Answer a = raw("write_file", {{"path", header}}, "hello");
    ASSERT_TRUE(a.ok()) << header << ": " << error(a);
    EXPECT_EQ(value(a), nullptr);
    EXPECT_EQ(contents(dir_ / name), "hello") << name;
  }
}

TEST_F(CommandsTest, WriteRefusesMissingOrUnacceptablePathsAndJsonBodies) {
  const std::string target = (dir_ / "x.txt").string();
  struct Case {
    Request request;
    std::string error;
  };
  // The cases fix the order of the checks. A JSON body without the header answers "missing path",
  // and only with the header does it answer "expected raw body". A header with non-ASCII text or a
  // line break counts as missing. "%2F%2E%2E" is judged after decoding, as "/..", which names no
  // file.
  const Case cases[] = {
      {Request{"write_file", bytes("x"), {}}, "missing path"},
      {Request{"write_file", bytes("x"), {{"path", dir_.string() + "/Zo\xC3\xAB.txt"}}}, "missing path"},
      {Request{"write_file", bytes("x"), {{"path", "a\nb"}}}, "missing path"},
      {Request{"write_file", Json{{"path", target}}, {}}, "missing path"},
      {Request{"write_file", Json{{"path", target}}, {{"path", target}}}, "expected raw body"},
      {Request{"write_file", bytes("x"), {{"path", ""}}}, "bad path"},
      {Request{"write_file", bytes("x"), {{"path", "/"}}}, "bad path"},
      {Request{"write_file", bytes("x"), {{"path", dir_.string() + "/.."}}}, "bad path"},
      {Request{"write_file", bytes("x"), {{"path", "%2F%2E%2E"}}}, "bad path"},
  };
  for (const Case& c : cases) EXPECT_EQ(error(call(c.request)), c.error);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(CommandsTest, WriteReplacesTheTargetAndLeavesNoTemporaryFile) {
  const fs::path target = dir_ / "report.docx";
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // command runs. It is longer than the new text on purpose: writing "new" over it without
  // truncating would leave "new contents that are longer".
  std::ofstream(target) << "old contents that are longer";
  ASSERT_TRUE(raw("write_file", {{"path", target.string()}}, "new").ok());
  EXPECT_EQ(contents(target), "new");
  EXPECT_FALSE(hasTemporaryFile(dir_));
  // An empty body truncates, and creates a file that did not exist.
  ASSERT_TRUE(raw("write_file", {{"path", target.string()}}, "").ok());
  EXPECT_EQ(fs::file_size(target), 0u);
  ASSERT_TRUE(raw("write_file", {{"path", (dir_ / "new.txt").string()}}, "").ok());
  EXPECT_TRUE(fs::exists(dir_ / "new.txt"));
}

TEST_F(CommandsTest, FailedWritesLeaveTheOldTargetAndNoTemporaryFile) {
  // A missing folder fails when the temporary file is created.
  EXPECT_EQ(error(raw("write_file", {{"path", (dir_ / "nope" / "x.txt").string()}}, "x")),
            "No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(dir_ / "nope"));

  // A folder in the target's place makes the rename fail after the data is written.
  fs::create_directories(dir_ / "taken" / "inside");
  EXPECT_EQ(error(raw("write_file", {{"path", (dir_ / "taken").string()}}, "x")), "Is a directory (os error 21)");
  // The refused rename must leave the folder and what it holds alone.
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inside"));
  EXPECT_FALSE(hasTemporaryFile(dir_));

  // A file standing where the target's folder should be.
  const fs::path target = dir_ / "keep.txt";
  std::ofstream(target) << "kept";
  EXPECT_EQ(error(raw("write_file", {{"path", (target / "x").string()}}, "x")), "Not a directory (os error 20)");
  EXPECT_EQ(contents(target), "kept");
}

TEST_F(CommandsTest, AWriteThatRunsOutOfRoomKeepsTheOldTargetAndNoTemporaryFile) {
  const fs::path target = dir_ / "report.docx";
  std::ofstream(target) << "kept";
  // A file size limit stands in for a full disk: the temporary file is made
  // and partly written before the write fails.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise the
  // soft one again afterwards.
  rlimit small = saved;
  small.rlim_cur = 4096;
  // By default this signal ends the process; ignored, it lets the write fail with EFBIG, number
  // 27, instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The 10000 bytes pass the 4096 limit partway. The answer is kept and checked later, because the
  // limit holds for the whole process, including test output sent to a file, and has to be lifted
  // first.
  const Answer a = raw("write_file", {{"path", target.string()}}, std::string(10000, 'x'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(error(a), "File too large (os error 27)");
  EXPECT_EQ(contents(target), "kept");
  EXPECT_FALSE(hasTemporaryFile(dir_));
}

// Symbolic links are followed, so a link to a file counts. A folder does not, unlike in
// data_exists, which answers true for the folder "sub" in DataStoreRoundTrip.
TEST_F(CommandsTest, PathExistsOnlyForRegularFiles) {
  std::ofstream(dir_ / "file.txt") << "x";
  fs::create_directories(dir_ / "folder");
  fs::create_symlink(dir_ / "file.txt", dir_ / "link.txt");
  const std::pair<fs::path, bool> cases[] = {
      {dir_ / "file.txt", true}, {dir_ / "link.txt", true}, {dir_ / "folder", false}, {dir_ / "missing", false}};
  for (const auto& [path, exists] : cases) EXPECT_EQ(value(json("path_exists", {{"path", path.string()}})), exists);
}

TEST_F(CommandsTest, CommandLineFileIsTheFirstDocumentArgument) {
  EXPECT_EQ(value(json("cli_file", Json::object())), "/docs/Letter.DOCX");
  // Only the last extension counts, in any case: "x.docx.bak" is passed over and "y.Md" taken.
  // Arguments are not trimmed, so the trailing space spoils " spaced.md ". The file need not
  // exist, and the argument comes back unchanged.
  const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
      {{"--flag", "C:\\Docs\\Letter.DOCX", "notes.md"}, "C:\\Docs\\Letter.DOCX"},
      {{"C:\\Docs\\image.png"}, std::nullopt},
      {{"/no/such/file.wendra"}, "/no/such/file.wendra"},
      {{"a.HTM", "b.txt"}, "a.HTM"},
      {{" spaced.md "}, std::nullopt},
      {{"x.docx.bak", "y.Md"}, "y.Md"},
      {{"--automation"}, std::nullopt},
      {{"bad\xFF.docx", "ok.txt"}, "ok.txt"},  // not text: passed over rather than mangled
      {{}, std::nullopt},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(commandLineFile(args), expected);
}

TEST_F(CommandsTest, DataStoreRoundTrip) {
  ASSERT_FALSE(fs::exists(store()));
  EXPECT_EQ(value(json("data_exists", {{"name", "recovery.json"}})), false);
  EXPECT_TRUE(fs::is_directory(store())) << "the folder is made on every data_ command";
  // Deleting a name that is not there succeeds, while reading it is an error.
  EXPECT_EQ(value(json("data_delete", {{"name", "recovery.json"}})), nullptr);
  EXPECT_EQ(error(json("data_read", {{"name", "recovery.json"}})), "No such file or directory (os error 2)");

  // Removes the parent as well, so data_write has to create both folder levels itself.
  fs::remove_all(dir_ / "share");
  ASSERT_TRUE(raw("data_write", {{"name", "recovery.json"}}, R"({"html":"Zoë"})").ok());
  EXPECT_EQ(contents(store() / "recovery.json"), R"({"html":"Zoë"})");
  EXPECT_EQ(value(json("data_exists", {{"name", "recovery.json"}})), true);
  EXPECT_EQ(data(json("data_read", {{"name", "recovery.json"}})), R"({"html":"Zoë"})");
  EXPECT_FALSE(hasTemporaryFile(store()));
  EXPECT_EQ(value(json("data_delete", {{"name", "recovery.json"}})), nullptr);
  EXPECT_EQ(value(json("data_exists", {{"name", "recovery.json"}})), false);
  ASSERT_TRUE(raw("data_write", {{"name", "recovery.bad.json"}}, "x").ok());

  fs::create_directories(store() / "sub");
  EXPECT_EQ(value(json("data_exists", {{"name", "sub"}})), true);
  EXPECT_EQ(error(json("data_delete", {{"name", "sub"}})), "Is a directory (os error 21)");
}

TEST_F(CommandsTest, BadNamesFailInEveryDataCommand) {
  // "x..json" could not leave the folder, yet it is refused too: two dots in a row are enough.
  // Single dots between parts are fine, as "recovery.bad.json" shows above.
  for (const char* name : {"", "a/b", "a\\b", "..", "x..json", "../outside", "."}) {
    EXPECT_EQ(error(json("data_read", {{"name", name}})), "bad name") << name;
    EXPECT_EQ(error(json("data_exists", {{"name", name}})), "bad name") << name;
    EXPECT_EQ(error(json("data_delete", {{"name", name}})), "bad name") << name;
    EXPECT_EQ(error(raw("data_write", {{"name", name}}, "x")), "bad name") << name;
  }
  // An iterator equal to the end means dir_ is empty. Not even "share" was made, so the name is
  // checked before the store's folder is created.
  EXPECT_EQ(fs::directory_iterator(dir_) == fs::directory_iterator(), true) << "nothing was written anywhere";
}

TEST_F(CommandsTest, DataWriteHeaderAndBodyRules) {
  EXPECT_EQ(error(raw("data_write", {}, "x")), "missing name");
  EXPECT_EQ(error(raw("data_write", {{"name", "Zo\xC3\xAB"}}, "x")), "missing name");
  // The name is taken as it is, with no decoding.
  ASSERT_TRUE(raw("data_write", {{"name", "a%2Fb"}}, "x").ok());
  EXPECT_TRUE(fs::exists(store() / "a%2Fb"));
  EXPECT_EQ(error(call(Request{"data_write", Json::object(), {{"name", "r.json"}}})), "expected raw body");
  noDataFolder_ = true;
  EXPECT_EQ(error(raw("data_write", {{"name", "r.json"}}, "x")), "no data folder");
  EXPECT_EQ(error(json("data_exists", {{"name", "r.json"}})), "no data folder");
}

// Puts an environment variable back as it was when the test ends.
class SavedVariable {
 public:
  // Copies the value, since a later setenv may invalidate the pointer getenv returned. An unset
  // variable leaves value_ empty, which keeps it distinct from one set to an empty string. The
  // name is kept as a pointer and must outlive this object.
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* v = getenv(name)) value_ = v;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(XdgDataHome, UsesTheVariableOrTheHomeFolder) {
  SavedVariable data("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(xdgDataHome().value(), fs::path("/x/data"));
  setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
  setenv("HOME", "/home/zoe", 1);
  EXPECT_EQ(xdgDataHome().value(), fs::path("/home/zoe/.local/share"));
}

}  // namespace
}  // namespace wendra
