// The comparison of an NC program with the drawing it was made from, through LinuxCNC's
// stand-alone interpreter rs274 (tests/nc_rs274_check.py): the drawing's contours written as the
// checker reads them, and the checker run on a program file.
#pragma once

#include "app/cam/cam_contours.h"
#include "app/cam/postprocessor.h"
#include "app/scripting/tests/pp_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The contours of a block's lines, arcs and circles on CAM layers as they are drawn: each joins the contour
// before it where it starts at that one's end.
inline std::vector<KsCamContour> PpContoursOf(ZVHANDLE block)
{
    std::vector<KsCamContour> contours;
    double x = 0, y = 0;
    bool afterCircle = false;
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e)) {
        const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
        if (type != CAD_ENT_LINE && type != CAD_ENT_ARC && type != CAD_ENT_CIRCLE) continue;
        double sx = 0, sy = 0;
        KsCamCut cut;
        if (type == CAD_ENT_LINE) {
            sx = zvPropGetFloat(e, CAD_PROP_LINE_X0), sy = zvPropGetFloat(e, CAD_PROP_LINE_Y0);
            cut = {zvPropGetFloat(e, CAD_PROP_LINE_X1), zvPropGetFloat(e, CAD_PROP_LINE_Y1)};
        } else if (type == CAD_ENT_ARC) {
            sx = zvPropGetFloat(e, CAD_PROP_ARC_X0), sy = zvPropGetFloat(e, CAD_PROP_ARC_Y0);
            cut = {zvPropGetFloat(e, CAD_PROP_ARC_XEND), zvPropGetFloat(e, CAD_PROP_ARC_YEND),
                   zvPropGetFloat(e, CAD_PROP_ARC_X), zvPropGetFloat(e, CAD_PROP_ARC_Y),
                   zvPropGetBool(e, CAD_PROP_ARC_CCW) > 0 ? KsCamCut::kCcw : KsCamCut::kCw};
        } else {
            const double cx = zvPropGetFloat(e, CAD_PROP_CIRCLE_X), cy = zvPropGetFloat(e, CAD_PROP_CIRCLE_Y);
            sx = cx + zvPropGetFloat(e, CAD_PROP_CIRCLE_R), sy = cy;
            cut = {sx, sy, cx, cy, zvPropGetBool(e, CAD_PROP_CIRCLE_DIRCW) > 0 ? KsCamCut::kCw : KsCamCut::kCcw};
        }
        const std::u16string name = PpJobWorld::CamLayerOf(e);
        std::u16string_view camLayer;
        for (const KsCamLayer& l : kKsCamLayers)
            if (l.name == name) camLayer = l.name;
        if (camLayer.empty()) continue;
        if (contours.empty() || afterCircle || type == CAD_ENT_CIRCLE || std::fabs(sx - x) > 1e-9 ||
            std::fabs(sy - y) > 1e-9)
            contours.push_back({camLayer, sx, sy, {}});
        afterCircle = type == CAD_ENT_CIRCLE;
        contours.back().cuts.push_back(cut);
        x = cut.x;
        y = cut.y;
    }
    return contours;
}

#ifndef _WIN32
// The sample machine's program of the contours, in the folder's file of that name; the job's
// notes to the user, when asked for.
inline std::filesystem::path PpSampleProgram(PpJobWorld& world, std::span<const KsCamContour> contours,
                                             const std::string& name, std::vector<std::u16string>* notes = nullptr)
{
    for (const KsCamContour& contour : contours) EXPECT_TRUE(CAM_AddContour(world.drawing, contour));
    EXPECT_EQ(ppCreateGlobal(world.dm), u"");
    ppSetRunEntry(ppRunJob);
    ppReset(world.drawing, u"Plasma G-code", nullptr);
    ppExecute();
    const std::filesystem::path file = world.folder.Path() / (name + ".nc");
    pp->SaveCAMToFile(file.u16string());
    if (notes) *notes = pp->JobNotes();
    pp.reset();
    ppSetRunEntry(nullptr);
    return file;
}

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
