// Byte-level text helpers shared by the IPC layer and the command handlers.
#pragma once

#include <string>
#include <string_view>

namespace wendra {

// Replaces each "%" followed by two hexadecimal digits with the byte they
// denote; any other "%" and "+" stay as they are.
std::string percentDecode(std::string_view text);

bool isValidUtf8(std::string_view bytes);

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Visible ASCII (codes 32 to 126) and tabs; the empty value counts.
bool isAcceptedHeaderValue(std::string_view value);

}  // namespace wendra
