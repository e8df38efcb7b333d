// The host's eight commands: files anywhere the user may reach, the document
// named on the command line, and the per-user data store. Each handler works
// only from its request; nothing is kept between requests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ipc.h"

namespace wendra {

inline constexpr std::uint64_t kReadLimit = 268'435'456;

struct CommandEnv {
  std::vector<std::string> args;  // the command line without the program
  // The per-user data folder (on Linux $XDG_DATA_HOME), or why it is unknown.
  std::function<Result<std::filesystem::path>()> userDataFolder;
};

void addFileCommands(CommandTable& table, CommandEnv env);

// The system's text for an error code: "No such file or directory (os error 2)".
std::string osErrorText(int code);

Result<Bytes> readRoutine(const std::string& path);
// Writes through "TARGET.wendra-tmp" beside the target and a rename over it.
Result<Unit> writeRoutine(const std::string& path, const Bytes& bytes);

// The first argument naming a document by its extension, or nothing.
std::optional<std::string> commandLineFile(const std::vector<std::string>& args);

// $XDG_DATA_HOME, or ~/.local/share.
Result<std::filesystem::path> xdgDataHome();

}  // namespace wendra
