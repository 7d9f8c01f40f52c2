// ZvDbHatch: the pattern operations, the reporting setters of scale, angle and solid, and the
// pattern-line registers.
#include "engine/annotations/ann_hatch.h"

#include "engine/base/yqstr.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/geometry/ge_angle.h"

#include <algorithm>
#include <cmath>

namespace {

// The pattern line the registers 5651 to 5664 read, process-wide as the property registers.
ZvHatchLineDef& SelectedLine()
{
    // Built on first use and shared by all hatches, so the last successful SelectPatternLine
    // decides what is read here.
    static ZvHatchLineDef line;
    return line;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // Folds A to Z only; other letters, accented ones included, must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

// Hands out the shared object itself, not a copy: its contents change with the next successful
// SelectPatternLine.
const ZvHatchLineDef& annHatchSelectedLine()
{
    return SelectedLine();
}

bool ZvDbHatch::MakeSolid()
{
    const bool was = solid;
    // Keeps the pattern for RestoreSolid. A hatch that has no lines skips this, so a second
    // MakeSolid does not overwrite the kept pattern with an empty one.
    if (!lines.empty()) {
        formerLines = lines;
        formerName = name;
    }
    solid = true;
    SetSolidFill();
    name.clear();
    lines.clear();
    patternSize = 0.0;
    dashes.clear();
    tooDense = false;
    // Reported only on a real change; a hatch that was solid before stays silent.
    if (!was)
        ReportBool(kHatchPropSolid, false, true);
    return true;
}

void ZvDbHatch::SetName(std::u16string_view text)
{
    // Longer names are cut to kHatchNameUnits, the length LoadBody accepts at most.
    name.assign(text.substr(0, kHatchNameUnits));
    if (name.empty() || EqualsNoCase(name, kHatchSolidName))
        MakeSolid();
}

// Replaces the pattern lines by a definition text. A text of two units or fewer makes the hatch
// solid and gives false. The dashes are not regenerated here; ApplyPattern and annAddHatch call
// Update for that.
bool ZvDbHatch::SetPatternText(std::u16string_view text)
{
    lines.clear();
    if (text.size() <= 2) {
        MakeSolid();
        return false;
    }
    const bool was = solid;
    solid = false;
    lines = annHatchParseText(text);
    patternSize = annHatchPatternSize(lines);
    if (was)
        ReportBool(kHatchPropSolid, true, false);
    return true;
}

// An empty name asks for a solid hatch and succeeds. An empty path or an unreadable pattern fails,
// and the hatch then keeps its pattern unless fallBackToSolid is set.
bool ZvDbHatch::SetPattern(std::u16string_view path, std::u16string_view patternName, bool fallBackToSolid)
{
    if (patternName.empty()) {
        MakeSolid();
        return true;
    }
    if (path.empty()) {
        if (fallBackToSolid)
            MakeSolid();
        return false;
    }
    std::u16string buffer;
    if (entHatchReadPattern(path, patternName, buffer)) {
        SetPatternText(buffer);
        // The name comes after the text: the solid name then still wins, whereas SetPatternText
        // would set solid back to false.
        SetName(patternName);
        return true;
    }
    if (fallBackToSolid)
        MakeSolid();
    return false;
}

// With a path, text is the name of a pattern in that file; without one it is the solid name or a
// definition text. With both empty the pattern stays and just scale and angle are applied.
bool ZvDbHatch::ApplyPattern(std::u16string_view path, std::u16string_view text, double newScale, double newAngle)
{
    bool ok = true;
    if (!path.empty()) {
        // No fallback to solid, so a failed read leaves the hatch as it was.
        ok = SetPattern(path, text, false);
    } else if (!text.empty()) {
        if (EqualsNoCase(text, kHatchSolidName))
            return MakeSolid();
        ok = SetPatternText(text);
    }
    if (!ok)
        return false;
    if (newScale > 0.0 && std::isfinite(newScale))
        SetScale(newScale);
    if (std::isfinite(newAngle))
        SetAngle(newAngle);
    Update();
    return true;
}

void ZvDbHatch::PatStart()
{
    lines.clear();
    // Room for the full number of lines at once, so the PatLine calls that follow do not
    // reallocate.
    lines.reserve(kHatchPatLinesMax);
}

bool ZvDbHatch::PatLine(double lineAngle, double x0, double y0, double dx, double dy, int32_t dashCount,
                        std::span<const double> lengths)
{
    // More lines or dashes than a pattern holds refuse the line whole.
    if (lines.size() >= kHatchPatLinesMax || dashCount < 0 || static_cast<size_t>(dashCount) > kHatchDashSlots)
        return false;
    ZvHatchLineDef def;
    def.angle = lineAngle;
    def.originX = x0;
    def.originY = y0;
    def.offsetX = dx;
    def.offsetY = dy;
    // The count is cut to the lengths really given: a dashCount of 4 with 2 lengths stores 2
    // dashes.
    const size_t n = std::min(static_cast<size_t>(dashCount), lengths.size());
    def.dashCount = static_cast<uint16_t>(n);
    std::copy_n(lengths.begin(), n, def.dashes.begin());
    def.ComputeLength();
    lines.push_back(def);
    return true;
}

void ZvDbHatch::PatEnd()
{
    // Without an accepted line the hatch keeps its solid state and pattern size.
    if (lines.empty())
        return;
    const bool was = solid;
    solid = false;
    lines.shrink_to_fit();
    patternSize = annHatchPatternSize(lines);
    if (was)
        ReportBool(kHatchPropSolid, true, false);
}

bool ZvDbHatch::GetPatternText(std::u16string& out) const
{
    return annHatchPatternText(lines, out);
}

bool ZvDbHatch::IsCustom() const
{
    return !solid && name.empty() && !lines.empty();
}

std::u16string ZvDbHatch::GetPatternName() const
{
    return IsCustom() ? std::u16string(kHatchCustomName) : name;
}

bool ZvDbHatch::SetScale(double value)
{
    // The negated comparison also refuses NaN, which a plain value <= 0.0 would let through.
    if (!(value > 0.0) || !std::isfinite(value))
        return false;
    ChangeDouble(scale, value, kHatchPropScale);
    return true;
}

bool ZvDbHatch::SetAngle(double value)
{
    if (!std::isfinite(value))
        return false;
    ChangeDouble(angle, geNormAngle(value), kHatchPropAngle);
    return true;
}

bool ZvDbHatch::SelectPatternLine(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= lines.size())
        return false;
    // Copies the line, so later edits of the hatch do not reach the registers. A refused index
    // leaves the earlier selection in place.
    SelectedLine() = lines[static_cast<size_t>(index)];
    return true;
}

void ZvDbHatch::RestoreSolid(bool on)
{
    if (on) {
        MakeSolid();
        return;
    }
    if (formerLines.empty())
        return;
    // Copied, not moved, so the hatch can be switched between solid and pattern repeatedly.
    lines = formerLines;
    name = formerName;
    patternSize = annHatchPatternSize(lines);
    solid = false;
    // Needed because MakeSolid emptied the dashes; pattern size and solid are set before it.
    GenerateLines();
}
