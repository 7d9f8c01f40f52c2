// The ECW image's part of the entity factory: its class entry and the creation helpers annNewEcw
// and annAddEcw.
#include "engine/annotations/ann_ecw.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_image.h"

namespace {

std::unique_ptr<ZvDbEntity> EcwMake(ZvDbBlock& block)
{
    return std::make_unique<ZvDbECW>(&block);
}

} // namespace

ZvDbECW* annNewEcw(ZvDbBlock& block)
{
    return dbFactoryAdd<ZvDbECW>(block, kEntTypeEcw, [](ZvDbECW&) {}, {.report = DbAddReport::Later});
}

ZvDbECW* annAddEcw(ZvDbBlock& block, std::u16string_view fileName)
{
    // The view opens first: without one there is no image to add.
    if (fileName.size() > kImageFileNameMax || !entEcwLoadLibrary() || !entEcwReady())
        return nullptr;
    void* view = entEcwOpenView(fileName);
    if (!view)
        return nullptr;
    const auto open = [&](ZvDbECW& made) {
        if (!made.OpenFile(view, fileName))
            view = nullptr;
    };
    ZvDbECW* image = dbFactoryAdd<ZvDbECW>(block, kEntTypeEcw, open, {.update = true, .report = DbAddReport::Later});
    if (!image) {
        entEcwCloseView(view);
        return nullptr;
    }
    if (!view) {
        // The library told nothing usable of the file: nothing is added.
        const bool wasModified = block.Drawing().modified;
        block.RemoveEntity(*image);
        block.Drawing().modified = wasModified;
        return nullptr;
    }
    block.ReportNewEntity(*image);
    return image;
}

namespace {

// No file: the frame a new image has gives the extent.
ZvDbEntity* EcwSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbECW>(block, kEntTypeEcw, [](ZvDbECW&) {}, {.update = true});
}

} // namespace

void annRegisterEcw()
{
    dbSetEntityClass(kEntTypeEcw, {.make = EcwMake, .caps = kDbClassNeverCopied, .makeSample = EcwSample});
}
