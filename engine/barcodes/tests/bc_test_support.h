// What the barcode tests share: the polygons of a list, outside tools run through a pipe, and the
// polygons rendered (even-odd) into a grey bitmap for the barcode readers.
#pragma once

#include "engine/base/yqutf8.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using BcPolygon = std::vector<CGePoint>;

inline std::vector<BcPolygon> BcPolygonsOf(const CYqList& list)
{
    std::vector<BcPolygon> out;
    for (const CYqObject* o = list.First(); o; o = o->Next()) {
        const auto* p = static_cast<const CItemPline*>(o);
        BcPolygon points(static_cast<size_t>(p->Count()));
        p->GetPoints(points);
        out.push_back(points);
    }
    return out;
}

// Even-odd crossings of all polygons at the point.
inline bool BcInside(const std::vector<BcPolygon>& polygons, double x, double y)
{
    bool inside = false;
    for (const BcPolygon& p : polygons)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
    return inside;
}

// Shoelace area, positive for clockwise order (y up).
inline double BcSignedArea(const BcPolygon& p)
{
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += (p[j].x * p[i].y - p[i].x * p[j].y);
    return -a / 2.0;
}

// The even-odd crossings of the polygons with the horizontal line at y, sorted.
inline std::vector<double> BcCrossings(const std::vector<BcPolygon>& polygons, double y)
{
    std::vector<double> crossings;
    for (const BcPolygon& p : polygons)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y))
                crossings.push_back((p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x);
    std::sort(crossings.begin(), crossings.end());
    return crossings;
}

// The grid of rows x columns cells of size m whose top-left corner is at (x0, y0): '1' where the
// polygons cover the cell's centre, row by row.
inline std::string BcSampleGrid(const std::vector<BcPolygon>& polygons, double x0, double y0, double m, int32_t rows,
                                int32_t columns)
{
    std::string bits;
    for (int32_t r = 0; r < rows; ++r) {
        const std::vector<double> crossings = BcCrossings(polygons, y0 - (r + 0.5) * m);
        for (int32_t c = 0; c < columns; ++c) {
            const double x = x0 + (c + 0.5) * m;
            const auto before = std::lower_bound(crossings.begin(), crossings.end(), x) - crossings.begin();
            bits.push_back(before % 2 == 1 ? '1' : '0');
        }
    }
    return bits;
}

inline bool BcHaveTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Debian's own Python, which has the Debian Python packages (another python may come first on
// the path).
inline bool BcHavePythonModule(const std::string& module)
{
    return std::system(("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

inline std::string BcRun(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline std::string BcUtf8(std::u16string_view text)
{
    return yqWideToUtf8(text);
}

inline std::string BcHex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// A grey bitmap of the polygons (dark where the even-odd rule puts a point inside), the box
// [x0, x1] x [y0, y1] at the given pixels per unit, written as a PGM file.
inline void BcWritePgm(const std::vector<BcPolygon>& polygons, double x0, double y0, double x1, double y1,
                       double pixelsPerUnit, const std::filesystem::path& file)
{
    const int w = static_cast<int>(std::ceil((x1 - x0) * pixelsPerUnit));
    const int h = static_cast<int>(std::ceil((y1 - y0) * pixelsPerUnit));
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 255);
    for (int row = 0; row < h; ++row) {
        const std::vector<double> crossings = BcCrossings(polygons, y1 - (row + 0.5) / pixelsPerUnit);
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(0, static_cast<int>(std::lround((crossings[k] - x0) * pixelsPerUnit)));
            const int to = std::min(w, static_cast<int>(std::lround((crossings[k + 1] - x0) * pixelsPerUnit)));
            for (int col = from; col < to; ++col)
                pixels[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)] = 0;
        }
    }
    std::ofstream out(file, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}
