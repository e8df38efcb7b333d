/*
 * Looks for a render node in /dev/dri and, without one, sets the renderer variable to cairo.
 */
#include "graphics.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wendra {

bool hasRenderNode() {
  std::error_code error;
  // A missing /dev/dri sets error, which ends the loop at once.
  for (auto it = std::filesystem::directory_iterator("/dev/dri", error); !error && it != std::filesystem::directory_iterator();
       it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool chooseSoftwareRenderer() {
  if (hasRenderNode() || std::getenv(kRendererVariable)) return false;
  return setenv(kRendererVariable, "cairo", 0) == 0;
}

}  // namespace wendra
