/*
 * Checks how a request path is matched to a stored page file, how that file is inflated, and which
 * content type and security policy go with it. Most lookup and inflate tests run on a small table
 * that the fixture compresses itself, so they don't depend on the real page. One test then goes
 * through the files and scripts embedded in the program.
 */
#include "page_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "context.h"

namespace wendra {
namespace {

struct Stored {
  std::string path;
  std::vector<std::uint8_t> deflated;
  std::size_t size;
};

// compressBound gives the worst-case length, compress2 overwrites size with the real one, and the
// buffer is cut down to it. The result is a zlib stream with header and checksum. The size stored
// beside it is that of the text before compression.
Stored store(std::string path, const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<std::uint8_t> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return {std::move(path), std::move(out), text.size()};
}

class PageFilesTest : public ::testing::Test {
 protected:
  PageFilesTest() {
    // Keep /index.html first: the tests below drop it with begin() + 1 or damage table_[0].
    for (const char* path : {"/index.html", "/assets/index-1a2b.js", "/assets/index-1a2b.css", "/about.html",
                             "/guide/index.html", "/guide", "/docs/index.html"}) {
      stored_.push_back(store(path, std::string("contents of ") + path));
    }
    // Runs only after stored_ is complete, so growth of that vector can't move strings or buffers
    // that a table entry may refer to.
    for (const Stored& s : stored_) table_.push_back({s.path, s.deflated, s.size});
  }
  std::string served(std::string_view path) {
    const PageFile* file = findPageFile(table_, path);
    return file ? std::string(file->path) : "(none)";
  }
  std::vector<Stored> stored_;
  std::vector<PageFile> table_;
};

// For /docs there is neither an exact entry nor /docs.html, so the third try, /docs/index.html,
// wins. Paths with no match at all, even one ending in .js, get /index.html and not a null result.
TEST_F(PageFilesTest, LookupTriesThePathThenHtmlThenIndexThenFallsBackToIndex) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-1a2b.js", "/assets/index-1a2b.js"},
      {"/about", "/about.html"},
      {"/guide", "/guide"},  // the unchanged path wins over "/guide/index.html"
      {"/docs", "/docs/index.html"},
      {"/missing.js", "/index.html"},
      {"/assets/", "/index.html"},
      {"/ASSETS/index-1a2b.js", "/index.html"},  // paths are case-sensitive
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(served(path), expected) << path;
}

TEST_F(PageFilesTest, NoIndexMeansNothingToServe) {
  std::vector<PageFile> withoutIndex(table_.begin() + 1, table_.end());
  EXPECT_EQ(findPageFile(withoutIndex, "/nothing"), nullptr);
}

TEST_F(PageFilesTest, InflateGivesBackTheStoredBytes) {
  for (const PageFile& file : table_) {
    Result<Bytes> bytes = inflate(file);
    ASSERT_TRUE(bytes.ok()) << file.path;
    EXPECT_EQ(std::string(bytes.value().begin(), bytes.value().end()), "contents of " + std::string(file.path));
  }
}

// The first half flips every bit of one byte in the middle of a copy, leaving the length alone.
// The second keeps the stream intact but declares one byte too many, so inflate must also compare
// its output with the stated size.
TEST_F(PageFilesTest, InflateRefusesADamagedStream) {
  PageFile damaged = table_[0];
  std::vector<std::uint8_t> broken(damaged.deflated.begin(), damaged.deflated.end());
  broken[broken.size() / 2] ^= 0xFF;
  damaged.deflated = broken;
  EXPECT_FALSE(inflate(damaged).ok());
  PageFile wrongSize = table_[0];
  wrongSize.size += 1;
  EXPECT_FALSE(inflate(wrongSize).ok());
}

// Only a dot after the last slash starts an extension, and its case is ignored, as .SVG shows.
TEST(ContentType, FollowsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-9f.js", "text/javascript"},
      {"/assets/window-3c.js", "text/javascript"},
      {"/assets/index-9f.css", "text/css"},
      {"/logo.SVG", "image/svg+xml"},
      {"/font.woff2", "font/woff2"},
      {"/data.json", "application/json"},
      {"/v1.2/README", "application/octet-stream"},  // the dot is in a folder name
      {"/noext", "application/octet-stream"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(contentTypeFor(path), expected) << path;
}

TEST(EmbeddedPage, HoldsAnIndexAndTheInjectedScripts) {
  EXPECT_NE(findPageFile(embeddedPageFiles(), "/"), nullptr);
  // ASSERT rather than EXPECT, because the next line indexes the first script.
  ASSERT_EQ(injectedScripts().size(), 3u);
  EXPECT_NE(injectedScripts()[0].find("__WENDRA_IPC__"), std::string_view::npos);
  for (const PageFile& file : embeddedPageFiles()) EXPECT_TRUE(inflate(file).ok()) << file.path;
}

// Compared as one string, so order, spacing and semicolons all count. With no script-src, scripts
// fall under default-src 'self', which leaves inline ones blocked.
TEST(ContentSecurityPolicy, IsExactlyTheFiveDirectivesInOrder) {
  EXPECT_EQ(contentSecurityPolicy(),
            "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
            "connect-src ipc: ipc://localhost; font-src 'self' data:");
}

}  // namespace
}  // namespace wendra
