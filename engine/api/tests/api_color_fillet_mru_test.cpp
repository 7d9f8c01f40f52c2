// The colour, fillet and recent-files exports: colour texts and the palette, the two-line fillet,
// and the recent-files list as hosts reach it. None of them touches the error code.
#include "engine/api/api_engine.h"
#include "engine/api/api_text.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_color.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Only a cast, with no copy: the result is valid as long as the text passed in.
const ZVCHAR* CfmZ(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}

// The palette, the recent-files list and the error code are shared by the whole process, so they
// are set before each test. Tests reach them both through the exports and directly through the
// engine's state, which lets one side check the other.
class ApiColorFilletMru : public ::testing::Test {
protected:
    void SetUp() override
    {
        dbPaletteSetDefault();
        apiEngine().mru.Clear();
        // The allowed extensions are emptied separately from the files, so that each test starts
        // with neither.
        apiEngine().mru.ClearAllowed();
        // A code left by an earlier export stays through all of these.
        apiState().errorCode = CAD_ERR_NOTAG;
    }
    void TearDown() override
    {
        // Checked once after the test's body, so an export that sets or clears the code fails the
        // test that called it.
        EXPECT_EQ(apiState().errorCode, CAD_ERR_NOTAG);
        dbPaletteSetDefault();
        apiEngine().mru.Clear();
    }
};

} // namespace

TEST_F(ApiColorFilletMru, ColourTextsGiveTheirComponentsIndexesAndValues)
{
    // The expected answers for one text. The three components are what the single readers give,
    // which is 0 for a text that is not RGB. `parses` is the answer of zvColorToVal, `kind` is 1
    // for RGB and 0 for an index, and `valueIndex` stays 0 for RGB although `index` then gives the
    // nearest palette entry.
    struct Case {
        const char16_t* text;
        int32_t isRgb;
        int32_t red;
        int32_t green;
        int32_t blue;
        int32_t index;
        int32_t parses;
        int32_t kind;
        int32_t valueIndex;
    };
    // The rows for "255,0,0" and "red" expect index 1, which rests on the default palette. The red
    // component is in the lowest byte.
    const uint32_t red = dbState().palette[1];
    ASSERT_EQ(red & 0xFF, 255u);
    const Case cases[] = {
        {u"255,0,0", 1, 255, 0, 0, 1, 1, 1, 0},
        {u"0, 128, 255", 1, 0, 128, 255, dbColorNearestIndex(dbRgb(0, 128, 255)), 1, 1, 0},
        {u"red", 0, 0, 0, 0, 1, 1, 0, 1},
        {u"ByLayer", 0, 0, 0, 0, 256, 1, 0, 256},
        {u"256", 0, 0, 0, 0, 256, 1, 0, 256},
        {u"ByBlock", 0, 0, 0, 0, 0, 1, 0, 0},
        {u"12", 0, 0, 0, 0, 12, 1, 0, 12},
        // Not a colour: the foreground for the readers, nothing for the value.
        {u"puce", 0, 0, 0, 0, 7, 0, 0, 0},
        {u"300,0,0", 0, 0, 0, 0, 7, 0, 0, 0},
        {u"", 0, 0, 0, 0, 7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Narrows unit by unit for the trace, which is enough because the texts are plain ASCII.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(zvColorIsRGB(CfmZ(c.text)), c.isRgb);
        EXPECT_EQ(zvColorGetRed(CfmZ(c.text)), c.red);
        EXPECT_EQ(zvColorGetGreen(CfmZ(c.text)), c.green);
        EXPECT_EQ(zvColorGetBlue(CfmZ(c.text)), c.blue);
        EXPECT_EQ(zvColorGetIndex(CfmZ(c.text)), c.index);
        // Values no successful call gives, so it can be seen that a text that fails to parse
        // leaves the outputs as they were.
        int32_t kind = -1;
        int32_t index = -1;
        int32_t r = -1;
        int32_t g = -1;
        int32_t b = -1;
        EXPECT_EQ(zvColorToVal(CfmZ(c.text), &kind, &index, &r, &g, &b), c.parses);
        if (!c.parses) {
            EXPECT_EQ(kind, -1);
            EXPECT_EQ(r, -1);
            continue;
        }
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(index, c.valueIndex);
        // Compared for RGB texts only. For an index the table holds the readers' zeros, while
        // zvColorToVal gives the palette's colour for that index, as the check of "5" below shows.
        if (c.isRgb) {
            EXPECT_EQ((std::array{r, g, b}), (std::array{c.red, c.green, c.blue}));
        }
    }
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    // The kind and the index may be null when the caller wants only the components. Entry 5 is
    // masked because only its RGB bits can be compared.
    ASSERT_EQ(zvColorToVal(CfmZ(u"5"), nullptr, nullptr, &r, &g, &b), 1);
    EXPECT_EQ(dbRgb(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b)),
              dbState().palette[5] & kDbColorRgbMask);
}

