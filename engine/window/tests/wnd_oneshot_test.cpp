// The window's one-shot commands: every identifier tells the host after its action, the emulator
// lets only views run, the hooks after a command, undo and redo with nothing to do, the Gerber
// dialogs without a file, SAVESTR read back, and the one-shots on the drawing (duplicate and
// excess vertices, markers, place-name lists beside a host's data, hidden entities, shapes, image
// resolution, a polyline's points file) with hostile language texts.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_imageref.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_shape.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_cmdtable.h"
#include "engine/window/wnd_oneshot.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace {

// Every identifier of the one-shot table.
constexpr auto kOneShotIds = std::to_array<int32_t>({
    101, 102, 103, 104, 106, 115, 118, 119, 120, 131, 133, 134, 135, 136, 137, 139, 141, 204, 234, 236, 239,
    251, 252, 253, 254, 256, 259, 262, 264, 265, 266, 267, 268, 269, 301, 302, 304, 305, 319, 343, 345, 346,
    347, 348, 422, 423, 424, 425, 426, 427, 428, 429, 430, 501, 503, 504, 505, 507, 509, 511, 512, 515, 516,
    517, 522, 523, 1016, 9001, 9002, 32202, 32203, 32204, 32205, 32206, 32207, 32210, 32211, 32212,
});

// The identifiers whose actions live with the clipboard and the features above the window: they
// only tell the host until those fill them.
const std::set<int32_t> kOneShotLeftToOthers{131, 137, 139, 251, 252, 253, 254, 256, 259, 264, 265, 266, 267,
                                             268, 269, 301, 302, 347, 348, 32210, 32211, 32212};

// The text of a key for the scope (the key is added when the table lacks it), put back after.
class OneShotLangText {
public:
    // A key that the table lacks is added first with the key itself as its text, so the second
    // lookup finds an entry. That entry stays in the table after the scope, with the key as its
    // text.
    OneShotLangText(std::u16string_view key, std::u16string_view text)
    {
        if (!yqLangFind(key))
            yqLangAdd(key, key);
        entry = yqLangFind(key);
        // The old text is copied into a string of its own before SetText replaces it, because the
        // destructor needs it later.
        kept = std::u16string(entry->Text());
        entry->SetText(text);
    }
    // Restores through the pointer found at construction, with no second lookup, so the table
    // entry has to outlive this object.
    ~OneShotLangText() { entry->SetText(kept); }
    // A copy would hold the same entry and restore it a second time, possibly over a text set in
    // between.
    OneShotLangText(const OneShotLangText&) = delete;
    OneShotLangText& operator=(const OneShotLangText&) = delete;

private:
    CYqLangStr* entry = nullptr;
    std::u16string kept;
};

// Puts a window test into a known state: the one-shot commands are installed, message boxes and
// dialogs are answered by a script instead of a user, and language files go to a scratch folder.
// The global settings a test may change are kept at the start and put back at the end.
class OneShotFixture : public PaintDrawingFixture {
protected:
    OneShotFixture()
    {
        wndInstallViewportHooks(wndHooks());
        wndInstallOneShotCommands();
        // From here on, questions go to the scripted answers, which also record their text, style
        // and caption for the tests to check.
        answersScope = std::make_unique<YqAnswersScope>(answers);
        // Appending an empty path component ends the folder with a separator. The language file
        // name is joined directly to this text, so without the separator the two would run
        // together.
        apiState().languageFolder = (scratch.Path() / "").u16string();
    }
    // The body runs before the members are destroyed, so the kept values can still be read here.
    // Languages and folders changed in the middle of a test are undone here too, even when an
    // ASSERT left the test early.
    ~OneShotFixture() override
    {
        apiState().languageFolder = keptFolder;
        apiState().wndReduceTol = keptTol;
        langState().languageName = keptLanguage;
    }

    // Adds a polyline to the model block with the same bulge at every vertex: 0.0 gives straight
    // segments, any other value gives arcs. Update is called once, after the last vertex.
    ZvDbPolyline* AddPolyline(std::initializer_list<CGePoint> points, double bulge = 0.0)
    {
        ZvDbPolyline* pline = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
        EXPECT_NE(pline, nullptr);
        for (const CGePoint& p : points)
            pline->AddVertex(p, bulge, 0.0, 0.0);
        pline->Update();
        return pline;
    }

