// The arc text's part of the entity factory: its class entry (a new arc text takes the drawing's
// current text style) and the restorer of its undone properties.
#include "engine/entities/ent_arctext.h"
#include "engine/database/db_factory_add.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakeArcText(ZvDbBlock& block)
{
    return ZvDbArcText::Create(&block);
}

// An arc text in a block always has a style: the current one, else the first of the table.
void InitArcText(ZvDbEntity& entity, bool)
{
    auto* arcText = dynamic_cast<ZvDbArcText*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!arcText || !drw || arcText->Style())
        return;
    ZvDbTableRecord* current = drw->TextStyles().CurrentRecord();
    if (!current)
        current = drw->TextStyles().FirstRecord();
    arcText->StoreStyle(static_cast<ZvDbTextStyle*>(current));
}

} // namespace

namespace {

ZvDbEntity* ArcTextSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbArcText>(
        block, kEntTypeArcText,
        [](ZvDbArcText& text) {
            text.SetCenter({3, 4});
            text.SetRadius(10.0);
            text.SetAngle(0.5);
            text.SetHeight(2.0);
            text.SetText(u"Sample");
        },
        {.update = true});
}

} // namespace

void entRegisterArcText()
{
    dbSetEntityClass(kEntTypeArcText, {.make = MakeArcText, .init = InitArcText, .makeSample = ArcTextSample});
}
