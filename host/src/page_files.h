// The page's production build, compiled into the program compressed, and the
// rules by which the page's scheme answers a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "result.h"

namespace wendra {

struct PageFile {
  std::string_view path;  // URL path, starting with "/"
  std::span<const std::uint8_t> deflated;  // zlib stream
  std::size_t size;  // size once inflated
};

// Generated at build time from the page build (see tools/embed.cpp).
std::span<const PageFile> embeddedPageFiles();

// The scripts run in every page before the page's own, in order.
std::span<const std::string_view> injectedScripts();

// "/" is "/index.html"; any other path is tried unchanged, then with ".html",
// then with "/index.html"; anything still unknown is answered with "/index.html".
// Null only when the table has no "/index.html" either.
const PageFile* findPageFile(std::span<const PageFile> files, std::string_view path);

std::string_view contentTypeFor(std::string_view path);

Result<std::vector<std::uint8_t>> inflate(const PageFile& file);

}  // namespace wendra