    // The one message asked since the last clear.
    std::u16string OnlyMessage() const
    {
        // An EXPECT is used because an ASSERT returns without a value and cannot stand in a
        // function that returns one. The test therefore goes on after a wrong count.
        EXPECT_EQ(answers.Questions().size(), 1u);
        // With no question asked this gives an empty text, since back() on an empty list is
        // undefined. With several, it gives the latest one.
        return answers.Questions().empty() ? std::u16string() : answers.Questions().back().text;
    }

    ScratchFolder scratch{"oneshot"};
    // These three initialisers run before the constructor's body, so they read the settings before
    // the language folder is redirected.
    std::u16string keptFolder = apiState().languageFolder;
    double keptTol = apiState().wndReduceTol;
    std::u16string keptLanguage = langState().languageName;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to, so it is destroyed first and the script still
    // exists when the scope ends. The pointer lets the scope begin in the constructor's body.
    std::unique_ptr<YqAnswersScope> answersScope;
};

// Picks the events of one kind in the order they were seen. The pointers refer into the given
// vector, so they are good only until it is cleared or grows; the tests fetch them again after
// each command.
std::vector<const SeenEvent*> OneShotEvents(const std::vector<SeenEvent>& seen, int32_t kind)
{
    std::vector<const SeenEvent*> out;
    for (const SeenEvent& e : seen)
        if (e.kind == kind)
            out.push_back(&e);
    return out;
}

} // namespace

TEST_F(OneShotFixture, EveryIdentifierTellsTheHostAfterItsActionWithItsParameter)
{
    Listen(CAD_EVENT_CMD1);
    for (size_t i = 0; i < kOneShotIds.size(); ++i) {
        const int32_t id = kOneShotIds[i];
        SCOPED_TRACE(id);
        eventLog().seen.clear();
        // Each identifier gets its own parameter, 7000 for 101, 7001 for 102 and so on, so a
        // parameter left over from an earlier command would show up as a mismatch.
        const int32_t param = 7000 + static_cast<int32_t>(i);
        // The result is left unchecked on purpose: a command may refuse, as undo does with an
        // empty history, and the host must still be told once.
        window->ExeBuiltinCmd(id, param);
        const std::vector<const SeenEvent*> told = OneShotEvents(Seen(), CAD_EVENT_CMD1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0]->payload.window, window->Handle());
        EXPECT_EQ(told[0]->payload.ints[0], id);
        EXPECT_EQ(told[0]->payload.ints[1], param);
        // The comparison works both ways: an identifier in the set must have no handler, and one
        // outside it must have one. Giving a listed identifier a handler therefore means taking it
        // out of the set.
        EXPECT_EQ(wndFindCmdHandler(id) == nullptr, kOneShotLeftToOthers.contains(id));
    }
    // Events switched off: the action runs, nobody is told.
    eventLog().seen.clear();
    dbEventState().enabled = false;
    // An EXPECT lets the test continue on failure, so the next line switches the events on again
    // in either case.
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_MARKVIEW, 1));
    dbEventState().enabled = true;
    EXPECT_TRUE(Seen().empty());
}

TEST_F(OneShotFixture, TheEmulatorLetsOnlyTheViewsRunAndRefusesEveryOtherBeforeItStarts)
{
    struct Case {
        int32_t id;
        bool inEmulator;
    };
    // Zooming in, to the extents or to a window and panning are allowed, but zooming to the
    // selection is not, although it also changes the view. The identifiers 30001 and 0 show that
    // the emulator refuses by default.
    const auto cases = std::to_array<Case>({{CAD_CMD_ZOOM_IN, true},   {CAD_CMD_ZOOM_EXT, true},
                                            {CAD_CMD_PAN_DOWN, true},  {CAD_CMD_ZOOM_WIN, true},
                                            {CAD_CMD_ZOOM_SEL, false}, {CAD_CMD_MAGON, false},
                                            {CAD_CMD_UNDO, false},     {CAD_CMD_LINE, false},
                                            {CAD_CMD_RESET, false},    {CAD_CMD_MARKVIEW, false},
                                            {30001, false},            {0, false}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each identifier is first tried with the emulator off, which shows that the later refusal
        // comes from the mode and not from the identifier.
        window->SetEmulatorMode(false);
        EXPECT_TRUE(window->CanExecute(c.id));
        window->SetEmulatorMode(true);
        EXPECT_EQ(window->CanExecute(c.id), c.inEmulator);
    }
    // Refused before the start: the action does not run and the host hears nothing.
    Listen(CAD_EVENT_CMD1);
    const bool shown = drw.markersShown;
    // The loop above left the emulator mode on, so this call is refused. It goes through
    // ExeCommand, where the refusal is made, and not straight to ExeBuiltinCmd.
    EXPECT_FALSE(window->ExeCommand(CAD_CMD_MARKVIEW, 0));
    EXPECT_EQ(drw.markersShown, shown);
    EXPECT_TRUE(Seen().empty());
    window->SetEmulatorMode(false);
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_MARKVIEW, 0));
    // The command toggles the flag, so comparing with the kept value works whichever state the
    // drawing started in.
    EXPECT_NE(drw.markersShown, shown);
}

