// The host's eight commands: files anywhere the user may reach, the document
// named on the command line, and the per-user data store. Each handler works
// only from its request; nothing is kept between requests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "ipc.h"

namespace wendra {

inline constexpr std::uint64_t kReadLimit = 268'435'456;

struct CommandEnv {
  std::vector<std::string> args;  // the command line without the program
  Files& files;  // outlives the command table
};

void addFileCommands(CommandTable& table, CommandEnv env);

// The whole file, if it is no larger than kReadLimit.
Result<Bytes> readRoutine(Files& files, const std::string& path);
// Writes through "TARGET.wendra-tmp" beside the target and a rename over it, each
// flushed to the disk, so that a crash or a power cut leaves the old or the new file.
Result<Unit> writeRoutine(Files& files, const std::string& path, const Bytes& bytes);

// The first argument naming a document by its extension, or nothing.
std::optional<std::string> commandLineFile(const std::vector<std::string>& args);

}  // namespace wendra
