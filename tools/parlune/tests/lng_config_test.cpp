// The configuration file: every key read with its bounds, the layout fitted to the screen, the
// window's moves and sizes followed, and the text written at the end.
#include "tools/parlune/lng_config.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = std::map<std::u16string, std::u16string>;

// Reads the keys from a map as the profile reader does: at most maxChars + 1 characters.
LngConfig Read(const Values& values, const std::u16string& existing = u"C:\\lng\\x.lng")
{
    LngConfig config;
    // The one extra character lets the reader tell a value that is too long from one that just
    // fits. Only the path in existing counts as a file on disk.
    lngReadConfig(
        [&](std::u16string_view key, size_t maxChars) {
            const auto it = values.find(std::u16string(key));
            return it == values.end() ? std::u16string() : it->second.substr(0, maxChars + 1);
        },
        [&](std::u16string_view path) { return path == existing; }, config);
    return config;
}

TEST(LngConfig, WithoutAFileTheDefaultsStand)
{
    const LngConfig config = Read({});
    EXPECT_EQ(config.layout.left, 0);
    EXPECT_EQ(config.layout.top, 0);
    EXPECT_EQ(config.layout.width, 500);
    EXPECT_EQ(config.layout.height, 300);
    EXPECT_FALSE(config.layout.maximized);
    EXPECT_EQ(config.layout.columnWidths, (std::array<int32_t, 4>{50, 100, 300, 200}));
    EXPECT_TRUE(config.translatedPath.empty());
    EXPECT_TRUE(config.originalPath.empty());
    // The configuration file's path is the given folder, a backslash and the fixed file name.
    EXPECT_EQ(lngConfigPath(u"C:\\Prog"), u"C:\\Prog\\Parlune.cfg");
}

TEST(LngConfig, NumbersAreTakenOnlyWhenWholeAndWithinTheirBound)
{
    // One text goes to three keys at once, so each case shows where their rules differ: LEFT may
    // be zero or negative, WIDTH and the column width may not.
    struct Case {
        std::u16string value;
        int32_t left;
        int32_t width;
    };
    // Thirty ones are beyond an int32_t, so the default stays.
    const std::u16string thirty(30, u'1');
    const Case cases[] = {
        {u"120", 120, 120},
        {u"-40", -40, 500},          // a size must be above 0
        {u"0", 0, 500},
        {u"abc", 0, 500},            // not a number: the default stays
        {u"12px", 0, 500},
        {u"", 0, 500},
        {u"2147483647", 2147483647, 2147483647},
        {u"2147483648", 0, 500},     // beyond the integer
        {u"00000000000000000000000000777", 777, 777}, // 29 characters
        {u"0000000000000000000000000000777", 0, 500}, // 31: past the bound, not cut to another number
        {thirty, 0, 500},
    };
    for (const Case& c : cases) {
        const LngConfig config = Read({{u"LEFT", c.value}, {u"WIDTH", c.value}, {u"GRID_COLW2", c.value}});
        // Narrowing by character works here because the case texts are plain ASCII.
        const std::string shown(c.value.begin(), c.value.end());
        EXPECT_EQ(config.layout.left, c.left) << shown;
        EXPECT_EQ(config.layout.width, c.width) << shown;
        // A width of 500 marks a refused value, for which the column falls back to its own default
        // of 300. A case with an accepted value of 500 would therefore be misjudged here.
        EXPECT_EQ(config.layout.columnWidths[2], c.width == 500 ? 300 : c.width) << shown;
    }
}

TEST(LngConfig, MaximizedIsTakenOnlyFromOneOrZero)
{
    // The default is false too, so "0" and the refused texts look alike; what the cases prove is
    // that nothing but "1" among them turns the flag on.
    const std::pair<std::u16string, bool> cases[] = {
        {u"1", true}, {u"0", false}, {u"true", false}, {u"yes", false}, {u"01", false}, {u"", false}, {u" 1x", false}};
    for (const auto& [value, maximized] : cases)
        EXPECT_EQ(Read({{u"MAXIMIZED", value}}).layout.maximized, maximized) << std::string(value.begin(), value.end());
}

TEST(LngConfig, PathsAreTakenOnlyWhenTheyNameAnExistingFileWithinTheBound)
{
    // Three characters of drive and separator plus 253 letters make 256, one more than the longest
    // path that is taken.
    const std::u16string longPath = u"C:\\" + std::u16string(253, u'a');  // 256 characters
    const std::u16string fitting = u"C:\\" + std::u16string(252, u'a');   // 255
    EXPECT_EQ(Read({{u"FILE_LNG", u"C:\\lng\\x.lng"}, {u"ORIGINAL_LNG", u"C:\\gone.lng"}}).translatedPath,
              u"C:\\lng\\x.lng");
    EXPECT_EQ(Read({{u"ORIGINAL_LNG", u"C:\\gone.lng"}}).originalPath, u"");
    EXPECT_EQ(Read({{u"ORIGINAL_LNG", fitting}}, fitting).originalPath, fitting);
    // The file that exists here has exactly the first 255 characters of the long path. A reader
    // that cut the value to its bound would find that file and take it, so the empty result shows
    // that the value was refused whole.
    EXPECT_EQ(Read({{u"ORIGINAL_LNG", longPath}}, longPath.substr(0, 255)).originalPath, u"")
        << "a longer path is not cut to another file's";
}

