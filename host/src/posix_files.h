// The file system on POSIX systems.
#pragma once

#include <functional>
#include <utility>

#include "files.h"

namespace wendra {

// $XDG_DATA_HOME, or ~/.local/share.
Result<std::filesystem::path> xdgDataHome();

class PosixFiles final : public Files {
 public:
  // Whether writes and renames reach the disk before they answer. Only a benchmark
  // of what that costs turns it off.
  enum class Flush { ToDisk, No };

  // dataHome locates the per-user data folder.
  explicit PosixFiles(std::function<Result<std::filesystem::path>()> dataHome = xdgDataHome, Flush flush = Flush::ToDisk)
      : dataHome_(std::move(dataHome)), flush_(flush) {}

  std::optional<PathParts> split(const std::string& path) const override;
  Result<FileStatus> status(const std::string& path) override;
  Result<Bytes> read(const std::string& path) override;
  Result<Unit> write(const std::string& path, const Bytes& bytes) override;
  Result<Unit> rename(const std::string& from, const std::string& to) override;
  Result<Unit> flushFolder(const std::string& folder) override;
  Result<Unit> remove(const std::string& path) override;
  Result<Unit> createFolders(const std::filesystem::path& folder) override;
  Result<std::filesystem::path> userDataFolder() override { return dataHome_(); }

 private:
  std::function<Result<std::filesystem::path>()> dataHome_;
  Flush flush_;
};

}  // namespace wendra
