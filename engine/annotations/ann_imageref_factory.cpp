// The image reference's part of the entity factory: its class entry with its angle, and the
// creation helpers annNewImageRef, annAddImageRef and annAddImageRefFit.
#include "engine/annotations/ann_imageref.h"
#include "engine/database/db_drawing.h"

#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_image.h"

#include <cmath>

namespace {

std::unique_ptr<ZvDbEntity> ImgRefMake(ZvDbBlock& block)
{
    return std::make_unique<ZvDbImageRef>(&block);
}

bool ImageRefAngleOf(const ZvDbEntity& entity, double& out)
{
    // An entity of another class answers false and leaves out untouched.
    const auto* reference = dynamic_cast<const ZvDbImageRef*>(&entity);
    if (!reference)
        return false;
    out = reference->Angle();
    return true;
}

} // namespace

ZvDbImageRef* annNewImageRef(ZvDbBlock& block)
{
    // The set-up callback is empty: the reference has neither image nor place from here, and both
    // are left to the caller.
    return dbFactoryAdd<ZvDbImageRef>(block, kEntTypeImageRef, [](ZvDbImageRef&) {}, {.report = DbAddReport::Later});
}

ZvDbImageRef* annAddImageRef(ZvDbBlock& block, ZvDbImage* image, const CGePoint& lowerLeft, bool border,
                             double width, double height)
{
    // Written as "not greater than zero" so that a NaN side is refused too; the finite tests then
    // catch infinity.
    if (!image || !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return nullptr;
    const auto place = [&](ZvDbImageRef& reference) {
        reference.SetImage(image, false);
        // The reference stores its centre: a lower-left corner of (3, 4) with sides 8 x 5 gives
        // (7, 6.5).
        reference.StorePlace({lowerLeft.x + width / 2.0, lowerLeft.y + height / 2.0}, width, height, border);
    };
    return dbFactoryAdd<ZvDbImageRef>(block, kEntTypeImageRef, place,
                                      {.update = true});
}

ZvDbImageRef* annAddImageRefFit(ZvDbBlock& block, ZvDbImage* image, const CGeRect& box, bool border)
{
    const double w = box.right - box.left;
    const double h = box.top - box.bottom;
    if (!image || !(w > 0.0) || !(h > 0.0))
        return nullptr;
    // The image's aspect inside the box, centred.
    double fw = w;
    double fh = h;
    // Without a picture there is no aspect to keep, and the reference fills the whole box.
    if (const CYqDib* dib = image->Dib(); dib && !dib->Empty()) {
        const double aspect = static_cast<double>(dib->Width()) / dib->Height();
        // A box wider than the picture limits by height, otherwise by width. A square picture in a
        // 20 x 10 box gets 10 x 10 and moves 5 to the right.
        if (w / h > aspect)
            fw = h * aspect;
        else
            fh = w / aspect;
    }
    return annAddImageRef(block, image, {box.left + (w - fw) / 2.0, box.bottom + (h - fh) / 2.0}, border, fw, fh);
}

namespace {

// A blank image record: the reference's place gives the extent without a picture file.
ZvDbEntity* ImageRefSample(ZvDbBlock& block, std::u16string_view)
{
    // With no picture in the record, only the frame of the reference can be drawn.
    ZvDbImage* image = block.Drawing().Images().AddBlank(u"");
    return annAddImageRef(block, image, {3, 4}, true, 8.0, 5.0);
}

} // namespace

void annRegisterImageRef()
{
    dbSetEntityClass(kEntTypeImageRef, {.make = ImgRefMake,
                                        .caps = kDbClassUpdatedLate,
                                        .angle = ImageRefAngleOf,
                                        .makeSample = ImageRefSample});
}
