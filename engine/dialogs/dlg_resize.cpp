// Resizable dialogs' arithmetic and the kept layouts, with those that go to the settings file.
#include "engine/dialogs/dlg_resize.h"

#include <algorithm>
#include <map>

// Computes rectangles for resizable dialogs and owns the one static map of kept layouts. The
// rectangle functions only calculate from their arguments. dlgSavedLayout hands out references
// into the map, and dlgForEachSavedValue passes those same fields to its callback, which can
// therefore read them out or write them in. dlgKeptFromFile returns a corrected copy and leaves
// the map alone.
DlgRect dlgFollowSize(const DlgRect& start, uint8_t follow, int32_t dw, int32_t dh)
{
    DlgRect r = start;
    // Moving wins over growing when both bits are set, and width and height are decided
    // independently.
    if (follow & kDlgFollowRight) {
        r.left += dw;
        r.right += dw;
    } else if (follow & kDlgGrowWidth) {
        // A control from 10 to 60 with dw -70 ends at 10, not at -10: its width stops at zero.
        r.right = std::max(r.left, r.right + dw);
    }
    if (follow & kDlgFollowBottom) {
        r.top += dh;
        r.bottom += dh;
    } else if (follow & kDlgGrowHeight) {
        r.bottom = std::max(r.top, r.bottom + dh);
    }
    return r;
}

std::vector<DlgRect> dlgPlaceButtonRow(int32_t clientWidth, int32_t clientHeight, std::span<const DlgSize> buttons)
{
    std::vector<DlgRect> placed(buttons.size());
    int32_t right = clientWidth - kDlgEdgeGap;
    // Runs from the last button to the first, since each place depends on the one to its right.
    // With a client width of 300 and buttons 50 wide, the last spans 244 to 294 and the one before
    // it ends at 239.
    for (size_t i = buttons.size(); i-- > 0;) {
        const DlgSize& b = buttons[i];
        const int32_t bottom = clientHeight - kDlgEdgeGap;
        placed[i] = {right - b.width, bottom - b.height, right, bottom};
        right = placed[i].left - kDlgButtonGap;
    }
    return placed;
}

DlgRect dlgOpeningRect(const DlgKeptLayout& kept, DlgSize own, DlgMinSize minimum, const DlgRect& screen,
                       const DlgRect& desktop)
{
    const auto fit = [](int32_t keptSize, int32_t ownSize, int32_t least, int32_t most) {
        // The inner max keeps the bounds in order, which std::clamp requires; on a screen smaller
        // than the minimum, the minimum wins.
        return std::clamp(keptSize > 0 ? keptSize : ownSize, least, std::max(least, most));
    };
    const int32_t width = fit(kept.width, own.width, minimum.width, screen.Width());
    const int32_t height = fit(kept.height, own.height, minimum.height, screen.Height());
    DlgPoint at;
    // One negative coordinate is enough to centre the window in both directions.
    if (kept.x < 0 || kept.y < 0) {
        at = dlgCentreIn(screen, width, height);
    } else {
        // On the desktop where it fits; a window larger than it keeps its top-left corner on it.
        at.x = std::max(desktop.left, std::min(kept.x, desktop.right - width));
        // With a desktop bottom of 1080 and a height of 300, a kept y of 900 becomes 780.
        at.y = std::max(desktop.top, std::min(kept.y, desktop.bottom - height));
    }
    return {at.x, at.y, at.x + width, at.y + height};
}

int32_t dlgColumnWidth(const DlgKeptLayout& kept, size_t column, int32_t defaultWidth)
{
    return column < kept.columns.size() && kept.columns[column] > 0 ? kept.columns[column] : defaultWidth;
}

std::span<const DlgSavedLayout> dlgSavedLayouts()
{
    static constexpr std::array<DlgSavedLayout, 8> saved{{
        {kDlgLayoutApertures, true, false, 10},
        {kDlgLayoutLayers, true, false, 13},
        {kDlgLayoutLayerOrder, true, false, 0},
        {kDlgLayoutImages, true, false, 6},
        {kDlgLayoutTextStyles, true, false, 11},
        {kDlgLayoutPointStyles, true, false, 10},
        {kDlgLayoutDrawingParams, true, true, 2},
        {kDlgLayoutPlugins, false, false, 4},
    }};
    return saved;
}

DlgKeptLayout& dlgSavedLayout(std::u16string_view prefix)
{
    // The transparent comparator lets find take the view without building a string. Map nodes do
    // not move, so a returned reference stays valid while other layouts are added.
    static std::map<std::u16string, DlgKeptLayout, std::less<>> kept;
    const auto found = kept.find(prefix);
    return found != kept.end() ? found->second : kept[std::u16string(prefix)];
}

void dlgForEachSavedValue(const std::function<void(const std::u16string& key, int32_t& value)>& each)
{
    for (const DlgSavedLayout& saved : dlgSavedLayouts()) {
        DlgKeptLayout& kept = dlgSavedLayout(saved.prefix);
        const std::u16string prefix = std::u16string(saved.prefix) + u"_";
        if (saved.position) {
            each(prefix + u"X", kept.x);
            each(prefix + u"Y", kept.y);
            each(prefix + u"W", kept.width);
            each(prefix + u"H", kept.height);
        }
        if (saved.splitter)
            each(prefix + u"FW", kept.splitter);
        for (size_t i = 0; i < saved.columns && i < kept.columns.size(); ++i) {
            std::u16string number;
            // Puts digits in front, lowest first: 12 gives "2", then "12". Testing after the
            // insertion lets 0 still give "0".
            for (size_t n = i;; n /= 10) {
                number.insert(number.begin(), static_cast<char16_t>(u'0' + n % 10));
                if (n < 10)
                    break;
            }
            each(prefix + u"COLW" + number, kept.columns[i]);
        }
    }
}

DlgKeptLayout dlgKeptFromFile(const DlgKeptLayout& read)
{
    DlgKeptLayout kept = read;
    // One bad dimension discards all four values, so a place is not kept without a size.
    if (kept.width <= 0 || kept.height <= 0) {
        kept.x = kept.y = -1;
        kept.width = kept.height = 0;
    }
    // 4096 is kept, while 4097 and -1 become 0.
    const auto inRange = [](int32_t width) { return width >= 0 && width <= kDlgKeptWidthMax ? width : 0; };
    kept.splitter = inRange(kept.splitter);
    for (int32_t& width : kept.columns)
        width = inRange(width);
    return kept;
}
