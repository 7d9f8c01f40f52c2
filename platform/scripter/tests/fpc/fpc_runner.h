// Free Pascal beside the engine: cases compiled together into one program in Delphi mode, each
// case's printed lines by its number.
#pragma once

#include <map>
#include <string>
#include <vector>

struct FpcCase {
    std::string decls;  // types, constants, variables and routines
    std::string body;   // statements of the main block
};

bool FpcInstalled();
// Output of each case under Free Pascal, by case number; empty with the compiler's log in `log`
// when the program does not build.
std::map<int, std::string> RunFpc(const std::vector<FpcCase>& cases, std::string& log);