TEST_F(OneShotFixture, AfterACommandTheOneShotSnapTheTrackLineAndTheMenusViewportAreGone)
{
    window->Osnap().oneShot = kOsnapCenter;
    window->Ptrack().SetTrackLine({1.0, 2.0}, {3.0, 4.0});
    int refreshed = 0;
    // A call with shown set adds 1 and any other adds 100, so a sum of 1 proves both a single call
    // and its argument. Two right calls would give 2, one wrong call 100.
    wndHooks().refreshPropWindow = [&refreshed](ZvWindow&, bool shown) { refreshed += shown ? 1 : 100; };
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_MARKVIEW, 0));
    EXPECT_EQ(window->Osnap().oneShot, 0);
    EXPECT_FALSE(window->Ptrack().lineShown);
    EXPECT_EQ(window->menuVport, nullptr);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(OneShotFixture, TheMagnifiersIdentifiersTellTheHostTheMagnifierAfterTheyEnd)
{
    Listen(CAD_EVENT_MAGNIFIER);
    struct Case {
        int32_t id;
        int32_t shown;
        int32_t zoomIndex;
    };
    // The order of the cases matters because the magnifier keeps its state between them. The zoom
    // index is 2 after switching on and 4 after the second command, and switching off still
    // reports 4 with shown at 0.
    for (const Case c : {Case{CAD_CMD_MAGON, 1, 2}, Case{CAD_CMD_MAGZOOM12, 1, 4}, Case{CAD_CMD_MAGOFF, 0, 4}}) {
        SCOPED_TRACE(c.id);
        eventLog().seen.clear();
        EXPECT_TRUE(window->ExeCommand(c.id, 0));
        const std::vector<const SeenEvent*> told = OneShotEvents(Seen(), CAD_EVENT_MAGNIFIER);
        ASSERT_EQ(told.size(), 1u);
        const ZvEventPayload& p = told[0]->payload;
        EXPECT_EQ(p.window, window->Handle());
        EXPECT_EQ(p.drawing, drw.Handle());
        EXPECT_EQ(p.block, model->Handle());
        EXPECT_EQ(p.ints[0], c.shown);
        EXPECT_EQ(p.ints[1], window->magnifier.width);
        EXPECT_EQ(p.ints[2], window->magnifier.height);
        EXPECT_EQ(p.ints[3], c.zoomIndex);
        EXPECT_EQ(p.ints[4], window->magnifier.flags);
    }
    // Any other command ends without it.
    eventLog().seen.clear();
    EXPECT_TRUE(window->ExeCommand(CAD_CMD_MARKVIEW, 0));
    EXPECT_TRUE(Seen().empty());
}

