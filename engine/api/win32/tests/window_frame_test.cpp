// Drawing windows on the display, driven by messages: a line command built from the shared pieces
// takes posted clicks, a right click opens its option menu through the answer seam and Esc ends
// it, and a picture of the window is kept; zvWndOnClose called from the host's own message while
// a command runs ends the command; MOVE and ROTATE by posted clicks, with a picture; the file
// commands' save prompt each way and the load-failure box; TRIM, BREAK and FILLET by posted
// clicks, their pieces painted, with pictures, and one undo giving the lines back; JOIN of the
// selection, its polyline painted, and its failure's box; COPY's rectangular array from its menu
// with a spacing picked by a posted click, and TSP2 with a pattern layer chosen through the seam,
// each with a picture.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/commands/cmd_copy.h"
#include "engine/database/db_layer_table.h"
#include "engine/dialogs/dlg_array.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/features/tsp_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

TEST_F(WindowFrame, TheLineCommandTakesPostedClicksItsMenuAndEscAndItsLinesAreDrawn)
{
    auto* command = static_cast<FrameLine*>(window->RegisterCommand(std::make_unique<FrameLine>(*window)));
    ASSERT_NE(command, nullptr);
    const uint64_t counter = window->GetDrawing()->IdCounter();
    // Serial lines round three corners; the right click's menu is dismissed (its closing click is
    // no pick); Esc ends the command.
    answers.ExpectPopupMenu(0);
    PostClick({20, 20});
    PostClick({140, 20});
    PostClick({140, 100});
    PostClick({80, 60}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    PostClick({80, 60});
    PostClick({20, 100});
    PostEsc();
    EXPECT_EQ(Run(kFrameLineId, kSerial), 1);

    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Menu);
    std::vector<ZvDbEntity*> lines;
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        lines.push_back(e);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->id, counter + 1 + i);
        EXPECT_FALSE(lines[i]->IsHidden());
    }
    EXPECT_FALSE(model->quiet);
    EXPECT_EQ(window->CurrentCmd(), nullptr);

    KeepPicture("window_frame_lines.bmp");
    // The middle of the first line is painted in another colour than the background beside it.
    const WndPixel onLine = window->DrwToPixel({80, 20});
    const auto lineColour = wndBitsPixel(window->bitmapInfo, window->bitsCopy, onLine.x, onLine.y);
    const auto beside = wndBitsPixel(window->bitmapInfo, window->bitsCopy, onLine.x, onLine.y - 10);
    ASSERT_TRUE(lineColour && beside);
    EXPECT_NE(*lineColour, *beside);
}

TEST_F(WindowFrame, LineAndCircleCommandsTakePostedClicksAndEscAndReportEachEntity)
{
    frameAdded.clear();
    ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
    const uint64_t counter = window->GetDrawing()->IdCounter();
    // A serial chain of two lines, then a separate one; Esc leaves no preview behind.
    PostClick({20, 20});
    PostClick({60, 20});
    PostClick({60, 50});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_LINE, kLineSerial), 1);
    PostClick({20, 100});
    PostClick({60, 100});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_LINE, kLineSeparate), 1);
    // A circle by centre and radius, one by two points and one through three points; a third
    // point on the line of the first two adds nothing.
    PostClick({110, 60});
    PostClick({110, 80});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_CIRCLE, kCircleCentreRadius), 1);
    PostClick({20, 60});
    PostClick({40, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_CIRCLE, kCircle2Points), 1);
    PostClick({90, 20});
    PostClick({110, 20});
    PostClick({130, 20});
    PostClick({100, 30});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_CIRCLE, kCircle3Points), 1);
    zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);

    const std::vector<ZvDbEntity*> made = Entities();
    ASSERT_EQ(made.size(), 6u);
    ASSERT_EQ(frameAdded.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i]->id, counter + 1 + i);
        EXPECT_EQ(frameAdded[i], made[i]->Handle());
        EXPECT_FALSE(made[i]->IsHidden());
    }
    EXPECT_EQ(window->GetDrawing()->IdCounter(), counter + made.size());
    const auto* chained = static_cast<ZvDbLine*>(made[1]);
    EXPECT_EQ(chained->start, static_cast<ZvDbLine*>(made[0])->end);
    const double tolerance = 2.0 * window->View().pixelSize;
    const auto* byRadius = static_cast<ZvDbCircle*>(made[3]);
    EXPECT_NEAR(byRadius->radius, 20.0, tolerance);
    const auto* byDiameter = static_cast<ZvDbCircle*>(made[4]);
    EXPECT_NEAR(byDiameter->centre.x, 30.0, tolerance);
    EXPECT_NEAR(byDiameter->radius, 10.0, tolerance);
    const auto* byThree = static_cast<ZvDbCircle*>(made[5]);
    EXPECT_NEAR(geDistance(byThree->centre, {100, 30}), byThree->radius, tolerance);
    EXPECT_FALSE(model->quiet);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    KeepPicture("window_draw_lines_circles.bmp");
}

