/*
 * Pins the edge cases of three text helpers: percent-decoding, repair of invalid UTF-8, and the
 * check on header values.
 */
#include "text.h"

#include <gtest/gtest.h>

namespace wendra {
namespace {

// Decoding never fails: a percent without two hex digits stays as it is. In "%%41" the first
// percent is kept and the rest becomes A.
TEST(PercentDecode, DecodesOnlyAPercentWithTwoHexDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"C%3A%5CDocs%5CZo%C3%AB%20%E2%82%AC.txt", "C:\\Docs\\Zo\xC3\xAB \xE2\x82\xAC.txt"},
      {"C%3A%5Ca%ZZb.txt", "C:\\a%ZZb.txt"},
      {"a%4", "a%4"},
      {"a%", "a%"},
      {"%41%4a%4A", "AJJ"},
      {"a+b", "a+b"},
      {"%%41", "%A"},
      {"%2541", "%41"},  // decoded once only
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percentDecode(in), out) << in;
}

TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
  // "\xFF" "b" is split because b is a hex digit and would join the escape.
  const std::pair<std::string, std::string> cases[] = {
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC3", "\xEF\xBF\xBD"},                      // cut short
      {"\xE2\x82", "\xEF\xBF\xBD"},                  // a prefix counts once
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is no prefix
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(toValidUtf8(in), out);
    // Ties the two functions together: text is valid exactly when repair leaves it unchanged.
    EXPECT_EQ(isValidUtf8(in), in == out);
  }
}

// The accepted range runs from space to tilde, plus tab; an empty value passes.
TEST(HeaderValue, AcceptsVisibleAsciiAndTabsOnly) {
  for (const char* ok : {"", "C%3A%5Cx.txt", "recovery.json", "a\tb", " ~"}) EXPECT_TRUE(isAcceptedHeaderValue(ok)) << ok;
  for (const char* bad : {"Zo\xC3\xAB", "a\nb", "a\rb", "\x7f", "\x1f", "\xEB"}) EXPECT_FALSE(isAcceptedHeaderValue(bad));
}

}  // namespace
}  // namespace wendra