TEST_F(OneShotFixture, UndoAndRedoWithNothingToDoWarnAndLeaveTheDrawingAsItWas)
{
    // The line is added outside an undo group, so the history is still empty for the first loop.
    // It also gives the test something whose survival can be checked.
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {10.0, 10.0});
    ASSERT_NE(line, nullptr);
    struct Case {
        int32_t id;
        std::u16string_view key;
    };
    for (const Case c : {Case{CAD_CMD_UNDO, u"UNDO_EMPTY"}, Case{CAD_CMD_REDO, u"REDO_EMPTY"}}) {
        SCOPED_TRACE(c.id);
        answers.Clear();
        // A selection box is started so that the test can see it cancelled: a command that finds
        // nothing to undo still ends the window's running action.
        window->StartSelectBox(window->CursorPoint());
        EXPECT_FALSE(window->ExeBuiltinCmd(c.id, 0));
        EXPECT_EQ(OnlyMessage(), yqLangText(c.key));
        EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconWarning);
        EXPECT_EQ(answers.Questions()[0].caption, wndState().messageCaption);
        EXPECT_NE(window->SelectState(), kWndSelectBox) << "cancelled anyway";
        EXPECT_FALSE(line->IsDeleted());
    }
    // One step to undo and redo: no box.
    CUndoManager& undo = drw.UndoManager();
    // The group turns the colour change into one step, so a single undo takes it back and a single
    // redo sets colour 3 again.
    undo.BeginGroup();
    ASSERT_TRUE(line->SetColor(3));
    undo.EndGroup();
    answers.Clear();
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_UNDO, 0));
    EXPECT_NE(line->Color(), 3u);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_REDO, 0));
    EXPECT_EQ(line->Color(), 3u);
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(OneShotFixture, TheGerberDialogsWithoutAFileShowTheErrorAndAnswerTheirDialogWithOne)
{
    int opened = 0;
    // The counter tells whether the dialog was really reached. It must stay 0 while the commands
    // stop at the error, and go to 1 once a layer is there.
    wndDialogs().Register<WndGerberViewer>(kWndGerberAperturesDialog, [&opened](CBaseWnd&, WndGerberViewer&) {
        ++opened;
        return kIdOk;
    });
    for (const int32_t id : {CAD_CMD_GBR_APERTURES, CAD_CMD_GBR_BITMAP}) {
        SCOPED_TRACE(id);
        answers.Clear();
        EXPECT_FALSE(window->ExeBuiltinCmd(id, 0));
        EXPECT_EQ(OnlyMessage(), yqLangText(u"GBR_NOTLOADED"));
        EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
    }
    EXPECT_EQ(opened, 0);
    ASSERT_NE(window->gerber, nullptr);
    // A layer count of 1 is enough for the commands to treat a file as loaded, so no real Gerber
    // file is needed.
    window->gerber->layerCount = 1;
    answers.Clear();
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_GBR_APERTURES, 0));
    EXPECT_EQ(opened, 1);
    // Nobody registered the bitmap dialog: cancelled.
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_GBR_BITMAP, 0));
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(OneShotFixture, SaveStringsWritesTheTableThatReadsBackAndReportsItsPath)
{
    const std::u16string path = yqLangFilePath(kWndOriginalStringsFile);
    EXPECT_EQ(path, scratch.File("ZV_original.lng"));
    // The text is set before saving so that the written file holds a value the test can recognise.
    const OneShotLangText text(u"DELVERS_SIMPLE", u"saved text");
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_SAVESTR, 0));
    EXPECT_EQ(OnlyMessage(), u"Original strings have been saved into the file\n" + path);
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconInformation);
    // Text and language name are both changed in memory after saving, so the values checked below
    // can only have come from loading the file.
    yqLangFind(u"DELVERS_SIMPLE")->SetText(u"changed");
    langState().languageName = u"Other";
    ASSERT_TRUE(yqLangLoad(path));
    EXPECT_EQ(yqLangText(u"DELVERS_SIMPLE"), u"saved text");
    EXPECT_EQ(langState().languageName, kWndOriginalStringsLanguage);
    // A folder that is not there: the error with the path.
    apiState().languageFolder = scratch.File("missing") + u"/";
    answers.Clear();
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_SAVESTR, 0));
    // The message carries the full path, with the slash that was added to the folder above. The
    // fixture's destructor puts the real folder back.
    EXPECT_EQ(OnlyMessage(), u"Can not write the file\n" + scratch.File("missing") + u"/ZV_original.lng");
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
}

TEST_F(OneShotFixture, DuplicateVerticesGoFromTheSelectedPolylinesInOneUndoStep)
{
    // The second (0, 0) and the second (10, 0) go, which takes 5 vertices to 3. The next polyline
    // loses one (5, 5), so the message counts 3 vertices in 2 polylines.
    ZvDbPolyline* twice = AddPolyline({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}});
    ZvDbPolyline* once = AddPolyline({{0, 0}, {5, 5}, {5, 5}});
    ZvDbPolyline* unselected = AddPolyline({{0, 0}, {0, 0}, {1, 1}});
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});

    // Nothing selected: the error; a line only: nothing removed in no polyline.
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_DELDUPVER, 0));
    EXPECT_EQ(OnlyMessage(), yqLangText(u"PROP_NOSEL"));
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    answers.Clear();
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_DELDUPVER, 0));
    EXPECT_EQ(OnlyMessage(), u"0 vertices was removed in 0 polylines");
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconInformation);

    // The line is still selected from the step before. It adds nothing to either number, so a
    // mixed selection is accepted.
    ASSERT_TRUE(model->SelectEnt(*twice, true));
    ASSERT_TRUE(model->SelectEnt(*once, true));
    answers.Clear();
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_DELDUPVER, 0));
    EXPECT_EQ(OnlyMessage(), u"3 vertices was removed in 2 polylines");
    EXPECT_EQ(twice->VertexCount(), 3);
    EXPECT_EQ(once->VertexCount(), 2);
    EXPECT_EQ(unselected->VertexCount(), 3);
    // One undo must restore both polylines, so the command has to put all its removals into a
    // single step.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(twice->VertexCount(), 5);
    EXPECT_EQ(once->VertexCount(), 3);
}

