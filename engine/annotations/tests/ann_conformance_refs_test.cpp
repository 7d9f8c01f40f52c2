// Over every registered entity class: the entities one refers to (its class record says which)
// are freed under it, and the drawing still saves and loads, the entity with it, and what was read
// saves and loads again. Kept apart from the rest of the suite, whose samples are the classes'.
#include "engine/annotations/ann_register.h"
#include "engine/annotations/tests/ann_registered_codes.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/tests/db_file_test_support.h"
#include "engine/entities/tests/ent_text_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EntReferencesFreed : public TextDrawingTest, public ::testing::WithParamInterface<uint16_t> {};

size_t LiveOfCode(ZvDbDrawing& drawing, uint16_t code)
{
    size_t n = 0;
    for (ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            n += e->TypeCode() == code && !e->IsDeleted() ? 1 : 0;
    return n;
}

} // namespace

TEST_P(EntReferencesFreed, FreeEveryEntityThisOneRefersToThenSaveAndLoad)
{
    const DbEntityClass* cls = dbFindEntityClass(GetParam());
    ASSERT_NE(cls, nullptr);
    ZvDbBlock* home = model;
    if (!(cls->blockKinds & kDbInModelSpace))
        home = (cls->blockKinds & kDbInPaperLayout) ? drw.Blocks().AddLayout(u"Sheet") : drw.Blocks().AddBlock(u"Part");
    ASSERT_NE(home, nullptr);
    // The class's sample, with what it refers to.
    ASSERT_NE(cls->makeSample, nullptr) << "the class has no sample";
    const ScratchFolder folder{"zv-sample"};
    ZvDbEntity* made = cls->makeSample(*home, folder.Path().u16string());
    ASSERT_NE(made, nullptr);
    const uint64_t madeId = made->id;

    // Every entity it refers to is erased and freed, the entity not told.
    size_t freed = 0;
    for (ZvDbEntity* e = home->FirstEntity(); e; e = e->NextEntity())
        if (e != made && cls->refersTo && cls->refersTo(*made, *e)) {
            e->flags |= kEntFlagDeleted;
            ++freed;
        }
    home->Purge();
    RecordProperty("referencesFreed", static_cast<int>(freed));
    ZvDbEntity* still = home->FindEntityById(madeId);
    ASSERT_EQ(still, made);
    for (ZvDbEntity* e = home->FirstEntity(); e; e = e->NextEntity())
        EXPECT_FALSE(cls->refersTo && e != made && cls->refersTo(*made, *e) && e->IsDeleted());

    const auto bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    if (cls->refersTo) {
        EXPECT_EQ(LiveOfCode(back, GetParam()), LiveOfCode(drw, GetParam())) << "the entity reads back";
    }
    // And what was read saves and loads again to the same bytes (the reader numbers the layers'
    // order, which a drawing made in memory has not yet, so the first read is the measure).
    const auto again = ToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_TRUE(ToMemory(third) == again) << "a drawing read back saves to other bytes";
}

namespace {

std::string CodeText(const ::testing::TestParamInfo<uint16_t>& code)
{
    return std::to_string(code.param);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryClass, EntReferencesFreed, ::testing::ValuesIn(annRegisteredCodes()), CodeText);
