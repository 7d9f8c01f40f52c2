// Comparisons with independent computations in Python: a Python that has the module, and a run
// of a script on a data file. Not on Windows.
#pragma once

#include "engine/base/tests/testfiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testfiles {

// A Python that imports the module, or empty.
inline std::string PythonWith(const char* module)
{
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(python) + " -c 'import " + module + "' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    return {};
}

// Runs the script on the data file and returns what it printed.
inline std::string RunPython(const std::string& python, const std::string& script, const std::string& data)
{
    const std::filesystem::path folder = Scratch().Path();
    std::ofstream(folder / "check.py") << script;
    std::ofstream(folder / "data.txt") << data;
    const std::string command = python + " \"" + (folder / "check.py").string() + "\" \"" +
                                (folder / "data.txt").string() + "\" > \"" + (folder / "out.txt").string() + "\" 2>&1";
    if (std::system(command.c_str()) != 0)
        return "python failed";
    std::ifstream in(folder / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace testfiles
