// The layers under and over the drawing that belong to no entity: the paper, the grid as lines
// and as dots, the rectangular-snap area and the node grid a host attaches.
#include "engine/window/wnd_overlay.h"

#include "engine/base/yqprintf.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_page.h"
#include "engine/geometry/ge_clip.h"
#include "engine/geometry/ge_grid.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A grid level closer than this many pixels is not drawn.
constexpr double kGridMinPixels = 20.0;
// A node grid marks its nodes when its cells are wider than this many pixels, and labels them
// above the second.
constexpr double kNodeGridMarkPixels = 30.0;
constexpr double kNodeGridLabelPixels = 90.0;
// A label's baseline-left corner lies this far right of and above its node.
constexpr int32_t kNodeGridLabelOffset = 5;
// The cell (3, 3) is sampled when it exists.
constexpr uint32_t kNodeGridSampleCell = 3;

// The page shown shows its paper: a paper layout's page; its view-area switch: unlimited paper,
// where the visible rectangle serves as the paper.
struct OverlayPage {
    const ZvDbPage* page = nullptr;
    bool paperShown = false;
    bool viewArea = false;
};

OverlayPage OverlayPageOf(const ZvWindow& window)
{
    OverlayPage shown;
    // A window without a block leaves the page null, and the short-circuit tests below then make
    // both flags false without touching it. A viewArea of true therefore implies a valid page.
    shown.page = window.Block() ? window.Block()->Page() : nullptr;
    shown.paperShown = shown.page && shown.page->PaperSpace();
    shown.viewArea = shown.paperShown && shown.page->Paper().unlimited;
    return shown;
}

// Rectangles that do not overlap give a result with left above right or bottom above top. It is
// not corrected here; OverlayEachStep visits nothing on such a span.
CGeRect OverlayMeet(const CGeRect& a, const CGeRect& b)
{
    return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
            std::min(a.top, b.top)};
}

// The grid's area: the paper when it is shown (and, for the lines, drawn), otherwise the visible
// rectangle. Only what the view shows of it is walked.
CGeRect OverlayGridArea(const ZvWindow& window, bool needsDrawPaper)
{
    const OverlayPage shown = OverlayPageOf(window);
    // With drawPaper off, the lines fall back to the whole visible rectangle while the dots stay
    // within the paper. Unlimited paper has no edge to keep to, so it uses the visible rectangle
    // as well.
    if (shown.paperShown && !shown.viewArea && (window.drawPaper || !needsDrawPaper))
        return OverlayMeet(shown.page->GetPaperRect(), window.View().visible);
    return window.View().visible;
}

// The grid's steps of the levels drawn: none, the bold level alone (as the first), or both.
struct OverlayGridLevels {
    int32_t count = 0;
    std::array<double, 2> dx{};
    std::array<double, 2> dy{};
};

// Decides which levels are far enough apart to draw. With pixelSize 0.5 the limit is 20 * 0.5 = 10
// drawing units: a step of 2 with a bold factor of 5 leaves the bold level alone at 10, while a
// step of 10 or more keeps both.
OverlayGridLevels OverlayLevels(const ZvWindow& window, const ZvGrid& grid)
{
    OverlayGridLevels levels;
    const double dx = grid.stepX;
    const double dy = grid.stepY;
    const double boldDx = dx * grid.boldX;
    const double boldDy = dy * grid.boldY;
    const double t = kGridMinPixels * window.View().pixelSize;
    // The comparisons are written as negated positives so that NaN is turned away along with zero
    // and negative steps. The bold steps are also tested for infinity.
    if (!(dx > 0.0 && dy > 0.0 && boldDx > 0.0 && boldDy > 0.0 && std::isfinite(boldDx) && std::isfinite(boldDy)) ||
        !(t > 0.0))
        return levels;
    // The closer of the two directions decides, so a level is dropped entirely when its lines
    // crowd in just one of them.
    if (std::min(dx, dy) < t) {
        if (std::min(boldDx, boldDy) < t)
            return levels;
        // The bold level moves into slot 0, so PaintGridLines draws it with the first pen, and
        // PaintGridDots gives it single dots instead of crosses.
        levels.count = 1;
        levels.dx[0] = boldDx;
        levels.dy[0] = boldDy;
        return levels;
    }
    levels.count = 2;
    levels.dx = {dx, boldDx};
    levels.dy = {dy, boldDy};
    return levels;
}

