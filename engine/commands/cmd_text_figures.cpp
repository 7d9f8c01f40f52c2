// The text and barcode commands' arithmetic.
#include "engine/commands/cmd_text_figures.h"

#include "engine/base/yqutf8.h"

#include <algorithm>
#include <cmath>

// Works out values for the text and barcode commands from their arguments and a constant table
// alone, so the functions keep no state and can be called in any order. An empty string counts as
// blank.
bool cmdTextIsBlank(std::u16string_view text)
{
    return std::ranges::all_of(text, [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

std::u16string cmdTextForBuffer(std::u16string_view text, size_t units)
{
    // The test for 0 keeps the unsigned subtraction from wrapping round to a huge length.
    return std::u16string(yqCutUnits(text, units > 0 ? units - 1 : 0));
}

CmdMTextPlace cmdMTextPlace(const CGePoint& a, const CGePoint& b)
{
    // The corners may come in either order: (5, 1) and (2, 4) give position (2, 1) and width 3.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, std::abs(b.x - a.x)};
}

CmdBarcodeSpan cmdBarcodeSpan(const CGePoint& first, const CGePoint& point, bool square)
{
    CmdBarcodeSpan span;
    span.corner = point;
    span.width = std::abs(point.x - first.x);
    span.height = std::abs(point.y - first.y);
    if (square) {
        const double side = std::max(span.width, span.height);
        // From (0, 0) towards (-3, 2) the side is 3, the corner (-3, 3) and the centre (-1.5,
        // 1.5). An equal coordinate counts as the positive side.
        span.corner = {first.x + (point.x < first.x ? -side : side), first.y + (point.y < first.y ? -side : side)};
        span.width = side;
        span.height = side;
    }
    span.centre = {(first.x + span.corner.x) / 2.0, (first.y + span.corner.y) / 2.0};
    return span;
}

int32_t cmdBarcodeCodeOfParam(int32_t param)
{
    const auto* kind = std::ranges::find(kCmdBarcodeKinds, param, &CmdBarcodeKind::param);
    return kind == kCmdBarcodeKinds.end() ? -1 : kind->code;
}

int32_t cmdBarcodeCodeOfItem(int32_t item)
{
    const auto* kind = std::ranges::find(kCmdBarcodeKinds, item, &CmdBarcodeKind::menuItem);
    return kind == kCmdBarcodeKinds.end() ? -1 : kind->code;
}

bool cmdBarcodeIsSquare(int32_t code)
{
    return code >= kCmdBarcodeFirstSquare;
}