TEST_F(OneShotFixture, ExcessVerticesNeedOneStraightPolylineAndACancelledBoxChangesNothing)
{
    // The bulge of 0.5 makes each segment an arc, and such a polyline is refused with the
    // DELVERS_SIMPLE text.
    ZvDbPolyline* arcs = AddPolyline({{0, 0}, {10, 0}, {20, 0}}, 0.5);
    // The middle vertex lies only 0.001 off the straight line between its neighbours, a natural
    // candidate for removal, so a count of 3 at the end shows that cancelling had its effect.
    ZvDbPolyline* straight = AddPolyline({{0, 0}, {10, 0.001}, {20, 0}});
    struct Case {
        std::vector<ZvDbEntity*> selected;
        std::u16string_view key;
    };
    for (const Case& c : {Case{{}, u"PROP_NOSEL"}, Case{{arcs}, u"DELVERS_SIMPLE"}}) {
        SCOPED_TRACE(std::string(c.key.begin(), c.key.end()));
        // Selections add up, so the previous case's entities have to be let go first. The last
        // case leaves the arc polyline selected for the step after the loop.
        model->Unselect();
        for (ZvDbEntity* e : c.selected)
            ASSERT_TRUE(model->SelectEnt(*e, true));
        answers.Clear();
        EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_DELEXVER, 0));
        EXPECT_EQ(OnlyMessage(), yqLangText(c.key));
        EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconError);
        EXPECT_EQ(arcs->VertexCount(), 3);
    }
    // The arc polyline is passed over for the straight one; the deviation box (a stand-in that is
    // cancelled until the value boxes are built) asks, and cancelling leaves the polyline.
    ASSERT_TRUE(model->SelectEnt(*straight, true));
    answers.Clear();
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_DELEXVER, 0));
    // Only message boxes are ruled out here, since the deviation box itself may be recorded as a
    // question of another kind.
    EXPECT_TRUE(std::none_of(answers.Questions().begin(), answers.Questions().end(),
                             [](const YqQuestion& q) { return q.kind == YqAskKind::Message; }));
    EXPECT_EQ(straight->VertexCount(), 3);
}

TEST_F(OneShotFixture, MarkerSwitchesAndTheCurrentMarkersDeletion)
{
    // Both switches are set to known values because the commands toggle them.
    drw.markersShown = true;
    drw.markersEdit = false;
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_MARKVIEW, 0));
    EXPECT_FALSE(drw.markersShown);
    // Editing on shows the markers; off again, they stay visible.
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_MARKEDIT, 0));
    EXPECT_TRUE(drw.markersEdit);
    EXPECT_TRUE(drw.markersShown);
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_MARKEDIT, 0));
    EXPECT_FALSE(drw.markersEdit);
    EXPECT_TRUE(drw.markersShown);

    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {100.0, 0.0});
    ZvMarker* marker = model->AddMarker(*line, {40.0, 5.0});
    ASSERT_NE(marker, nullptr);
    // No current marker: no question.
    EXPECT_FALSE(window->ExeBuiltinCmd(kWndCmdMarkerDelete, 0));
    EXPECT_TRUE(answers.Questions().empty());
    struct Case {
        int32_t answer;
        bool deleted;
    };
    // No comes first because the marker has to survive for the Yes round. The result is true only
    // when the marker was deleted, so declining counts as a command that did not run.
    for (const Case c : {Case{kIdNo, false}, Case{kIdYes, true}}) {
        SCOPED_TRACE(c.answer);
        window->curMarker = marker;
        answers.Clear();
        answers.ExpectMessageBox(c.answer);
        EXPECT_EQ(window->ExeBuiltinCmd(kWndCmdMarkerDelete, 0), c.deleted);
        EXPECT_EQ(OnlyMessage(), yqLangText(u"MARK_ASKDEL"));
        EXPECT_EQ(answers.Questions()[0].style, kMbYesNo | kMbIconQuestion);
        // The marker is the only one in the block, so an empty list means it was deleted. The
        // window's current marker must be cleared along with it, or it would point to a marker
        // that is gone.
        EXPECT_EQ(model->Markers().First() == nullptr, c.deleted);
        EXPECT_EQ(window->curMarker == nullptr, c.deleted);
    }
}

