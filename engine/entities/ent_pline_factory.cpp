// The polyline's part of the entity factory: its class entry, entNewPolyline and
// entAddPolyline, the polyline piece of an explode and the restorer of its undone properties.
#include "engine/entities/ent_pline.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"
#include "engine/geometry/ge_polyline.h"

#include <variant>

namespace {

// Connects the polyline class to the entity factory: making empty, filled and sample polylines,
// listing and transforming their vertices, and putting undone values back. The helpers in the
// unnamed namespaces are handed over as callbacks by entRegisterPolyline, while entNewPolyline and
// entAddPolyline are called directly. A polyline added without a source is left under
// construction, and whoever asked for it adds the vertices and then ends the construction.
std::unique_ptr<ZvDbEntity> MakePolyline(ZvDbBlock& block)
{
    return ZvDbPolyline::Create(&block);
}

// Makes a polyline of straight segments from the points, each with zero bulge and width. Returns
// null when the block takes no new entity.
ZvDbEntity* PolylinePiece(ZvDbBlock& block, const CGePolyline& points, bool closed)
{
    ZvDbPolyline* made = entAddPolyline(block, kPlineFitBulge, closed, nullptr);
    if (!made)
        return nullptr;
    for (const CGeVertex* v = points.FirstVertex(); v; v = v->NextVertex())
        made->AddVertex(v->point, 0.0, 0.0, 0.0);
    // entAddPolyline was given no source and so began a construction, which has to be ended here.
    made->EndConstruction();
    return made;
}

// Vertex values by the index the report carried: they are the vertex's, not the polyline's
// properties. The polyline's own go back through its property table.
void ApplyPolylineProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* pline = dynamic_cast<ZvDbPolyline*>(&entity);
    if (!pline)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    const double* real = std::get_if<double>(&value);
    ZvVertex* vertex = pline->Vertex(record.index);
    // Sorted before the null checks below, because a table property need not be a double and its
    // index need not name a vertex.
    switch (record.propId) {
    case kVerPropX:
    case kVerPropY:
    case kVerPropZ:
    case kVerPropBulge:
        break;
    default:
        dbRestoreTableProp(entity, record, redo);
        return;
    }
    if (!real || !vertex)
        return;
    switch (record.propId) {
    case kVerPropX:
        ZvVertex::SetX(*pline, *vertex, record.index, *real);
        break;
    case kVerPropY:
        ZvVertex::SetY(*pline, *vertex, record.index, *real);
        break;
    case kVerPropZ:
        ZvVertex::SetZ(*pline, *vertex, record.index, *real);
        break;
    // Only the bulge can arrive here, as the first switch returned for every other id.
    default:
        ZvVertex::SetBulge(*pline, *vertex, record.index, *real);
        break;
    }
    pline->Update();
}

void PolylineVertexList(const ZvDbEntity& entity, int32_t& count, bool& closed)
{
    // Another class may carry the code (a host's or a test's entity): it lists no vertices.
    const auto* pline = dynamic_cast<const ZvDbPolyline*>(&entity);
    count = pline ? pline->VertexCount() : 0;
    closed = pline && pline->IsPlineClosed();
}

// The cast checks nothing, so the member must really be a ZvDbPolyline.
void TransformPolyline(ZvDbEntity& member, const CYqList& transforms)
{
    static_cast<ZvDbPolyline&>(member).TransformVertices(transforms);
}

} // namespace

// Adds an empty polyline whose report is put off. Unlike entAddPolyline it begins no construction.
ZvDbPolyline* entNewPolyline(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbPolyline>(block, kEntTypePolyline, [](ZvDbPolyline&) {}, {.report = DbAddReport::Later});
}

// With a source, its vertices are copied and the entity is updated and reported at once. Without
// one, the report waits and the construction stays open until the caller ends it. Fit and closed
// come from the arguments even when a source is given.
ZvDbPolyline* entAddPolyline(ZvDbBlock& block, int32_t fit, bool closed, const ZvDbPolyline* source)
{
    const auto place = [&](ZvDbPolyline& pline) {
        pline.SetFit(fit);
        pline.SetClosed(closed);
        if (source)
            for (int32_t i = 0; i < source->VertexCount(); ++i)
                pline.AddVertexCopy(*source->Vertex(i));
    };
    ZvDbPolyline* made = dbFactoryAdd<ZvDbPolyline>(
        block, kEntTypePolyline, place,
        {.update = source != nullptr, .report = source ? DbAddReport::Now : DbAddReport::Later});
    // The factory can return null, which is passed on to the caller.
    if (made && !source)
        made->BeginConstruction();
    return made;
}

namespace {

// Two straight sides and a bulged one.
ZvDbEntity* PolylineSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbPolyline>(
        block, kEntTypePolyline,
        [](ZvDbPolyline& pline) {
            pline.AddVertex({0, 0}, 0.0, 0.0, 0.0);
            pline.AddVertex({10, 0}, 0.0, 0.0, 0.0);
            // The value sits on the vertex that starts a segment, so the side from (10, 5) to (0,
            // 5) is the one that bends.
            pline.AddVertex({10, 5}, 0.5, 0.0, 0.0);
            pline.AddVertex({0, 5}, 0.0, 0.0, 0.0);
            pline.SetCurrentVertex(0);
        },
        {.update = true});
}

} // namespace

// Hands over the callbacks for kEntTypePolyline. A new callback of the kinds above takes effect
// only when it is entered here.
void entRegisterPolyline()
{
    dbSetEntityClass(kEntTypePolyline, {.make = MakePolyline,
                                        .caps = kDbClassNeedleData | kDbClassNoElevationRow,
                                        .interShape = dbInterShapeOf<ZvDbPolyline>,
                                        .restore = ApplyPolylineProp,
                                        .vertexList = PolylineVertexList,
                                        .shapeTransform = TransformPolyline,
                                        .pieces = {.polyline = PolylinePiece},
                                        .makeSample = PolylineSample});
}
