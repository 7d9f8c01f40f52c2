// The line's setters: one change gives one event, one undo record and the modified flag; equal
// and refused values give nothing; a quiet block stores silently; undo and redo put values back
// through the registered restorer.
#include "ent_test_support.h"

#include "engine/entities/ent_line.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

// One row of the table that three tests below run through: a setter with its value built in, the
// identifier its event must carry, and a reader for the result.
struct SetterCase {
    std::string what;
    int32_t propId;
    // Sets the value; the second call's value equals the first's.
    std::function<bool(ZvDbLine&)> set;
    // Reads the value the setter changes.
    std::function<double(const ZvDbLine&)> get;
};

// The tests apply these to a line from (0, 0) to (1, 0) without widths or fill, so each value must
// differ from what that line already has. A new row that set the end x to 1, for instance, would
// be refused as equal. The solid flag is read as 1 or 0 so that it fits the common reader type.
std::vector<SetterCase> SetterCases()
{
    return {
        {"start x", kLinePropX0, [](ZvDbLine& l) { return l.SetX0(4.0); }, [](const ZvDbLine& l) { return l.start.x; }},
        {"start y", kLinePropY0, [](ZvDbLine& l) { return l.SetY0(-2.0); }, [](const ZvDbLine& l) { return l.start.y; }},
        {"start z", kLinePropZ0, [](ZvDbLine& l) { return l.SetZ0(3.0); }, [](const ZvDbLine& l) { return l.Z0(); }},
        {"end x", kLinePropX1, [](ZvDbLine& l) { return l.SetX1(7.0); }, [](const ZvDbLine& l) { return l.end.x; }},
        {"end y", kLinePropY1, [](ZvDbLine& l) { return l.SetY1(5.0); }, [](const ZvDbLine& l) { return l.end.y; }},
        {"end z", kLinePropZ1, [](ZvDbLine& l) { return l.SetZ1(-1.5); }, [](const ZvDbLine& l) { return l.Z1(); }},
        {"start width", kLinePropW0, [](ZvDbLine& l) { return l.SetStartWidth(0.5); },
         [](const ZvDbLine& l) { return l.StartWidth(); }},
        {"end width", kLinePropW1, [](ZvDbLine& l) { return l.SetEndWidth(1.25); },
         [](const ZvDbLine& l) { return l.EndWidth(); }},
        {"solid", kLinePropSolid, [](ZvDbLine& l) { return l.SetSolid(true); },
         [](const ZvDbLine& l) { return l.IsSolid() ? 1.0 : 0.0; }},
    };
}

class LineSetters : public EntDrawingTest {};

TEST_F(LineSetters, AChangeIsReportedOnceAndAnEqualValueNotAtAll)
{
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {1, 0});
        drw.UndoManager().BeginGroup();
        // Counted inside the open group, so the difference found later is what the setter itself
        // added.
        const size_t undoBefore = UndoRecords();
        const double before = c.get(*line);
        ASSERT_TRUE(c.set(*line));
        EXPECT_NE(c.get(*line), before);
        // The whole list is compared, so a second event or one with another identifier fails as
        // well as a missing one.
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.propId});
        EXPECT_EQ(UndoRecords(), undoBefore + 1);
        EXPECT_TRUE(drw.modified);

        // Clears the events seen and the modified flag but not the undo records, which is why the
        // count below still includes the one from the first call.
        Forget();
        // The same setter runs again with the value now stored, and false is its way of saying
        // that nothing changed.
        EXPECT_FALSE(c.set(*line));
        EXPECT_TRUE(Seen().empty());
        EXPECT_EQ(UndoRecords(), undoBefore + 1);
        EXPECT_FALSE(drw.modified);
        drw.UndoManager().EndGroup();
    }
}

TEST_F(LineSetters, UndoAndRedoGoThroughTheLinesOwnRestorer)
{
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {1, 0});
        const double before = c.get(*line);
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*line));
        // The group is closed before Undo, which then takes the one change back as a unit.
        drw.UndoManager().EndGroup();
        // Read back from the line instead of written out, so the redo check works for each row of
        // the table without a column of expected values.
        const double after = c.get(*line);

        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        // The comparison is exact, without a tolerance: undo has to put the stored value back, not
        // one computed again.
        EXPECT_EQ(c.get(*line), before);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(c.get(*line), after);
    }
}