TEST_F(OneShotFixture, BlockPlacesGiveSelectedPointsAnEmptyListAndKeepAHostsData)
{
    ZvDbPoint* bare = entAddPoint(*model, {0.0, 0.0});
    ZvDbPoint* named = entAddPoint(*model, {1.0, 0.0});
    ZvDbPoint* hosts = entAddPoint(*model, {2.0, 0.0});
    ZvDbPoint* needles = entAddPoint(*model, {3.0, 0.0});
    ZvDbPoint* unselected = entAddPoint(*model, {4.0, 0.0});
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});
    // This point already carries a place list with one entry, Door. The command replaces it with
    // an empty list, so running it again discards the names entered so far.
    ASSERT_TRUE(named->AllocXData(static_cast<int32_t>(kPointPlacesBytes), kXDataKindPointBlocks, 0));
    const std::vector<ZvPointPlace> places{{u"Door", 90.0, 1.0}};
    entWritePointPlaces(named->XData()->Bytes(), places);
    // Kind 4711 stands for data a host attached itself. The command may not replace it, and the
    // 0x5A filling lets the last byte show that the contents were left alone.
    ASSERT_TRUE(hosts->AllocXData(12, 4711, 3));
    std::memset(hosts->XData()->Data(), 0x5A, 12);
    // Needle data is another kind the command has to respect, even though it sits on a selected
    // point.
    ASSERT_TRUE(needles->AllocXData(kNeedleTableBytes, kXDataKindNeedle, 0));
    // The line is selected too but is not a point, so its data keeps kind 99.
    ASSERT_TRUE(line->AllocXData(8, 99, 0));
    for (ZvDbEntity* e : std::initializer_list<ZvDbEntity*>{bare, named, hosts, needles, line})
        ASSERT_TRUE(model->SelectEnt(*e, true));

    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_BPLACE, 0));
    for (ZvDbPoint* p : {bare, named}) {
        const ZvXData* data = p->XData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Kind(), kXDataKindPointBlocks);
        EXPECT_EQ(data->SubKind(), 0);
        // An empty list still takes its full 808 bytes, all zero, and entReadPointPlaces reads
        // such a block as no places.
        EXPECT_EQ(data->Size(), 808);
        EXPECT_TRUE(std::all_of(data->Bytes().begin(), data->Bytes().end(), [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(entReadPointPlaces(data->Bytes()).empty());
    }
    ASSERT_NE(hosts->XData(), nullptr);
    EXPECT_EQ(hosts->XData()->Kind(), 4711);
    EXPECT_EQ(hosts->XData()->Size(), 12);
    EXPECT_EQ(hosts->XData()->Data()[11], 0x5A);
    EXPECT_EQ(needles->XData()->Kind(), kXDataKindNeedle);
    EXPECT_EQ(line->XData()->Kind(), 99);
    EXPECT_EQ(unselected->XData(), nullptr);
}

TEST_F(OneShotFixture, UnhideShowsEveryHiddenEntityOfEveryBlockAndGrowsTheirExtents)
{
    ZvDbLine* shown = entAddLine(*model, {0.0, 0.0}, {10.0, 10.0});
    ZvDbLine* hidden = entAddLine(*model, {500.0, 500.0}, {600.0, 700.0});
    ZvDbBlock* other = drw.Blocks().AddBlock(u"Other");
    ASSERT_NE(other, nullptr);
    ZvDbLine* inOther = entAddLine(*other, {-50.0, -50.0}, {-40.0, -40.0});
    hidden->SetHidden(true);
    inOther->SetHidden(true);
    // The extents are computed while the lines are hidden, and the check below shows that hidden
    // entities do not count. The later top of 700 and right of 600 therefore come from the
    // command's own update.
    model->UpdateExtents();
    other->UpdateExtents();
    EXPECT_LT(model->GetExtents().top, 700.0);

    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_UNHIDE, 0));
    EXPECT_FALSE(hidden->IsHidden());
    EXPECT_FALSE(inOther->IsHidden());
    EXPECT_FALSE(shown->IsHidden());
    EXPECT_DOUBLE_EQ(model->GetExtents().top, 700.0);
    EXPECT_DOUBLE_EQ(model->GetExtents().right, 600.0);
    EXPECT_DOUBLE_EQ(other->GetExtents().left, -50.0);
    // Nothing hidden any more.
    EXPECT_FALSE(window->UnhideAll());
}

