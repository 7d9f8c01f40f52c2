// The editor's configuration: read with its bounds, fitted to the screen, written whole.
#include "tools/parlune/lng_config.h"

#include "engine/base/yqprintf.h"

namespace {

// The value when it is a whole number within its bound, else nothing changes.
void ReadNumber(const LngProfileReader& read, std::u16string_view key, int32_t& value, bool positive)
{
    const std::u16string text = read(key, kLngNumberChars);
    // A text over the bound was longer than could be read, and a number cut short would be a
    // different number.
    if (text.empty() || text.size() > kLngNumberChars)
        return;
    int32_t number = 0;
    // The scan goes into a local, so a refused text leaves the caller's value alone: WIDTH=0 over
    // the defaults keeps 500.
    if (yqScanValue(text, u"%d", &number) != YqScanResult::Read || (positive && number <= 0))
        return;
    value = number;
}

void ReadPath(const LngProfileReader& read, const LngFileCheck& isFile, std::u16string_view key,
              std::u16string& path)
{
    const std::u16string text = read(key, kLngPathChars);
    // The length is tested before the file check, so a path that may have been cut is never looked
    // up.
    if (!text.empty() && text.size() <= kLngPathChars && isFile(text))
        path = text;
}

std::u16string Line(std::u16string_view key, std::u16string_view value)
{
    return std::u16string(key) + u"=" + std::u16string(value) + u"\r\n";
}

std::u16string NumberLine(std::u16string_view key, int32_t value)
{
    return Line(key, yqFormatPrintf(u"%d", {value}));
}

} // namespace

std::u16string lngConfigPath(std::u16string_view programFolder)
{
    return yqFormatPrintf(u"%s\\%s.cfg", {programFolder, kLngConfigSection});
}

LngLayout lngDefaultLayout() { return {}; }

void lngReadConfig(const LngProfileReader& read, const LngFileCheck& isFile, LngConfig& config)
{
    LngLayout& layout = config.layout;
    // Exactly "1" or "0" counts; anything else, such as "01", leaves the flag as it was.
    const std::u16string maximized = read(u"MAXIMIZED", kLngNumberChars);
    if (maximized == u"1" || maximized == u"0")
        layout.maximized = maximized == u"1";
    ReadNumber(read, u"LEFT", layout.left, false);
    ReadNumber(read, u"TOP", layout.top, false);
    ReadNumber(read, u"WIDTH", layout.width, true);
    ReadNumber(read, u"HEIGHT", layout.height, true);
    ReadPath(read, isFile, u"FILE_LNG", config.translatedPath);
    ReadPath(read, isFile, u"ORIGINAL_LNG", config.originalPath);
    // The keys run from GRID_COLW0 to GRID_COLW3. lngConfigText builds the same names, and the two
    // must change together or saved widths are no longer found.
    for (size_t i = 0; i < layout.columnWidths.size(); ++i)
        ReadNumber(read, yqFormatPrintf(u"GRID_COLW%d", {static_cast<int32_t>(i)}), layout.columnWidths[i], true);
}

void lngClampLayout(LngLayout& layout, int32_t screenWidth, int32_t screenHeight)
{
    // A width of 2000 on a screen of 1920 becomes 1870, while exactly 1920 stays.
    if (layout.width > screenWidth)
        layout.width = screenWidth - kLngScreenMargin;
    if (layout.height > screenHeight)
        layout.height = screenHeight - kLngScreenMargin;
    // Keeps the corner within the first four fifths of the screen: at 1920 the limit is 1536, so
    // 1537 goes back to 0.
    if (layout.left < 0 || layout.left > screenWidth * 4 / 5)
        layout.left = 0;
    if (layout.top < 0 || layout.top > screenHeight * 4 / 5)
        layout.top = 0;
    // Without this, a window maximized before any move would revert to a corner that was never
    // fitted.
    layout.leftBefore = layout.left;
    layout.topBefore = layout.top;
}

std::u16string lngConfigText(const LngConfig& config)
{
    const LngLayout& layout = config.layout;
    std::u16string text = u"[" + std::u16string(kLngConfigSection) + u"]\r\n";
    text += Line(u"MAXIMIZED", layout.maximized ? u"1" : u"0");
    text += NumberLine(u"LEFT", layout.left);
    text += NumberLine(u"TOP", layout.top);
    text += NumberLine(u"WIDTH", layout.width);
    text += NumberLine(u"HEIGHT", layout.height);
    // An empty path is written as well; ReadPath passes over it at the next start.
    text += Line(u"FILE_LNG", config.translatedPath);
    text += Line(u"ORIGINAL_LNG", config.originalPath);
    for (size_t i = 0; i < layout.columnWidths.size(); ++i)
        text += NumberLine(yqFormatPrintf(u"GRID_COLW%d", {static_cast<int32_t>(i)}), layout.columnWidths[i]);
    return text;
}

// One step of history is kept for lngOnSize. A move from 100, 80 to -8, -8 followed by maximizing
// ends with 100, 80 in the layout, so the restored position is the one written.
void lngOnMove(LngLayout& layout, int32_t left, int32_t top)
{
    layout.leftBefore = layout.left;
    layout.topBefore = layout.top;
    layout.left = left;
    layout.top = top;
}

bool lngOnSize(LngLayout& layout, bool maximized, bool restored, int32_t clientWidth, int32_t clientHeight,
               int32_t outerWidth, int32_t outerHeight)
{
    if (clientWidth != 0 || clientHeight != 0) {
        layout.clientWidth = clientWidth;
        layout.clientHeight = clientHeight;
    }
    // Returns before the outer size and the flag are touched, so such a call changes nothing.
    if (layout.clientWidth == 0 && layout.clientHeight == 0)
        return false;
    // The outer size is taken only from a restored window, so the width and height kept are never
    // those of the maximized one.
    if (restored) {
        layout.width = outerWidth;
        layout.height = outerHeight;
    }
    layout.maximized = maximized;
    if (maximized) {
        layout.left = layout.leftBefore;
        layout.top = layout.topBefore;
    }
    return true;
}
