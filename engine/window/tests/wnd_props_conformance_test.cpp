// Every row the property window lists while nothing is selected, for model space with a needle
// plan and for an ordinary block: its own text typed back changes nothing and records nothing; a
// typed value a row refuses leaves every row's text, the drawing's typed values and the undo list
// as they were; and a drawing row's text moves exactly when the drawing's typed value does.
#include "engine/window/tests/wnd_block_test_support.h"

#include "engine/database/db_drawing_props.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_undo.h"
#include "engine/window/wnd_props_rows.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Texts typed into every row: numbers in and far out of every range, and texts that hold none.
constexpr const char16_t* kWndConformanceTyped[] = {u"0",  u"1",      u"2",     u"-1",   u"7",        u"1.5", u"48",
                                                    u"40", u"123456", u"1e300", u"-1e300", u"no value", u"ByLayer"};

class WndPropsConformance : public WndBlockFixture {
protected:
    WndPropsConformance()
    {
        DbNeedleHooks hooks = keptNeedles;
        hooks.hasPlan = [](const ZvDbDrawing&) { return true; };
        dbSetNeedleHooks(hooks);
        EXPECT_NE(drw.Layers().AddLayer(u"Cut"), nullptr);
        wnd->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
    }
    ~WndPropsConformance() override { dbSetNeedleHooks(keptNeedles); }

    struct Listed {
        int32_t id;
        bool readOnly;
    };
    std::vector<Listed> Rows() const
    {
        std::vector<Listed> rows;
        for (int32_t n = 0; n < wnd->PropRowCount(); ++n) {
            ZvPropDesc desc;
            EXPECT_TRUE(wnd->PropRowDefine(desc, 0, n));
            if (desc.id != 0)
                rows.push_back({desc.id, desc.readOnly});
        }
        return rows;
    }
    // Every listed row's text, and the drawing's typed value of each drawing row that has one.
    struct State {
        std::map<int32_t, std::u16string> texts;
        std::map<int32_t, DbPropValue> values;
        bool operator==(const State&) const = default;
    };
    State Now(const std::vector<Listed>& rows) const
    {
        State s;
        for (const Listed& row : rows) {
            EXPECT_TRUE(wnd->PropRowGetText(row.id, 0, s.texts[row.id])) << row.id;
            DbPropValue value;
            if (dbDrawingPropValue(drw, row.id, value))
                s.values[row.id] = value;
        }
        return s;
    }
    size_t Recorded() const { return drw.UndoManager().Records().Count(); }

    // Every row of the block the window shows, taken through every typed text.
    void ExpectEveryRowConforms()
    {
        const std::vector<Listed> rows = Rows();
        ASSERT_FALSE(rows.empty());
        for (const Listed& row : rows) {
            SCOPED_TRACE(row.id);
            // Its own text typed back: the edit of a row that takes one answers true, as the
            // window has always been told; nothing changes and nothing is recorded.
            const State before = Now(rows);
            const size_t recorded = Recorded();
            const bool taken = wnd->PropRowSetText(before.texts.at(row.id), 0, row.id);
            // The block's name is renamed by the layouts dialog, not typed.
            EXPECT_TRUE(taken || row.readOnly || row.id == kWndRowBlockName) << "an editable row refused its own text";
            EXPECT_TRUE(Now(rows) == before) << "its own text changed a row";
            EXPECT_EQ(Recorded(), recorded) << "its own text left an undo record";

            State was = Now(rows);
            for (const char16_t* typed : kWndConformanceTyped) {
                SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
                const size_t records = Recorded();
                const bool answer = wnd->PropRowSetText(typed, 0, row.id);
                const State made = Now(rows);
                // An edit answers whether the row takes edits, never whether the value was taken.
                EXPECT_EQ(answer, taken);
                if (made.texts.at(row.id) == was.texts.at(row.id)) {
                    // Refused, or the value held: nothing changed and nothing is recorded.
                    EXPECT_TRUE(made == was) << "a refused edit changed another row or a typed value";
                    EXPECT_EQ(Recorded(), records) << "a refused edit left an undo record";
                }
                // A drawing row's text and its typed value move together.
                if (const auto value = was.values.find(row.id); value != was.values.end()) {
                    EXPECT_EQ(made.values.at(row.id) == value->second,
                              made.texts.at(row.id) == was.texts.at(row.id));
                }
                was = made;
            }
        }
    }

    DbNeedleHooks keptNeedles = dbSetNeedleHooks({});
};

TEST_F(WndPropsConformance, EveryRowOfModelSpaceWithANeedlePlan)
{
    ASSERT_TRUE(wnd->SetBlock(model, false));
    ASSERT_EQ(wnd->PropRowCount(), kWndPropRowsNeedles);
    const DbUndoGroup group(drw.UndoManager());
    ExpectEveryRowConforms();
}

TEST_F(WndPropsConformance, EveryRowOfAnOrdinaryBlock)
{
    ASSERT_TRUE(wnd->SetBlock(drw.Blocks().AddBlock(u"Part"), false));
    ASSERT_EQ(wnd->PropRowCount(), kWndPropRowsBlock);
    const DbUndoGroup group(drw.UndoManager());
    ExpectEveryRowConforms();
}

} // namespace
