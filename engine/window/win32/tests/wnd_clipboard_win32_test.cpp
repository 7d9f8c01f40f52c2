// The drawing clipboard on the system clipboard: a selection copied in the window of one drawing
// and pasted in the window of another; blocks and a bitmap placed by another thread (as another
// program would): a lying polyline block and a truncated drawing stream paste nothing, a good
// polyline block pastes, and the bitmap is saved once per content as the next numbered file (the
// last one kept in the build folder, where an independent decoder reads it).
// The Windows headers come first: they rename GetProp, which the entity headers declare.
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_selection.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kClipWin32Width = 200;
constexpr int kClipWin32Height = 150;
// The bitmap another program leaves: black, with a white bar in rows 2 and 3 (from the bottom)
// and a red pixel at column 5 of row 10.
constexpr uint32_t kClipDibWidth = 21;
constexpr uint32_t kClipDibHeight = 13;

// A block of shared memory holding the bytes, as another program hands the clipboard.
HGLOBAL ClipWin32Block(const std::vector<uint8_t>& bytes)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return nullptr;
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
}

struct ClipWin32Put {
    UINT format;
    std::vector<uint8_t> bytes;
};

// Another thread opens the clipboard without a window, empties it and sets the blocks.
bool ClipWin32PlaceFromThread(const std::vector<ClipWin32Put>& blocks)
{
    bool placed = false;
    std::thread other([&] {
        if (!OpenClipboard(nullptr))
            return;
        placed = EmptyClipboard() != FALSE;
        for (const ClipWin32Put& put : blocks) {
            HGLOBAL memory = ClipWin32Block(put.bytes);
            if (!memory || !SetClipboardData(put.format, memory)) {
                placed = false;
                if (memory)
                    GlobalFree(memory);
            }
        }
        CloseClipboard();
    });
    other.join();
    return placed;
}

UINT ClipWin32Format(const wchar_t* name)
{
    return RegisterClipboardFormatW(name);
}

std::vector<uint8_t> ClipWin32Plines()
{
    CPlineSet set;
    auto item = std::make_unique<CItemPline>();
    for (const CGePoint& p : {CGePoint{5.0, 5.0}, CGePoint{25.0, 5.0}, CGePoint{25.0, 15.0}})
        item->AddVertex(p, 0, 0.0, 0.0);
    EXPECT_TRUE(set.Append(std::move(item)));
    return yqClipFrame([&set](std::span<uint8_t> out) { return gePlinesSaveBlock(set, out); });
}

std::vector<uint8_t> ClipWin32Dib()
{
    CYqDib dib;
    EXPECT_TRUE(dib.Create(kClipDibHeight, kClipDibWidth, 24, {}, false));
    for (uint32_t x = 0; x < kClipDibWidth; ++x) {
        dib.SetPixelRgb(x, 2, 255, 255, 255);
        dib.SetPixelRgb(x, 3, 255, 255, 255);
    }
    dib.SetPixelRgb(5, 10, 255, 0, 0);
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    EXPECT_EQ(dib.SaveToMemory(file, false), file.size());
    return {file.begin() + 14, file.end()};
}

class ClipWin32 : public WndDrawingViewTest {
protected:
    ClipWin32() : WndDrawingViewTest(kClipWin32Width, kClipWin32Height, {0.0, 0.0, 200.0, 150.0}) {}
    void SetUp() override
    {
        yqLangAddDefaults();
        wndInstallClipboardHooks(wndHooks());
        OpenView();
        second.InitNew();
        secondModel = second.Blocks().FirstBlock();
        secondWindow = std::make_unique<ZvWindow>(parent.Get(), nullptr, 0, 0, kClipWin32Width, kClipWin32Height, 0);
        ASSERT_TRUE(secondWindow->HasView());
        ASSERT_TRUE(secondWindow->SetBlock(secondModel, false));
        PumpMessages();
    }
    void TearDown() override
    {
        secondWindow.reset();
        WndDrawingViewTest::TearDown();
        yqLangInit();
    }

    static size_t Live(const ZvDbBlock& block)
    {
        size_t n = 0;
        for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            n += e->IsDeleted() ? 0 : 1;
        return n;
    }

    const WndHooksScope keptHooks;
    const YqKeep<WndClipImages> keptImages{wndState().clipImages};
    CYqScriptedAnswers answers;
    const YqAnswersScope answersScope{answers};
    ZvDbDrawing second;
    ZvDbBlock* secondModel = nullptr;
    std::unique_ptr<ZvWindow> secondWindow;
};

} // namespace

