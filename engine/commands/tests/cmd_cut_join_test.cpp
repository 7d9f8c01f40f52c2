// EXTEND and TRIM over the scripted pump: edges picked in step 1, entities cut or lengthened in
// step 2, Shift inverting a pick, the edges' own picks ignored, Esc and an empty selection; each
// pick is one undo step and the command leaves the selection and the grips switch as they were.
// BREAK: entities picked, points placed on them (100 at most), broken by the right click, one
// undo step per entity. JOIN: a chain joined in one undo step, the failure's and the empty
// selection's messages. FILLET: two picks or one pick on two entities, the radius asked through
// the Input dialog and kept, one undo step per fillet, the failure's message, a cancelled dialog.
#include "engine/entities/ent_rect.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_edge_edit.h"
#include "engine/commands/cmd_fillet.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr CGePoint kEdgePick{50, 80};
// On the long line, right of the cutting edge.
constexpr CGePoint kLongPick{70, 50};

class CmdCutJoin : public WindowFixture {
protected:
    CmdCutJoin()
    {
        annRegisterClasses();
        cmdRegisterCommands();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        edge = entAddLine(*model, {50, 0}, {50, 100});
        longLine = entAddLine(*model, {10, 50}, {90, 50});
        shortLine = entAddLine(*model, {10, 60}, {40, 60});
    }

    void MouseThen(const CGePoint& point, bool right, bool shift = false)
    {
        pump->Then([this, point, right, shift] {
            const WndPixel pixel = window->DrwToPixel(point);
            const uint32_t flags = shift ? kWndMkShift : 0;
            if (right)
                window->WmRButtonDown(flags, pixel.x, pixel.y);
            else
                window->WmLButtonDown(flags, pixel.x, pixel.y);
        });
    }
    void EscThen()
    {
        pump->Then([this] { window->Cancel(true); });
    }
    std::vector<ZvDbLine*> LiveLines() const
    {
        std::vector<ZvDbLine*> lines;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->TypeCode() == kEntTypeLine)
                lines.push_back(static_cast<ZvDbLine*>(e));
        return lines;
    }
    // Whether a live line runs between the two points (either way round).
    bool HasLine(const CGePoint& a, const CGePoint& b) const
    {
        for (const ZvDbLine* line : LiveLines())
            if ((geDistance(line->start, a) < 1e-6 && geDistance(line->end, b) < 1e-6) ||
                (geDistance(line->start, b) < 1e-6 && geDistance(line->end, a) < 1e-6))
                return true;
        return false;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    ZvDbLine* edge = nullptr;
    ZvDbLine* longLine = nullptr;
    ZvDbLine* shortLine = nullptr;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};

struct EdgeEditCase {
    const char* what;
    int32_t command;
    bool shift;
    // The pick of step 2 and the line it should leave (none: nothing changes).
    CGePoint pick;
    std::optional<std::pair<CGePoint, CGePoint>> made;
};