// Every origin + k x step with low < v <= high (v < high when strictHigh). A walk never takes
// more steps than the span holds, whatever the rounding of far origins.
template <class Visit>
void OverlayEachStep(double origin, double step, double low, double high, bool strictHigh, Visit visit)
{
    // An empty or inverted range gives a span that is not positive and ends the walk here, as NaN
    // does. Callers can pass an area that OverlayMeet found to be empty.
    const double span = (high - low) / step;
    if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(origin))
        return;
    // Starts at the last step at or below low. With origin 0, step 10, low 25 and high 50 the walk
    // begins at 20, skips it, and visits 30, 40 and 50; strictHigh leaves out the 50.
    const double first = std::floor((low - origin) / step);
    if (!std::isfinite(first))
        return;
    // The two extra steps make up for the start below low and for the fraction lost in the cast.
    // The bound also ends the walk when the step is too small to change a far origin, where v
    // would never pass high.
    const int64_t steps = static_cast<int64_t>(span) + 2;
    for (int64_t i = 0; i <= steps; ++i) {
        // Each value is computed from the origin rather than added to the one before, so rounding
        // errors do not build up across the view.
        const double v = origin + (first + static_cast<double>(i)) * step;
        if (v <= low)
            continue;
        if (v > high || (strictHigh && v >= high))
            break;
        visit(v);
    }
}

// Draws one level in the pen the caller selected, horizontal lines before vertical ones. Each line
// ends at the area's edges, so on shown paper the grid stops at the paper. A line on the top or
// right edge is drawn, one on the bottom or left edge is not.
void OverlayLevelLines(const ZvWindow& window, WndCanvas& canvas, const CGeRect& area, double dx, double dy)
{
    const double y0 = window.Grid().baseY;
    const double x0 = window.Grid().baseX;
    OverlayEachStep(y0, dy, area.bottom, area.top, false, [&](double y) {
        const std::array<WndPixel, 2> line{window.DrwToPixel(area.left, y), window.DrwToPixel(area.right, y)};
        canvas.Polyline(line);
    });
    OverlayEachStep(x0, dx, area.left, area.right, false, [&](double x) {
        const std::array<WndPixel, 2> line{window.DrwToPixel(x, area.bottom), window.DrwToPixel(x, area.top)};
        canvas.Polyline(line);
    });
}

// The nodes of a level strictly inside the area.
template <class Visit>
void OverlayEachNode(const ZvGrid& grid, const CGeRect& area, double dx, double dy, Visit visit)
{
    OverlayEachStep(grid.baseY, dy, area.bottom, area.top, true, [&](double y) {
        OverlayEachStep(grid.baseX, dx, area.left, area.right, true, [&](double x) { visit(x, y); });
    });
}

bool OverlayNode(const CGeGrid& grid, uint32_t c, uint32_t r, bool moved, CGePoint& p)
{
    // When this returns false, p must not be used; callers skip the segment, cell or mark that
    // needed the node.
    return grid.GetNode(static_cast<int32_t>(c), static_cast<int32_t>(r), moved, p.x, p.y);
}

bool OverlayStrictlyInside(const CGeRect& rect, const CGePoint& p)
{
    return p.x > rect.left && p.x < rect.right && p.y > rect.bottom && p.y < rect.top;
}

void OverlayNodeSegment(const ZvWindow& window, WndCanvas& canvas, const CGePoint& a, const CGePoint& b)
{
    // The two end tests settle the common case first. The crossing test is still needed for a long
    // segment that passes through the view with both ends outside. A segment that is kept is drawn
    // whole, not clipped.
    if (!OverlayStrictlyInside(window.View().visible, a) && !OverlayStrictlyInside(window.View().visible, b) &&
        !geSegmentCrossesRect({a, b}, window.View().visible))
        return;
    const std::array<WndPixel, 2> line{window.DrwToPixel(a), window.DrwToPixel(b)};
    canvas.Polyline(line);
}

