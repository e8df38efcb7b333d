/*
 * Turns page requests into file operations and their answers. The registered handlers take a path
 * or a name from the request, out of its arguments or, where the body is the file's raw bytes, out
 * of a header, and act on it through the Files back end. Data-store names first pass entryPath,
 * which joins them to the program's own folder. Reads and writes of both kinds then share
 * readRoutine and writeRoutine, and a failed step's error text becomes the answer.
 */
#include "commands.h"

#include <algorithm>
#include <filesystem>

#include "identity.h"
#include "text.h"

namespace wendra {

namespace {

constexpr std::string_view kTooLarge = "File is too large to open (over 256 MB)";
constexpr std::string_view kTempSuffix = ".wendra-tmp";
constexpr std::string_view kDocumentSuffixes[] = {".docx", ".wendra", ".txt", ".md", ".html", ".htm"};

// Looks for ".." anywhere in the name, so "a..b" is refused along with "../x".
bool breaksNameRule(const std::string& name) {
  return name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}

// The entry path of a data-store name; the folder is made on every call.
Result<std::string> entryPath(const CommandEnv& env, const std::string& name) {
  // "." would name the folder itself; a write to it would land beside it.
  if (breaksNameRule(name) || name == ".") return fail("bad name");
  Result<std::filesystem::path> root = env.files.userDataFolder();
  if (!root) return fail(root.error());
  const std::filesystem::path folder = root.value() / std::string(kAppId);
  if (Result<Unit> made = env.files.createFolders(folder); !made) return fail(made.error());
  return (folder / name).string();
}

// An absent value and one that is not accepted get the same error, the text in missing.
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

// get() throws if the value is not a string, so the keys read here are ones their command
// registers as ArgType::String.
std::string stringArg(const Request& request, const char* key) { return request.args()[key].get<std::string>(); }

}  // namespace

Result<Bytes> readRoutine(Files& files, const std::string& path) {
  Result<FileStatus> status = files.status(path);
  if (!status) return fail(status.error());
  // Tested before the read, so an oversized file is refused without being loaded. A file of
  // exactly kReadLimit bytes still passes.
  if (status.value().size > kReadLimit) return fail(std::string(kTooLarge));
  return files.read(path);
}

Result<Unit> writeRoutine(Files& files, const std::string& path, const Bytes& bytes) {
  const std::optional<PathParts> parts = files.split(path);
  if (!parts) return fail("bad path");
  // For "/docs/a.wendra" this is "/docs/a.wendra.wendra-tmp". Both names lie in one folder because
  // a rename cannot move a file to another file system.
  const std::string temp = parts->folder + parts->name + std::string(kTempSuffix);
  Result<Unit> replaced = files.write(temp, bytes);
  if (replaced) replaced = files.rename(temp, path);
  if (!replaced) {
    // The answer is the failed step's error, whatever becomes of the temporary.
    static_cast<void>(files.remove(temp));
    return fail(replaced.error());
  }
  // The rename is the document's only copy now: it must survive a power cut too.
  return files.flushFolder(parts->folder);
}

std::optional<std::string> commandLineFile(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // A path that is not text cannot be answered without mangling it.
    if (!isValidUtf8(arg)) continue;
    // Only this copy is lowercased: "Report.DOCX" matches ".docx" and is returned in its own
    // spelling.
    std::string lower = arg;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view suffix : kDocumentSuffixes) {
      // The size test must come first: for an argument shorter than the suffix the unsigned
      // subtraction wraps, and compare() throws.
      if (lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return arg;
      }
    }
  }
  return std::nullopt;
}

void addFileCommands(CommandTable& table, CommandEnv env) {
  const std::vector<ArgSpec> pathArg{{"path", ArgType::String}};
  const std::vector<ArgSpec> nameArg{{"name", ArgType::String}};

  // files binds to the object that env.files refers to, not to env itself, which ends with this
  // function.
  table.addSync("read_file", pathArg,
                [&files = env.files](const Request& r) { return bytes(readRoutine(files, stringArg(r, "path"))); });

  // The path is percent-encoded to fit in a header: "/a%20b" stands for "/a b".
  table.addSync("write_file", {}, [&files = env.files](const Request& r) -> Answer {
    Result<std::string> header = headerValue(r, "path", "missing path");
    if (!header) return fail(header.error());
    const std::string path = toValidUtf8(percentDecode(header.value()));
    if (!r.raw()) return fail("expected raw body");
    return done(writeRoutine(files, path, *r.raw()));
  });

  table.addSync("path_exists", pathArg, [&files = env.files](const Request& r) {
    Result<FileStatus> status = files.status(stringArg(r, "path"));
    // A folder, a device and a failed status all answer false.
    return answer(status && status.value().regular);
  });

  table.addSync("cli_file", {}, [args = env.args](const Request&) {
    const std::optional<std::string> file = commandLineFile(args);
    return answer(file ? Json(*file) : Json(nullptr));
  });

  table.addSync("data_read", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    return bytes(readRoutine(env.files, path.value()));
  });

  table.addSync("data_write", {}, [env](const Request& r) -> Answer {
    Result<std::string> name = headerValue(r, "name", "missing name");
    if (!name) return fail(name.error());
    Result<std::string> path = entryPath(env, name.value());
    if (!path) return fail(path.error());
    if (!r.raw()) return fail("expected raw body");
    return done(writeRoutine(env.files, path.value(), *r.raw()));
  });

  table.addSync("data_exists", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    // Unlike path_exists, this is true for whatever is at the path, a folder included.
    return answer(env.files.status(path.value()).ok());
  });

  table.addSync("data_delete", nameArg, [env](const Request& r) -> Answer {
    Result<std::string> path = entryPath(env, stringArg(r, "name"));
    if (!path) return fail(path.error());
    // A failed status counts as absence, so deleting an entry that is not there answers like a
    // real deletion and can be repeated.
    if (!env.files.status(path.value())) return answer(nullptr);
    return done(env.files.remove(path.value()));
  });
}

}  // namespace wendra