TEST_F(CmdCutJoin, APickTrimsOrExtendsByCommandAndShiftInOneUndoStep)
{
    const EdgeEditCase cases[] = {
        {"trim", CAD_CMD_TRIM, false, kLongPick, std::pair{CGePoint{10, 50}, CGePoint{50, 50}}},
        {"trim with shift extends", CAD_CMD_TRIM, true, {38, 60}, std::pair{CGePoint{10, 60}, CGePoint{50, 60}}},
        {"extend", CAD_CMD_EXTEND, false, {38, 60}, std::pair{CGePoint{10, 60}, CGePoint{50, 60}}},
        {"extend with shift trims", CAD_CMD_EXTEND, true, kLongPick, std::pair{CGePoint{10, 50}, CGePoint{50, 50}}},
        {"extend a line that crosses: no edge beyond", CAD_CMD_EXTEND, false, kLongPick, std::nullopt},
        {"the edge itself is ignored", CAD_CMD_TRIM, false, {50, 20}, std::nullopt},
        {"empty space", CAD_CMD_TRIM, false, {80, 90}, std::nullopt},
    };
    drw.settings.gripsEnabled = true;
    for (const EdgeEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = LiveLines().size();
        MouseThen(kEdgePick, false);
        MouseThen(kEdgePick, true);
        MouseThen(c.pick, false, c.shift);
        pump->Then([this] { EXPECT_FALSE(drw.settings.gripsEnabled); });
        EscThen();
        EXPECT_TRUE(window->ExeCommand(c.command, 0));

        EXPECT_TRUE(drw.settings.gripsEnabled);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        EXPECT_FALSE(edge->IsDeleted());
        if (!c.made) {
            EXPECT_EQ(LiveLines().size(), before);
            EXPECT_FALSE(longLine->IsDeleted());
            EXPECT_FALSE(shortLine->IsDeleted());
            continue;
        }
        EXPECT_TRUE(HasLine(c.made->first, c.made->second));
        EXPECT_EQ(LiveLines().size(), before);
        // One undo step gives the old line back and removes its replacement.
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_FALSE(HasLine(c.made->first, c.made->second));
        EXPECT_FALSE(longLine->IsDeleted());
        EXPECT_FALSE(shortLine->IsDeleted());
        EXPECT_EQ(LiveLines().size(), before);
    }
}

TEST_F(CmdCutJoin, SeveralPicksAreOneUndoStepEach)
{
    MouseThen(kEdgePick, false);
    MouseThen(kEdgePick, true);
    MouseThen(kLongPick, false);
    MouseThen({38, 60}, false, true);
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_TRIM, 0));
    EXPECT_TRUE(HasLine({10, 50}, {50, 50}));
    EXPECT_TRUE(HasLine({10, 60}, {50, 60}));

    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(HasLine({10, 50}, {50, 50}));
    EXPECT_FALSE(shortLine->IsDeleted());
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(longLine->IsDeleted());
    EXPECT_EQ(LiveLines().size(), 3u);
}

TEST_F(CmdCutJoin, EscAndAnEmptySelectionLeaveTheDrawingAsItWas)
{
    for (const int32_t command : {CAD_CMD_TRIM, CAD_CMD_EXTEND}) {
        SCOPED_TRACE(command);
        // A right click with no edge ends the command; a click that followed would trim nothing.
        MouseThen({80, 90}, false);
        MouseThen({80, 90}, true);
        EXPECT_TRUE(window->ExeCommand(command, 0));
        EXPECT_EQ(pump->Remaining(), 0u);
        // Esc in step 2 after an edge was chosen.
        MouseThen(kEdgePick, false);
        MouseThen(kEdgePick, true);
        EscThen();
        EXPECT_TRUE(window->ExeCommand(command, 0));
        EXPECT_EQ(LiveLines().size(), 3u);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        EXPECT_FALSE(drw.UndoManager().Undo(*model));
    }
}

TEST_F(CmdCutJoin, StartClearsAnEarlierSelectionAndShowsItsPrompt)
{
    model->SelectEnt(*longLine, true);
    pump->Then([this] {
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        EXPECT_NE(std::u16string_view(window->Prompt().data()).find(yqLangText(u"CMD_TRIM2")), std::u16string_view::npos);
    });
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_TRIM, 0));
}

struct JoinCase {
    const char* what;
    std::vector<std::pair<CGePoint, CGePoint>> lines;
    // Vertices of the joined polyline (none: the join fails).
    size_t vertices;
    bool closed;
};

