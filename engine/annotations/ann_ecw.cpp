// ZvDbECW: opening its file through the ECW library and placing it by the georeference, its
// frame, hit test and grips.
#include "engine/annotations/ann_ecw.h"

#include "engine/base/yqpath.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_image.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

ZvDbECW::ZvDbECW(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeEcw, ownerBlock, entityId)
{
    flags &= ~kEntFlagClosed;
}

ZvDbECW::~ZvDbECW()
{
    // The entity closes its view, including one handed to OpenFile by the caller.
    CloseView();
}

ZvDbECW* annAsEcw(ZvDbEntity* entity)
{
    // The type code is compared first, so the cast runs only for a matching entity; null gives
    // null.
    return entity && entity->TypeCode() == kEntTypeEcw ? dynamic_cast<ZvDbECW*>(entity) : nullptr;
}

void ZvDbECW::CloseView()
{
    if (view)
        entEcwCloseView(view);
    // Cleared so that a second call does nothing.
    view = nullptr;
}

// Takes over givenView, or opens the named file when it is null. On failure the view is closed and
// false returned, while the file name, info and rectangle keep their former values.
bool ZvDbECW::OpenFile(void* givenView, std::u16string_view name)
{
    void* opened = givenView;
    if (!opened && name.size() <= kImageFileNameMax && entEcwLoadLibrary() && entEcwReady())
        opened = entEcwOpenView(name);
    // The view already held may be handed in again; closing it then would leave a dead handle in
    // use below.
    if (opened != view)
        CloseView();
    view = opened;
    ZvEcwFileInfo read;
    if (!view || !entEcwGetFileInfo(view, read)) {
        CloseView();
        return false;
    }
    // What the library tells is checked like any outside value: a rectangle of no size, or of
    // numbers a drawing cannot hold, leaves the entity where it was.
    const double e = read.cellSizeX * read.columns;
    const double g = read.cellSizeY * read.rows;
    // A negative cell size means the origin is the far edge. With cellSizeY -0.5, 1000 rows and
    // originY 200, g is -500 and y0 is -300, so the image spans -300 to 200 with height 500.
    const double x0 = read.cellSizeX > 0.0 ? read.originX : read.originX + e;
    const double y0 = read.cellSizeY > 0.0 ? read.originY : read.originY + g;
    // The name's length is tested again because a given view skips the test above.
    if (!std::isfinite(e) || !std::isfinite(g) || !std::isfinite(x0) || !std::isfinite(y0) || e == 0.0 ||
        g == 0.0 || name.size() > kImageFileNameMax) {
        CloseView();
        return false;
    }
    // Fields change only once every check has passed. The extents are left to Update.
    info = read;
    fileName = std::u16string(name);
    width = std::fabs(e);
    left = x0;
    height = std::fabs(g);
    bottom = y0;
    return true;
}

bool ZvDbECW::SetBorder(bool on)
{
    if (on == border)
        return false;
    border = on;
    ReportBool(kEcwPropBorder, !on, on);
    return true;
}

std::u16string ZvDbECW::ShortName() const
{
    // "maps\a.ecw" gives "a.ecw"; a name without a separator comes back whole.
    const size_t slash = fileName.find_last_of(u"\\/");
    return slash == std::u16string::npos ? fileName : fileName.substr(slash + 1);
}

double ZvDbECW::GetPixelSizeX() const
{
    // Without columns there is no pixel size, and 0 avoids the division.
    return info.columns == 0 ? 0.0 : width / info.columns;
}

double ZvDbECW::GetPixelSizeY() const
{
    return info.rows == 0 ? 0.0 : height / info.rows;
}

std::array<CGePoint, 4> ZvDbECW::MakeFrame() const
{
    // Clockwise from the lower left; GetGrip numbers its grips by this order.
    return {{{left, bottom}, {left, bottom + height}, {left + width, bottom + height}, {left + width, bottom}}};
}

ZvEcwViewRect ZvDbECW::GetViewRect() const
{
    const double r = left + width;
    const double t = bottom + height;
    const double cx = left + width / 2;
    const double cy = bottom + height / 2;
    // Eight points clockwise round the border from the lower left, corners and edge middles in
    // turn, then the centre.
    return {left, bottom, {{{left, bottom}, {left, cy}, {left, t}, {cx, t}, {r, t}, {r, cy}, {r, bottom}, {cx, bottom},
                            {cx, cy}}}};
}

void ZvDbECW::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    CGePolyline frame;
    frame.SetPoints(MakeFrame(), true);
    frame.Transform(xform);
    gePlineListAdd(items, frame, 0);
}

void ZvDbECW::Update()
{
    // HitRect tests against these extents, so Update must follow a change of the rectangle.
    SetExtents({left, bottom, left + width, bottom + height});
}

bool ZvDbECW::HitRect(const CGeRect& rect, bool crossing, bool pick, double) const
{
    // A box wholly within the rectangle is a hit in every mode. Otherwise a pick asks whether the
    // rectangle's middle lies in the frame, and a window hits only when crossing.
    const CGeRect& box = Extents();
    if (box.left >= rect.left && box.right <= rect.right && box.bottom >= rect.bottom && box.top <= rect.top)
        return true;
    CGePolyline frame;
    frame.SetPoints(MakeFrame(), true);
    if (pick)
        return frame.ContainsPoint({(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2}) != 0;
    // A cheap box test that spares the frame test for images well away from the rectangle.
    const bool overlap =
        box.left <= rect.right && box.right >= rect.left && box.bottom <= rect.top && box.top >= rect.bottom;
    return crossing && overlap && frame.CrossesRect(rect);
}

bool ZvDbECW::GetGrip(int32_t n, ZvGrip& grip) const
{
    const std::array<CGePoint, 4> corners = MakeFrame();
    if (n < 0 || n >= static_cast<int32_t>(corners.size()))
        return false;
    // The grip takes a non-const entity, hence the cast in this const method. An index outside 0
    // to 3 has already returned with the grip untouched.
    grip.Init(const_cast<ZvDbECW*>(this), n, corners[static_cast<size_t>(n)], kGripPoint);
    return true;
}
