/*
 * Draws the icon from geometry in a unit square, so one set of shapes serves each size.
 * programIcon asks drawIcon for one picture per entry of kIconSizes, and drawIcon tests a grid of
 * sample points in each pixel against the tile and the letter. The counts of hits become the
 * pixel's alpha and its blend towards white.
 */
#include "icon.h"

#include <algorithm>
#include <cmath>

namespace wendra {

namespace {

struct P {
  double x, y;
};

// Projects p onto the line through a and b, then clamps t so that past an end the distance is to
// that end point, which rounds the stroke's ends. a and b must differ, or the division is by zero.
double segmentDistance(P p, P a, P b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A rounded blue tile with a white "W", in a unit square.
bool insideTile(P p) {
  constexpr double r = 0.2, lo = 0.04, hi = 0.96;
  // Nearest point of the inner square from 0.24 to 0.76. Near a corner, (0.05, 0.05) is about 0.27
  // from (0.24, 0.24), more than r, so it falls outside.
  const double cx = std::clamp(p.x, lo + r, hi - r), cy = std::clamp(p.y, lo + r, hi - r);
  return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi && std::hypot(p.x - cx, p.y - cy) <= r;
}

bool onLetter(P p) {
  static constexpr P kW[] = {{0.22, 0.28}, {0.36, 0.74}, {0.5, 0.4}, {0.64, 0.74}, {0.78, 0.28}};
  for (std::size_t i = 0; i + 1 < std::size(kW); ++i) {
    if (segmentDistance(p, kW[i], kW[i + 1]) <= 0.065) return true;
  }
  return false;
}

}  // namespace

IconImage drawIcon(int size) {
  constexpr int kSamples = 4;  // per axis, for smooth edges
  IconImage image{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int tile = 0, letter = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const P p{(x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size};
          if (insideTile(p)) {
            ++tile;
            if (onLetter(p)) ++letter;
          }
        }
      }
      // The pixel stays 0, fully transparent, and the division by tile below never sees zero.
      if (tile == 0) continue;
      // Blue #2f5fd0 blended towards white by the letter's share of the tile.
      const double w = static_cast<double>(letter) / tile;
      const auto mix = [w](int c) { return static_cast<std::uint32_t>(std::lround(c + (255 - c) * w)); };
      // 8 hits of 16 give alpha 128. The colour is divided by tile instead, so edge pixels keep
      // their full colour, as non-premultiplied ARGB needs.
      const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * tile / (kSamples * kSamples)));
      image.argb[static_cast<std::size_t>(y) * size + x] = alpha << 24 | mix(0x2f) << 16 | mix(0x5f) << 8 | mix(0xd0);
    }
  }
  return image;
}

std::vector<IconImage> programIcon() {
  std::vector<IconImage> icons;
  for (int size : kIconSizes) icons.push_back(drawIcon(size));
  return icons;
}

}  // namespace wendra
