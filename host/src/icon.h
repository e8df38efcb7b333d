// The program icon: the product mark at every size the window and the desktop ask
// for, compiled into the program from host/icons.
#pragma once

#include <vector>

#include "shell.h"

namespace wendra {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 256};

// Non-premultiplied ARGB, row by row from the top left, one picture per size.
std::vector<IconImage> programIcon();

}  // namespace wendra
