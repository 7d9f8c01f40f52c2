// Builds and runs the cases under Free Pascal: every case as a procedure, its output framed by
// marks, an exception that escapes a case printed as "uncaught".
#include "fpc_runner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Turns a list of cases into one Pascal program, compiles and runs it in a temporary directory,
// and splits its output back into one text per case. FpcSource writes a numbered mark before each
// case and RunFpc cuts at those marks, so both must agree on their form. Compiling once for all
// cases means that a single case that does not compile fails the whole list.
std::string FpcSource(const std::vector<FpcCase>& cases)
{
    // Print is defined here because the scripts get theirs from TestOut, and {$H+} makes string a
    // long string instead of one limited to 255 characters.
    std::string s = "{$mode delphi}{$H+}\nprogram compare;\nuses SysUtils, Math;\n"
                    "procedure Print(const S: string); begin WriteLn(S); end;\n";
    int n = 0;
    for (const FpcCase& c : cases)
        s += "procedure Case" + std::to_string(n++) + ";\n" + c.decls + "\nbegin" + c.body + "\nend;\n";
    s += "begin\n";
    for (int i = 0; i < n; ++i)
        s += "  WriteLn('#### " + std::to_string(i) + "');\n  try Case" + std::to_string(i) +
             "; except on E: Exception do WriteLn('uncaught ', E.Message); end;\n";
    return s + "  WriteLn('#### end');\nend.\n";
}

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

bool FpcInstalled()
{
    return std::system("fpc -iV >/dev/null 2>&1") == 0;
}

std::map<int, std::string> RunFpc(const std::vector<FpcCase>& cases, std::string& log)
{
    // The clock count in the name keeps runs apart, so that one does not read or delete another's
    // files.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("scripter_fpc_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the compiler opens it.
        std::ofstream(dir / "compare.pas") << FpcSource(cases);
    }
    const std::string d = dir.string();
    // Joined by &&, the command fails if either the compiler or the compiled program does, and the
    // program never starts after a failed build.
    const std::string build = "cd '" + d + "' && fpc -Mdelphi -O1 compare.pas >build.log 2>&1 && ./compare >out.txt 2>&1";
    std::map<int, std::string> r;
    if (std::system(build.c_str()) != 0) {
        log = ReadFile(dir / "build.log") + ReadFile(dir / "out.txt");
        std::filesystem::remove_all(dir);
        return r;
    }
    // The output is read into memory in full before the directory is removed.
    std::istringstream out(ReadFile(dir / "out.txt"));
    std::filesystem::remove_all(dir);
    std::string line;
    int current = -1;
    while (std::getline(out, line)) {
        // The prefix is five characters long, so "#### 3" leaves 3 as the case number, and the end
        // mark sets -1, which discards what follows. A case must not print a line with this prefix
        // itself.
        if (line.rfind("#### ", 0) == 0) {
            current = line == "#### end" ? -1 : std::stoi(line.substr(5));
            continue;
        }
        // An entry is created by the first line printed, so a silent case is absent from the map
        // and the callers must allow for that.
        if (current >= 0)
            r[current] += line + "\n";
    }
    return r;
}
