#pragma once

namespace wendra {

// Whether the machine has a graphics device to render with (a DRM render node).
// Without one, a web view's compositing runs on the software GL renderer, where it
// costs more than it saves: each frame of the window takes tens of milliseconds of
// every core, the first frame among them.
bool hasRenderNode();

}  // namespace wendra
