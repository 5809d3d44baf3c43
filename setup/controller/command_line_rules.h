// The command line of a program that setup starts and waits for.
#pragma once
#include <string>

namespace qx {

// The program's name in quotes, then the parameters: a blank between them
// unless the parameters begin with one (the upgrade's " \"/S\" <code>" does);
// the name alone when there are none.
std::string CommandLineFor(const std::string& program, const std::string& parameters);

}  // namespace qx
