#include "posix_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace wendra {

namespace {

// "No such file or directory (os error 2)".
Error osError(int code) {
  return Error{std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

// Closes a descriptor on every path out of an operation.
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

}  // namespace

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

std::optional<PathParts> PosixFiles::split(const std::string& whole) const {
  std::string path = whole;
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
  PathParts parts{slash == std::string::npos ? "" : path.substr(0, slash + 1),
                  slash == std::string::npos ? path : path.substr(slash + 1)};
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return std::nullopt;
  return parts;
}

Result<FileStatus> PosixFiles::status(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return osError(errno);
  return FileStatus{S_ISREG(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

Result<Bytes> PosixFiles::read(const std::string& path) {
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

Result<Unit> PosixFiles::write(const std::string& path, const Bytes& bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return osError(errno);
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return osError(errno);
    written += static_cast<std::size_t>(n);
  }
  // Without this a power cut soon after could leave the name pointing at an empty file.
  if (flush_ == Flush::ToDisk && ::fsync(fd.get()) != 0) return osError(errno);
  if (fd.close() != 0) return osError(errno);
  return Unit{};
}

Result<Unit> PosixFiles::flushFolder(const std::string& folder) {
  if (flush_ == Flush::No) return Unit{};
  Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return osError(errno);
  // Some file systems cannot flush a folder; what they hold is as safe as they make it.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return osError(errno);
  return Unit{};
}

Result<Unit> PosixFiles::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return osError(errno);
  return Unit{};
}

Result<Unit> PosixFiles::remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return osError(errno);
  return Unit{};
}

Result<Unit> PosixFiles::createFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return osError(ec.value());
  return Unit{};
}

std::unique_ptr<Files> makePlatformFiles() { return std::make_unique<PosixFiles>(); }

}  // namespace wendra
