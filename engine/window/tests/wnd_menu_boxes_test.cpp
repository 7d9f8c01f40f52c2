// The context menu's value boxes and file pickers through the answer seam (the Input dialog
// answered by a registered stand-in), the number texts they show and read, the language texts
// they use as formats, and the object-snap popup of Shift + right button.
#include "engine/annotations/ann_ecw.h"
#include "engine/runtime/api_state.h"
#include "engine/annotations/ann_ptarray.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/tests/ann_ecw_support.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"
#include "engine/window/tests/wnd_menu_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_menu_boxes.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the Input dialog stand-in was asked, and what it answers: the typed text, or a cancel.
struct BoxesAsked {
    std::vector<WndInputValueRecord> asked;
    // Answers are matched by position: the n-th box opened takes typed[n]. An empty optional, or
    // no entry at that position, is a cancel.
    std::vector<std::optional<std::u16string>> typed;
};

BoxesAsked& BoxesSeen()
{
    // The static outlives a single test, so it has to be emptied before the next one relies on
    // positions.
    static BoxesAsked seen;
    return seen;
}

// A test queues answers with Type, opens a box through the window, then reads what the box was
// given with Asked.
class WindowMenuBoxes : public WndMenuFixture {
protected:
    WindowMenuBoxes()
    {
        // Records or answers left by an earlier test would shift the pairing of the n-th answer
        // with the n-th box.
        BoxesSeen() = {};
        wndDialogs().Register<WndInputValueRecord>(kWndInputValueDialog, [](CBaseWnd&, WndInputValueRecord& r) {
            BoxesAsked& seen = BoxesSeen();
            // This must come before r.text is overwritten below, or Asked().text would give the
            // answer back instead of the start value.
            seen.asked.push_back(r);
            // The record just added is counted, so the first box has size 1 and takes answer 0.
            const size_t n = seen.asked.size() - 1;
            if (n >= seen.typed.size() || !seen.typed[n])
                return 0;
            // The answer is copied and stays in the list, since removing it would move the later
            // answers to other positions.
            r.text = *seen.typed[n];
            return kIdOk;
        });
    }
    // Call this once for each box about to open, cancels included, and before the box opens.
    static void Type(std::optional<std::u16string> text) { BoxesSeen().typed.push_back(std::move(text)); }
    // This needs at least one box opened since the last reset, as back() on an empty vector is
    // undefined.
    static const WndInputValueRecord& Asked() { return BoxesSeen().asked.back(); }
};

} // namespace

// The two directions are checked apart first, number to text and text to number, and then together
// on values near the limits of the box.
TEST(WndValueBoxText, NumbersAreTrimmedToOneDecimalAndReadBackWithinTheBox)
{
    struct Shown {
        double value;
        int decimals;
        std::u16string_view text;
    };
    // Trailing zeros go but one decimal stays: 2.0 at five decimals gives "2.0" and not "2.00000"
    // or "2". A third is rounded at the fifth decimal, and seven decimals keep all the digits of
    // -0.1234567.
    for (const Shown& c : {Shown{2.5, 5, u"2.5"}, Shown{2.0, 5, u"2.0"}, Shown{0.01, 5, u"0.01"},
                           Shown{-0.1234567, 7, u"-0.1234567"}, Shown{1.0 / 3.0, 5, u"0.33333"}})
        EXPECT_EQ(wndValueBoxText(c.value, c.decimals), c.text) << c.value;

    struct Read {
        std::u16string_view text;
        std::optional<double> value;
    };
    // A comma counts as the decimal point and blanks or tabs around the number are dropped, but
    // the rest must be one number: "2.5x" and "1,2,3" are refused whole, not read up to the first
    // bad character. The size limit lies between 1e22, which has 23 digits before the point and is
    // taken, and 1e30, which has 31 and is not.
    const Read reads[] = {
        {u"  2.5  ", 2.5},
        {u"2,5", 2.5},
        {u"\t-3", -3.0},
        {u"0", 0.0},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"abc", std::nullopt},
        {u"2.5x", std::nullopt},
        {u"1,2,3", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"1e308", std::nullopt}, // its text would not fit the box
        {u"1e30", std::nullopt},
        {u"1e22", 1e22},
    };
    // The other test in this file that writes "caption" seeds counts from 200, so starting at 300
    // keeps the two sets of numbers apart.
    int seed = 300;
    for (const Read& c : reads) {
        wndWriteFuzzSeed("caption", wndSeedBytes(c.text), seed++);
        const std::optional<double> got = wndValueBoxRead(c.text, 5);
        EXPECT_EQ(got.has_value(), c.value.has_value()) << std::string(c.text.begin(), c.text.end());
        // Both must hold a value before either is dereferenced; a mismatch has already been
        // reported by the line above.
        if (got && c.value) {
            EXPECT_EQ(*got, *c.value);
        }
    }
    // Every value a box accepts shows back within the box and reads back the same.
    for (const double v : {0.0, 1e21, -1e20, 123456.789, 0.0000049}) {
        // The same five decimals are used for showing and reading, as the room a text needs
        // depends on them.
        const std::u16string shown = wndValueBoxText(v, 5);
        EXPECT_LE(shown.size(), kWndValueBoxChars);
        // What is asked is that the shown text is readable, not that the number is equal:
        // 0.0000049 is under half of the fifth decimal and rounds to zero.
        ASSERT_TRUE(wndValueBoxRead(shown, 5).has_value()) << v;
    }
}

