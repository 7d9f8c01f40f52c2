#include "app/cam/cgcode2zvd.h"

#include "platform/scripter/scnumfmt.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

constexpr float kNcPi = std::numbers::pi_v<float>;
constexpr float kNcFullTurn = 2.0F * std::numbers::pi_v<float>;

// The centre of a circular move from P to E by the program's way of giving it; false when the
// line gives no circle through its ends (a radius too small for the chord, zero or negative, an
// H33 move straight along an axis).
struct NcArcCentre {
    float cx = 0, cy = 0, radius = 0;
};

bool NcFindCentre(TArcType type, int motion, float px, float py, float ex, float ey, float i, float j, float r,
                  NcArcCentre& out)
{
    switch (type) {
    case atRelativeToStart:
        out = {px + i, py + j, std::sqrt(i * i + j * j)};
        break;
    case atRelativeToEnd:
        out = {ex + i, ey + j, std::sqrt(i * i + j * j)};
        break;
    case atAbsoluteArcCenter:
        out = {i, j, std::hypot(px - i, py - j)};
        break;
    case atRadiusValue: {
        const float chord = std::hypot(ex - px, ey - py);
        if (!(r > 0.0F))
            return false;
        float ratio = chord / (2.0F * r);
        if (ratio > 1.0F + 1e-6F)
            return false;
        ratio = std::min(ratio, 1.0F); // a half circle written with rounded figures
        const float beta = std::acos(ratio);
        const float alpha = TGCode2Zvd::AngleXY(ex, ey, px, py);
        const float vx = r * std::cos(alpha + beta), vy = r * std::sin(alpha + beta);
        out = motion == 3 ? NcArcCentre{px + vx, py + vy, r} : NcArcCentre{ex - vx, ey - vy, r};
        break;
    }
    case atH33: {
        const float dx = ex - px, dy = ey - py;
        if (dx == 0.0F || dy == 0.0F)
            return false;
        // The signs of I and J by the direction of travel: [motion 2 or 3][dX < 0][dY < 0].
        static constexpr int kSigns[2][2][2][2] = {{{{+1, -1}, {-1, -1}}, {{+1, +1}, {-1, +1}}},
                                                   {{{-1, +1}, {+1, +1}}, {{-1, -1}, {+1, -1}}}};
        const int* sign = kSigns[motion == 3][dx < 0][dy < 0];
        out = {px + static_cast<float>(sign[0]) * std::fabs(i), py + static_cast<float>(sign[1]) * std::fabs(j),
               std::sqrt(i * i + j * j)};
        break;
    }
    default:
        return false;
    }
    return std::isfinite(out.cx) && std::isfinite(out.cy) && std::isfinite(out.radius) && out.radius > 0.0F;
}

} // namespace

TGCode2Zvd::TGCode2Zvd(std::u16string_view ANCFileName, ZVHANDLE ACADBlock)
    : NCFileName(ANCFileName), NCText(camReadNcLines(ANCFileName)), fCADBlock(ACADBlock)
{
}

TGCode2Zvd::TGCode2Zvd(std::vector<std::u16string> ANCText, ZVHANDLE ACADBlock)
    : NCText(std::move(ANCText)), fCADBlock(ACADBlock)
{
}

void TGCode2Zvd::MarkLine(size_t ALine)
{
    const auto number = static_cast<int32_t>(ALine) + 1;
    if (!fReport.empty() && fReport.back().lineNumber == number)
        return;
    fReport.push_back({number, NCText[ALine]});
}

std::optional<float> TGCode2Zvd::NumFromStr(std::u16string_view ALine, size_t& AStartPoz)
{
    size_t end = AStartPoz + 1;
    while (end < ALine.size() && ALine[end] >= 43 && ALine[end] <= 57)
        ++end;
    if (end == AStartPoz + 1)
        return std::nullopt;
    const std::u16string_view text = ALine.substr(AStartPoz + 1, end - AStartPoz - 1);
    AStartPoz = end - 1;
    double value = 0;
    if (!ScStrToFloat(text, value) || !(std::fabs(value) <= FLT_MAX))
        return std::nullopt;
    return static_cast<float>(value);
}

float TGCode2Zvd::AngleXY(float Xt, float Yt, float Xcentr, float Ycentr)
{
    const float dx = Xt - Xcentr, dy = Yt - Ycentr;
    if (dx == 0.0F) // also when the point is the centre
        return dy > 0.0F ? kNcPi / 2.0F : 3.0F * kNcPi / 2.0F;
    if (dy == 0.0F)
        return dx > 0.0F ? 0.0F : kNcPi;
    const float a = std::atan(dy / dx);
    if (dx < 0.0F)
        return a + kNcPi;
    return dy > 0.0F ? a : a + kNcFullTurn;
}

