// The drawing clipboard on the stand-in clipboard: the framed drawing stream with its marks,
// copy and cut and their failures, paste of either format (the drawing stream winning, the
// lower-left rule, clip-rectangle edit mode), blocks that are truncated or lie about their
// counts, and the clipboard bitmap saved once per content under its numbered name.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_cmdtable.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// A second drawing in a window of its own, the paste target.
struct ClipTarget {
    // Members are destroyed in reverse order, so the window goes first and does not outlive the
    // drawing whose block it shows.
    ZvDbDrawing drawing;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
};

// Joins the painting fixture's drawing and window to a clipboard held in memory and to message
// boxes that are answered and recorded. A test usually selects lines and copies them from window,
// inspects or alters clipboard->blocks, then pastes into a second drawing made by MakeTarget. The
// clipboard hooks, the language texts and the clipboard-image settings are shared beyond the
// fixture, so its constructor sets them up anew for each test.
class ClipboardFixture : public PaintDrawingFixture {
protected:
    ClipboardFixture()
    {
        // The tests compare message texts word for word, so the built-in English ones have to be
        // loaded.
        yqLangAddDefaults();
        wndInstallClipboardHooks(wndHooks());
        // Without a stem and number left by another test, asking about pasting saves no bitmap
        // unless a test sets them.
        wndState().clipImages = {};
        answersScope = std::make_unique<YqAnswersScope>(answers);
    }
    ~ClipboardFixture() override { yqLangInit(); }

    std::unique_ptr<ClipTarget> MakeTarget()
    {
        auto target = std::make_unique<ClipTarget>();
        target->drawing.InitNew();
        target->model = target->drawing.Blocks().FirstBlock();
        target->window = MakeWindow();
        EXPECT_TRUE(target->window->SetBlock(target->model, false));
        return target;
    }

    // Two polylines of two and three points as the polyline block, framed.
    static std::vector<uint8_t> PlinesBlock()
    {
        CPlineSet set;
        auto first = std::make_unique<CItemPline>(5);
        // The lowest x and y of the whole set are 100 and 200, both from this vertex; paste places
        // that corner.
        first->AddVertex({100.0, 200.0}, 0, 0.0, 0.0);
        first->AddVertex({110.0, 200.0}, 0, 0.0, 0.0);
        auto second = std::make_unique<CItemPline>();
        for (const CGePoint& p : {CGePoint{120.0, 210.0}, CGePoint{130.0, 230.0}, CGePoint{140.0, 210.0}})
            second->AddVertex(p, 0, 0.0, 0.0);
        EXPECT_TRUE(set.Append(std::move(first)));
        EXPECT_TRUE(set.Append(std::move(second)));
        // The writer refers to the local set, which works because the framing is finished before
        // the function returns.
        return yqClipFrame([&set](std::span<uint8_t> out) { return gePlinesSaveBlock(set, out); });
    }

    static std::vector<ZvDbEntity*> LiveEntities(const ZvDbBlock& block)
    {
        std::vector<ZvDbEntity*> out;
        // Erased entities stay linked in the block so that undo can bring them back, so they are
        // passed over here.
        for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                out.push_back(e);
        return out;
    }

    static bool AnyMark(const ZvDbDrawing& drawing)
    {
        // Looks at all blocks and at erased entities too, so a mark forgotten on something no
        // longer visible is found as well.
        for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock()) {
            if (b->flags & kBlockFlagCopyPending)
                return true;
            for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                if (e->flags & kEntFlagClipboard)
                    return true;
        }
        return false;
    }

    // Two lines selected of three.
    void SelectTwoOfThree()
    {
        // The two selected lines span (10,20) to (70,80): a lower-left corner of (10,20) and a
        // width of 60, which the paste test relies on. The third line lies outside, so taking it
        // by mistake would change the extents.
        a = AddLine({10.0, 20.0}, {30.0, 20.0});
        b = AddLine({50.0, 60.0}, {70.0, 80.0});
        c = AddLine({200.0, 200.0}, {210.0, 210.0});
        ASSERT_TRUE(model->SelectEnt(*a, true));
        ASSERT_TRUE(model->SelectEnt(*b, true));
    }

    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> out;
        for (const auto& q : answers.Questions())
            out.push_back(q.text);
        return out;
    }

    const WndInstallScope<WndStandInClipboard> clipboardScope;
    WndStandInClipboard* clipboard = &clipboardScope.Get();
    CYqScriptedAnswers answers;
    // Declared after answers, so it ends first and does not refer to answers that are gone.
    std::unique_ptr<YqAnswersScope> answersScope;
    ZvDbLine* a = nullptr;
    ZvDbLine* b = nullptr;
    ZvDbLine* c = nullptr;
};