// A language text serves as a format only if its single conversion is a string one; otherwise the
// built-in English sentence is used. This matters because one string argument is passed, and %n,
// %d, %*s or a second %s would ask for something else.
TEST(WndValueBoxText, HostileLanguageTextsAreNoFormats)
{
    struct Case {
        std::u16string_view language;
        std::u16string_view fillet;
        std::u16string_view ecw;
    };
    // An escaped percent sign is no conversion, so "100%% of %s" is still accepted and gives "100%
    // of 4.0". A text without a conversion, such as the bare key in the last row, falls back too,
    // since the radius or file name would be missing from it.
    const Case cases[] = {
        {u"Max radius %s", u"Max radius 4.0", u"Max radius C:\\a.ecw"},
        {u"%s and %s", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
        {u"%n", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
        {u"%d", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
        {u"%*s", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
        {u"no conversion", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
        {u"100%% of %s", u"100% of 4.0", u"100% of C:\\a.ecw"},
        {u"ECW_CANTOPEN", u"Input Radius (Max=4.0)", u"Can not open the image\nC:\\a.ecw"},
    };
    int seed = 200;
    for (const Case& c : cases) {
        wndWriteFuzzSeed("caption", wndSeedBytes(c.language), seed++);
        // Both functions get the same language text, so each row shows that they accept and refuse
        // alike and differ only in the sentence they fall back to.
        EXPECT_EQ(wndFilletRadiusPrompt(c.language, u"4.0"), c.fillet);
        EXPECT_EQ(wndEcwCantOpenText(c.language, u"C:\\a.ecw"), c.ecw);
    }
    // A width is the formatter's, held within its bound.
    EXPECT_LE(wndEcwCantOpenText(u"%99999999s", u"a").size(), static_cast<size_t>(kPrintfMaxWidth));
}

// One method serves both boxes: the fillet flag picks the title, and a maximum above 0 replaces
// the plain prompt by one that names the maximum.
TEST_F(WindowMenuBoxes, TheFilletAndRadiusBoxes)
{
    // The field after is what the caller's variable holds when the box has closed; in the refused
    // rows it equals the start value.
    struct Case {
        bool fillet;
        double maximum;
        double start;
        std::optional<std::u16string> typed;
        std::u16string_view title;
        std::u16string_view prompt;
        std::u16string_view shown;
        bool accepted;
        double after;
    };
    // Zero is a valid radius, while a negative number, a word and a cancel are refused. In the
    // last row 5 is accepted although the maximum is 4: the maximum changes the start value and
    // the prompt but does not bound what is typed there.
    const Case cases[] = {
        {true, 0.0, 2.5, u" 3,25 ", u"FILLET_VAL_TITLE", u"RADIUS_VAL", u"2.5", true, 3.25},
        {false, 0.0, 2.0, u"0", u"RADIUS_VAL_TITLE", u"RADIUS_VAL", u"2.0", true, 0.0},
        {true, 0.0, 2.0, u"-1", u"FILLET_VAL_TITLE", u"RADIUS_VAL", u"2.0", false, 2.0},
        {true, 0.0, 2.0, std::nullopt, u"FILLET_VAL_TITLE", u"RADIUS_VAL", u"2.0", false, 2.0},
        {true, 0.0, 2.0, u"two", u"FILLET_VAL_TITLE", u"RADIUS_VAL", u"2.0", false, 2.0},
        // The maximum lowers the start value and names itself in the prompt.
        {true, 4.0, 10.0, u"4", u"FILLET_VAL_TITLE", u"", u"4.0", true, 4.0},
        {false, 4.0, 1.5, u"5", u"RADIUS_VAL_TITLE", u"", u"1.5", true, 5.0},
    };
    for (const Case& c : cases) {
        // Each row starts from an empty list, so its answer is number 0 and the count of one box
        // below belongs to this row alone.
        BoxesSeen() = {};
        Type(c.typed);
        double value = c.start;
        // The value goes in by reference: it supplies the start text and receives the result.
        EXPECT_EQ(window->InputFilletRadius(value, window->view, c.fillet, c.maximum), c.accepted);
        EXPECT_EQ(value, c.after);
        ASSERT_EQ(BoxesSeen().asked.size(), 1u);
        EXPECT_EQ(Asked().title, yqLangText(c.title));
        if (c.maximum > 0)
            EXPECT_EQ(Asked().prompt, u"Input Radius (Max=" + wndValueBoxText(c.maximum, 5) + u")");
        else
            EXPECT_EQ(Asked().prompt, yqLangText(c.prompt));
        // With a maximum of 4 and a start of 10 the box opens on "4.0"; with a start of 1.5,
        // already below the maximum, it opens on "1.5".
        EXPECT_EQ(Asked().text, c.shown);
        EXPECT_EQ(Asked().maxLength, kWndValueBoxChars);
    }
    // A language file's own prompt with other conversions is not used as a format.
    const PaintLangText hostile(u"FILLET_RADIUS", u"%s%s%s%n");
    BoxesSeen() = {};
    // A cancelled box is enough here, since the prompt is recorded before the answer is given.
    Type(std::nullopt);
    double value = 1.0;
    EXPECT_FALSE(window->InputFilletRadius(value, window->view, true, 2.0));
    // Three %s and a %n are not a single string conversion, so the English sentence appears with
    // the maximum of 2.0 filled in.
    EXPECT_EQ(Asked().prompt, u"Input Radius (Max=2.0)");
}

// Both boxes edit values kept outside the window, the bulge in wndState() and the tolerance in
// apiState(), so a refused entry is seen by reading those again.
TEST_F(WindowMenuBoxes, TheBulgeAndDeviationBoxes)
{
    wndState().menuBulge = 0.25;
    Type(u"-1,5");
    EXPECT_TRUE(window->InputBulge(window->view));
    // Unlike a radius, a bulge may be negative; the comma is read as the decimal point here too.
    EXPECT_EQ(wndState().menuBulge, -1.5);
    EXPECT_EQ(Asked().title, yqLangText(u"BULGE_VAL_TITLE"));
    EXPECT_EQ(Asked().prompt, yqLangText(u"BULGE_VAL_PROMPT"));
    EXPECT_EQ(Asked().text, u"0.25");
    // A value whose text would not fit the box is refused: it could not be shown back.
    Type(u"1e40");
    EXPECT_FALSE(window->InputBulge(window->view));
    Type(u"nan");
    EXPECT_FALSE(window->InputBulge(window->view));
    Type(std::nullopt);
    EXPECT_FALSE(window->InputBulge(window->view));
    // Three refusals in a row, too long, not a number and cancelled, leave the last accepted bulge
    // in place.
    EXPECT_EQ(wndState().menuBulge, -1.5);
    // A bulge put there otherwise shows cut to the box.
    wndState().menuBulge = 1e40;
    // Only the shown text matters now: 1e40 has 41 digits before the point, and the box must get
    // exactly as many characters as it holds.
    Type(std::nullopt);
    window->InputBulge(window->view);
    EXPECT_EQ(Asked().text.size(), kWndValueBoxChars);

    // The start value is a precondition of this half, because the text shown further down is
    // derived from it.
    EXPECT_EQ(apiState().wndReduceTol, kWndReduceTolStart);
    Type(u"0");
    // Zero is refused here although the radius box takes it.
    EXPECT_FALSE(window->InputCoarseDelta(window->view)) << "above 0 only";
    Type(u"-0.5");
    EXPECT_FALSE(window->InputCoarseDelta(window->view));
    Type(u"0.05");
    EXPECT_TRUE(window->InputCoarseDelta(window->view));
    EXPECT_EQ(apiState().wndReduceTol, 0.05);
    EXPECT_EQ(Asked().title, yqLangText(u"COARSE_VAL_TITLE"));
    EXPECT_EQ(Asked().prompt, yqLangText(u"COARSE_VAL_DELTA"));
    // The third box still opens on 0.01, which shows that the entries 0 and -0.5 before it did not
    // reach the tolerance.
    EXPECT_EQ(Asked().text, u"0.01");
    // The tolerance belongs to the API state and not to this window, so it is put back to the
    // value this half began with.
    apiState().wndReduceTol = kWndReduceTolStart;
}

// The picker is taken through its outcomes in order: no library, a file that does not open, an
// image that is added and zoomed to, and a cancel. Later steps use the image folder remembered by
// earlier ones.
TEST_F(WindowMenuBoxes, TheEcwPickerTellsAMissingLibraryAndAFileThatDoesNotOpen)
{
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(window->OpenEcwImage(window->view));
    // A single question means that the missing library is told before a file dialog is shown.
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, yqLangText(u"ECW_NOINIT"));

    // This has to come after the first step, which needs the library to be absent; from here to
    // the end of the test the picker gets as far as its file dialog.
    const AnnEcwLayerScope layer;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv-menu-ecw";
    std::filesystem::create_directories(folder);
    const std::u16string missing = (folder / "missing.ecw").u16string();
    const std::u16string raster = annEcwWriteRaster(folder / "menu.bmp", 20, 10, 100.0, 300.0, 10.0, -10.0);
    const PaintLangText text(u"ECW_CANTOPEN", u"Cannot open %s");
    answers.Clear();
    // The callback runs while the dialog is open and stands for the user: it checks what was
    // offered, then writes the chosen name. The 1 is the dialog's result, a confirmed choice.
    answers.ExpectDialog(1, [&missing](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        EXPECT_EQ(d->defaultExt, u"ecw");
        // The compared prefix is 24 characters long, so the rest of the filter may change without
        // touching this test.
        EXPECT_EQ(d->filter.substr(0, 24), u"All supported file types");
        d->fileName = missing;
    });
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(window->OpenEcwImage(window->view));
    ASSERT_EQ(answers.Questions().size(), 2u);
    // Question 0 is the file dialog and question 1 the message, whose text comes from the replaced
    // language text with the full path in place of %s.
    EXPECT_EQ(answers.Questions()[1].text, u"Cannot open " + missing);
    // Joining an empty name gives the path its trailing separator, the form in which the window
    // keeps the folder.
    const std::u16string chosenFolder = (folder / "").u16string();
    EXPECT_EQ(wndState().imageFolder, chosenFolder) << "the chosen file's folder";
    // A file that does not open must leave no empty image entity behind.
    EXPECT_EQ(model->FirstEntity(), nullptr);

    answers.Clear();
    answers.ExpectDialog(1, [&raster, &chosenFolder](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        EXPECT_EQ(d->folder, chosenFolder) << "the last image folder";
        d->fileName = raster;
    });
    EXPECT_TRUE(window->OpenEcwImage(window->view));
    ZvDbEntity* image = model->FirstEntity();
    ASSERT_NE(image, nullptr);
    const CGeRect e = image->Extents();
    EXPECT_LE(window->View().visible.left, e.left);
    EXPECT_GE(window->View().visible.right, e.right);
    // Zoomed to the image grown 1.05 times: it fills one side of the view.
    const double w = (e.right - e.left) * 1.05;
    // The drawing's y axis points up, so a height is top minus bottom.
    const double h = (e.top - e.bottom) * 1.05;
    const double vw = window->View().visible.right - window->View().visible.left;
    const double vh = window->View().visible.top - window->View().visible.bottom;
    // The small slack allows for rounding in the zoom; on both sides the view must be at least as
    // large as the grown image.
    EXPECT_GE(vw, w * 0.999);
    EXPECT_GE(vh, h * 0.999);
    // One side has to match within one percent. The other may be larger, because the view and the
    // image need not have the same proportions.
    EXPECT_TRUE(std::fabs(vw - w) < w * 0.01 || std::fabs(vh - h) < h * 0.01) << vw << " " << vh;
    // A cancelled pick adds nothing.
    answers.Clear();
    answers.ExpectDialog(0);
    EXPECT_FALSE(window->OpenEcwImage(window->view));
    // The overload taking an error code does not throw, so a folder that cannot be removed does
    // not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// A null array asks for a new entity and a given one is loaded in place. Cancel is tried first,
// while the model is still empty, so that an entity added too early would show.
TEST_F(WindowMenuBoxes, ThePointsArrayPickerLoadsANewOrTheGivenArray)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv-menu-points";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "points.txt";
    {
        std::ofstream out(file);
        // The block around the stream closes it, so the points are on disk before the picker reads
        // the file.
        out << "1 10 20 5\n2 30 40 6\n";
    }
    answers.ExpectDialog(0);
    EXPECT_FALSE(window->OpenPointsArray(nullptr, window->view));
    EXPECT_EQ(model->FirstEntity(), nullptr);

    answers.Clear();
    answers.ExpectDialog(1, [&file](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        EXPECT_EQ(d->defaultExt, u"txt");
        EXPECT_EQ(d->filter, u"Points array (*.txt)|*.txt");
        // Without an array there is no earlier file to propose.
        EXPECT_TRUE(d->fileName.empty());
        d->fileName = file.u16string();
        d->folder = file.parent_path().u16string();
    });
    EXPECT_TRUE(window->OpenPointsArray(nullptr, window->view));
    ZvDbEntity* made = model->FirstEntity();
    ASSERT_NE(made, nullptr);
    // The model was empty before, so its first entity is the array just made; the cast relies on
    // that.
    auto* array = static_cast<ZvDbPtArray*>(made);
    EXPECT_EQ(wndState().imageFolder, (folder / "").u16string());

    // The given array: its own folder and name are offered.
    answers.Clear();
    answers.ExpectDialog(1, [&file](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        // The proposed name is the bare file name, without its folder.
        EXPECT_EQ(d->fileName, u"points.txt");
        d->fileName = file.u16string();
    });
    EXPECT_TRUE(window->OpenPointsArray(array, window->view));
    // A second entity after the first would mean that a new array had been made instead of
    // reloading this one.
    EXPECT_EQ(made->NextEntity(), nullptr) << "loaded into the given array";

    // A file that does not load.
    answers.Clear();
    answers.ExpectDialog(1, [&folder](void* data) {
        static_cast<YqFileDialogData*>(data)->fileName = (folder / "none.txt").u16string();
    });
    EXPECT_FALSE(window->OpenPointsArray(nullptr, window->view));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

namespace {

// The popup's items for the one-shot and the running modes.
const std::vector<int32_t> kOsnapPopupModes{1102, 1103, 1107, 0, 1104, 1105, 1109, 0, 1108, 1101, 1110, 1106};

// Separators become 0, so one comparison covers the items, their order and the grouping.
std::vector<int32_t> OsnapPopupIds(const YqQuestion& question)
{
    std::vector<int32_t> ids;
    for (const YqMenuItem& item : question.items)
        ids.push_back((item.flags & kMfSeparator) ? 0 : item.command);
    return ids;
}

// The value returned for an absent item differs from both 0 and kMfChecked, so a test for an
// unmarked item cannot pass because the item is missing.
uint32_t OsnapPopupFlags(const YqQuestion& question, int32_t id)
{
    for (const YqMenuItem& item : question.items)
        if (item.command == id && !(item.flags & kMfSeparator))
            return item.flags;
    return 0xFFFF;
}

} // namespace

// With no command and no hot grip a chosen mode changes the running modes for good. The popup
// reads its marks from them even while snap is off, so snap is switched on for a moment and off
// again.
TEST_F(WindowMenuBoxes, TheSnapPopupOnTheRunningModesShowsTheirMarksAndFlipsABit)
{
    ZvOsnap& osnap = window->Osnap();
    osnap.modes = kOsnapEndpoint | kOsnapCenter;
    osnap.running = false;
    // Listening starts before the popup opens, as the first two events are sent on the way to it.
    Listen(kEventOsnap);
    answers.ExpectPopupMenu(1103);
    EXPECT_TRUE(window->OsnapMenu(30, 40));
    ASSERT_EQ(answers.Questions().size(), 1u);
    const YqQuestion& asked = answers.Questions()[0];
    // The switch item and a separator come first, then the modes.
    std::vector<int32_t> expected{1, 0};
    expected.insert(expected.end(), kOsnapPopupModes.begin(), kOsnapPopupModes.end());
    EXPECT_EQ(OsnapPopupIds(asked), expected) << "no None without a command";
    EXPECT_EQ(OsnapPopupFlags(asked, 1), 0u) << "snap is off";
    EXPECT_EQ(OsnapPopupFlags(asked, 1102), kMfChecked) << "marks at the running modes although snap is off";
    EXPECT_EQ(OsnapPopupFlags(asked, 1104), kMfChecked);
    EXPECT_EQ(OsnapPopupFlags(asked, 1103), 0u);
    // The popup is placed in screen pixels, while OsnapMenu is given pixels of the client area.
    const WndPixel screen = platform->ClientToScreen(window->view, 30, 40);
    EXPECT_EQ(asked.x, screen.x);
    EXPECT_EQ(asked.y, screen.y);
    // Item 1103 was unmarked, so choosing it adds the midpoint bit and leaves endpoint and center
    // as they were.
    EXPECT_EQ(osnap.modes, kOsnapEndpoint | kOsnapCenter | kOsnapMidpoint);
    EXPECT_FALSE(osnap.running) << "the switch is left off";
    EXPECT_EQ(osnap.oneShot, 0);
    // On for the marks, off again, then the flipped bit.
    ASSERT_EQ(Seen().size(), 3u);
    EXPECT_EQ(Seen()[0].payload.ints[0], 1);
    EXPECT_EQ(Seen()[1].payload.ints[0], 0);

    // The switch item flips running snap; a checked mode is cleared.
    answers.ExpectPopupMenu(1);
    window->OsnapMenu(30, 40);
    EXPECT_TRUE(osnap.running);
    answers.ExpectPopupMenu(1102);
    window->OsnapMenu(30, 40);
    EXPECT_EQ(OsnapPopupFlags(answers.Questions().back(), 1), kMfChecked);
    // Endpoint, center and midpoint were set; choosing the marked item 1102 takes out endpoint
    // only.
    EXPECT_EQ(osnap.modes, kOsnapCenter | kOsnapMidpoint);
    // Dismissed: nothing changes.
    window->OsnapMenu(30, 40);
    // No answer was queued for this last popup, which stands for closing it without a choice.
    EXPECT_EQ(osnap.modes, kOsnapCenter | kOsnapMidpoint);
    EXPECT_TRUE(osnap.running);
}

// While a grip is hot the choice goes to the one-shot mode, and the running modes and their switch
// are left alone.
TEST_F(WindowMenuBoxes, TheSnapPopupSetsTheOneShotModeWhileAGripIsHot)
{
    ZvOsnap& osnap = window->Osnap();
    osnap.modes = kOsnapEndpoint;
    osnap.running = true;
    ZvGrip grip;
    // The popup is opened here with a pointer to a local grip, so it has to be taken back before
    // the grip goes out of scope.
    window->hotGrip = &grip;
    struct Case {
        int32_t chosen;
        int32_t oneShot;
    };
    // The order of the rows matters for the checks after the loop: the first popup opens with
    // nothing pending, the second with the perpendicular mode chosen by the first.
    for (const Case& c : {Case{1108, kOsnapPerpend}, Case{1100, kOsnapNone}, Case{1101, kOsnapNode}}) {
        answers.ExpectPopupMenu(c.chosen);
        window->OsnapMenu(5, 5);
        EXPECT_EQ(osnap.oneShot, c.oneShot) << c.chosen;
        EXPECT_EQ(osnap.modes, kOsnapEndpoint) << "the running modes stay";
        EXPECT_TRUE(osnap.running);
    }
    // The list has no switch item or leading separator, and None follows the last mode directly.
    std::vector<int32_t> expected = kOsnapPopupModes;
    expected.push_back(1100);
    ASSERT_EQ(answers.Questions().size(), 3u);
    const YqQuestion& second = answers.Questions()[1];
    EXPECT_EQ(OsnapPopupIds(second), expected) << "no switch; None at the end";
    EXPECT_EQ(OsnapPopupFlags(second, 1108), kMfChecked) << "the pending one-shot mode is marked";
    EXPECT_EQ(OsnapPopupFlags(second, 1102), 0u) << "and only it";
    EXPECT_EQ(OsnapPopupFlags(answers.Questions()[0], 1102), kMfChecked) << "none pending: the running modes";
    // The grip dies with this function but the window lives on in the fixture, so the pointer must
    // not stay behind.
    window->hotGrip = nullptr;
}