TEST_F(OneShotFixture, ShapeTakesSelectedCurvesOnlyAndRefusesAnyOtherKind)
{
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {10.0, 0.0});
    // At the angle -pi/2 the arc's point lies 5 below the centre (10, 5), at (10, 0), which is
    // where the line ends, so the two curves meet.
    ZvDbArc* arc = entAddArc(*model, {10.0, 5.0}, 5.0, -1.5707963267948966, 3.141592653589793);
    ZvDbPoint* point = entAddPoint(*model, {3.0, 3.0});
    ASSERT_NE(arc, nullptr);
    ASSERT_TRUE(model->SelectEnt(*line, true));
    ASSERT_TRUE(model->SelectEnt(*arc, true));
    ASSERT_TRUE(model->SelectEnt(*point, true));
    // One unsuitable entity refuses the whole command: the curves are not used without the point,
    // and all three stay selected.
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_SHAPE, 0));
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_EQ(model->Selection().Count(), 3);

    ASSERT_TRUE(model->SelectEnt(*point, false));
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_SHAPE, 0));
    EXPECT_TRUE(line->IsDeleted());
    EXPECT_TRUE(arc->IsDeleted());
    EXPECT_EQ(model->Selection().Count(), 0);
    ZvDbEntity* last = nullptr;
    // The new shape stands at the end of the block's entity list, so the walk keeps the last
    // entity. Its type is checked before the cast below.
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        last = e;
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->TypeCode(), kEntTypeShape);
    // Both curves became members of the shape while the originals in the block were marked as
    // deleted.
    EXPECT_EQ(static_cast<ZvDbShape*>(last)->Members().Count(), 2);
    // One undo takes the shape back and the curves with it.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(last->IsDeleted());
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_FALSE(arc->IsDeleted());
}

TEST_F(OneShotFixture, ImageResolutionOpensForExactlyOneSelectedImageReference)
{
    std::vector<const ZvDbImageRef*> opened;
    wndDialogs().Register<ZvDbImageRef>(kWndImageResDialog, [&opened](CBaseWnd&, ZvDbImageRef& reference) {
        opened.push_back(&reference);
        return kIdOk;
    });
    ZvDbImageRef* a = annNewImageRef(*model);
    ZvDbImageRef* b = annNewImageRef(*model);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});
    struct Case {
        std::vector<ZvDbEntity*> selected;
        bool opens;
    };
    // Two images are refused just like none. In the last case the second image is selected, so
    // opening simply the first one of the block would fail the check.
    for (const Case& c : {Case{{}, false}, Case{{line}, false}, Case{{a, b}, false}, Case{{b}, true}}) {
        SCOPED_TRACE(c.selected.size());
        model->Unselect();
        for (ZvDbEntity* e : c.selected)
            ASSERT_TRUE(model->SelectEnt(*e, true));
        opened.clear();
        EXPECT_EQ(window->ExeBuiltinCmd(CAD_CMD_IMGRES, 0), c.opens);
        EXPECT_EQ(opened, c.opens ? std::vector<const ZvDbImageRef*>{b} : std::vector<const ZvDbImageRef*>{});
    }
}

TEST_F(OneShotFixture, PolylinePointsFromAFileNeedTwoPointsAndACancelledPickShowsNothing)
{
    ZvDbPolyline* pline = AddPolyline({{0, 0}, {1, 1}});
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the name is returned.
    const auto write = [this](const char* name, const char* text) {
        std::ofstream(scratch.Path() / name) << text;
        return scratch.File(name);
    };
    const std::u16string one = write("one.txt", "5 6 7\n");
    // Comma, blank and semicolon all separate coordinates, a line without numbers is skipped, and
    // a third number is ignored. These four lines therefore give (100, 200), (300, 400) and (200,
    // 300).
    const std::u16string three = write("three.txt", "100,200\nx\n300 400 1\n200;300\n");
    const auto pick = [this](const std::u16string& file) {
        // The file name is captured by value because the script runs this function later, when the
        // dialog is asked for.
        answers.ExpectDialog(1, [file](void* data) { static_cast<YqFileDialogData*>(data)->fileName = file; });
    };

    // Cancelled: nothing shown, nothing changed.
    answers.ExpectDialog(0);
    EXPECT_FALSE(window->LoadPolylinePoints(*pline));
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Dialog);
    EXPECT_EQ(answers.Questions()[0].text, kDlgOpenFileName);
    EXPECT_EQ(pline->VertexCount(), 2);

    // One point: the error, the polyline as it was.
    answers.Clear();
    pick(one);
    EXPECT_FALSE(window->LoadPolylinePoints(*pline));
    // The file dialog is recorded first and the error second, so OnlyMessage, which expects a
    // single question, does not fit here.
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[1].text, yqLangText(u"PLINE_ERRFILE"));
    EXPECT_EQ(answers.Questions()[1].style, kMbOk | kMbIconError);
    EXPECT_EQ(pline->VertexCount(), 2);

    answers.Clear();
    pick(three);
    EXPECT_TRUE(window->LoadPolylinePoints(*pline));
    ASSERT_EQ(pline->VertexCount(), 3);
    EXPECT_EQ(pline->Vertex(0)->point, (CGePoint{100.0, 200.0}));
    EXPECT_EQ(pline->Vertex(2)->point, (CGePoint{200.0, 300.0}));
    // The view holds the points' rectangle enlarged 1.03 times.
    EXPECT_LE(window->View().visible.left, 100.0 - 1.5);
    // The points span 200 each way, so 1.03 times is 206, or 3 more on each side. The checks ask
    // for half of that, 1.5, and are inequalities because the window's proportions may show more.
    EXPECT_GE(window->View().visible.right, 300.0 + 1.5);
    EXPECT_LE(window->View().visible.bottom, 200.0 - 1.5);
    EXPECT_GE(window->View().visible.top, 400.0 + 1.5);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    // Replacing all the vertices is one undo step, which brings back the two original ones.
    EXPECT_EQ(pline->VertexCount(), 2);
}