TEST_F(CmdCutJoin, JoinMakesOnePolylineInOneUndoStepOrSaysItCannot)
{
    const JoinCase cases[] = {
        {"closed square, one piece reversed", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {10, 10}}, {{0, 10}, {0, 0}}}, 4, true},
        {"open run", {{{0, 0}, {10, 0}}, {{10, 0}, {20, 5}}}, 3, false},
        {"one line: nothing to join", {{{0, 0}, {10, 0}}}, 0, false},
        {"two lines whose ends lie apart", {{{0, 0}, {10, 0}}, {{20, 5}, {30, 5}}}, 0, false},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        if (c.vertices == 0)
            answers.ExpectMessageBox(kIdOk);
        std::vector<ZvDbEntity*> pieces;
        for (const auto& [a, b] : c.lines) {
            pieces.push_back(entAddLine(*model, a, b));
            model->SelectEnt(*pieces.back(), true);
        }
        const int32_t liveBefore = model->CountLiveEntities();
        EXPECT_TRUE(window->ExeCommand(CAD_CMD_JOIN, 0));
        if (c.vertices == 0) {
            ASSERT_EQ(answers.Questions().size(), 1u);
            EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"JOIN_FAIL"));
            EXPECT_EQ(answers.Questions()[0].caption, yqLangText(u"CMD_JOIN"));
            EXPECT_EQ(model->CountLiveEntities(), liveBefore);
            for (ZvDbEntity* piece : pieces)
                piece->SetDeleted(true);
            continue;
        }
        EXPECT_TRUE(answers.Questions().empty());
        EXPECT_EQ(model->CountLiveEntities(), liveBefore - static_cast<int32_t>(pieces.size()) + 1);
        const ZvDbEntity* last = nullptr;
        for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                last = e;
        ASSERT_NE(last, nullptr);
        const auto* joined = static_cast<const ZvDbPolyline*>(last);
        ASSERT_EQ(last->TypeCode(), kEntTypePolyline);
        EXPECT_EQ(joined->VertexCount(), static_cast<int32_t>(c.vertices));
        EXPECT_EQ(joined->IsPlineClosed(), c.closed);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        // One undo step gives every piece back.
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(model->CountLiveEntities(), liveBefore);
        for (ZvDbEntity* piece : pieces) {
            EXPECT_FALSE(piece->IsDeleted());
            piece->SetDeleted(true);
        }
    }
}

TEST_F(CmdCutJoin, JoinWithNothingSelectedSaysSo)
{
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_JOIN, 0));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"NOSELENTS"));
    EXPECT_EQ(model->CountLiveEntities(), 3);
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
}

struct BreakCase {
    const char* what;
    std::vector<CGePoint> points;
    // Live lines after the command: the edge, the short line and the long line's pieces.
    size_t lines;
};

TEST_F(CmdCutJoin, BreakSplitsThePickedEntityAtItsPointsAndUndoesInOneStep)
{
    const BreakCase cases[] = {
        {"one point", {{30, 50}}, 4},
        {"two points", {{30, 50}, {70, 50}}, 5},
        {"the same point twice", {{30, 50}, {30, 50}}, 4},
        {"a point away from the entity", {{30, 80}}, 3},
        {"no point", {}, 3},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        MouseThen({20, 50}, false);
        MouseThen({20, 50}, true);
        for (const CGePoint& p : c.points)
            MouseThen(p, false);
        MouseThen({20, 90}, true);
        EXPECT_TRUE(window->ExeCommand(CAD_CMD_BREAK, 0));
        EXPECT_EQ(pump->Remaining(), 0u);
        EXPECT_EQ(LiveLines().size(), c.lines);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        if (c.lines == 3) {
            EXPECT_FALSE(longLine->IsDeleted());
            EXPECT_FALSE(drw.UndoManager().Undo(*model));
            continue;
        }
        EXPECT_TRUE(longLine->IsDeleted());
        EXPECT_TRUE(HasLine({10, 50}, c.points[0]));
        EXPECT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_FALSE(longLine->IsDeleted());
        EXPECT_EQ(LiveLines().size(), 3u);
    }
}

