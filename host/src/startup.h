// The start-up sequence shared by the program and its benchmark build.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell.h"

namespace wendra {

// Assembles the context, opens the window and runs until it is destroyed.
// adjust, when given, changes the context before the window opens.
int startHost(const std::vector<std::string>& args, const std::function<void(AppContext&)>& adjust = {});

}  // namespace wendra
