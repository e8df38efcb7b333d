// What the program is and how its one window looks; fixed at build time.
#pragma once

#include <string_view>

namespace wendra {

inline constexpr std::string_view kProductName = "Wendra";
inline constexpr std::string_view kVersion = "0.2.0";
inline constexpr std::string_view kDescription = "Wendra word processor";
// Names the per-user data folder and the desktop entry; never shown to the user.
inline constexpr std::string_view kAppId = "org.wendra.Wendra";

// The page is served from this scheme and host; IPC requests go to the ipc
// scheme at the same host.
inline constexpr std::string_view kPageScheme = "wendra";
inline constexpr std::string_view kIpcScheme = "ipc";
inline constexpr std::string_view kPageOrigin = "wendra://localhost";
inline constexpr std::string_view kIpcOrigin = "ipc://localhost";

struct WindowConfig {
  std::string_view label = "main";
  std::string_view page = "/index.html";
  std::string_view title = "Document1 - Wendra";
  int width = 1280;
  int height = 820;
  int minWidth = 720;
  int minHeight = 420;
  bool decorated = false;
  bool resizable = true;
  // Width of the zone along the frameless edges where a press starts a resize.
  int resizeBorder = 5;
};

}  // namespace wendra