TEST_F(CmdCutJoin, BreakTakesAtMostAHundredPointsAndBreaksPreselectedEntitiesToo)
{
    // The edge is selected before the command; the long line is picked in step 1. The clicks
    // alternate between the two, so that no two clicks in a row make a double click.
    model->SelectEnt(*edge, true);
    MouseThen({20, 50}, false);
    MouseThen({20, 50}, true);
    for (int32_t i = 0; i < 60; ++i) {
        MouseThen({10.5 + 0.7 * i, 50}, false);
        MouseThen({50, 2 + 0.7 * i}, false);
    }
    MouseThen({20, 90}, true);
    auto* command = static_cast<CCmd_BREAK*>(window->FindCommand(CAD_CMD_BREAK));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_BREAK, 0));
    EXPECT_EQ(command->points.size(), static_cast<size_t>(kBreakPointsMax));
    EXPECT_TRUE(longLine->IsDeleted());
    EXPECT_TRUE(edge->IsDeleted());
    EXPECT_FALSE(shortLine->IsDeleted());
    // 50 stored points on each: 51 pieces each.
    EXPECT_EQ(LiveLines().size(), 51u + 51u + 1u);
    // One undo step per broken entity.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(LiveLines().size(), 51u + 2u);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(longLine->IsDeleted());
    EXPECT_FALSE(edge->IsDeleted());
    EXPECT_EQ(LiveLines().size(), 3u);
}

// FILLET with the Input dialog's hook answering from a list: each answer confirms with its
// text, or cancels when it has none; what each question showed is kept.
class CmdFillet : public CmdCutJoin {
protected:
    struct Asked {
        int32_t x;
        int32_t y;
        std::u16string title;
        std::u16string prompt;
        std::u16string text;
    };
    CmdFillet()
    {
        // The failure's message shows its radius in the built-in text.
        yqLangAddDefaults();
        wndDialogs().Register<WndInputValueRecord>(kWndInputValueDialog, [this](CBaseWnd&, WndInputValueRecord& r) {
            asked.push_back({r.x, r.y, r.title, r.prompt, r.text});
            if (replies.empty() || !replies.front()) {
                if (!replies.empty())
                    replies.pop_front();
                return 0;
            }
            r.text = *replies.front();
            replies.pop_front();
            return kIdOk;
        });
    }

    std::vector<ZvDbArc*> LiveArcs() const
    {
        std::vector<ZvDbArc*> arcs;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->TypeCode() == kEntTypeArc)
                arcs.push_back(static_cast<ZvDbArc*>(e));
        return arcs;
    }

    std::deque<std::optional<std::u16string>> replies;
    std::vector<Asked> asked;
};

TEST_F(CmdFillet, TwoPicksJoinTheLinesWithAnArcOfTheAskedRadiusInOneUndoStepAndTheRadiusIsKept)
{
    // Two lines short of their corner (45, 20).
    entAddLine(*model, {10, 20}, {40, 20});
    entAddLine(*model, {45, 25}, {45, 45});
    drw.settings.gripsEnabled = true;
    replies = {u"5"};
    MouseThen({20, 20}, false);
    MouseThen({45, 35}, false);
    pump->Then([this] {
        EXPECT_FALSE(drw.settings.gripsEnabled);
        EXPECT_EQ(window->CurrentCmd()->step, 1);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
    });
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_FILLET, 0));
    EXPECT_TRUE(drw.settings.gripsEnabled);

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, yqLangText(u"CMD_FILLET"));
    EXPECT_EQ(asked[0].prompt, yqLangText(u"RADIUS_VAL"));
    EXPECT_EQ(asked[0].text, u"0.0");
    const WndPixel second = window->DrwToPixel({45, 35});
    EXPECT_EQ(asked[0].x, second.x);
    EXPECT_EQ(asked[0].y, second.y);
    EXPECT_TRUE(answers.Questions().empty());
    const std::vector<ZvDbArc*> arcs = LiveArcs();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->radius, 5.0, 1e-9);
    EXPECT_NEAR(arcs[0]->centre.x, 40.0, 1e-9);
    EXPECT_NEAR(arcs[0]->centre.y, 25.0, 1e-9);
    EXPECT_TRUE(HasLine({10, 20}, {40, 20}));
    EXPECT_TRUE(HasLine({45, 25}, {45, 45}));

    // One undo step: the lines as they were, no arc.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(LiveArcs().empty());
    EXPECT_TRUE(HasLine({10, 20}, {40, 20}));
    EXPECT_TRUE(HasLine({45, 25}, {45, 45}));
    EXPECT_FALSE(drw.UndoManager().Undo(*model));

    // The next run shows the radius of the last one.
    MouseThen({20, 20}, false);
    MouseThen({45, 35}, false);
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_FILLET, 0));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, u"5.0");
}