TEST_F(ApiColorFilletMru, OnlyChangeablePaletteEntriesTakeComponentsInRange)
{
    // A copy of the whole palette, so the comparison after the loop also catches a refused call
    // that changed some other entry.
    const DbPalette before = dbState().palette;
    struct Case {
        int32_t index;
        int32_t r;
        int32_t g;
        int32_t b;
    };
    // The first four fail by their index, with components that are in range. The last three use 9,
    // which does take a colour below, and put one component out of range in each position in turn.
    const Case refused[] = {{0, 1, 2, 3}, {7, 1, 2, 3}, {256, 1, 2, 3}, {-1, 1, 2, 3},
                            {9, 256, 0, 0}, {9, 0, -1, 0}, {9, 0, 0, 1000}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(zvColorSetPalette(c.index, c.r, c.g, c.b), 0);
    }
    EXPECT_EQ(dbState().palette, before);

    ASSERT_EQ(zvColorSetPalette(9, 10, 20, 30), 1);
    int32_t r = -1;
    int32_t g = -1;
    int32_t b = -1;
    ASSERT_EQ(zvColorGetPalette(9, &r, &g, &b), 1);
    EXPECT_EQ((std::array{r, g, b}), (std::array{10, 20, 30}));
    // The nearest index of an RGB text follows the changed palette.
    EXPECT_EQ(zvColorGetIndex(CfmZ(u"10,20,30")), 9);
    // A refused read does write its outputs, setting them to 0; the -1 put in before each call
    // proves it.
    for (const int32_t index : {0, 7, 256}) {
        r = g = b = -1;
        EXPECT_EQ(zvColorGetPalette(index, &r, &g, &b), 0);
        EXPECT_EQ((std::array{r, g, b}), (std::array{0, 0, 0}));
    }
}

TEST_F(ApiColorFilletMru, FilletsOfPerpendicularAcuteAndParallelLines)
{
    // Start values that show whether a refused call writes to the point: x must still be 42
    // afterwards.
    double x = 42;
    double y = 42;
    // The lines y = 0 and y = 1 never meet, so they are refused, and with no lines set neither a
    // point nor a fillet can be had.
    EXPECT_EQ(zvFilletSetLines(0, 0, 10, 0, 0, 1, 10, 1), 0);
    EXPECT_EQ(zvFilletGetPoint(0, &x, &y), 0);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(zvFillet(1, 0, 0), 0);

    // Perpendicular lines meeting at the origin, radius 1: tangent points 1 from the corner.
    ASSERT_EQ(zvFilletSetLines(10, 0, 0, 0, 0, 0, 0, 10), 1);
    ASSERT_EQ(zvFillet(1, 0, 0), 1);
    for (const int32_t i : {1, 3}) {
        ASSERT_EQ(zvFilletGetPoint(i, &x, &y), 1);
        EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-9);
    }
    ASSERT_EQ(zvFilletGetPoint(2, &x, &y), 1);
    EXPECT_NEAR(std::hypot(x - 1, y - 1), 1.0, 1e-9);
    EXPECT_EQ(zvFilletGetPoint(7, &x, &y), 0);

    // An acute corner of 60 degrees by its tangent length: r = t tan(30 degrees).
    const double c = std::cos(std::numbers::pi / 3);
    const double s = std::sin(std::numbers::pi / 3);
    // The second line ends at (5, 8.66). A tangent length of 2 puts the first tangent point at (2,
    // 0) and the centre straight above it, at a height of r = 2 tan 30°, about 1.155.
    ASSERT_EQ(zvFilletSetLines(10, 0, 0, 0, 0, 0, 10 * c, 10 * s), 1);
    ASSERT_EQ(zvFillet(0, 0, 2), 1);
    ASSERT_EQ(zvFilletGetPoint(1, &x, &y), 1);
    EXPECT_NEAR(x, 2.0, 1e-9);
    EXPECT_NEAR(y, 0.0, 1e-12);
    ASSERT_EQ(zvFilletGetPoint(2, &x, &y), 1);
    const double r = 2 * std::tan(std::numbers::pi / 6);
    // The arc's middle lies on the bisector, r from its centre.
    EXPECT_NEAR(std::hypot(x - 2, y - r), r, 1e-9);

    // Nothing to fillet by: 0, and the points of the fillet before are not read as this one's.
    EXPECT_EQ(zvFillet(0, 0, 0), 0);
    EXPECT_EQ(zvFilletGetPoint(1, &x, &y), 0);
    EXPECT_EQ(zvFilletGetPoint(5, &x, &y), 0);
}

