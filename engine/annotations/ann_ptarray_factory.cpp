// The points array's part of the entity factory: its class entry with the post-load reading of
// its file, and the creation helpers annNewPtArray and annAddPtArray.
#include "engine/annotations/ann_ptarray.h"
#include "engine/base/yqstream.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"

namespace {

std::unique_ptr<ZvDbEntity> PtArrMake(ZvDbBlock& block)
{
    return std::make_unique<ZvDbPtArray>(&block);
}

// After a drawing is read the points come from the file again; a missing file leaves the frame.
void PtArrAfterLoad(ZvDbEntity& entity)
{
    if (ZvDbPtArray* array = annAsPtArray(&entity))
        array->LoadFile();
}

} // namespace

ZvDbPtArray* annNewPtArray(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbPtArray>(block, kEntTypePtArray, [](ZvDbPtArray&) {}, {.report = DbAddReport::Later});
}

ZvDbPtArray* annAddPtArray(ZvDbBlock& block, std::u16string_view fileName, ProgressBox* progress)
{
    const bool wasModified = block.Drawing().modified;
    ZvDbPtArray* array = dbFactoryAdd<ZvDbPtArray>(
        block, kEntTypePtArray, [&](ZvDbPtArray& made) { made.LoadFile(fileName, progress); },
        {.report = DbAddReport::Later});
    if (!array)
        return nullptr;
    if (array->PointCount() == 0) {
        // Nothing was added: the drawing is as it was.
        block.RemoveEntity(*array);
        block.Drawing().modified = wasModified;
        return nullptr;
    }
    block.ReportNewEntity(*array);
    return array;
}

namespace {

// Four points in a small file of the folder.
ZvDbEntity* PtArraySample(ZvDbBlock& block, std::u16string_view folder)
{
    const std::u16string file = std::u16string(folder) + u"/sample_points.txt";
    CYqStream out;
    if (!out.OpenFile(file, true))
        return nullptr;
    const std::string_view points = "0 0 1\n10 0 2\n10 5 3\n0 5 4\n";
    out.Write(points.data(), points.size());
    out.Close();
    if (out.Error())
        return nullptr;
    return annAddPtArray(block, file);
}

} // namespace

void annRegisterPtArray()
{
    dbSetEntityClass(kEntTypePtArray, {.make = PtArrMake, .afterLoad = PtArrAfterLoad, .makeSample = PtArraySample});
}