TEST_F(ClipboardFixture, CopyPutsTheWholeDrawingThenFortyZerosWithOnlyTheSelectionAndItsBlockMarked)
{
    SelectTwoOfThree();
    // A mark left over from elsewhere must not travel.
    c->flags |= kEntFlagClipboard;
    ZvDbBlock* other = drw.Blocks().AddBlock(u"Other");
    ASSERT_NE(other, nullptr);
    other->flags |= kBlockFlagCopyPending;

    // Nothing selected: nothing happens to the clipboard.
    clipboard->blocks[u"Other"] = {1, 2, 3};
    model->Unselect();
    // With an empty selection the command fails before the clipboard is opened for change, so what
    // another program left there stays.
    EXPECT_FALSE(window->ExeBuiltinCmd(CAD_CMD_CBCOPY, 0));
    EXPECT_EQ(clipboard->empties, 0);
    ASSERT_TRUE(model->SelectEnt(*a, true));
    ASSERT_TRUE(model->SelectEnt(*b, true));

    // The stray marks are lifted for the measuring and then put back, so the size comes from a
    // drawing without marks while the copy starts from one that has them.
    c->flags &= ~kEntFlagClipboard;
    other->flags &= ~kBlockFlagCopyPending;
    const uint32_t counted = drw.MeasureStream(nullptr, 0);
    c->flags |= kEntFlagClipboard;
    other->flags |= kBlockFlagCopyPending;

    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_CBCOPY, 0));
    // A successful copy replaces the whole content of the clipboard, so the foreign block must be
    // gone.
    EXPECT_FALSE(clipboard->Has(u"Other"));
    const std::vector<uint8_t> block = clipboard->Get(kWndDrawingClipFormat);
    // The measured count includes the slack, which is not part of the block; the tail of zeros is
    // added instead.
    ASSERT_EQ(block.size(), counted - kYqClipFrameSlack + kYqClipFrameTail) << "the marks do not change the size";
    EXPECT_TRUE(std::all_of(block.end() - kYqClipFrameTail, block.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_FALSE(AnyMark(drw)) << "every mark is off again";
    EXPECT_EQ(model->Selection().Count(), 0) << "a copy clears the selection";
    EXPECT_EQ(LiveEntities(*model).size(), 3u);
    EXPECT_TRUE(Messages().empty());

    ZvDbDrawing back;
    // Loaded with the zeros still at the end, as a paste would find it: the reader must stop at
    // the end of the drawing and not trip over the tail.
    ASSERT_TRUE(back.LoadFromMemory(block.data(), static_cast<uint32_t>(block.size())));
    const ZvDbBlock* marked = nullptr;
    for (const ZvDbBlock* blk = back.Blocks().FirstBlock(); blk && !marked; blk = blk->NextBlock())
        if (blk->flags & kBlockFlagCopyPending)
            marked = blk;
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->IsModelSpace());
    std::vector<uint64_t> markedIds;
    for (const ZvDbEntity* e = marked->FirstEntity(); e; e = e->NextEntity())
        if (e->flags & kEntFlagClipboard)
            markedIds.push_back(e->id);
    // The ids survive the stream, so they tell which lines were marked. The third line is absent
    // although it carried a mark when the copy began.
    EXPECT_EQ(markedIds, (std::vector<uint64_t>{a->id, b->id}));
    wndWriteFuzzSeed("clipdrawing", std::string(block.begin(), block.end()), 0);
}