TEST_F(WindowFrame, ClosingWhileACommandRunsEndsTheCommandAndTheNextAskMayClose)
{
    auto* command = static_cast<FrameLine*>(window->RegisterCommand(std::make_unique<FrameLine>(*window)));
    ASSERT_NE(command, nullptr);
    frameCloseAnswer = -1;
    PostClick({20, 20});
    PostMessageW(parent, kFrameAskClose, 0, 0);
    EXPECT_EQ(Run(kFrameLineId, kSeparate), 1);
    EXPECT_EQ(frameCloseAnswer, 0);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_EQ(model->FirstEntity(), nullptr);
    EXPECT_FALSE(model->quiet);
    EXPECT_EQ(zvWndOnClose(handle), 1);
}

TEST_F(WindowFrame, TheSavePromptOfANewDrawingCancelsOrGoesOn)
{
    ZvDbDrawing& drw = *window->GetDrawing();
    entAddLine(*model, {0, 0}, {10, 10});
    drw.modified = true;
    answers.ExpectMessageBox(kIdCancel);
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_FILENEW, 0), 0);
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& asked = answers.Questions()[0];
    EXPECT_EQ(asked.kind, YqAskKind::Message);
    EXPECT_EQ(asked.style & 0xF, kMbYesNoCancel);
    EXPECT_NE(model->FirstEntity(), nullptr);

    answers.Clear();
    answers.ExpectMessageBox(kIdNo);
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_FILENEW, 0), 1);
    EXPECT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(window->Block()->FirstEntity(), nullptr);
    model = window->Block();

    // Unchanged: no question.
    answers.Clear();
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_FILENEW, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(WindowFrame, AFailedLoadShowsWhyInABox)
{
    // A cancelled file dialog is no failure: no box.
    answers.ExpectDialog(0);
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_FILEOPEN, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_USERCANCEL);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Dialog);

    // A chosen file that is not there: the box with the reason and the line after it.
    answers.Clear();
    const std::u16string missing = u"C:\\zorvik-no-such-folder\\missing.zvd";
    answers.ExpectDialog(1, [&](void* data) { static_cast<DlgDrawingFileData*>(data)->fileName = missing; });
    EXPECT_EQ(zvWndExeCommand(handle, CAD_CMD_FILEOPEN, 0), 0);
    ASSERT_FALSE(answers.Questions().empty());
    const YqQuestion& box = answers.Questions().back();
    EXPECT_EQ(box.kind, YqAskKind::Message);
    EXPECT_EQ(box.style, kMbOk | kMbIconError);
    EXPECT_TRUE(box.text.ends_with(u"\nCould not load the file."));
    EXPECT_EQ(box.owner, reinterpret_cast<YqWindowRef>(window->view));
}

