// The window text's part of the entity factory: its class entry (a new window text takes the
// drawing's current text style) and the restorer of its undone height.
#include "engine/entities/ent_textwin.h"
#include "engine/database/db_factory_add.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <vector>

namespace {

std::unique_ptr<ZvDbEntity> MakeTextWin(ZvDbBlock& block)
{
    return ZvDbTextWin::Create(&block);
}

// A window text in a block always has a style: the current one, else the first of the table.
void InitTextWin(ZvDbEntity& entity, bool)
{
    auto* text = dynamic_cast<ZvDbTextWin*>(&entity);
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

ZvDbEntity* TextWinSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbTextWin>(
        block, kEntTypeTextWin,
        [](ZvDbTextWin& text) {
            text.StoreText(u"Sample");
            text.StorePos({3, 4});
            text.SetHeight(2.5);
        },
        {.update = true});
}

} // namespace

void entRegisterTextWin()
{
    dbSetEntityClass(kEntTypeTextWin, {.make = MakeTextWin, .init = InitTextWin, .makeSample = TextWinSample});
}