TEST(LngConfig, TheLayoutIsFittedAtEachScreenEdge)
{
    // The limits are inclusive: a left of 800 and a width of 1000 stay, while 801 returns to 0 and
    // 1001 becomes 950. The reduced size is the screen less 50, as the height shows with 801
    // becoming 750.
    struct Case {
        LngLayout in;
        LngLayout out;
    };
    auto layout = [](int32_t left, int32_t top, int32_t width, int32_t height) {
        LngLayout l;
        l.left = left;
        l.top = top;
        l.width = width;
        l.height = height;
        return l;
    };
    // Screen 1000 by 800: four fifths are 800 and 640.
    const Case cases[] = {
        {layout(10, 20, 500, 300), layout(10, 20, 500, 300)},
        {layout(-1, 20, 500, 300), layout(0, 20, 500, 300)},
        {layout(10, -1, 500, 300), layout(10, 0, 500, 300)},
        {layout(800, 640, 500, 300), layout(800, 640, 500, 300)},
        {layout(801, 641, 500, 300), layout(0, 0, 500, 300)},
        {layout(0, 0, 1000, 800), layout(0, 0, 1000, 800)},
        {layout(0, 0, 1001, 801), layout(0, 0, 950, 750)},
    };
    for (const Case& c : cases) {
        LngLayout l = c.in;
        // No case expects 99, so the checks on the previous place below pass only if the clamping
        // sets it to the fitted position.
        l.leftBefore = 99;
        l.topBefore = 99;
        lngClampLayout(l, 1000, 800);
        EXPECT_EQ(l.left, c.out.left);
        EXPECT_EQ(l.top, c.out.top);
        EXPECT_EQ(l.width, c.out.width);
        EXPECT_EQ(l.height, c.out.height);
        EXPECT_EQ(l.leftBefore, l.left);
        EXPECT_EQ(l.topBefore, l.top);
    }
}

TEST(LngConfig, WrittenTextReadsBackThroughTheSameKeys)
{
    LngConfig config;
    config.layout.left = 33;
    config.layout.top = -4;
    config.layout.width = 640;
    config.layout.height = 480;
    config.layout.maximized = true;
    config.layout.columnWidths = {51, 102, 303, 204};
    config.translatedPath = u"C:\\lng\\x.lng";
    const std::u16string text = lngConfigText(config);
    // The section line is nine characters and a line break of two, which is why the parsing below
    // starts at 11.
    EXPECT_EQ(text.substr(0, 11), u"[Parlune]\r\n");
    Values values;
    // Relies on each line ending in a carriage return and line feed; end + 2 steps over them, and
    // the loop ends when that reaches the end of the text.
    for (size_t at = 11; at < text.size();) {
        const size_t end = text.find(u"\r\n", at);
        const std::u16string line = text.substr(at, end - at);
        values[line.substr(0, line.find(u'='))] = line.substr(line.find(u'=') + 1);
        at = end + 2;
    }
    // Four numbers for the window, the maximized flag, four column widths and two paths. The count
    // has to be checked before the next line, since operator[] would add a missing key; it also
    // proves that an empty path is still written.
    EXPECT_EQ(values.size(), 11u);
    EXPECT_EQ(values[u"ORIGINAL_LNG"], u"");
    // The translated path survives because it is the one file that Read treats as existing by
    // default.
    const LngConfig back = Read(values);
    EXPECT_EQ(back.layout.left, 33);
    EXPECT_EQ(back.layout.top, -4);
    EXPECT_EQ(back.layout.width, 640);
    EXPECT_EQ(back.layout.height, 480);
    EXPECT_TRUE(back.layout.maximized);
    EXPECT_EQ(back.layout.columnWidths, config.layout.columnWidths);
    EXPECT_EQ(back.translatedPath, config.translatedPath);
}

TEST(LngLayoutTracking, MovesAndSizesAreFollowedAndMaximizingKeepsTheLastPlace)
{
    LngLayout l;
    // The second move pushes the first position into leftBefore, which is what lets maximizing
    // undo a move later.
    lngOnMove(l, 10, 20);
    lngOnMove(l, 30, 40);
    EXPECT_EQ(l.left, 30);
    EXPECT_EQ(l.leftBefore, 10);
    // The client size comes before the window size in the arguments: 480 is stored as the client
    // width and 500 as the width.
    EXPECT_TRUE(lngOnSize(l, false, true, 480, 250, 500, 300));
    EXPECT_EQ(l.width, 500);
    EXPECT_EQ(l.clientWidth, 480);
    // Maximizing moves the window to the corner first, then reports the size.
    lngOnMove(l, -4, -4);
    // The move to -4 has just replaced 30 and 40 as the current position, so the maximized size
    // report has to bring them back from the remembered place.
    EXPECT_TRUE(lngOnSize(l, true, false, 1280, 990, 1288, 1008));
    EXPECT_TRUE(l.maximized);
    EXPECT_EQ(l.left, 30);
    EXPECT_EQ(l.top, 40);
    EXPECT_EQ(l.width, 500) << "the restored size is kept";
    EXPECT_TRUE(lngOnSize(l, false, true, 0, 0, 500, 300)) << "0 by 0 uses the remembered client size";
    // The last client size reported was the maximized one, so 1280 is what a report of 0 by 0
    // leaves in place.
    EXPECT_EQ(l.clientWidth, 1280);
    LngLayout fresh;
    // A layout that has had no client size yet has nothing to fall back on, so the call reports
    // false.
    EXPECT_FALSE(lngOnSize(fresh, false, true, 0, 0, 500, 300));
}

} // namespace
