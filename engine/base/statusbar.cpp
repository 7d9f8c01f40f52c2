// The status bar's cells, sizes and paint plan.
#include "engine/base/statusbar.h"

#include "engine/base/statusbarviews.h"

#include <algorithm>
#include <limits>

namespace {

// Keeps the status bar's text cells and turns them into a paint plan, while the window itself is
// left to the view. Cells stay in the order they were added, and their keys find them again when
// their text changes. SettleCellWidths has to run before Plan, because Plan takes a width of 0 as
// a cell that runs to the bar's end.
constexpr int32_t kFrameEdge = 1;
constexpr int32_t kFrameRightFromEnd = 2;
constexpr int32_t kFrameBottomFromEnd = 3;
constexpr int32_t kCellTop = 2;
constexpr int32_t kCellRightGap = 2;
constexpr int32_t kCellBottomFromEnd = 2;
constexpr int32_t kOpenCellEndGap = 2;
// A face font's text must leave this much of the bar below its top, else it starts at 0.
constexpr int32_t kTextRoom = 5;

int32_t ClampToPixel(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

void CStbText::SetText(std::u16string_view value)
{
    if (value.empty())
        text.reset();
    else
        text.emplace(value);
}

// The view member is declared before backColour, so it is set by the time the colour is asked of
// it. A null argument is replaced here, which is why the other methods call the view without a
// null test.
CYqStatusBar::CYqStatusBar(std::unique_ptr<StatusBarView> newView)
    : view(newView ? std::move(newView) : std::make_unique<NullStatusBarView>()),
      backColour(view->ButtonFaceColour())
{
}

CYqStatusBar::~CYqStatusBar()
{
    signature = 0;
}

YqWindowHandle CYqStatusBar::Create(YqWindowHandle parent)
{
    if (YqWindowHandle existing = view->Window())
        return existing;
    // The width stays 0 while the view creates the window, and also when that fails.
    width = 0;
    height = kStatusBarHeight;
    YqWindowHandle window = view->Create(*this, parent);
    if (window)
        width = kStatusBarCreateSize;
    return window;
}

void CYqStatusBar::Resize(int32_t newHeight, int32_t newWidth, int32_t x, int32_t y)
{
    if (!view->Window())
        return;
    if (newHeight <= kStatusBarTooLow)
        newHeight = kStatusBarHeight;
    width = newWidth;
    height = newHeight;
    view->Move(x, y, newWidth, newHeight);
}

bool CYqStatusBar::SetHeight(int32_t value)
{
    if (value <= kStatusBarTooLow)
        return false;
    height = value;
    return true;
}

void CYqStatusBar::SetFontFace(std::u16string_view value)
{
    fontFace.assign(value.substr(0, std::min(value.size(), kStatusBarFontFaceUnits)));
}

void CYqStatusBar::AddCell(int32_t x, int32_t key)
{
    // A new cell belongs to no list, so the list always takes it.
    static_cast<void>(cells.Append(std::make_unique<CStbText>(key, std::max(x, kStatusBarMinCellX))));
}

CStbText* CYqStatusBar::FindCell(int32_t key) const
{
    // The key is widened without its sign, as in the constructor: -1 looks for 0xFFFFFFFF.
    const uint64_t id = CStbText::IdOfKey(key);
    for (CStbText* cell = FirstCell(); cell; cell = cell->NextCell())
        if (cell->id == id)
            return cell;
    return nullptr;
}

bool CYqStatusBar::SetCellText(int32_t key, std::u16string_view text)
{
    CStbText* cell = FindCell(key);
    if (!cell)
        return false;
    cell->SetText(text);
    return true;
}

void CYqStatusBar::SettleCellWidths()
{
    for (CStbText* cell = FirstCell(); cell; cell = cell->NextCell()) {
        const CStbText* next = cell->NextCell();
        if (cell->Width() != 0 || !next)
            continue;
        // A next cell at or left of this one gives a negative gap, which the unsigned test refuses.
        const int64_t gap = static_cast<int64_t>(next->X()) - cell->X() - 1;
        // Cells at 2 and 50 give 50 - 2 - 1 = 47, so the separator falls at 49, just left of the
        // next cell.
        if (gap >= 0 && static_cast<uint64_t>(gap) < kStatusBarMaxCellGap)
            cell->SetWidth(static_cast<int32_t>(gap));
    }
}

StatusBarPaintPlan CYqStatusBar::Plan() const
{
    StatusBarPaintPlan plan;
    const int32_t right = width - kFrameRightFromEnd;
    const int32_t bottom = height - kFrameBottomFromEnd;
    plan.frame = {{{kFrameEdge, kFrameEdge}, {right, kFrameEdge}, {right, bottom}, {kFrameEdge, bottom},
                   {kFrameEdge, kFrameEdge}}};

    plan.useFontFace = !fontFace.empty() && fontSize != 0;
    int32_t top = kStatusBarTextY;
    // At height 23 a textY of up to 18 is kept; 19 leaves too little room and becomes 0.
    if (plan.useFontFace)
        top = static_cast<int64_t>(height) - kTextRoom < textY ? 0 : textY;

    for (const CStbText* cell = FirstCell(); cell; cell = cell->NextCell()) {
        const int64_t x = cell->X();
        if (cell->Width() != 0) {
            const int32_t at = ClampToPixel(x + cell->Width());
            plan.separators.push_back({{at, kFrameEdge}, {at, bottom}});
        }
        const int64_t w = cell->Width() != 0 ? cell->Width() : static_cast<int64_t>(width) - x - kOpenCellEndGap;
        StatusBarCellPaint paint;
        // A cell at 2 with width 47 clips from 2 to 47. The max keeps the right edge from falling
        // left of x when the bar ends before the cell.
        paint.clip = {ClampToPixel(x), kCellTop, ClampToPixel(std::max(x, x + w - kCellRightGap)),
                      height - kCellBottomFromEnd};
        paint.origin = {ClampToPixel(x + kStatusBarTextIndent), top};
        // The plan borrows the cell's string, so it must be used before that text changes or the
        // cell is freed.
        paint.text = cell->Text();
        plan.cells.push_back(paint);
    }
    return plan;
}
