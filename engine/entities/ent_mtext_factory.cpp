// The multi-line text's part of the entity factory: its class entry (a new text takes the
// drawing's current text style) and the restorer of its undone properties.
#include "engine/entities/ent_mtext.h"
#include "engine/database/db_factory_add.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakeMText(ZvDbBlock& block)
{
    return ZvDbMText::Create(&block);
}

void InitMText(ZvDbEntity& entity, bool)
{
    auto* m = dynamic_cast<ZvDbMText*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    if (!m || !drw || m->style)
        return;
    ZvDbTableRecord* current = drw->TextStyles().CurrentRecord();
    if (!current)
        current = drw->TextStyles().FirstRecord();
    m->StoreStyle(static_cast<ZvDbTextStyle*>(current));
}

} // namespace

namespace {

// Two lines, the second by wrapping.
ZvDbEntity* MTextSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbMText>(
        block, kEntTypeMText,
        [](ZvDbMText& text) {
            text.SetPos({3, 4});
            text.SetHeight(2.0);
            text.SetWrapWidth(20.0);
            text.SetText(u"A sample of several words that wraps");
        },
        {.update = true});
}

} // namespace

void entRegisterMText()
{
    dbSetEntityClass(kEntTypeMText, {.make = MakeMText, .init = InitMText, .makeSample = MTextSample});
}