TEST_F(LineSetters, AQuietBlockStoresWithoutAReportExceptForTheSolidFlag)
{
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {1, 0});
        drw.UndoManager().BeginGroup();
        const size_t undoBefore = UndoRecords();
        // Quiet belongs to the block and not to the line, so it is switched off again right after
        // the setter; the block is shared by the remaining cases.
        model->quiet = true;
        const double before = c.get(*line);
        // The setter still returns true, so its result tells that the value changed and not that
        // the change was reported.
        EXPECT_TRUE(c.set(*line));
        model->quiet = false;
        EXPECT_NE(c.get(*line), before);
        // The solid flag gives its event, its undo record and the modified flag even in a quiet
        // block. The other setters in the table give none of the three.
        const bool reports = c.propId == kLinePropSolid;
        EXPECT_EQ(SeenProps().size(), reports ? 1u : 0u);
        EXPECT_EQ(UndoRecords(), undoBefore + (reports ? 1 : 0));
        EXPECT_EQ(drw.modified, reports);
        drw.UndoManager().EndGroup();
    }
}

TEST_F(LineSetters, RefusedValuesChangeNothing)
{
    struct Refusal {
        std::string what;
        std::function<bool(ZvDbLine&)> set;
    };
    // These run on a line from (1, 1) to (4, 5). It is 3 wide and 4 high, so its length is exactly
    // 5 and the "equal length" case really asks for the present value.
    const std::vector<Refusal> refusals{
        {"negative start width", [](ZvDbLine& l) { return l.SetStartWidth(-1.0); }},
        {"negative end width", [](ZvDbLine& l) { return l.SetEndWidth(-0.001); }},
        {"width not a number", [](ZvDbLine& l) { return l.SetEndWidth(std::nan("")); }},
        {"start x not a number", [](ZvDbLine& l) { return l.SetX0(std::nan("")); }},
        {"end y infinite", [](ZvDbLine& l) { return l.SetY1(HUGE_VAL); }},
        {"start z infinite", [](ZvDbLine& l) { return l.SetZ0(-HUGE_VAL); }},
        {"zero length", [](ZvDbLine& l) { return l.SetLength(0.0); }},
        {"negative length", [](ZvDbLine& l) { return l.SetLength(-3.0); }},
        {"equal length", [](ZvDbLine& l) { return l.SetLength(5.0); }},
        {"equal angle", [](ZvDbLine& l) { return l.SetAngle(l.Angle()); }},
        {"equal start point", [](ZvDbLine& l) { return l.SetStartPoint({1, 1}); }},
        {"equal ends", [](ZvDbLine& l) { return l.SetEndPoints({1, 1}, {4, 5}); }},
        {"arrow style of another drawing",
         [](ZvDbLine& l) {
             // Static, so that the drawing and its style outlive the call: the line is saved and
             // compared after the setter has returned.
             static ZvDbDrawing other;
             other.InitNew();
             return l.SetArrowStyle(static_cast<ZvDbDimStyle*>(other.DimStyles().FirstRecord()), kLineArrowStart);
         }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        ZvDbLine* line = AddLine({1, 1}, {4, 5});
        // Comparing the saved bytes covers the stored state as a whole, so a refused setter that
        // touched some other field would show up too.
        const EntBytes before = EntSave(*line);
        EXPECT_FALSE(r.set(*line));
        EXPECT_EQ(EntSave(*line), before);
        // This also relies on AddLine leaving no events and no modified flag behind, since nothing
        // is cleared between adding the line and these checks.
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
    }
}

TEST_F(LineSetters, PointSettersReportEachChangedCoordinateXFirst)
{
    struct PointCase {
        CGePoint to;
        std::vector<int32_t> reported;
    };
    // The start is (1, 2), so the second case keeps x and the third keeps y; the coordinate that
    // stays the same must not be reported.
    const std::vector<PointCase> cases{
        {{5, 6}, {kLinePropX0, kLinePropY0}},
        {{1, 6}, {kLinePropY0}},
        {{5, 2}, {kLinePropX0}},
    };
    for (const PointCase& c : cases) {
        ZvDbLine* line = AddLine({1, 2}, {3, 4});
        EXPECT_TRUE(line->SetStartPoint(c.to));
        EXPECT_EQ(SeenProps(), c.reported);
        Forget();
        // The line's end (3, 4) lies 2 beyond its start in both directions. Adding 2 to the target
        // therefore changes the same coordinates as before: (1, 6) becomes (3, 8), where just y
        // differs.
        EXPECT_TRUE(line->SetEndPoint({c.to.x + 2, c.to.y + 2}));
        std::vector<int32_t> endIds;
        // Translates the start's identifiers to the end's in the same order, so the rule of x
        // before y is checked for both points.
        for (const int32_t id : c.reported)
            endIds.push_back(id == kLinePropX0 ? kLinePropX1 : kLinePropY1);
        EXPECT_EQ(SeenProps(), endIds);
    }
}

TEST_F(LineSetters, LengthAndAngleKeepTheStartPoint)
{
    ZvDbLine* line = AddLine({1, 1}, {4, 5});
    // The direction from (1, 1) to (4, 5) is (0.6, 0.8), so a length of 10 puts the end at (1 + 6,
    // 1 + 8) = (7, 9).
    ASSERT_TRUE(line->SetLength(10.0));
    EXPECT_EQ(line->start.x, 1.0);
    EXPECT_EQ(line->start.y, 1.0);
    EXPECT_NEAR(line->end.x, 7.0, 1e-12);
    EXPECT_NEAR(line->end.y, 9.0, 1e-12);
    // The length is not stored: changing it is reported as a change of the end's two coordinates,
    // without an event for the length itself.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kLinePropX1, kLinePropY1}));

    Forget();
    // The angle is absolute and in radians. A quarter turn points straight up from (1, 1), and the
    // length of 10 set above is kept, which gives the end (1, 11).
    ASSERT_TRUE(line->SetAngle(std::numbers::pi / 2));
    EXPECT_NEAR(line->end.x, 1.0, 1e-12);
    EXPECT_NEAR(line->end.y, 11.0, 1e-12);
    EXPECT_NEAR(line->Length(), 10.0, 1e-12);

    // A line of no length has the direction of angle 0.
    ZvDbLine* dot = AddLine({2, 3}, {2, 3});
    ASSERT_TRUE(dot->SetLength(2.0));
    EXPECT_NEAR(dot->end.x, 4.0, 1e-12);
    EXPECT_NEAR(dot->end.y, 3.0, 1e-12);
}

TEST_F(LineSetters, ANewLineHasTheDefaults)
{
    // Calls the factory directly instead of AddLine, to see the line as it is before a caller sets
    // its ends.
    ZvDbLine* line = entNewLine(*model);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, (CGePoint{0, 0}));
    EXPECT_EQ(line->end, (CGePoint{1, 0}));
    EXPECT_EQ(line->Angle(), 0.0);
    EXPECT_FALSE(line->HasWidth());
    EXPECT_FALSE(line->HasArrows());
    EXPECT_EQ(line->GetTypeName(), u"Line");
    // The factory reports nothing: its caller does.
    EXPECT_TRUE(Seen().empty());
}