TEST(OneShotMessages, LanguageTextsAreFormatsOnlyWithTheBuiltInConversions)
{
    // One text is tried with both messages, which take two numbers and one number. It is used only
    // if it has exactly that many integer conversions; otherwise the built-in English text
    // appears.
    struct Case {
        std::u16string_view text;
        std::u16string_view vertices; // with 3 and 2
        std::u16string_view contours; // with 4
    };
    // "%d contours" fits one number but not two, so only the second message uses it. In "Removed
    // %i of %5d" the width pads the 2 to five places, and "%%" is plain text that uses up no
    // number. Other conversions, a star width, an empty text and a lone percent sign all fall
    // back.
    const auto cases = std::to_array<Case>({
        {u"%d vertices was removed in %d polylines", u"3 vertices was removed in 2 polylines",
         u"4 outer contours have been deleted"},
        {u"Removed %i of %5d", u"Removed 3 of     2", u"4 outer contours have been deleted"},
        {u"%d contours", u"3 vertices was removed in 2 polylines", u"4 contours"},
        {u"%s and %s", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"%d %d %d", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"%f %d", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"%n%n", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"%*d %d", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"100%% of %d in %d", u"100% of 3 in 2", u"4 outer contours have been deleted"},
        {u"", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
        {u"%", u"3 vertices was removed in 2 polylines", u"4 outer contours have been deleted"},
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(wndDelVersMessage(c.text, 3, 2), c.vertices);
        EXPECT_EQ(wndDelOuterMessage(c.text, 4), c.contours);
    }
    // The same texts are also written as fuzzing seeds, numbered from 200, so these 11 cases take
    // 200 to 210. A new case at the end keeps the earlier numbers.
    for (size_t i = 0; i < cases.size(); ++i)
        wndWriteFuzzSeed("caption", wndSeedBytes(cases[i].text), 200 + static_cast<int>(i));
}

TEST_F(OneShotFixture, AHostileLanguageTextShowsTheBuiltInMessage)
{
    // Both overrides last for the whole test, so each command below finds a text it cannot use as
    // a format.
    const OneShotLangText vertices(kWndDelVersKey, u"%s%s%s%n");
    const OneShotLangText contours(kWndDelOuterKey, u"%s outer");
    ZvDbPolyline* pline = AddPolyline({{0, 0}, {0, 0}, {1, 1}});
    ASSERT_TRUE(model->SelectEnt(*pline, true));
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_DELDUPVER, 0));
    EXPECT_EQ(OnlyMessage(), u"1 vertices was removed in 1 polylines");
    // Without the needles' hook no outer contour goes.
    answers.Clear();
    // With a count of 0 the command reports failure but still shows its message, unlike the
    // duplicate vertices command, which succeeds with 0 once something is selected.
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_ASDF, 0));
    EXPECT_EQ(OnlyMessage(), u"0 outer contours have been deleted");
    answers.Clear();
    // The number the hook returns goes straight into the message, and a count above 0 makes the
    // command succeed. The hook here deletes nothing and just answers 5.
    wndHooks().deleteOuterContours = [](ZvDbBlock&) { return 5; };
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_ASDF, 0));
    EXPECT_EQ(OnlyMessage(), u"5 outer contours have been deleted");
}
