// The program icon: a placeholder picture drawn by code until the product
// mark exists, at every size the window and the desktop ask for.
#pragma once

#include <vector>

#include "shell.h"

namespace wendra {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 256};

// Non-premultiplied ARGB, row by row from the top left.
IconImage drawIcon(int size);

std::vector<IconImage> programIcon();

}  // namespace wendra
