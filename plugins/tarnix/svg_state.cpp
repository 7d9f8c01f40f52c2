// The import's failure record and the checked engine calls of the interpreter.
#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqcodepage.h"
#include "engine/base/yqprintf.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr size_t kSvgErrorBytes = 319;

// Copies up to the terminating zero; a null pointer gives an empty string.
std::u16string EngineString(const ZVCHAR* text)
{
    std::u16string out;
    for (const ZVCHAR* p = text; p && *p; ++p)
        out += static_cast<char16_t>(*p);
    return out;
}

// Stops at the first NaN or infinity and fails the import with the range error.
bool AllFinite(SvgImport& import, std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v)) {
            import.Fail(kSvgErrRange);
            return false;
        }
    return true;
}

// Passes the handle through, so a caller can check and return in one expression.
ZVHANDLE Checked(SvgImport& import, ZVHANDLE made)
{
    if (made == 0)
        import.FailEngine(kSvgErrRefused);
    return made;
}

} // namespace

std::u16string svgEngineText(std::u16string_view key)
{
    // A view need not end in a zero, which the engine's string call relies on, hence the copy.
    const std::u16string zeroEnded(key);
    return EngineString(zvStrGet(reinterpret_cast<const ZVCHAR*>(zeroEnded.c_str())));
}

std::string svgErrorText(std::u16string_view key)
{
    return yqWideToAnsi(svgEngineText(key), kSvgErrorBytes);
}

// Later failures often follow from the first, so only the first text is kept.
void SvgImport::Fail(std::u16string_view key)
{
    if (error.empty())
        error = svgErrorText(key);
}

void SvgImport::FailEngine(std::u16string_view key)
{
    const std::u16string engine = EngineString(zvGetErrorStr());
    if (engine.empty())
        Fail(key);
    else if (error.empty())
        error = yqWideToAnsi(engine, kSvgErrorBytes);
}

bool SvgImport::Charge(int64_t items)
{
    if (Failed())
        return false;
    // Exactly the remaining budget is still allowed: with 5 left, 5 items pass and leave 0, while
    // 6 fail the import. Once it has failed, every further charge is refused, which also stops the
    // drawing calls below.
    if (items > budget) {
        budget = 0;
        Fail(kSvgErrTooLarge);
        return false;
    }
    budget -= items;
    return true;
}

void SvgImport::NoteNotImported(std::u16string_view elementName)
{
    // A linear search keeps the names in the order first met, which is the order the note lists
    // them in.
    for (auto& [name, count] : notImported)
        if (name == elementName) {
            ++count;
            return;
        }
    notImported.emplace_back(elementName, 1);
}

std::u16string SvgImport::Note() const
{
    std::u16string note;
    if (!notImported.empty()) {
        note = svgEngineText(u"SVG_NOTIMPORTED");
        // Two text elements and one use are listed as " 2 text, 1 use" after the opening text.
        for (size_t i = 0; i < notImported.size(); ++i)
            note += yqFormatPrintf(i == 0 ? u" %d %s" : u", %d %s", {notImported[i].second, notImported[i].first});
        // The singular is used only for one name met once; two names met once each take the
        // plural.
        note += svgEngineText(notImported.size() == 1 && notImported[0].second == 1 ? u"SVG_ELEMENT" : u"SVG_ELEMENTS");
    }
    // The space in front is needed only when the element part comes before it.
    if (skippedAttributes > 0)
        note += yqFormatPrintf(note.empty() ? u"%d %s" : u" %d %s",
                               {skippedAttributes, svgEngineText(skippedAttributes == 1 ? u"SVG_ATTRSKIPPED"
                                                                                     : u"SVG_ATTRSSKIPPED")});
    return note;
}

ZVHANDLE svgEngineLine(SvgImport& import, double x1, double y1, double x2, double y2)
{
    // The values are checked before the charge, so a bad one costs no budget. The other entity
    // calls below keep the same order.
    if (!AllFinite(import, {x1, y1, x2, y2}) || !import.Charge(1))
        return 0;
    return Checked(import, zvBlockAddLine(import.block, x1, y1, x2, y2));
}

ZVHANDLE svgEngineRect(SvgImport& import, double cx, double cy, double width, double height, double angle)
{
    if (!AllFinite(import, {cx, cy, width, height, angle}) || !import.Charge(1))
        return 0;
    return Checked(import, zvBlockAddRect(import.block, cx, cy, width, height, angle, 0));
}

ZVHANDLE svgEngineCircle(SvgImport& import, double cx, double cy, double r)
{
    if (!AllFinite(import, {cx, cy, r}) || !import.Charge(1))
        return 0;
    return Checked(import, zvBlockAddCircle(import.block, cx, cy, r, 0));
}

ZVHANDLE svgEngineEllipse(SvgImport& import, double cx, double cy, double rx, double ry, double rotation,
                          double start, double sweep)
{
    if (!AllFinite(import, {cx, cy, rx, ry, rotation, start, sweep}) || !import.Charge(1))
        return 0;
    return Checked(import, zvBlockAddEllipse(import.block, cx, cy, rx, ry, rotation, start, sweep));
}

ZVHANDLE svgEngineArc(SvgImport& import, double cx, double cy, double r, double start, double sweep)
{
    if (!AllFinite(import, {cx, cy, r, start, sweep}) || !import.Charge(1))
        return 0;
    return Checked(import, zvBlockAddArc(import.block, cx, cy, r, start, sweep));
}

ZVHANDLE svgEnginePolyline(SvgImport& import, int32_t fit, bool closed, const double* xy, size_t points)
{
    // All coordinates are checked before the engine is asked for a polyline, so a bad one cannot
    // leave it half filled.
    for (size_t i = 0; i < 2 * points; ++i)
        if (!AllFinite(import, {xy[i]}))
            return 0;
    // One item for the entity and one for each vertex: 49 points cost 50.
    if (!import.Charge(1 + static_cast<int64_t>(points)))
        return 0;
    const ZVHANDLE pline = Checked(import, zvBlockAddPolyline(import.block, fit, closed ? 1 : 0, 0));
    if (pline == 0)
        return 0;
    for (size_t i = 0; i < points; ++i)
        if (Checked(import, zvPlineAddVer(pline, 0, xy[2 * i], xy[2 * i + 1])) == 0)
            return 0;
    // Vertices can be added only between zvBlockAddPolyline and this call, which finishes the
    // polyline.
    if (zvPlineEnd(pline) == 0) {
        import.FailEngine(kSvgErrRefused);
        return 0;
    }
    return pline;
}

// Takes nothing from the budget, since it sets a property and makes no entity.
bool svgEnginePutFloat(SvgImport& import, ZVHANDLE object, int32_t property, double value)
{
    if (!AllFinite(import, {value}))
        return false;
    if (zvPropPutFloat(object, property, value) != 0)
        return true;
    import.FailEngine(kSvgErrRefused);
    return false;
}
