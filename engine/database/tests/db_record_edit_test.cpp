// The record edit's undo of deleted records: each one made again stands where it stood in its
// table, whichever records went, so that the table, and the saved file, are as they were.
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::u16string> RecordNames(const ZvDbSymbolTable& table)
{
    std::vector<std::u16string> names;
    for (const ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        names.emplace_back(r->Name());
    return names;
}

TEST(DbRecordEdit, RecordsMadeAgainByUndoStandWhereTheyStood)
{
    // Which of the added layers go: the first, one between, the last, and two side by side.
    const std::vector<std::vector<std::u16string>> deletions{
        {u"A"}, {u"C"}, {u"E"}, {u"B", u"C"}, {u"A", u"B", u"C", u"D", u"E"}};
    for (const std::vector<std::u16string>& gone : deletions) {
        ZvDbDrawing drw;
        drw.InitNew();
        ZvDbLayerTable& layers = drw.Layers();
        for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"})
            ASSERT_NE(layers.AddLayer(name), nullptr);
        const std::vector<std::u16string> before = RecordNames(layers);
        CUndoManager& undo = drw.UndoManager();
        undo.Clear();
        DbRecordEdit edits(drw, {kDbKindLayer});
        for (const std::u16string& name : gone)
            ASSERT_TRUE(layers.DeleteRecord(layers.FindByName(name)));
        ASSERT_TRUE(edits.Commit());
        const std::vector<std::u16string> after = RecordNames(layers);
        ASSERT_TRUE(undo.Undo(*drw.Blocks().FirstBlock()));
        EXPECT_EQ(RecordNames(layers), before) << std::string(gone[0].begin(), gone[0].end());
        ASSERT_TRUE(undo.Redo(*drw.Blocks().FirstBlock()));
        EXPECT_EQ(RecordNames(layers), after);
    }
}

} // namespace
