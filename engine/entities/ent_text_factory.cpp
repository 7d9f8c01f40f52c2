// The single-line text's part of the entity factory: its class entry (a new text takes the
// drawing's current text style) and the restorer of its undone properties.
#include "engine/entities/ent_text.h"
#include "engine/database/db_factory_add.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakeText(ZvDbBlock& block)
{
    return ZvDbText::Create(&block);
}

// A text in a block always has a style: the current one, else the first of the table.
void InitText(ZvDbEntity& entity, bool)
{
    auto* text = dynamic_cast<ZvDbText*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!text || !drw || text->Style())
        return;
    ZvDbTableRecord* current = drw->TextStyles().CurrentRecord();
    if (!current)
        current = drw->TextStyles().FirstRecord();
    text->StoreStyle(static_cast<ZvDbTextStyle*>(current));
}

} // namespace

namespace {

ZvDbEntity* TextSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbText>(
        block, kEntTypeText,
        [](ZvDbText& text) {
            text.SetText(u"Sample");
            text.SetPos({3, 4});
            text.SetHeight(2.5);
            text.SetAngle(0.2);
        },
        {.update = true});
}

} // namespace

void entRegisterText()
{
    dbSetEntityClass(kEntTypeText, {.make = MakeText, .init = InitText, .makeSample = TextSample});
}
