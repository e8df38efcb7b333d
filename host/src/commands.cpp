#include "commands.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "identity.h"
#include "text.h"

namespace wendra {

namespace {

constexpr std::string_view kTooLarge = "File is too large to open (over 256 MB)";
constexpr std::string_view kTempSuffix = ".wendra-tmp";
constexpr std::string_view kDocumentSuffixes[] = {".docx", ".wendra", ".txt", ".md", ".html", ".htm"};

Error osError(int code) { return Error{osErrorText(code)}; }

// Closes a descriptor on every path out of a routine.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error a deferred write may surface only here.
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// The folder part and the final file name of a path, as the write routine
// needs them; no name for "", "/", and paths ending in "..".
struct Split {
  std::string folder;
  std::string name;
};

std::optional<Split> splitPath(std::string path) {
  // "a/b/" and "a/b/." name b, as the file system reads them.
  for (;;) {
    if (path.size() > 1 && path.back() == '/') {
      path.pop_back();
    } else if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0) {
      path.erase(path.size() - 2);
    } else {
      break;
    }
  }
  const std::size_t slash = path.rfind('/');
  Split split{slash == std::string::npos ? "" : path.substr(0, slash + 1),
              slash == std::string::npos ? path : path.substr(slash + 1)};
  if (split.name.empty() || split.name == "." || split.name == "..") return std::nullopt;
  return split;
}

bool breaksNameRule(const std::string& name) {
  return name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}

// The entry path of a data-store name; the folder is made on every call.
Result<std::string> entryPath(const CommandEnv& env, const std::string& name) {
  // "." would name the folder itself; a write to it would land beside it.
  if (breaksNameRule(name) || name == ".") return fail("bad name");
  Result<std::filesystem::path> root = env.userDataFolder();
  if (!root) return fail(root.error());
  const std::filesystem::path folder = root.value() / std::string(kAppId);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return osError(ec.value());
  return (folder / name).string();
}

Result<std::string> headerValue(const Request& request, std::string_view name, std::string_view missing) {
  const std::string* value = request.header(name);
  if (!value || !isAcceptedHeaderValue(*value)) return fail(std::string(missing));
  return *value;
}

Answer done(Result<Unit> result) {
  if (!result) return fail(result.error());
  return answer(nullptr);
}

Answer bytes(Result<Bytes> result) {
  if (!result) return fail(result.error());
  return Value(std::move(result.value()));
}

std::string stringArg(const Request& request, const char* key) { return request.args()[key].get<std::string>(); }

}  // namespace

std::string osErrorText(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

Result<Bytes> readRoutine(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return osError(errno);
  if (static_cast<std::uint64_t>(info.st_size) > kReadLimit) return fail(std::string(kTooLarge));
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return osError(errno);
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return osError(errno);
  // The open file's size sizes the buffer; a file that grew meanwhile is read on.
  Bytes data(static_cast<std::size_t>(std::max<off_t>(opened.st_size, 0)));
  std::size_t used = 0;
  std::uint8_t more[64 * 1024];
  for (;;) {
    const bool full = used == data.size();
    const ssize_t n = full ? ::read(fd.get(), more, sizeof more) : ::read(fd.get(), data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return osError(errno);
    if (n == 0) break;
    if (full) data.insert(data.end(), more, more + n);
    used += static_cast<std::size_t>(n);
  }
  data.resize(used);
  return data;
}

Result<Unit> writeRoutine(const std::string& path, const Bytes& bytes) {
  const std::optional<Split> split = splitPath(path);
  if (!split) return fail("bad path");
  const std::string temp = split->folder + split->name + std::string(kTempSuffix);
  const auto failed = [&](int code) {
    ::unlink(temp.c_str());
    return osError(code);
  };
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return failed(errno);
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    written += static_cast<std::size_t>(n);
  }
  if (fd.close() != 0) return failed(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return failed(errno);
  return Unit{};
}

std::optional<std::string> commandLineFile(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // A path that is not text cannot be answered without mangling it.
    if (!isValidUtf8(arg)) continue;
    std::string lower = arg;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view suffix : kDocumentSuffixes) {
      if (lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return arg;
      }
    }
  }
  return std::nullopt;
}

Result<std::filesystem::path> xdgDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg);
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return fail("could not determine the user's data folder");
  return std::filesystem::path(home) / ".local" / "share";
}

void addFileCommands(CommandTable& table, CommandEnv env) {
  const std::vector<ArgSpec> pathArg{{"path", ArgType::String}};
  const std::vector<ArgSpec> nameArg{{"name", ArgType::String}};

  table.addSync("read_file", pathArg, [](const Request& r) { return bytes(readRoutine(stringArg(r, "path"))); });

  table.addSync("write_file", {}, [](const Request& r) -> Answer {
    Result<std::string> header = headerValue(r, "path", "missing path");
    if (!header) return fail(header.error());
    const std::string path = toValidUtf8(percentDecode(header.value()));
    if (!r.raw()) return fail("expected raw body");
    return done(writeRoutine(path, *r.raw()));
  });

  table.addSync("path_exists", pathArg, [](const Request& r) {
    struct stat info {};
    return answer(::stat(stringArg(r, "path").c_str(), &info) == 0 && S_ISREG(info.st_mode));
  });

  table.addSync("cli_file", {}, [args = env.args](const Request&) {
    const std::optional<std::string> file = commandLineFile(args);
    return answer(file ? Json(*file) : Json(nullptr));
  });

  table.addSync("data_read", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    return bytes(readRoutine(path.value()));
  });

  table.addSync("data_write", {}, [env](const Request& r) -> Answer {
    Result<std::string> name = headerValue(r, "name", "missing name");
    if (!name) return fail(name.error());
    Result<std::string> path = entryPath(env, name.value());
    if (!path) return fail(path.error());
    if (!r.raw()) return fail("expected raw body");
    return done(writeRoutine(path.value(), *r.raw()));
  });

  table.addSync("data_exists", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    struct stat info {};
    return answer(::stat(path.value().c_str(), &info) == 0);
  });

  table.addSync("data_delete", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    struct stat info {};
    if (::stat(path.value().c_str(), &info) != 0) return answer(nullptr);
    if (::unlink(path.value().c_str()) != 0) return osError(errno);
    return answer(nullptr);
  });
}

}  // namespace wendra