// The mean diagonal of the sampled cells in pixels: the cell (3, 3) and the middle cell, each only
// when the grid has it; 0 for a grid without cells.
double OverlayNodeCellPixels(const ZvWindow& window, const CGeGrid& grid, bool moved)
{
    // A grid of 10 by 8 cells samples (3, 3) and (5, 4); one of 2 by 2 has no cell (3, 3) and
    // samples only (1, 1). In a 7 by 7 grid both choices are (3, 3), and counting it twice leaves
    // the mean unchanged.
    std::array<std::array<uint32_t, 2>, 2> cells{};
    size_t count = 0;
    if (grid.columns > kNodeGridSampleCell && grid.rows > kNodeGridSampleCell)
        cells[count++] = {kNodeGridSampleCell, kNodeGridSampleCell};
    if (grid.columns > 0 && grid.rows > 0)
        cells[count++] = {grid.columns / 2, grid.rows / 2};
    double sum = 0.0;
    int32_t diagonals = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = cells[i][0];
        const uint32_t r = cells[i][1];
        CGePoint a;
        CGePoint b;
        CGePoint d;
        CGePoint e;
        // A cell counts only when all four corners are available, so each one adds exactly two
        // diagonals.
        if (!OverlayNode(grid, c, r, moved, a) || !OverlayNode(grid, c + 1, r + 1, moved, b) ||
            !OverlayNode(grid, c, r + 1, moved, d) || !OverlayNode(grid, c + 1, r, moved, e))
            continue;
        sum += std::hypot(b.x - a.x, b.y - a.y) + std::hypot(e.x - d.x, e.y - d.y);
        diagonals += 2;
    }
    if (diagonals == 0 || !(window.View().pixelSize > 0.0))
        return 0.0;
    // Dividing by pixelSize turns drawing units into pixels. A cell of 30 by 40 units has two
    // diagonals of 50; at pixelSize 0.5 that is 100 pixels, enough for marks and labels.
    return sum / diagonals / window.View().pixelSize;
}

} // namespace

// Returns whether paper was painted. For unlimited paper the visible rectangle is filled, so its
// edges coincide with those of the view.
bool ZvWindow::PaintPaper(WndCanvas& canvas)
{
    const OverlayPage shown = OverlayPageOf(*this);
    if (!shown.paperShown || !drawPaper)
        return false;
    const CGeRect rect = shown.viewArea ? visible : shown.page->GetPaperRect();
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, PaperColor2()}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, PaperColor1()}));
    const std::array<WndPixel, 4> corners{DrwToPixel(rect.left, rect.top), DrwToPixel(rect.right, rect.top),
                                          DrwToPixel(rect.right, rect.bottom), DrwToPixel(rect.left, rect.bottom)};
    canvas.Polygon(corners);
    return true;
}

void ZvWindow::PaintGridLines(WndCanvas& canvas)
{
    if (!activeGrid || !activeGrid->shown)
        return;
    const ZvGrid& grid = *activeGrid;
    const OverlayGridLevels levels = OverlayLevels(*this, grid);
    const CGeRect area = OverlayGridArea(*this, true);
    const WndCanvasStateScope kept(canvas);
    const std::array<WndPenSpec, 2> levelPens{WndPenSpec{grid.dotted ? kWndPsDot : kWndPsSolid, 1, grid.color},
                                         WndPenSpec{grid.dotted2 ? kWndPsDot : kWndPsSolid, 1, grid.color2}};
    // The second level is drawn after the first, so its lines lie over the fine ones they coincide
    // with. With a count of 0 the loop does not run.
    for (int32_t level = 0; level < levels.count; ++level) {
        canvas.SelectPen(canvas.MakePen(levelPens[static_cast<size_t>(level)]));
        OverlayLevelLines(*this, canvas, area, levels.dx[static_cast<size_t>(level)],
                          levels.dy[static_cast<size_t>(level)]);
    }
}

void ZvWindow::PaintGridDots(WndCanvas& canvas)
{
    if (!activeGrid || !activeGrid->shown)
        return;
    const ZvGrid& grid = *activeGrid;
    const OverlayGridLevels levels = OverlayLevels(*this, grid);
    if (levels.count == 0)
        return;
    // Passing false keeps the dots within the paper's rectangle even when the paper itself is not
    // drawn.
    const CGeRect area = OverlayGridArea(*this, false);
    constexpr YqColour kBlack = 0;
    OverlayEachNode(grid, area, levels.dx[0], levels.dy[0], [&](double x, double y) {
        const WndPixel p = DrwToPixel(x, y);
        canvas.SetPixel(p.x, p.y, kBlack);
    });
    if (levels.count < 2)
        return;
    // This pass sets only the four neighbours, which turns a dot into a small cross. The centre
    // pixel comes from the first pass, where the bold step is a whole multiple of the fine one.
    OverlayEachNode(grid, area, levels.dx[1], levels.dy[1], [&](double x, double y) {
        const WndPixel p = DrwToPixel(x, y);
        canvas.SetPixel(p.x, p.y - 1, kBlack);
        canvas.SetPixel(p.x, p.y + 1, kBlack);
        canvas.SetPixel(p.x - 1, p.y, kBlack);
        canvas.SetPixel(p.x + 1, p.y, kBlack);
    });
}