TEST_F(WindowFrame, MoveAndRotateTakePostedClicksAndTheSelectionIsPaintedWhereTheyPutIt)
{
    // A square of four selected lines, moved by two clicks, then turned a quarter about its
    // lower-left corner by a click straight above it; each run is one undo step.
    const CGePoint corners[] = {{20, 20}, {50, 20}, {50, 50}, {20, 50}};
    std::vector<ZvDbLine*> lines;
    for (size_t i = 0; i < 4; ++i) {
        lines.push_back(entAddLine(*model, corners[i], corners[(i + 1) % 4]));
        model->SelectEnt(*lines.back(), true);
    }
    const CGePoint base = OnPixel({20, 20});
    const CGePoint to = OnPixel({80, 30});
    PostClick(base);
    PostClick(to);
    EXPECT_EQ(Run(CAD_CMD_MOVE, 0), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    const CGePoint corner{20 + to.x - base.x, 20 + to.y - base.y};
    EXPECT_NEAR(lines[0]->start.x, corner.x, 1e-9);
    EXPECT_NEAR(lines[0]->start.y, corner.y, 1e-9);

    PostClick(corner);
    PostClick({corner.x, OnPixel({0, 110}).y});
    EXPECT_EQ(Run(CAD_CMD_ROTATE, 1), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    // The bottom side now runs up from the corner; the right side runs to the left at the top.
    EXPECT_NEAR(lines[0]->start.x, corner.x, 1e-6);
    EXPECT_NEAR(lines[0]->end.x, corner.x, 1e-6);
    EXPECT_NEAR(lines[0]->end.y, corner.y + 30, 1e-6);
    EXPECT_NEAR(lines[1]->end.x, corner.x - 30, 1e-6);

    ASSERT_EQ(zvWndRedraw(handle), 1);
    UpdateWindow(View());
    Drain();
    ASSERT_FALSE(window->bitsCopy.empty());
    const std::filesystem::path shot = std::filesystem::path(zvWindowShotDir) / "window_move_rotate.bmp";
    EXPECT_TRUE(testSaveBmp(shot, static_cast<int>(window->View().viewWidth),
                            static_cast<int>(window->View().viewHeight), [this](int x, int y) {
                                return static_cast<COLORREF>(
                                    wndBitsPixel(window->bitmapInfo, window->bitsCopy, x, y).value_or(0));
                            }));
    const auto colourAt = [this](const CGePoint& p) {
        const WndPixel pixel = window->DrwToPixel(p);
        return wndBitsPixel(window->bitmapInfo, window->bitsCopy, pixel.x, pixel.y);
    };
    const CGePoint onSide{corner.x, corner.y + 15};
    const auto side = colourAt(onSide);
    const auto background = colourAt({onSide.x + 8, onSide.y});
    const auto wasThere = colourAt({35, 20});
    ASSERT_TRUE(side && background && wasThere);
    EXPECT_NE(*side, *background);
    EXPECT_EQ(*wasThere, *background);

    // Two undo steps: the turn, then the move.
    ZvDbDrawing& drw = *window->GetDrawing();
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_NEAR(lines[0]->end.y, corner.y, 1e-9);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(lines[0]->start.x, 20.0);
    EXPECT_EQ(lines[0]->start.y, 20.0);
    EXPECT_EQ(lines[2]->start.x, 50.0);
    EXPECT_EQ(lines[2]->start.y, 50.0);
}

TEST_F(WindowFrame, PostedClicksTrimALineAtItsCuttingEdgeAndThePieceIsPainted)
{
    entAddLine(*model, {80, 10}, {80, 110});
    ZvDbLine* const line = entAddLine(*model, {20, 60}, {140, 60});
    PostClick({80, 100});
    PostClick({80, 100}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    PostClick({120, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_TRIM, 0), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);

    EXPECT_TRUE(line->IsDeleted());
    const ZvDbLine* piece = nullptr;
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted() && e != model->FirstEntity())
            piece = static_cast<const ZvDbLine*>(e);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->start.x, 20, 1e-9);
    EXPECT_NEAR(piece->end.x, 80, 1e-9);
    EXPECT_EQ(model->CountSelectedEntities(), 0);

    KeepPicture("window_trim.bmp");
    // The kept piece is painted, the trimmed part is background.
    const auto kept = PixelAt({50, 60});
    const auto cut = PixelAt({120, 60});
    const auto background = PixelAt({120, 70});
    ASSERT_TRUE(kept && cut && background);
    EXPECT_NE(*kept, *background);
    EXPECT_EQ(*cut, *background);

    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_TRUE(piece->IsDeleted() || model->CountLiveEntities() == 2);
}

TEST_F(WindowFrame, PostedClicksBreakALineAtTwoPointsAndThePiecesArePainted)
{
    ZvDbLine* const line = entAddLine(*model, {20, 60}, {140, 60});
    // The line picked, the right click to the points, two points, the right click breaks it.
    PostClick({30, 60});
    PostClick({30, 60}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    PostClick({60, 60});
    PostClick({100, 60});
    PostClick({100, 90}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_EQ(Run(CAD_CMD_BREAK, 0), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);

    EXPECT_TRUE(line->IsDeleted());
    const std::vector<ZvDbEntity*> pieces = Live();
    ASSERT_EQ(pieces.size(), 3u);
    const double tolerance = window->View().pixelSize;
    const double ends[][2] = {{20, 60}, {60, 100}, {100, 140}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(pieces[i]->TypeCode(), kEntTypeLine);
        const auto* piece = static_cast<const ZvDbLine*>(pieces[i]);
        EXPECT_NEAR(std::min(piece->start.x, piece->end.x), ends[i][0], tolerance);
        EXPECT_NEAR(std::max(piece->start.x, piece->end.x), ends[i][1], tolerance);
    }
    EXPECT_EQ(model->CountSelectedEntities(), 0);

    KeepPicture("window_break.bmp");
    const auto piece = PixelAt({40, 60});
    const auto background = PixelAt({40, 70});
    ASSERT_TRUE(piece && background);
    EXPECT_NE(*piece, *background);

    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(WindowFrame, SelectedLinesJoinIntoOnePolylineThatIsPaintedOrTheFailureIsShown)
{
    // An open run of three lines, one reversed, and a line apart from them.
    ZvDbLine* const pieces[] = {entAddLine(*model, {20, 20}, {60, 20}), entAddLine(*model, {60, 60}, {60, 20}),
                                entAddLine(*model, {60, 60}, {100, 60})};
    ZvDbLine* const apart = entAddLine(*model, {20, 100}, {50, 100});
    // The window selects nothing by a click yet: the block selects them.
    for (ZvDbLine* piece : pieces)
        model->SelectEnt(*piece, true);
    EXPECT_EQ(Run(CAD_CMD_JOIN, 0), 1);
    EXPECT_TRUE(answers.Questions().empty());
    const std::vector<ZvDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 2u);
    ASSERT_EQ(live[1]->TypeCode(), kEntTypePolyline);
    const auto* joined = static_cast<const ZvDbPolyline*>(live[1]);
    EXPECT_EQ(joined->VertexCount(), 4);
    EXPECT_NEAR(joined->CalcLength(), 120.0, 1e-9);
    KeepPicture("window_join.bmp");
    const auto onPolyline = PixelAt({60, 40});
    const auto background = PixelAt({70, 40});
    ASSERT_TRUE(onPolyline && background);
    EXPECT_NE(*onPolyline, *background);

    // One undo gives the three lines back.
    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    for (const ZvDbLine* piece : pieces)
        EXPECT_FALSE(piece->IsDeleted());
    EXPECT_TRUE(joined->IsDeleted());

    // The line apart and one of the run: their ends lie apart, nothing joins, the box says so.
    model->Unselect();
    model->SelectEnt(*apart, true);
    model->SelectEnt(*pieces[2], true);
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(Run(CAD_CMD_JOIN, 0), 1);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].kind, YqAskKind::Message);
    EXPECT_EQ(answers.Questions()[0].style, kMbOk | kMbIconWarning);
    EXPECT_FALSE(apart->IsDeleted());
    EXPECT_FALSE(pieces[2]->IsDeleted());
    EXPECT_EQ(Live().size(), 4u);
}

TEST_F(WindowFrame, PostedClicksFilletTwoLinesWithTheRadiusTypedInTheInputDialog)
{
    dlgInstallWindowHooks();
    ZvDbLine* const a = entAddLine(*model, {20, 30}, {70, 30});
    ZvDbLine* const b = entAddLine(*model, {80, 40}, {80, 100});
    DlgInputValueData asked;
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<DlgInputValueData*>(data);
        asked = *d;
        d->text = u"10";
    });
    PostClick({40, 30});
    PostClick({80, 80});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_FILLET, 0), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);

    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgInputValueName);
    EXPECT_EQ(asked.text, u"0.0");
    EXPECT_EQ(asked.maxLength, kWndInputValueMax);
    const std::vector<ZvDbEntity*> live = Live();
    ASSERT_EQ(live.size(), 3u);
    ASSERT_EQ(live[2]->TypeCode(), kEntTypeArc);
    const auto& arc = static_cast<const CGeArc&>(*static_cast<const ZvDbArc*>(live[2]));
    EXPECT_NEAR(arc.radius, 10.0, 1e-9);
    EXPECT_NEAR(arc.centre.x, 70.0, 1e-9);
    EXPECT_NEAR(arc.centre.y, 40.0, 1e-9);
    EXPECT_NEAR(a->end.x, 70.0, 1e-9);
    EXPECT_NEAR(b->start.y, 40.0, 1e-9);

    KeepPicture("window_fillet.bmp");
    // The arc's middle is painted.
    const auto onArc = PixelAt({70 + 10 * std::cos(-kGePi / 4), 40 + 10 * std::sin(-kGePi / 4)});
    const auto background = PixelAt({60, 60});
    ASSERT_TRUE(onArc && background);
    EXPECT_NE(*onArc, *background);

    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_EQ(Live().size(), 2u);
    EXPECT_EQ(a->end, (CGePoint{70, 30}));
    EXPECT_EQ(b->start, (CGePoint{80, 40}));
}

