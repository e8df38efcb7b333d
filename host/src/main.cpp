/*
 * Hands the command line, without the program name, to startHost.
 */
#include <string>
#include <vector>

#include "startup.h"

int main(int argc, char** argv) { return wendra::startHost(std::vector<std::string>(argv + 1, argv + argc)); }