TEST_F(ApiColorFilletMru, TheRecentFilesListThroughTheExports)
{
    EXPECT_EQ(zvMru_AddFile(CfmZ(u"C:\\d\\a.zvd"), 1), 1);
    EXPECT_EQ(zvMru_AddFile(CfmZ(u""), 1), 0);
    EXPECT_EQ(zvMru_HasImage(CfmZ(u"C:\\d\\a.zvd")), 0);

    // The image by pointer-sized address and byte count; nothing for a missing file or no bytes.
    const std::vector<uint8_t> image(5000, 0xAB);
    // The second refusal below is for b.zvd, which was never added: an image does not bring its
    // file into the list.
    EXPECT_EQ(zvMru_SetImage(CfmZ(u"C:\\d\\a.zvd"), image.data(), static_cast<intptr_t>(image.size())), 1);
    EXPECT_EQ(zvMru_HasImage(CfmZ(u"C:\\d\\a.zvd")), 1);
    EXPECT_EQ(zvMru_SetImage(CfmZ(u"C:\\d\\b.zvd"), image.data(), 10), 0);
    EXPECT_EQ(zvMru_SetImage(CfmZ(u"C:\\d\\a.zvd"), nullptr, 10), 0);
    EXPECT_EQ(zvMru_SetImage(CfmZ(u"C:\\d\\a.zvd"), image.data(), -1), 0);
    // The preview is copied into the caller's buffer, which has to be sized beforehand; the answer
    // is the number of bytes.
    std::vector<uint8_t> back(image.size());
    EXPECT_EQ(apiEngine().mru.GetPreview(u"C:\\d\\a.zvd", back), static_cast<int64_t>(image.size()));
    EXPECT_EQ(back, image);

    // A file without a stored view answers 0 and sets all four values to 0, so the nines must
    // disappear. A file that is not in the list does the same.
    double v[4] = {9, 9, 9, 9};
    EXPECT_EQ(zvMru_GetViewRect(CfmZ(u"C:\\d\\a.zvd"), &v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ((std::array{v[0], v[1], v[2], v[3]}), (std::array{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(zvMru_SetViewRect(CfmZ(u"C:\\d\\a.zvd"), 0, 0, 0, 0), 0);
    EXPECT_EQ(zvMru_SetViewRect(CfmZ(u"C:\\d\\b.zvd"), 0, 0, 1, 1), 0);
    // The corners are given the wrong way round and come back ordered, the smaller x and y first:
    // 5, 8, 1, 2 becomes 1, 2, 5, 8.
    ASSERT_EQ(zvMru_SetViewRect(CfmZ(u"C:\\d\\a.zvd"), 5, 8, 1, 2), 1);
    ASSERT_EQ(zvMru_GetViewRect(CfmZ(u"C:\\d\\a.zvd"), &v[0], &v[1], &v[2], &v[3]), 1);
    EXPECT_EQ((std::array{v[0], v[1], v[2], v[3]}), (std::array{1.0, 2.0, 5.0, 8.0}));
    v[0] = 9;
    EXPECT_EQ(zvMru_GetViewRect(CfmZ(u"C:\\d\\none.zvd"), &v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ(v[0], 0.0);

    // Extensions: one that does not fit is refused, an empty text empties the list.
    EXPECT_EQ(zvMru_EnableFileExt(CfmZ(u"zvd")), 1);
    EXPECT_EQ(zvMru_EnableFileExt(CfmZ(u"ninechars")), 0);
    // Asked for in capitals after being added in small letters, so case does not matter.
    EXPECT_TRUE(apiEngine().mru.IsAllowed(u"ZVD"));
    // A null text empties the list of extensions just as an empty one does, and counts as success.
    EXPECT_EQ(zvMru_EnableFileExt(nullptr), 1);
    EXPECT_FALSE(apiEngine().mru.IsAllowed(u"zvd"));
}

TEST_F(ApiColorFilletMru, TheListIsSavedToAndLoadedFromItsFile)
{
    const std::string folder = ::testing::TempDir();
    const std::u16string path = std::u16string(folder.begin(), folder.end()) + u"cfm_recent.mru";
    std::error_code ignored;
    // A file left by an earlier run would make the first load succeed. A missing file is no
    // problem here, so the error is ignored.
    std::filesystem::remove(std::filesystem::path(path), ignored);
    EXPECT_EQ(zvMru_Load(CfmZ(path.c_str())), 0);
    // Saving takes no path; it writes to the file name held by the list.
    apiEngine().mru.SetFileName(path);
    ASSERT_EQ(zvMru_AddFile(CfmZ(u"C:\\d\\a.zvd"), 0), 1);
    ASSERT_EQ(zvMru_AddFile(CfmZ(u"C:\\d\\b.zvd"), 1), 1);
    ASSERT_EQ(zvMru_Save(), 1);
    // Emptied first, so the two entries counted below can only have come from the file.
    apiEngine().mru.Clear();
    ASSERT_EQ(zvMru_Load(CfmZ(path.c_str())), 1);
    ASSERT_EQ(apiEngine().mru.Count(), 2u);
    // The file added last stands first, and it kept the 1 it was added with as its use of the
    // view.
    EXPECT_EQ(apiEngine().mru.First()->fileName, u"C:\\d\\b.zvd");
    EXPECT_TRUE(apiEngine().mru.First()->useView);
}

TEST_F(ApiColorFilletMru, TheDialogCopiesTheChosenNameOnlyWhenItFits)
{
    CYqScriptedAnswers answers;
    // The scope refers to the answers, so they are declared first and outlive it.
    YqAnswersScope scope(answers);
    const auto choose = [&](const std::u16string& name) {
        // Stands in for the user: the answer writes the name into the dialog's data and closes it
        // with OK. The name is captured by value because the answer runs later, inside the export.
        answers.ExpectDialog(kIdOk, [name](void* data) { static_cast<DlgRecentFilesData*>(data)->fileName = name; });
    };
    const std::u16string name = u"C:\\d\\chosen.zvd";
    // One unit more than the name for its terminating zero, which is the smallest size that is
    // accepted.
    std::vector<char16_t> buffer(name.size() + 1, u'x');
    choose(name);
    ASSERT_EQ(zvMru_Dialog(0, 0, reinterpret_cast<ZVCHAR*>(buffer.data()), static_cast<int32_t>(buffer.size())), 1);
    EXPECT_EQ(std::u16string(buffer.data()), name);

    // One unit short: nothing written past the buffer, the buffer empty.
    std::vector<char16_t> shorter(name.size() + 1, u'x');
    choose(name);
    // The buffer is really one unit longer than the size passed, so the last 'x' shows whether
    // anything was written beyond the stated end.
    EXPECT_EQ(zvMru_Dialog(0, 0, reinterpret_cast<ZVCHAR*>(shorter.data()), static_cast<int32_t>(name.size())), 0);
    EXPECT_EQ(shorter[0], u'\0');
    EXPECT_EQ(shorter[name.size()], u'x');

    // Cancelling empties the buffer too, so the caller never reads back an old name.
    answers.ExpectDialog(kIdCancel);
    buffer.assign(buffer.size(), u'x');
    EXPECT_EQ(zvMru_Dialog(0, 0, reinterpret_cast<ZVCHAR*>(buffer.data()), static_cast<int32_t>(buffer.size())), 0);
    EXPECT_EQ(buffer[0], u'\0');
    // The dialog was shown in all three cases, also where the chosen name did not fit.
    ASSERT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgRecentFilesName);
}
