// The recent-files entry of a window's drawing: a save through the window always renews its
// picture and view; loading another file and closing renew them only while the entry lacks a
// picture or the drawing does not keep its own view; a save without a window stores none.
#include "engine/api/api_engine.h"
#include "engine/api/api_mru_window.h"
#include "engine/api/tests/api_window_test_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqdib.h"
#include "engine/database/db_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ApiMruWindow : public ApiWindowFixture {
protected:
    ApiMruWindow()
    {
        kept = Mru().SaveBytes();
        Mru().Clear();
        Line(10, 10, 90, 70);
        EXPECT_EQ(zvWndZoomRect(window, 0, 0, 100, 80), 1);
    }
    ~ApiMruWindow() override
    {
        Mru().Clear();
        Mru().LoadBytes(kept);
    }
    static CMruList& Mru() { return apiEngine().mru; }
    ZvDbDrawing& Drawing() const { return *apiFindDrawing(drawing); }
    std::u16string File(const char* name) const { return (scratch.Path() / name).u16string(); }
    static const ZVCHAR* Z(const std::u16string& text) { return reinterpret_cast<const ZVCHAR*>(text.c_str()); }

    // The entry's picture, unpacked; empty when it has none or it is not a bitmap image.
    static void Picture(const std::u16string& file, CYqDib& image)
    {
        std::vector<uint8_t> bytes(1 << 20);
        const int64_t size = Mru().GetPreview(file, bytes);
        if (size > 0 && static_cast<size_t>(size) <= bytes.size())
            image.LoadFromMemory(std::span<const uint8_t>(bytes).first(static_cast<size_t>(size)), true, true);
    }
    // A picture that is not the window's: what a renewal replaces and a kept entry keeps.
    static void MarkPicture(const std::u16string& file)
    {
        const std::vector<uint8_t> marker{'o', 'l', 'd'};
        ASSERT_TRUE(Mru().SetPreview(file, marker));
    }
    static bool Marked(const std::u16string& file)
    {
        std::vector<uint8_t> bytes(16);
        return Mru().GetPreview(file, bytes) == 3 && bytes[0] == 'o';
    }
    // The window's picture: its size and the line drawn in it over the background.
    void ExpectWindowPicture(const std::u16string& file) const
    {
        CYqDib image;
        Picture(file, image);
        ASSERT_EQ(image.Width(), static_cast<uint32_t>(kMruPreviewWidth));
        ASSERT_EQ(image.Height(), static_cast<uint32_t>(kMruPreviewHeight));
        const YqColour bg = Window().ColorBg();
        int32_t drawn = 0;
        for (uint32_t y = 0; y < image.Height(); ++y)
            for (uint32_t x = 0; x < image.Width(); ++x) {
                uint8_t r = 0, g = 0, b = 0;
                ASSERT_TRUE(image.GetPixelRgb(x, y, r, g, b));
                const YqColour pixel = r | (uint32_t{g} << 8) | (uint32_t{b} << 16);
                drawn += pixel != (bg & 0xFFFFFFu) ? 1 : 0;
            }
        EXPECT_GT(drawn, 0) << "the line is missing from the picture";
    }
    void ExpectView(const std::u16string& file, const CGeRect& view) const
    {
        CGeRect stored;
        ASSERT_TRUE(Mru().GetView(file, stored.left, stored.bottom, stored.right, stored.top));
        EXPECT_EQ(stored.left, view.left);
        EXPECT_EQ(stored.bottom, view.bottom);
        EXPECT_EQ(stored.right, view.right);
        EXPECT_EQ(stored.top, view.top);
    }

    const ScratchFolder scratch{"zv_api_mru_window"};
    std::vector<uint8_t> kept;
};

TEST_F(ApiMruWindow, ASaveThroughTheWindowAlwaysRenewsThePictureAndTheView)
{
    const std::u16string file = File("renewed.zvd");
    ASSERT_TRUE(Drawing().recentFile);
    // Saved under a new name: the new entry takes the picture.
    ASSERT_EQ(zvDrwSave(drawing, Z(file), 0, window), 1);
    ExpectWindowPicture(file);
    ExpectView(file, Window().View().visible);

    // Saved again under its own name, the drawing keeping its view: renewed all the same.
    MarkPicture(file);
    ASSERT_TRUE(Mru().SetView(file, 1, 1, 2, 2));
    ASSERT_EQ(zvWndZoomRect(window, 5, 5, 60, 50), 1);
    ASSERT_EQ(zvDrwSave(drawing, Z(u"<Origin>"), 0, window), 1);
    ExpectWindowPicture(file);
    ExpectView(file, Window().View().visible);
}

TEST_F(ApiMruWindow, ASaveWithoutTheWindowStoresNoPicture)
{
    const std::u16string file = File("plain.zvd");
    ASSERT_EQ(zvDrwSave(drawing, Z(file), 0, 0), 1);
    ASSERT_NE(Mru().Find(file), nullptr);
    EXPECT_FALSE(Mru().HasPreview(file));
}

// Closing the window and loading another file into it renew the entry only when it has no picture
// yet or the drawing does not keep a view of its own.
TEST_F(ApiMruWindow, CloseAndLoadKeepAnExistingPictureOnlyWhileTheDrawingKeepsItsView)
{
    const std::u16string file = File("shown.zvd");
    const std::u16string other = File("other.zvd");
    ASSERT_EQ(zvDrwSave(drawing, Z(file), 0, window), 1);
    {
        ZVHANDLE made = zvCreateDrawing();
        ASSERT_EQ(zvDrwSave(made, Z(other), 0, 0), 1);
        zvDeleteDrawing(made);
    }
    struct Case {
        const char* what;
        bool keepsView;
        bool marked;
        bool load;
        bool renewed;
    };
    const Case cases[] = {
        {"close, own view, picture held", true, true, false, false},
        {"close, own view, no picture", true, false, false, true},
        {"close, list's view", false, true, false, true},
        {"load, own view, picture held", true, true, true, false},
        {"load, list's view", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(zvDrwLoad(drawing, Z(file), window), 1);
        Drawing().recentFile = c.keepsView;
        ASSERT_NE(Mru().Find(file), nullptr);
        if (c.marked)
            MarkPicture(file);
        else
            Mru().Find(file)->preview.clear();
        if (c.load)
            ASSERT_EQ(zvDrwLoad(drawing, Z(other), window), 1);
        else
            ASSERT_EQ(zvWndOnClose(window), 1);
        if (c.renewed)
            ExpectWindowPicture(file);
        else
            EXPECT_TRUE(Marked(file));
    }
}

} // namespace