void ZvWindow::PaintSnapRect(WndCanvas& canvas)
{
    if (!block || !activeRectSnap || !activeRectSnap->on)
        return;
    const ZvRectSnap& snap = *activeRectSnap;
    const YqColour colour = block->IsPaperLayout() ? snap.colorPaper : snap.colorModel;
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, colour}));
    canvas.SelectBrush(canvas.MakeBrush({kWndBrushSolid, colour}));
    // The snap rectangle is stored as left, bottom, right, top, so its upper left corner takes
    // elements 0 and 3. The other two corners are built from the pixels of these two.
    const WndPixel lt = DrwToPixel(snap.rect[0], snap.rect[3]);
    const WndPixel rb = DrwToPixel(snap.rect[2], snap.rect[1]);
    const std::array<WndPixel, 4> corners{lt, WndPixel{rb.x, lt.y}, rb, WndPixel{lt.x, rb.y}};
    canvas.Polygon(corners);
}

// Draws the grid's segments first and the nodes over them. The mode is used only as a switch: any
// value other than 0 asks GetNode for the moved nodes.
void ZvWindow::PaintNodeGrid(WndCanvas& canvas, const CGeGrid& grid, int32_t mode, YqColour line, YqColour node)
{
    const uint32_t n = grid.columns;
    const uint32_t m = grid.rows;
    // A grid of 3 by 2 cells has 4 * 3 = 12 nodes. The counts are widened before 1 is added, so
    // the largest 32-bit count does not wrap to 0.
    const size_t nodes = (size_t{n} + 1) * (size_t{m} + 1);
    // Both node arrays must hold the full count, whichever of them is drawn; otherwise the grid is
    // left out altogether.
    if (!grid.IsSet() || n == 0 || m == 0 || grid.source.size() < nodes || grid.destination.size() < nodes)
        return;
    const bool moved = mode != 0;
    const WndCanvasStateScope kept(canvas);
    canvas.SelectPen(canvas.MakePen({kWndPsSolid, 1, line}));
    CGePoint a;
    CGePoint b;
    // Segments along the rows: each of the m + 1 rows has n of them. The next loop does the same
    // along the columns. A node that cannot be read only drops the segments touching it.
    for (uint32_t r = 0; r <= m; ++r)
        for (uint32_t c = 0; c < n; ++c)
            if (OverlayNode(grid, c, r, moved, a) && OverlayNode(grid, c + 1, r, moved, b))
                OverlayNodeSegment(*this, canvas, a, b);
    for (uint32_t c = 0; c <= n; ++c)
        for (uint32_t r = 0; r < m; ++r)
            if (OverlayNode(grid, c, r, moved, a) && OverlayNode(grid, c, r + 1, moved, b))
                OverlayNodeSegment(*this, canvas, a, b);

    const double cell = OverlayNodeCellPixels(*this, grid, moved);
    // Small cells keep their lines but get no marks, which would otherwise run together. The
    // result 0 for a grid that could not be measured ends here too.
    if (!(cell > kNodeGridMarkPixels))
        return;
    const bool labels = cell > kNodeGridLabelPixels;
    if (labels) {
        canvas.SelectFont(canvas.MakeFont({}));
        canvas.SetTextColor(node);
        canvas.SetBkTransparent(true);
        canvas.SetTextAlign(kWndTaLeft | kWndTaBaseline);
    }
    for (uint32_t r = 0; r <= m; ++r) {
        for (uint32_t c = 0; c <= n; ++c) {
            if (!OverlayNode(grid, c, r, moved, a) || !OverlayStrictlyInside(visible, a))
                continue;
            const WndPixel p = DrwToPixel(a);
            // With the right and bottom edges left out, as GDI does, this is a square of 3 by 3
            // pixels centred on the node.
            canvas.FillRect({p.x - 1, p.y - 1, p.x + 2, p.y + 2}, node);
            if (labels)
                canvas.PutText(p.x + kNodeGridLabelOffset, p.y - kNodeGridLabelOffset,
                               yqFormatPrintf(u"%d, %d", {static_cast<int64_t>(c), static_cast<int64_t>(r)}));
        }
    }
}
