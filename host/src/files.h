// The platform interface for the file system: what the file and data-store
// commands need from it. The commands see only this; the POSIX back end lives
// in posix_files.cpp and a Windows one could sit beside it. A failed operation
// answers the system's text for its error code, as the page shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ipc.h"
#include "result.h"

namespace wendra {

// A path cut before its final file name.
struct PathParts {
  std::string folder;  // with its final separator; empty for a bare name
  std::string name;
};

struct FileStatus {
  bool regular = false;  // a regular file rather than a folder or a device
  std::uint64_t size = 0;
};

class Files {
 public:
  Files() = default;
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;
  virtual ~Files() = default;

  // Nothing when the path has no final file name: empty, a bare root or
  // drive, or ending in "..".
  virtual std::optional<PathParts> split(const std::string& path) const = 0;
  // What is at the path, following symbolic links.
  virtual Result<FileStatus> status(const std::string& path) = 0;
  // The whole file, read to its end even if it grew since its status.
  virtual Result<Bytes> read(const std::string& path) = 0;
  // Creates the file or empties it, writes all the bytes to it and, unless told
  // otherwise, has them on the disk before it answers.
  virtual Result<Unit> write(const std::string& path, const Bytes& bytes) = 0;
  // Replaces a file at to in the same step.
  virtual Result<Unit> rename(const std::string& from, const std::string& to) = 0;
  // Has the folder's entries (a rename into it) on the disk; empty for the current folder.
  virtual Result<Unit> flushFolder(const std::string& folder) = 0;
  virtual Result<Unit> remove(const std::string& path) = 0;
  // The folder and any missing parent.
  virtual Result<Unit> createFolders(const std::filesystem::path& folder) = 0;
  // The per-user application-data folder, or why it cannot be determined.
  virtual Result<std::filesystem::path> userDataFolder() = 0;
};

// The back end of the platform this program was built for.
std::unique_ptr<Files> makePlatformFiles();

}  // namespace wendra