TEST_F(ClipWin32, SystemClipboardCarriesASelectionFromOneDrawingsWindowToAnothers)
{
    ZvDbLine* a = entAddLine(*model, {10.0, 20.0}, {40.0, 20.0});
    ZvDbLine* b = entAddLine(*model, {50.0, 30.0}, {60.0, 70.0});
    ASSERT_NE(entAddLine(*model, {100.0, 100.0}, {110.0, 110.0}), nullptr);
    ASSERT_TRUE(model->SelectEnt(*a, true));
    ASSERT_TRUE(model->SelectEnt(*b, true));
    ASSERT_TRUE(window->ExeBuiltinCmd(CAD_CMD_CBCUT, 0));
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_EQ(Live(*model), 1u);

    ASSERT_TRUE(wndHooks().clipboardPastable(*secondWindow));
    const CGePoint at{70.0, 80.0};
    ASSERT_TRUE(secondWindow->Paste(&at));
    EXPECT_EQ(Live(*secondModel), 2u);
    CGeRect extents;
    ASSERT_TRUE(secondModel->GetSelExtents(extents));
    EXPECT_NEAR(extents.left, 70.0, 1e-9);
    EXPECT_NEAR(extents.bottom, 80.0, 1e-9);
    EXPECT_NEAR(extents.right, 120.0, 1e-9);
    EXPECT_NEAR(extents.top, 130.0, 1e-9);

    // The block on the clipboard is as large as the stream and its forty zeros, no more read.
    ASSERT_TRUE(OpenClipboard(View()));
    HANDLE memory = GetClipboardData(ClipWin32Format(L"CF_ZORVIK3"));
    ASSERT_NE(memory, nullptr);
    const SIZE_T size = GlobalSize(memory);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory));
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(size, kYqClipFrameTail);
    size_t zeros = 0;
    while (zeros < size && bytes[size - 1 - zeros] == 0)
        ++zeros;
    GlobalUnlock(memory);
    CloseClipboard();
    EXPECT_GE(zeros, kYqClipFrameTail);
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(ClipWin32, SystemClipboardBlocksOfAnotherProgramAreReadWithinTheirSizeAndItsBitmapSavedOnce)
{
    const std::vector<uint8_t> good = ClipWin32Plines();
    std::vector<uint8_t> lying = good;
    lying[kPlinesHeadBytes + 8] = 0xFF; // the vertex count of the only item
    lying[kPlinesHeadBytes + 11] = 0x7F;
    // A drawing stream that ends in its header.
    ZvDbDrawing source;
    source.InitNew();
    std::vector<uint8_t> stream(source.MeasureStream(nullptr, 0));
    ASSERT_EQ(source.MeasureStream(stream.data(), static_cast<uint32_t>(stream.size())), stream.size());
    stream.resize(stream.size() / 3);

    struct Case {
        const char* what;
        std::vector<ClipWin32Put> blocks;
        bool pasted;
        size_t messages;
    };
    const UINT plines = ClipWin32Format(L"CF_ZVPLINES");
    const UINT stream3 = ClipWin32Format(L"CF_ZORVIK3");
    const Case cases[] = {
        {"a polyline block that lies about its vertices", {{plines, lying}}, false, 0},
        {"a truncated drawing stream", {{stream3, stream}}, false, 1},
        {"a polyline block cut inside its head", {{plines, {good.begin(), good.begin() + 20}}}, false, 0},
        {"a good polyline block", {{plines, good}}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ClipWin32PlaceFromThread(c.blocks));
        answers.Clear();
        const size_t before = Live(*secondModel);
        EXPECT_TRUE(secondWindow->CanPaste());
        EXPECT_EQ(secondWindow->Paste(nullptr), c.pasted);
        EXPECT_EQ(Live(*secondModel), before + (c.pasted ? 1u : 0u));
        EXPECT_EQ(answers.Questions().size(), c.messages);
    }

    // A bitmap: saved as the next number once, again only after the content changed.
    const std::filesystem::path folder(zvWindowShotDir);
    std::filesystem::create_directories(folder);
    WndClipImages& images = wndState().clipImages;
    images.stem = (folder / "clipboard_scratch").u16string();
    images.ext = u"bmp";
    images.number = 1;
    const auto numbered = [&](int n) { return folder / ("clipboard_scratch " + std::to_string(n) + " .bmp"); };
    for (int n = 1; n <= 3; ++n)
        std::filesystem::remove(numbered(n));
    ASSERT_TRUE(ClipWin32PlaceFromThread({{CF_DIB, ClipWin32Dib()}}));
    EXPECT_FALSE(secondWindow->CanPaste());
    EXPECT_FALSE(secondWindow->CanPaste());
    EXPECT_EQ(images.number, 2);
    EXPECT_TRUE(std::filesystem::exists(numbered(1)));
    EXPECT_FALSE(std::filesystem::exists(numbered(2)));
    ASSERT_TRUE(ClipWin32PlaceFromThread({{CF_DIB, ClipWin32Dib()}}));
    EXPECT_FALSE(secondWindow->CanPaste());
    EXPECT_EQ(images.number, 3);
    CYqDib back;
    ASSERT_TRUE(back.Load(numbered(2).u16string()));
    EXPECT_EQ(back.Width(), kClipDibWidth);
    EXPECT_EQ(back.Height(), kClipDibHeight);
    // The file the decoder test reads.
    const std::filesystem::path kept = folder / "clipboard_bitmap.bmp";
    std::filesystem::remove(kept);
    std::filesystem::copy_file(numbered(2), kept);
    for (int n = 1; n <= 3; ++n)
        std::filesystem::remove(numbered(n));
}