TEST_F(CmdFillet, OnePickOnTwoEntitiesFilletsThemAtOnce)
{
    // Two lines that almost meet; the pick box at their corner touches both: radius 0 brings
    // them to the corner.
    ZvDbLine* const a = entAddLine(*model, {60, 10}, {80, 10});
    ZvDbLine* const b = entAddLine(*model, {81, 11}, {81, 30});
    replies = {u"0"};
    MouseThen({80.5, 10.5}, false);
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_FILLET, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_TRUE(LiveArcs().empty());
    EXPECT_NEAR(geDistance(a->end, {81, 10}), 0.0, 1e-9);
    EXPECT_NEAR(geDistance(b->start, {81, 10}), 0.0, 1e-9);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(a->end, (CGePoint{80, 10}));
    EXPECT_EQ(b->start, (CGePoint{81, 11}));
}

struct FilletRefusedCase {
    const char* what;
    std::optional<std::u16string> reply;
    // The failure's message (none: the dialog counts as cancelled).
    std::u16string message;
};

TEST_F(CmdFillet, ACancelledOrRefusedRadiusOrAFailedFilletChangesNothing)
{
    const FilletRefusedCase cases[] = {
        {"cancelled", std::nullopt, u""},
        {"negative radius", u"-2", u""},
        {"no number is refused", u"abc", u""},
        {"not a number is refused", u"nan", u""},
        {"an infinite radius is refused", u"inf", u""},
        {"a number with trailing text is refused", u"3mm", u""},
        {"radius too large for the lines", u"100", u"Can not insert fillet arc with radius 100.0"},
        {"radius 0: a corner", u"0", u"-"},
    };
    for (const FilletRefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        answers.Clear();
        asked.clear();
        replies = {c.reply};
        if (!c.message.empty() && c.message != u"-")
            answers.ExpectMessageBox(kIdOk);
        MouseThen({30, 50}, false);
        MouseThen({50, 80}, false);
        pump->Then([this, &c] {
            // A refused dialog leaves both selected in step 2; a fillet, failed or not, goes back to 1.
            const bool asking = c.message.empty();
            EXPECT_EQ(window->CurrentCmd()->step, asking ? 2 : 1);
            EXPECT_EQ(model->CountSelectedEntities(), asking ? 2 : 0);
        });
        EscThen();
        EXPECT_TRUE(window->ExeCommand(CAD_CMD_FILLET, 0));
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
        if (c.message == u"-") {
            // Radius 0 at the crossing: both lines end there.
            EXPECT_TRUE(HasLine({10, 50}, {50, 50}));
            EXPECT_TRUE(drw.UndoManager().Undo(*model));
            continue;
        }
        EXPECT_TRUE(HasLine({10, 50}, {90, 50}));
        EXPECT_TRUE(HasLine({50, 0}, {50, 100}));
        EXPECT_TRUE(LiveArcs().empty());
        if (c.message.empty()) {
            EXPECT_TRUE(answers.Questions().empty());
            EXPECT_FALSE(drw.UndoManager().Undo(*model));
            continue;
        }
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, c.message);
        EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
    }
}

TEST_F(CmdFillet, OtherTypesAndTheRightButtonAreIgnoredAndOnlyEscEnds)
{
    entAddRect(*model, {80, 20}, 10, 10, 0.0, 0.0, false);
    MouseThen({75, 20}, false);
    MouseThen({75, 20}, true);
    pump->Then([this] {
        ASSERT_NE(window->CurrentCmd(), nullptr);
        EXPECT_EQ(window->CurrentCmd()->step, 1);
        EXPECT_EQ(model->CountSelectedEntities(), 0);
    });
    MouseThen({30, 50}, false);
    pump->Then([this] { EXPECT_EQ(window->CurrentCmd()->step, 2); });
    EscThen();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_FILLET, 0));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(model->CountSelectedEntities(), 0);
    EXPECT_EQ(pump->Remaining(), 0u);
}

} // namespace
