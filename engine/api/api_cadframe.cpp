// The frame window's arithmetic: drawing-window style, layout, the table of live frames, help
// topics, status-bar texts and the export walk.
#include "engine/api/api_cadframe.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <algorithm>

namespace {

constexpr int32_t kStatusDecimals = 5;

} // namespace

int32_t cadFrameWindowStyle(int32_t flags)
{
    // The border is set whatever the flags say; rulers and scroll bars are added on request, and
    // the one scroll flag turns on both bars.
    int32_t style = CAD_WS_BORDER;
    if (flags & CAD_WS2_RULERS)
        style |= CAD_WS_RULERS;
    if (flags & CAD_WS2_SCROLLS)
        style |= CAD_WS_HSCROLL | CAD_WS_VSCROLL;
    return style;
}

CadFrameLayout cadFrameLayout(int32_t clientWidth, int32_t clientHeight, const CadFrameParts& parts)
{
    const int32_t cw = std::max(clientWidth, 0);
    const int32_t ch = std::max(clientHeight, 0);
    // Without the property window both the pane and the splitter shrink to width 0, so the drawing
    // window starts at x 0 and takes the full width.
    const int32_t pw = parts.propWindow ? std::max(parts.paneWidth, 0) : 0;
    const int32_t sw = parts.propWindow ? kCadFrameSplitterWidth : 0;
    const int32_t th = std::max(parts.toolbarHeight, 0);
    const int32_t sh = std::max(parts.statusHeight, 0);
    // The parts between toolbar and status bar reach one pixel under the bar's top edge.
    const int32_t h = std::max(ch + 1 - sh - th, 0);
    // For a client area of 800 by 600 with a pane of 250, a toolbar of 30 and a status bar of 20,
    // h is 600 + 1 - 20 - 30 = 551. The drawing becomes {253, 30, 547, 551} and the status bar {0,
    // 581, 800, 20}.
    CadFrameLayout layout;
    layout.toolbar = {0, 0, cw, th};
    layout.drawing = {pw + sw, th, std::max(cw - pw - sw, 0), h};
    layout.props = {0, th, pw, h};
    layout.splitter = {pw, th, sw, h};
    layout.status = {0, ch - sh + 1, cw, sh};
    return layout;
}

bool CadFrameTable::Enter(CCadFrame* frame)
{
    // Null marks an empty slot, so a null frame is refused. A frame entered twice takes two slots
    // and counts twice.
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (!frame || free == slots.end())
        return false;
    *free = frame;
    return true;
}

void CadFrameTable::Remove(const CCadFrame* frame)
{
    for (CCadFrame*& slot : slots)
        if (slot == frame)
            slot = nullptr;
}

bool CadFrameTable::Holds(const CCadFrame* frame) const
{
    // The null test is needed because the search would otherwise find an empty slot and report
    // null as a live frame.
    return frame && std::find(slots.begin(), slots.end(), frame) != slots.end();
}

size_t CadFrameTable::Count() const
{
    return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const CCadFrame* f) { return f; }));
}

CadFrameTable& cadFrameTable()
{
    static CadFrameTable table;
    return table;
}

std::u16string_view cadFrameHelpTopic(int32_t int1)
{
    if (int1 == 0 || int1 == 1)
        return u"default.htm";
    if (int1 == 36)
        return u"fenster_zeichnungseinheiten.htm";
    return u"menuleiste_systemmenu.htm";
}

std::u16string cadFrameStatusNumber(double value)
{
    return yqFormatRealTrim(value, kStatusDecimals);
}

std::u16string cadFrameVisibleArea(double xmin, double ymin, double xmax, double ymax)
{
    // Six values for six formats: the two corners, then the width and height. Corners (10, 20) and
    // (110, 70) give 100 and 50 as the last two.
    return yqLangFormat(u"STATUS_VISIBLE_AREA", {u"f", u"f", u"f", u"f", u"f", u"f"},
                        {xmin, ymin, xmax, ymax, xmax - xmin, ymax - ymin});
}

void CadFrameExport::Clear()
{
    plines.clear();
    plineCursor = 0;
    vertexCursor = 0;
}

int32_t CadFrameExport::Start(const ZvDbBlock* block)
{
    Clear();
    if (!block)
        return 0;
    CYqList items;
    for (const ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || e->IsHidden())
            continue;
        // One list serves all entities, so it is emptied each time; otherwise an earlier entity's
        // polylines would be collected again under the next one's handle.
        items.Clear();
        e->RegenPlines(items);
        gePlineListCloseExplicit(items);
        const ApiHandle entity = items.First() ? e->Handle() : 0;
        for (const auto* item = static_cast<const CItemPline*>(items.First()); item; item = item->NextPline()) {
            Pline& pline = plines.emplace_back();
            pline.entity = entity;
            for (const CGeVertex* v = item->FirstVertex(); v; v = v->NextVertex())
                pline.points.push_back(v->point);
        }
    }
    return static_cast<int32_t>(plines.size());
}

int32_t CadFrameExport::NextPline()
{
    vertexCursor = 0;
    if (plineCursor >= plines.size()) {
        // The cursor is parked past the last polyline, so Entity and NextVertex find none. With
        // two polylines it goes 1, 2, 3 and then stays at 3.
        plineCursor = plines.size() + 1;
        return 0;
    }
    ++plineCursor;
    return static_cast<int32_t>(plines[plineCursor - 1].points.size());
}

ApiHandle CadFrameExport::Entity() const
{
    return plineCursor >= 1 && plineCursor <= plines.size() ? plines[plineCursor - 1].entity : 0;
}

bool CadFrameExport::NextVertex(CGePoint& out)
{
    if (plineCursor < 1 || plineCursor > plines.size())
        return false;
    const std::vector<CGePoint>& points = plines[plineCursor - 1].points;
    if (vertexCursor >= points.size())
        return false;
    // The point is written only on success; at the end the caller's value is left alone.
    out = points[vertexCursor++];
    return true;
}
