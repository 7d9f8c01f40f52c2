// The comparison of an NC program with the drawing it was made from, through LinuxCNC's
// stand-alone interpreter rs274 (tests/nc_rs274_check.py): the drawing's contours written as the
// checker reads them, and the checker run on a program file.
#pragma once

#include "app/cam/cam_contours.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "zv_test_paths.h"

// Where the kerf goes, seen from the area the contour encloses: the CAM layer's word for it.
inline const char* PpKerfOf(std::u16string_view layer)
{
    if (layer.rfind(u"Outercontour", 0) == 0) return "outside";
    if (layer.rfind(u"Innercontour", 0) == 0) return "inside";
    return "none";
}

// The contours as the checker reads them, in cutting order.
inline std::string PpContoursText(std::span<const KsCamContour> contours)
{
    std::string text;
    char line[200];
    for (const KsCamContour& contour : contours) {
        std::snprintf(line, sizeof line, "contour %s %.17g %.17g\n", PpKerfOf(contour.layer), contour.x, contour.y);
        text += line;
        for (const KsCamCut& cut : contour.cuts) {
            if (cut.turn == KsCamCut::kLine)
                std::snprintf(line, sizeof line, "line %.17g %.17g\n", cut.x, cut.y);
            else
                std::snprintf(line, sizeof line, "arc %.17g %.17g %.17g %.17g %s\n", cut.x, cut.y, cut.cx, cut.cy,
                              cut.turn == KsCamCut::kCw ? "cw" : "ccw");
            text += line;
        }
    }
    return text;
}

#ifndef _WIN32
// Debian's Python, which scripts/setup installs and which starts at once, else the one on the path.
inline std::string PpPython()
{
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Whether rs274 and Python are there to compare with.
inline bool PpRs274Installed()
{
    const std::string command = "command -v rs274 >/dev/null 2>&1 && command -v " + PpPython() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The kerf of the sample machine's tool, in drawing units: the diameter of the checker's tool.
inline constexpr double kPpSampleKerf = 1.5;

// The checker's verdict on the program file: "ok: N contours" or "error: ...". With a tool
// diameter the interpreter must also accept the program with a tool of that size.
inline std::string PpRs274Check(const std::filesystem::path& program, std::span<const KsCamContour> contours,
                                double scale = 1, double toolDiameter = 0)
{
    const std::filesystem::path described = program.string() + ".contours";
    std::ofstream(described, std::ios::binary) << PpContoursText(contours);
    // The checker needs only the standard library: -S spares it the site packages' start-up.
    const std::string command = PpPython() + " -S '" + std::string(zvNcRs274Script) + "' --scale " +
                                std::to_string(scale) + " --tool-diameter " + std::to_string(toolDiameter) + " '" +
                                program.string() + "' '" + described.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "error: the checker does not start";
    std::string out;
    char buffer[512];
    while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
#endif