TEST_F(WindowFrame, CopysRectangularArrayTakesItsSpacingFromAPostedClickAndIsPainted)
{
    dlgInstallWindowHooks();
    ZvDbLine* const line = entAddLine(*model, OnPixel({20, 60}), OnPixel({30, 60}));
    model->SelectEnt(*line, true);
    const CGePoint centre{(line->start.x + line->end.x) / 2, line->start.y};
    // The menu's rectangular array; the dialog asks for the spacings on screen, then is confirmed
    // with three columns in one row.
    answers.ExpectPopupMenu(kCopyArrayRect);
    answers.ExpectDialog(kDlgArrayPickSpacings, [](void* data) {
        auto* d = static_cast<DlgArrayData*>(data);
        d->columns = u"3";
        d->rows = u"1";
    });
    answers.ExpectDialog(kIdOk);
    const CGePoint picked = OnPixel({centre.x + 40, 60});
    PostClick({100, 100}, WM_RBUTTONDOWN, WM_RBUTTONUP);
    PostClick(picked);
    EXPECT_EQ(Run(CAD_CMD_COPY, kCopyMove), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    ASSERT_EQ(answers.PendingAnswers(), 0u);

    const std::vector<ZvDbEntity*> lines = Entities();
    ASSERT_EQ(lines.size(), 3u);
    const double spacing = picked.x - centre.x;
    for (size_t i = 1; i < 3; ++i) {
        const auto* copy = static_cast<const ZvDbLine*>(lines[i]);
        EXPECT_NEAR(copy->start.x, line->start.x + spacing * double(i), 1e-9) << i;
        EXPECT_NEAR(copy->start.y, line->start.y, 1e-9) << i;
    }
    KeepPicture("window_copy_array.bmp");
    const auto background = PixelAt({centre.x + spacing / 2, 70});
    for (size_t i = 1; i < 3; ++i) {
        const auto onCopy = PixelAt({centre.x + spacing * double(i), 60});
        ASSERT_TRUE(onCopy && background);
        EXPECT_NE(*onCopy, *background) << i;
    }
    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_EQ(model->CountLiveEntities(), 1);
}

TEST_F(WindowFrame, Tsp2WithAPatternLayerOrdersEveryCellAfterTheOnePickedInTheWindow)
{
    tspInstallWindowHooks();
    ZvDbDrawing& drw = *window->GetDrawing();
    ZvDbLayer* const cut = drw.Layers().AddLayer(u"cut");
    ZvDbLayer* const cells = drw.Layers().AddLayer(u"cells");
    // Two cells of three short lines in the same scrambled order, each inside its rectangle.
    std::vector<std::vector<ZvDbEntity*>> items(2);
    for (int cell = 0; cell < 2; ++cell) {
        const double dx = 70.0 * cell;
        for (const double x : {50.0, 10.0, 30.0}) {
            ZvDbLine* l = entAddLine(*model, {x + dx - 3, 60}, {x + dx + 3, 60});
            l->StoreLayer(cut);
            items[static_cast<size_t>(cell)].push_back(l);
        }
        entAddRect(*model, {30 + dx, 60}, 60, 30, 0, 0, false)->StoreLayer(cells);
    }
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<TspDlgData*>(data);
        d->layer = cut;
        d->pattern = cells;
    });
    // In the pattern copy: start from the left line.
    PostClick({10, 60});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_TSP2, 0), 1);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    EXPECT_EQ(window->Block(), model);
    EXPECT_TRUE(window->travel.jumpLines);

    std::vector<ZvDbEntity*> onCut;
    for (ZvDbEntity* e : Entities())
        if (e->Layer() == cut)
            onCut.push_back(e);
    const std::vector<ZvDbEntity*> want = {items[0][1], items[0][2], items[0][0],
                                           items[1][1], items[1][2], items[1][0]};
    EXPECT_EQ(onCut, want);
    KeepPicture("window_tsp2_pattern.bmp");
    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_EQ(model->FirstEntity(), items[0][0]);
}

} // namespace
