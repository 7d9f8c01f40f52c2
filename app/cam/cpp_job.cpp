// The job drawing: a private drawing that receives copies of the CAM entities of the drawing a
// job is set up for. The copies take the job drawing's own layers of the same names, so closing
// the source drawing leaves them whole; polylines arrive as their lines and arcs.
#include "app/cam/cpost_processor.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"

namespace {

bool IsFigureKind(int32_t type)
{
    return type == CAD_ENT_LINE || type == CAD_ENT_POLYLINE || type == CAD_ENT_CIRCLE || type == CAD_ENT_ARC;
}

bool OnCamLayer(ZVHANDLE entity)
{
    return zvPropGetBool(entity, CAD_PROP_ENT_DELETED) <= 0 && CAM_FindCamLayer(entity) != nullptr;
}

// An empty drawing of the name, with no window; its first block, or 0.
ZVHANDLE NewEmptyDrawing(ZVHANDLE& drawing, std::u16string_view name)
{
    if (drawing == 0) drawing = zvCreateDrawing();
    if (drawing == 0 || zvDrwNew(drawing, cuStrToWChar(name).get(), 0) <= 0)
        throw EDsError(u"The postprocessor's job drawing cannot be made.");
    return zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
}

} // namespace

TPostProcessor::~TPostProcessor()
{
    if (fExplodeDocument) zvDeleteDrawing(fExplodeDocument);
    if (fTempDocument) zvDeleteDrawing(fTempDocument);
}

void TPostProcessor::NoteNotTaken(ZVHANDLE entity, int32_t type)
{
    const ZVCHAR* text = zvPropGetStr(entity, CAD_PROP_ENT_LAYER);
    const std::u16string layer = text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
    for (TPpNotTaken& seen : notTaken) {
        if (seen.type == type && seen.layer == layer) {
            ++seen.count;
            return;
        }
    }
    notTaken.push_back({type, layer, 1});
}

void TPostProcessor::CopyCamEntities()
{
    fCADBlock = 0;
    fContours.clear();
    contoursMade = false;
    notTaken.clear();
    turnedCount = 0;
    runNotes.clear();
    // Without a drawing nothing is copied, and a postprocessor that never had one needs no engine.
    if (fCADDocument == 0 && fTempDocument == 0) return;
    fCADBlock = NewEmptyDrawing(fTempDocument, u"ppTempCAD.zvd");
    if (fCADDocument == 0) return;
    const int32_t blocks = zvDrwCountObjects(fCADDocument, CAD_OBJ_BLOCK);
    ZVHANDLE block = zvDrwGetFirstObject(fCADDocument, CAD_OBJ_BLOCK);
    for (int32_t i = 0; i < blocks && block != 0; ++i, block = zvDrwGetNextObject(fCADDocument, block)) {
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e != 0; e = zvBlockGetNextEnt(block, e)) {
            if (!OnCamLayer(e)) continue;
            const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
            if (!IsFigureKind(type)) {
                NoteNotTaken(e, type);
            } else if (type == CAD_ENT_POLYLINE) {
                CopyPolylinePieces(e);
            } else if (zvBlockAddClone(fCADBlock, e) > 0) {
                ++fCAMEntitysCount;
            }
        }
    }
}

// The polyline is exploded into lines and arcs in the scratch drawing and its pieces, which the
// explosion appends in vertex order, are copied on; a polyline that gives no piece (a curve fit)
// is not cut, and said so.
void TPostProcessor::CopyPolylinePieces(ZVHANDLE polyline)
{
    const ZVHANDLE scratch = NewEmptyDrawing(fExplodeDocument, u"ppExplode.zvd");
    zvPropPutBool(fExplodeDocument, CAD_PROP_DRW_EXPPLINELA, 1);
    zvPropPutBool(fExplodeDocument, CAD_PROP_DRW_EXPSIMPLINE, 1);
    const ZVHANDLE copy = zvBlockAddClone(scratch, polyline);
    int32_t pieces = 0;
    if (copy > 0 && zvBlockSelectEnt(scratch, copy, 1) > 0 && zvBlockSelExplode(scratch) > 0) {
        for (ZVHANDLE e = zvBlockGetFirstEnt(scratch); e != 0; e = zvBlockGetNextEnt(scratch, e)) {
            const int32_t type = zvPropGetInt(e, CAD_PROP_ENT_TYPE);
            if (type == CAD_ENT_POLYLINE || !IsFigureKind(type)) continue;
            if (zvBlockAddClone(fCADBlock, e) > 0) ++pieces;
        }
    }
    if (pieces == 0) NoteNotTaken(polyline, CAD_ENT_POLYLINE);
    fCAMEntitysCount += pieces;
    zvDrwNew(fExplodeDocument, cuStrToWChar(u"ppExplode.zvd").get(), 0);
}
