/*
 * Answers a URL path from a table of compressed files: findPageFile picks the entry,
 * contentTypeFor derives a type from the extension, and inflate unpacks the bytes. The functions
 * share no state. The entry returned points into the caller's table, which must outlive it.
 */
#include "page_files.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace wendra {

namespace {

const PageFile* exact(std::span<const PageFile> files, std::string_view path) {
  auto it = std::find_if(files.begin(), files.end(), [&](const PageFile& f) { return f.path == path; });
  return it == files.end() ? nullptr : &*it;
}

}  // namespace

const PageFile* findPageFile(std::span<const PageFile> files, std::string_view path) {
  const std::string index = "/index.html";
  if (path.empty() || path == "/") return exact(files, index);
  const std::string p(path);
  // Because the index page comes last, a missing "/logo.png" yields that page and not null. The
  // entry's own path, not the requested one, then tells the right content type.
  for (const std::string& candidate : {p, p + ".html", p + "/index.html", index}) {
    if (const PageFile* f = exact(files, candidate)) return f;
  }
  return nullptr;
}

std::string_view contentTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain"},
  }};
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot counts only after the last slash: "/v1.2/readme" has no extension and gets the fallback
  // type, while "/A.PNG" is lowered to ".png" and matches.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [suffix, type] : kTypes) {
      if (suffix == ext) return type;
    }
  }
  return "application/octet-stream";
}

Result<std::vector<std::uint8_t>> inflate(const PageFile& file) {
  std::vector<std::uint8_t> out(file.size);
  // Goes in as the room in out and comes back as the bytes written. A stream longer than file.size
  // makes uncompress fail; a shorter one is caught by comparing the sizes.
  uLongf outSize = static_cast<uLongf>(out.size());
  const int rc = uncompress(out.data(), &outSize, file.deflated.data(), static_cast<uLong>(file.deflated.size()));
  if (rc != Z_OK || outSize != out.size()) {
    return fail("damaged page file " + std::string(file.path));
  }
  return out;
}

}  // namespace wendra