void TGCode2Zvd::PreCalc()
{
    fReport.clear();
    TNcMoveRow empty;
    empty.fill(kNoValue);
    fMoveTable.assign(NCText.size() + 10, empty);

    int motion = 1, plane = 17, mode = PgmType == ptIncremental ? 91 : 90, tool = 0;
    float x = 0, y = 0, z = 0, feed = 0, px = 0, py = 0, pz = 0;
    NcArcCentre arc;
    float startAngle = 0, endAngle = 0;
    double runTime = 0, textPos = -2;
    for (size_t row = 0; row < NCText.size(); ++row) {
        TNcMoveRow& cells = fMoveTable[row];
        textPos += static_cast<double>(NCText[row].size()) + 2;
        cells[ncTextEnd] = textPos;
        const std::u16string line = camNcUpperAscii(camStripNcComments(NCText[row]));
        float i = 0, j = 0, r = 0;
        bool moveWord = false;
        for (size_t at = 0; at < line.size(); ++at) {
            const char16_t letter = line[at];
            if (letter != u'G' && letter != u'X' && letter != u'Y' && letter != u'Z' && letter != u'I' && letter != u'J' &&
                letter != u'R' && letter != u'K' && letter != u'F' && letter != u'T')
                continue;
            const std::optional<float> number = NumFromStr(line, at);
            if (!number) {
                MarkLine(row);
                continue;
            }
            const float v = *number;
            switch (letter) {
            case u'G':
                if (v == 0.0F || v == 1.0F || v == 2.0F || v == 3.0F)
                    motion = static_cast<int>(v);
                else if (v == 90.0F || v == 91.0F)
                    mode = static_cast<int>(v);
                else if (v == 17.0F || v == 18.0F || v == 19.0F)
                    plane = static_cast<int>(v);
                break;
            case u'X':
                x = mode == 90 ? v : x + v;
                moveWord = true;
                break;
            case u'Y':
                y = mode == 90 ? v : y + v;
                moveWord = true;
                break;
            case u'Z':
                z = mode == 90 ? v : z + v;
                moveWord = true;
                break;
            case u'I':
                i = v;
                moveWord = true;
                break;
            case u'J':
                j = v;
                moveWord = true;
                break;
            case u'R':
                r = v;
                moveWord = true;
                break;
            case u'F':
                feed = v;
                break;
            case u'T':
                if (v != 0.0F)
                    tool = (tool + 1) % 10;
                break;
            default: // K: read and dropped
                break;
            }
        }
        const float dx = x - px, dy = y - py, dz = z - pz;
        double drawn = motion == 1 ? ncDrawLine : ncDrawNothing;
        if ((motion == 2 || motion == 3) && moveWord) {
            NcArcCentre found;
            if (plane != 17) {
                drawn = ncDrawLine; // the arc seen from above: its chord
            } else if (NcFindCentre(ArcType, motion, px, py, x, y, i, j, r, found)) {
                arc = found;
                startAngle = AngleXY(px, py, arc.cx, arc.cy);
                endAngle = AngleXY(x, y, arc.cx, arc.cy);
                if (motion == 2) {
                    if (startAngle < endAngle)
                        endAngle -= kNcFullTurn;
                    if (endAngle == startAngle)
                        startAngle += kNcFullTurn;
                } else {
                    if (endAngle < startAngle)
                        startAngle -= kNcFullTurn;
                    if (startAngle == endAngle)
                        endAngle += kNcFullTurn;
                }
                drawn = ncDrawArc;
            } else {
                MarkLine(row);
                drawn = ncDrawLine;
            }
        }
        cells[ncPlane] = plane;
        cells[ncMotion] = motion;
        cells[ncDrawn] = drawn;
        cells[ncX] = x;
        cells[ncY] = y;
        cells[ncZ] = z;
        cells[ncFeed] = feed;
        cells[ncTool] = tool;
        cells[ncRadius] = arc.radius;
        cells[ncCentreX] = arc.cx;
        cells[ncCentreY] = arc.cy;
        cells[ncCentreZ] = pz;
        cells[ncStartAngle] = startAngle;
        cells[ncEndAngle] = endAngle;
        if (motion == 0 || motion == 1) {
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (motion == 1 && feed != 0.0F)
                runTime += length / feed;
            cells[ncLength] = length;
            cells[ncRunTime] = runTime;
        }
        px = x;
        py = y;
        pz = z;
    }
}

void TGCode2Zvd::Import()
{
    const TNcSeparatorScope scope(DecSeparator ? DecSeparator : u'.');
    PreCalc();
    double px = 0, py = 0, pz = 0;
    for (size_t row = 0; row < NCText.size(); ++row) {
        const TNcMoveRow& cells = fMoveTable[row];
        const double x = cells[ncX], y = cells[ncY], z = cells[ncZ];
        if (cells[ncDrawn] == ncDrawLine && (x != px || y != py || z != pz)) {
            if (camNcAllFinite({px, py, x, y}))
                zvBlockAddLine(fCADBlock, px, py, x, y);
            else
                MarkLine(row);
        } else if (cells[ncDrawn] == ncDrawArc) {
            double sweep = cells[ncEndAngle] - cells[ncStartAngle];
            if (x == px && y == py)
                sweep = cells[ncMotion] == 2 ? -2.0 * std::numbers::pi : 2.0 * std::numbers::pi;
            if (camNcAllFinite({cells[ncCentreX], cells[ncCentreY], cells[ncRadius], cells[ncStartAngle], sweep, x, y}))
                zvBlockAddArc(fCADBlock, cells[ncCentreX], cells[ncCentreY], cells[ncRadius], cells[ncStartAngle], sweep);
            else
                MarkLine(row);
        }
        px = x;
        py = y;
        pz = z;
    }
    std::stable_sort(fReport.begin(), fReport.end(),
                     [](const TNcLineReport& a, const TNcLineReport& b) { return a.lineNumber < b.lineNumber; });
    fReport.erase(std::unique(fReport.begin(), fReport.end()), fReport.end());
}
