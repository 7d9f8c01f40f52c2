// ZvDbXref: binding to the external-drawing list, the record in the drawing file, extents from
// the external model space, setters and copies.
#include "engine/database/db_xref.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_xref_list.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_rect.h"

#include <algorithm>
#include <cmath>

// Ties an entity to a shared record of an external drawing and keeps the record's use count in
// step with the entity's life. Load, Clone and Update take a record through Bind, and the
// destructor gives it back through Detach. Binding reads no file, so until the record is loaded
// Update can give only the insertion point as extents. The setters report a value only when it
// really changed.
ZvDbXref::ZvDbXref(ZvDbBlock* ownerBlock) : ZvDbEntity(kEntTypeXref, ownerBlock) {}

ZvDbXref::~ZvDbXref()
{
    Detach();
}

bool ZvDbXref::Bind(std::u16string_view file)
{
    // The old use goes back before the new one is counted, so binding again to the same file still
    // counts one use.
    Detach();
    fileName.assign(file.substr(0, std::min(file.size(), kXrefPathMax)));
    record = dbXrefFindOrAdd(fileName);
    if (record)
        record->AddUse();
    return record != nullptr;
}

void ZvDbXref::Detach()
{
    // The record may already be destroyed, so its address is only compared with the list's entries
    // and not followed until it is found there.
    if (record && dbXrefContains(record))
        record->ReleaseUse();
    record = nullptr;
}

bool ZvDbXref::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    // Load reads in this same order: the name, then x, y, the two scales and the angle.
    stream.WriteString(fileName);
    for (const double v : {position.x, position.y, scaleX, scaleY, angle})
        stream.WriteDouble(v);
    return !stream.Error();
}

bool ZvDbXref::Load(CYqStream& stream)
{
    if (!LoadCommon(stream))
        return false;
    std::u16string name;
    if (!stream.ReadString(name, kXrefPathMax + 1))
        return false;
    // The values wait in locals until all have passed, so a short or rejected record leaves the
    // placement and the binding as they were.
    double v[5];
    for (double& x : v)
        x = stream.ReadDouble();
    if (stream.Error())
        return false;
    // Both limits are exclusive and apply to the magnitude, so negative scales can pass. NaN and
    // infinity fail the comparisons, which is why only the position and angle need isfinite below.
    const auto scaleOk = [](double s) { return std::fabs(s) > kBlockRefScaleMin && std::fabs(s) < kBlockRefScaleMax; };
    if (!scaleOk(v[2]) || !scaleOk(v[3]) || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[4])) {
        stream.SetError();
        return false;
    }
    position = {v[0], v[1]};
    scaleX = v[2];
    scaleY = v[3];
    angle = geNormAngle(v[4]);
    return Bind(name);
}

ZvDbEntity* ZvDbXref::Clone(ZvDbBlock& target) const
{
    auto made = std::make_unique<ZvDbXref>(&target);
    // Taken before the move into AddEntity, after which made can no longer be used to reach the
    // copy.
    ZvDbXref* copy = made.get();
    if (!target.AddEntity(std::move(made)))
        return nullptr;
    copy->position = position;
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    copy->angle = angle;
    // Bind looks the record up by file name instead of copying the pointer, so the copy counts a
    // use of its own.
    copy->Bind(fileName);
    return copy;
}

void ZvDbXref::Update()
{
    // A reference brought back after its record left the list (its deletion undone) shows its
    // file again.
    if (!record && !IsDeleted() && !fileName.empty() && Bind(fileName) && !record->Drawing())
        record->Load({}, XrefReader::engine);
    // Loading can change the record's name; taking it over here keeps a later Save or Clone from
    // using the old one.
    if (record && dbXrefContains(record))
        fileName = record->FileName();
    CGeRect e;
    const ZvDbDrawing* ext = record && dbXrefContains(record) ? record->Drawing() : nullptr;
    const ZvDbBlock* model = ext ? ext->Blocks().FirstBlock() : nullptr;
    if (model) {
        // Four sides of exactly 0 are taken as a model without extents, and a 100 by 100 box
        // stands in for them.
        CGeRect r = model->extents;
        if (r.left == 0 && r.bottom == 0 && r.right == 0 && r.top == 0)
            r = {0, 0, 100, 100};
        const CGeXform link = CGeXform::Make(model->BasePoint(), position, scaleX, scaleY, angle);
        geRectTransformExtents(r, &link, e);
    } else {
        // With no loaded model the box has no width or height, and PutGrip then refuses its eight
        // handles.
        e = {position.x, position.y, position.x, position.y};
    }
    SetExtents(e);
}

void ZvDbXref::Move(const CGePoint& vector)
{
    const CGePoint old = position;
    position = position + vector;
    // Compared after the addition, so a vector too small to alter the stored coordinate reports
    // nothing.
    if (old.x != position.x)
        ReportDouble(kXrefPropX, 0, old.x, position.x);
    if (old.y != position.y)
        ReportDouble(kXrefPropY, 0, old.y, position.y);
}

bool ZvDbXref::SetScaleXY(double sx, double sy)
{
    const auto ok = [](double s) { return std::fabs(s) > kBlockRefScaleMin && std::fabs(s) < kBlockRefScaleMax; };
    // Both scales are checked before either is stored, so a refusal changes neither.
    if (!ok(sx) || !ok(sy))
        return false;
    const double oldX = scaleX, oldY = scaleY;
    scaleX = sx;
    scaleY = sy;
    if (oldX != sx)
        ReportDouble(kXrefPropScaleX, 0, oldX, sx);
    if (oldY != sy)
        ReportDouble(kXrefPropScaleY, 0, oldY, sy);
    return true;
}

bool ZvDbXref::SetAngle(double value)
{
    const double old = angle;
    angle = geNormAngle(value);
    // Compared after normalising: an angle that normalises to the one already held reports
    // nothing.
    if (old != angle)
        ReportDouble(kXrefPropAngle, 0, old, angle);
    return true;
}

namespace {

// A reference of a drawing the sample writes into the folder, read: the line class's sample in its
// model space.
ZvDbEntity* XrefSample(ZvDbBlock& block, std::u16string_view folder)
{
    const std::u16string file = std::u16string(folder) + u"/sample_xref.zvd";
    {
        // The inner scope ends this drawing's life once it is saved, before the file is read back
        // through the record.
        ZvDbDrawing outside;
        outside.InitNew();
        if (!dbMakeSample(kEntTypeLine, *outside.Blocks().FirstBlock(), folder))
            return nullptr;
        outside.Blocks().FirstBlock()->Update();
        if (!outside.Save(nullptr, file, {}, 0))
            return nullptr;
    }
    ZvDbXref* ref = block.AddXref(file, {3, 4}, 1.0, 1.0, 0.0);
    // The engine reader refuses relative and network paths, so the sample needs a folder given as
    // an absolute local path.
    if (!ref || !ref->Record() || !ref->Record()->Load(file, XrefReader::engine))
        return nullptr;
    ref->Update();
    return ref;
}

} // namespace

DbEntityClass dbXrefClass()
{
    DbEntityClass cls;
    cls.make = [](ZvDbBlock& block) -> std::unique_ptr<ZvDbEntity> { return std::make_unique<ZvDbXref>(&block); };
    cls.makeSample = XrefSample;
    return cls;
}