TEST_F(LineSetters, ArrowStylesAreReportedWithTheirIdentifiers)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    ZvDbDimStyle* open = AddStyle(u"Open", 6);
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(line->SetArrowStyle(open, kLineArrowEnd));
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].propId, kLinePropArrow1);
    // Arrow events carry the ids of the styles in place of reals, and 0 stands for no style.
    EXPECT_EQ(Seen()[0].oldId, 0u);
    EXPECT_EQ(Seen()[0].newId, open->id);
    EXPECT_TRUE(line->HasArrows());
    drw.UndoManager().EndGroup();

    // Undo has to restore the absent style, and Redo has to find the same style object again.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), nullptr);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(line->ArrowStyle(kLineArrowEnd), open);

    // By serial number and by the name in the text register.
    EXPECT_TRUE(line->SetArrowStyleByKey(standard->Serial(), kLineArrowStart));
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), standard);
    // No style has this serial number. Unlike PutPropText, which answers true for an unknown
    // number, this setter returns false.
    EXPECT_FALSE(line->SetArrowStyleByKey(-5, kLineArrowStart));
    // The name is taken from the text register, so it has to be set before the call. The capitals
    // show that case is ignored.
    apiSetResultText(u"OPEN");
    EXPECT_TRUE(line->SetArrowStyleByName(kLineArrowStart));
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), open);
    apiSetResultText(u"nothing of that name");
    EXPECT_FALSE(line->SetArrowStyleByName(kLineArrowStart));
    // A failed search by name must leave the earlier style in place and not remove the arrow.
    EXPECT_EQ(line->ArrowStyle(kLineArrowStart), open);
}

} // namespace
