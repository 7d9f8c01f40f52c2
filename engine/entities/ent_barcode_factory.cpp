// The barcode's part of the entity factory: its class entry, entNewBarcode and
// entAddBarcode, and the registration of its undo restorer.
#include "engine/entities/ent_barcode.h"

#include "engine/barcodes/bc_types.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <memory>
#include <vector>

namespace {

// Ties the barcode entity to the class table and offers two ways of putting one into a block.
// entRegisterBarcode hands the table a maker, an initialiser and a sample builder; the initialiser
// gives a barcode its text style, and the sample is built through entAddBarcode. Both public
// creators end in dbFactoryAdd, one with an empty setup step, the other with a step that fills in
// symbology, place, text and quiet zone.
std::unique_ptr<ZvDbEntity> MakeBarcode(ZvDbBlock& block)
{
    return std::make_unique<ZvDbBarcode>(&block);
}

// A new barcode draws its line in the drawing's current text style (the first one without).
void InitBarcode(ZvDbEntity& entity, bool)
{
    auto* barcode = dynamic_cast<ZvDbBarcode*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!barcode || !drw)
        return;
    ZvDbTableRecord* current = drw->TextStyles().CurrentRecord();
    barcode->StoreTextStyle(static_cast<ZvDbTextStyle*>(current ? current : drw->TextStyles().FirstRecord()));
}

} // namespace

ZvDbBarcode* entNewBarcode(ZvDbBlock& block)
{
    // The setup step is empty, so the caller gets a barcode whose text and place are still to be
    // set.
    return dbFactoryAdd<ZvDbBarcode>(block, kEntTypeBarcode, [](ZvDbBarcode&) {}, {.report = DbAddReport::Later});
}

ZvDbBarcode* entAddBarcode(ZvDbBlock& block, int32_t symbology, const CGePoint& centre, double width,
                           double height, double angle, std::u16string_view text, double quietZone)
{
    // An unknown symbology is turned away before anything is made, so the block stays untouched.
    if (!bcIsKnownType(symbology))
        return nullptr;
    // The symbology goes in first, so the text is set on a barcode that already has its type.
    const auto place = [&](ZvDbBarcode& barcode) {
        barcode.SetType(symbology);
        barcode.SetParams(centre, width, height, angle);
        barcode.SetText(text);
        barcode.SetQuietZone(quietZone);
    };
    return dbFactoryAdd<ZvDbBarcode>(block, kEntTypeBarcode, place, {.update = true});
}

namespace {

ZvDbEntity* BarcodeSample(ZvDbBlock& block, std::u16string_view)
{
    // Centred on 20, 5 and 40 by 10 in size without rotation, the sample spans 0 to 40 in x and 0
    // to 10 in y.
    return entAddBarcode(block, 0, {20, 5}, 40.0, 10.0, 0.0, u"123456", 0.0);
}

} // namespace

void entRegisterBarcode()
{
    dbSetEntityClass(kEntTypeBarcode, {.make = MakeBarcode,
                                       .init = InitBarcode,
                                       .caps = kDbClassBarcodeLayout,
                                       .makeSample = BarcodeSample});
}
