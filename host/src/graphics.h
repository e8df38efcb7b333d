#pragma once

namespace wendra {

// Whether the machine has a graphics device to render with (a DRM render node).
// Without one, a web view's compositing runs on the software GL renderer, where it
// costs more than it saves: each frame of the window takes tens of milliseconds of
// every core, the first frame among them.
bool hasRenderNode();

// The environment variable naming the toolkit's renderer.
inline constexpr const char* kRendererVariable = "GSK_RENDERER";

// Without a graphics device the toolkit's GL renderer also runs on the software
// rasterizer: setting it up holds the window's first frame for some 300 ms, and it
// keeps over 100 MB. Its cairo renderer draws the same window without either. Picks
// that renderer for this process, before the toolkit starts, unless the user named
// one; true when it did, so that programs started from the window are left to choose
// their own.
bool chooseSoftwareRenderer();

}  // namespace wendra
