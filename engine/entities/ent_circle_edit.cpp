// ZvDbCircle: explode into a polyline, the concentric offset, the split into arcs and the cursor
// text of a radius grip drag.
#include "engine/entities/ent_circle.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_format.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_tolerances.h"

#include <array>
#include <vector>

namespace {

// Division points kept on the stack; more take room from the heap.
inline constexpr size_t kCircleSplitLocalPoints = 100;

} // namespace

bool ZvDbCircle::Explode(int32_t* counter, ZvDbEntity** first)
{
    const ZvDrwSettings& settings = DrawingSettings();
    if (!settings.explodeArcs)
        return false;
    // There is no regeneration step here, so any resolution that is not positive, the adaptive one
    // included, takes the drawing's default.
    const int32_t n = CurveResolution() > 0 ? CurveResolution() : settings.arcResolution;
    std::array<CGePoint, kGeArcBufferPoints> points{};
    const int count = Tabulate(n, points);
    ZvDbPolyline* made =
        entAddExplodePolyline(*this, std::span<const CGePoint>(points.data(), static_cast<size_t>(count)), true);
    if (!made)
        return false;
    // The outputs are written only on success; after a false return they hold what the caller put
    // there.
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbCircle::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (IsLocked())
        return false;
    // An offset onto or past the centre leaves no circle: refused rather than made at radius 1.
    const double grown = radius + distance;
    // A negative distance shrinks the circle: radius 5 with -2 gives 3, while -5 gives 0 and is
    // refused. The negated form also refuses a sum that is not a number.
    if (!(grown > kCircleMinSize))
        return false;
    ZvDbBlock* home = Block();
    ZvDbCircle* made = home ? entNewCircle(*home) : nullptr;
    if (!made)
        return false;
    made->SetCenter(centre);
    made->SetRadius(grown);
    made->CopyCommon(*this, true);
    made->Update();
    // entNewCircle adds the circle unreported, so the report is made here, once centre, radius,
    // common properties and extents are in place.
    home->Drawing().OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbCircle::SplitIntoParts(int32_t n, int32_t* count, ZvDbArc** first)
{
    // Cleared before the range check, so that a refused call leaves 0 and null.
    if (count)
        *count = 0;
    if (first)
        *first = nullptr;
    if (n < 2 || n > kCircleSplitMax)
        return false;
    std::array<CGePoint, kCircleSplitLocalPoints + 2> local{};
    std::vector<CGePoint> heap;
    std::span<CGePoint> points(local);
    // The buffer holds two points more than the parts: 100 parts need 102 and fit the stack, 101
    // go to the heap.
    if (static_cast<size_t>(n) + 2 > local.size()) {
        heap.resize(static_cast<size_t>(n) + 2);
        points = heap;
    }
    if (Divide(clockwise, startAngle, n, points) == 0)
        return false;
    int32_t made = 0;
    for (int32_t k = 1; k <= n; ++k) {
        CGeArc part{1.0, 0.0, 1.0, {}, 0};
        // The last part ends at the first point itself, which closes the ring exactly. Four parts
        // run 0-1, 1-2, 2-3 and 3-0.
        const CGePoint& to = points[static_cast<size_t>(k == n ? 0 : k)];
        // A part that gives no arc is skipped, whereas a failed append ends the loop. The arcs
        // made before that stay, and count tells how many there are.
        if (!part.SetCSE(centre, points[static_cast<size_t>(k - 1)], to, clockwise))
            continue;
        ZvDbArc* piece = entAddArcPiece(*this, part);
        if (!piece)
            break;
        if (made == 0 && first)
            *first = piece;
        ++made;
    }
    if (count)
        *count = made;
    return made > 0;
}

bool ZvDbCircle::FormatRadius(std::u16string& text, CGePoint& at) const
{
    text = u"R=" + dbFormatLength(DrawingSettings(), radius);
    at = centre;
    return true;
}