TEST_F(ClipboardFixture, CutErasesOnlyOnceTheClipboardHoldsTheDataAndAFailedCopyKeepsEverything)
{
    SelectTwoOfThree();
    struct Case {
        const char* what;
        bool refuseOpen;
        bool refuseSet;
        bool result;
        bool erased;
        // A clipboard that cannot be opened leaves the selection for another try; a block that is
        // refused later clears it but still erases nothing.
        bool selectionKept;
        bool message;
    };
    // The successful cut has to be last, as it erases the two lines that the other rows select.
    const Case cases[] = {
        {"another program holds the clipboard", true, false, false, false, true, false},
        {"the block is not taken", false, true, false, false, false, true},
        {"the cut goes through", false, false, true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The row before may have cleared the selection or left it, so it is built anew.
        model->Unselect();
        ASSERT_TRUE(model->SelectEnt(*a, true));
        ASSERT_TRUE(model->SelectEnt(*b, true));
        clipboard->blocks = {{u"Other", {1, 2, 3}}};
        clipboard->refuseOpen = k.refuseOpen;
        clipboard->refuseSet = k.refuseSet;
        answers.Clear();
        EXPECT_EQ(window->ExeBuiltinCmd(CAD_CMD_CBCUT, 0), k.result);
        EXPECT_EQ(a->IsDeleted(), k.erased);
        EXPECT_EQ(b->IsDeleted(), k.erased);
        EXPECT_FALSE(c->IsDeleted());
        EXPECT_EQ(model->Selection().Count(), k.selectionKept ? 2 : 0);
        EXPECT_EQ(Messages(), k.message ? std::vector<std::u16string>{u"Can't write data to clipboard"}
                                        : std::vector<std::u16string>{});
        if (k.refuseOpen) {
            EXPECT_TRUE(clipboard->Has(u"Other")) << "the user's clipboard is kept";
        }
    }
    clipboard->refuseSet = false;
    clipboard->refuseOpen = false;
    // The cut is one undo step.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(a->IsDeleted());
    EXPECT_FALSE(b->IsDeleted());
}

TEST_F(ClipboardFixture, AWriterThatFailsLeavesTheClipboardUntouched)
{
    clipboard->blocks = {{u"Other", {1, 2, 3}}};
    // Asked with an empty span, the writer announces 32 bytes; when it has to write, it reports
    // 31. The difference must count as a failure.
    const YqClipWriter shortByOne = [](std::span<uint8_t> out) -> uint64_t { return out.empty() ? 32 : 31; };
    EXPECT_EQ(wndClipboardPutFramed(window->view, kWndDrawingClipFormat, shortByOne), WndClipPut::NotSet);
    // The block is built and checked before the old content is thrown away, so no emptying may
    // have been counted.
    EXPECT_EQ(clipboard->empties, 0);
    EXPECT_TRUE(clipboard->Has(u"Other"));
}

TEST_F(ClipboardFixture, PastedEntitiesLandWithTheirLowerLeftCornerOnThePointAndBecomeTheSelection)
{
    SelectTwoOfThree();
    ASSERT_TRUE(window->CopySelection(false));
    struct Case {
        const char* what;
        bool withPoint;
        CGePoint point;
        CGePoint lowerLeft;
    };
    const Case cases[] = {
        {"at a point", true, {-5.0, 7.5}, {-5.0, 7.5}},
        {"without a point", false, {}, {10.0, 20.0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto target = MakeTarget();
        // A base point unlike the source's, so that a paste which also took over the source
        // block's own record would show at the end.
        target->model->SetBasePoint({3.0, 4.0});
        AddLine({0.0, 0.0}, {1.0, 1.0}); // the source changes after the copy: the clipboard holds its copy
        // Without a point the entities keep their source coordinates, so the lower-left corner
        // stays at (10,20).
        ASSERT_TRUE(target->window->Paste(k.withPoint ? &k.point : nullptr));
        const std::vector<ZvDbEntity*> pasted = LiveEntities(*target->model);
        ASSERT_EQ(pasted.size(), 2u);
        EXPECT_EQ(target->model->Selection().Count(), 2);
        for (const ZvDbEntity* e : pasted)
            EXPECT_EQ(e->flags & kEntFlagClipboard, 0u);
        CGeRect extents;
        ASSERT_TRUE(target->model->GetSelExtents(extents));
        EXPECT_NEAR(extents.left, k.lowerLeft.x, 1e-9);
        EXPECT_NEAR(extents.bottom, k.lowerLeft.y, 1e-9);
        // The width of 70 - 10 = 60 shows that the lines were moved together and not each to the
        // point.
        EXPECT_NEAR(extents.right - extents.left, 60.0, 1e-9);
        EXPECT_EQ(target->model->BasePoint().x, 3.0) << "the target block keeps its own record";
        EXPECT_FALSE(AnyMark(target->drawing));
    }
}

TEST_F(ClipboardFixture, TheDrawingStreamWinsAndPolylinesArriveOpenAndBareWithTheBlocksDefaults)
{
    SelectTwoOfThree();
    ASSERT_TRUE(window->CopySelection(false));
    // Now both formats are offered, and the types of the pasted entities tell which one was used.
    clipboard->blocks[kPlinesClipboardFormat] = PlinesBlock();
    const auto both = MakeTarget();
    ASSERT_TRUE(both->window->CanPaste());
    ASSERT_TRUE(both->window->Paste(nullptr));
    for (const ZvDbEntity* e : LiveEntities(*both->model))
        EXPECT_EQ(e->TypeCode(), kEntTypeLine) << "the polylines were not taken";

    // With the drawing stream gone the polylines are all that is left to paste.
    clipboard->blocks.erase(std::u16string(kWndDrawingClipFormat));
    const auto plines = MakeTarget();
    ZvDbLayer* layer = plines->drawing.Layers().AddLayer(u"Cut");
    ASSERT_NE(layer, nullptr);
    // The polyline block names no layer of this drawing, so the pasted polylines have to take the
    // current one.
    plines->drawing.Layers().SetCurrent(layer);
    const CGePoint at{1.0, 2.0};
    ASSERT_TRUE(plines->window->Paste(&at));
    const std::vector<ZvDbEntity*> pasted = LiveEntities(*plines->model);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(plines->model->Selection().Count(), 2);
    // In the order in which PlinesBlock appended them, so the paste must keep the order of the
    // list.
    const std::vector<size_t> counts{2, 3};
    for (size_t i = 0; i < pasted.size(); ++i) {
        const auto* pl = dynamic_cast<const ZvDbPolyline*>(pasted[i]);
        ASSERT_NE(pl, nullptr);
        EXPECT_FALSE(pl->IsClosed());
        EXPECT_EQ(pl->Layer(), layer);
        ASSERT_EQ(pl->VertexCount(), static_cast<int32_t>(counts[i]));
        for (const ZvVertex* v = pl->FirstVertex(); v; v = v->Next()) {
            EXPECT_EQ(v->value, 0.0) << "no bulge";
            EXPECT_EQ(v->startWidth, 0.0);
            EXPECT_EQ(v->endWidth, 0.0);
        }
    }
    CGeRect extents;
    ASSERT_TRUE(plines->model->GetSelExtents(extents));
    // The corner (100,200) of the set goes to (1,2), a shift by (-99,-198) for both polylines.
    EXPECT_NEAR(extents.left, 1.0, 1e-9);
    EXPECT_NEAR(extents.bottom, 2.0, 1e-9);
    wndWriteFuzzSeed("plines", std::string(clipboard->blocks[kPlinesClipboardFormat].begin(),
                                            clipboard->blocks[kPlinesClipboardFormat].end()),
                     0);
}

TEST_F(ClipboardFixture, PasteInClipRectangleEditModeLeavesTheModeAndPastesIntoModelSpace)
{
    clipboard->blocks[kPlinesClipboardFormat] = PlinesBlock();
    ZvDbBlock* layout = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    struct Case {
        const char* what;
        bool fromLayout;
    };
    for (const Case k : {Case{"model space shown", false}, Case{"a layout shown", true}}) {
        SCOPED_TRACE(k.what);
        // The mode is off while the block is switched and set again afterwards, so each row starts
        // its paste in edit mode on the block it names.
        ZvWindowTestAccess::StoreClipRectsEdit(*window, false);
        ASSERT_TRUE(window->SetBlock(k.fromLayout ? layout : model, false));
        ZvWindowTestAccess::StoreClipRectsEdit(*window, true);
        // Counted anew for each row, because the second one finds the two polylines of the first
        // already in the model space.
        const size_t before = LiveEntities(*model).size();
        ASSERT_TRUE(window->Paste(nullptr));
        EXPECT_FALSE(window->ClipRectsEdit());
        // Holds for the layout row too: the paste switches the window to model space instead of
        // adding to the sheet.
        EXPECT_EQ(window->Block(), model);
        EXPECT_EQ(LiveEntities(*model).size(), before + 2);
        EXPECT_TRUE(LiveEntities(*layout).empty());
    }
}

TEST_F(ClipboardFixture, TruncatedLyingAndUnreadableBlocksPasteNothing)
{
    SelectTwoOfThree();
    ASSERT_TRUE(window->CopySelection(false));
    const std::vector<uint8_t> drawingBlock = clipboard->Get(kWndDrawingClipFormat);
    const std::vector<uint8_t> plinesBlock = PlinesBlock();
    // The cuts are measured from the content without its tail of zeros; otherwise "one byte short"
    // would lose a zero and still be a complete drawing.
    const size_t drawingContent = drawingBlock.size() - kYqClipFrameTail;
    std::vector<uint8_t> lyingCount = plinesBlock;
    // Read as a 32-bit little-endian number, the count of 2 becomes 0x7F0000FF. That is still
    // positive, so it has to be held against the bytes that are there.
    lyingCount[0] = 0xFF; // the item count
    lyingCount[3] = 0x7F;
    std::vector<uint8_t> lyingVertices = plinesBlock;
    lyingVertices[kPlinesHeadBytes + 8] = 0xF0; // the first item's vertex count
    lyingVertices[kPlinesHeadBytes + 12] = 0x01;

    struct Case {
        const char* what;
        std::u16string format;
        std::vector<uint8_t> bytes;
        // A drawing block that cannot be read is reported to the user; a bad polyline list is
        // dropped without a message.
        bool readMessage;
    };
    // Empty bytes stand for the block that cannot be locked: the format is on offer but gives no
    // data. The cut polyline list loses its tail and 8 bytes more, so the end of the last vertex
    // is missing.
    const Case cases[] = {
        {"a drawing stream cut in its header", std::u16string(kWndDrawingClipFormat),
         {drawingBlock.begin(), drawingBlock.begin() + 40}, true},
        {"a drawing stream cut in half", std::u16string(kWndDrawingClipFormat),
         {drawingBlock.begin(), drawingBlock.begin() + static_cast<std::ptrdiff_t>(drawingContent / 2)}, true},
        {"a drawing stream one byte short", std::u16string(kWndDrawingClipFormat),
         {drawingBlock.begin(), drawingBlock.begin() + static_cast<std::ptrdiff_t>(drawingContent - 1)}, true},
        {"a drawing block that cannot be locked", std::u16string(kWndDrawingClipFormat), {}, true},
        {"a polyline list cut in its last item", kPlinesClipboardFormat,
         {plinesBlock.begin(), plinesBlock.end() - static_cast<std::ptrdiff_t>(kYqClipFrameTail + 8)}, false},
        {"a polyline list with a huge item count", kPlinesClipboardFormat, lyingCount, false},
        {"a polyline with a huge vertex count", kPlinesClipboardFormat, lyingVertices, false},
        {"a polyline block that cannot be locked", kPlinesClipboardFormat, {}, false},
    };
    // Number 0 belongs to the intact polyline block that an earlier test writes under the same
    // name.
    int seed = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clipboard->blocks = {{k.format, k.bytes}};
        const auto target = MakeTarget();
        AddLine({0.0, 0.0}, {1.0, 1.0});
        // An entity already there shows both faults at once: the count reveals anything added, the
        // pointer anything replaced.
        const auto existing = entAddLine(*target->model, {5.0, 5.0}, {6.0, 6.0});
        ASSERT_NE(existing, nullptr);
        answers.Clear();
        EXPECT_FALSE(target->window->Paste(nullptr));
        const std::vector<ZvDbEntity*> after = LiveEntities(*target->model);
        ASSERT_EQ(after.size(), 1u) << "nothing of the half-read data is pasted";
        EXPECT_EQ(after[0], existing);
        EXPECT_EQ(Messages(), k.readMessage ? std::vector<std::u16string>{u"Can't read data from clipboard"}
                                            : std::vector<std::u16string>{});
        if (k.format == kPlinesClipboardFormat)
            wndWriteFuzzSeed("plines", std::string(k.bytes.begin(), k.bytes.end()), seed++);
    }
}

// A packed bitmap as CF_DIB carries it: the information header, palette and rows.
std::vector<uint8_t> ClipDibBlock(uint32_t width, uint32_t height)
{
    CYqDib dib;
    // Create takes the height first, unlike this function's own parameters.
    EXPECT_TRUE(dib.Create(height, width, 24, {}, false));
    for (uint32_t x = 0; x < width; ++x)
        dib.SetPixelRgb(x, 0, 255, 255, 255);
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    EXPECT_EQ(dib.SaveToMemory(file, false), file.size());
    // A BMP file starts with a file header of 14 bytes, which CF_DIB leaves out.
    return {file.begin() + 14, file.end()};
}

TEST_F(ClipboardFixture, ABitmapOnTheClipboardIsSavedOncePerContentUnderTheNextNumber)
{
    const ScratchFolder scratch("zv_clipdib");
    WndClipImages& images = wndState().clipImages;
    images.stem = scratch.File("shot");
    images.ext = u"bmp";
    // The number the next saved picture gets; it goes up by one after each successful saving.
    images.number = 4;
    clipboard->bitmap = ClipDibBlock(13, 7);
    // The number stands between two spaces, so the first file is "shot 4 .bmp".
    const auto shot = [&](int32_t n) { return scratch.Path() / ("shot " + std::to_string(n) + " .bmp"); };

    // Asking whether there is something to paste is also what saves the bitmap, so this call has
    // an effect on the disk.
    EXPECT_FALSE(window->CanPaste()) << "a bitmap is no data to paste";
    EXPECT_FALSE(wndHooks().clipboardPastable(*window));
    // Two questions were asked and the number moved once, from 4 to 5.
    EXPECT_EQ(images.number, 5);
    ASSERT_TRUE(std::filesystem::exists(shot(4)));
    CYqDib saved;
    ASSERT_TRUE(saved.Load(shot(4).u16string()));
    EXPECT_EQ(saved.Width(), 13u);
    EXPECT_EQ(saved.Height(), 7u);
    EXPECT_FALSE(std::filesystem::exists(shot(5))) << "asking again about the same content saves nothing";

    // Tells of new content although the pixels are the same, and a second file follows: contents
    // are told apart by the change, not by comparing pictures.
    clipboard->Changed();
    EXPECT_FALSE(window->CanPaste());
    EXPECT_EQ(images.number, 6);
    EXPECT_TRUE(std::filesystem::exists(shot(5)));

    struct Case {
        const char* what;
        std::u16string stem;
        int32_t number;
        std::vector<uint8_t> bitmap;
    };
    const std::vector<uint8_t> good = ClipDibBlock(4, 4);
    // Each row spoils one condition of the saving. The bitmap cut to 30 bytes does not even hold
    // its information header of 40.
    const Case cases[] = {
        {"no stem", u"", 9, good},
        {"number 0", scratch.File("shot"), 0, good},
        {"a bitmap cut short", scratch.File("shot"), 9, {good.begin(), good.begin() + 30}},
        {"a folder that is not there", scratch.File("missing/shot"), 9, good},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        images.stem = k.stem;
        images.number = k.number;
        clipboard->bitmap = k.bitmap;
        // Without this the content would count as already dealt with, and the row would pass
        // without a saving being tried.
        clipboard->Changed();
        EXPECT_FALSE(window->CanPaste());
        // A number is used up by a file that was written, so after a failure the next picture
        // still gets this one.
        EXPECT_EQ(images.number, k.number);
    }
    EXPECT_FALSE(std::filesystem::exists(shot(9)));

    clipboard->blocks[kPlinesClipboardFormat] = PlinesBlock();
    // The bitmap is still there as well; it neither counts as data nor hides the polylines.
    EXPECT_TRUE(window->CanPaste());
    clipboard->refuseOpen = true;
    // The polylines are still on the clipboard, but one that cannot be opened offers nothing to
    // paste.
    EXPECT_FALSE(window->CanPaste());
}

} // namespace
