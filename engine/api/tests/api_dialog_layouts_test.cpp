// The dialogs' kept layouts go to the settings file when the engine stops and come back at the
// next start; values a dialog cannot take from the file are not taken.
#include "engine/api/api_dialog_layouts.h"
#include "engine/api/api_settings.h"
#include "engine/api/api_window.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/features/gbr_dialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every saved dialog's kept layout, put back when the test ends.
class KeptLayouts {
public:
    // Copies the layouts by value in the order dlgSavedLayouts() lists them. The position in the
    // vector is the sole link back to a dialog, since no prefix is stored with the copy.
    KeptLayouts()
    {
        for (const DlgSavedLayout& s : dlgSavedLayouts())
            before.push_back(dlgSavedLayout(s.prefix));
    }
    // Walks the same list again and pairs entry i with copy i, so the list must keep its order and
    // length while a KeptLayouts is alive.
    ~KeptLayouts()
    {
        size_t i = 0;
        for (const DlgSavedLayout& s : dlgSavedLayouts())
            dlgSavedLayout(s.prefix) = before[i++];
    }
    // A copy would write the old layouts back a second time, at its own end, over whatever had
    // been set in between.
    KeptLayouts(const KeptLayouts&) = delete;
    KeptLayouts& operator=(const KeptLayouts&) = delete;

private:
    std::vector<DlgKeptLayout> before;
};

// Passes settings through the text of the file and into a fresh ApiSettings, so what comes out is
// what the written keys carry and nothing held in the first object.
ApiSettings Reread(const ApiSettings& written)
{
    const std::string bytes = apiSettingsWrite(written);
    ApiSettings read;
    apiSettingsRead({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, read);
    return read;
}

} // namespace

TEST(ApiDialogLayouts, EveryKeptValueHasItsKeyInTheSettingsFile)
{
    ApiSettings settings;
    // The loop alone proves one direction, that each dialog value has a key. Comparing the count
    // with kSettingsDialogInts proves the other: a key added to the file without a dialog behind
    // it makes the numbers differ.
    size_t values = 0;
    dlgForEachSavedValue([&](const std::u16string& key, int32_t&) {
        ++values;
        EXPECT_NE(apiSettingsDialogValue(settings, key), nullptr) << std::string(key.begin(), key.end());
    });
    EXPECT_EQ(values, kSettingsDialogInts) << "every dialog value of the file belongs to a dialog";
}

TEST(ApiDialogLayouts, ALayoutLeftInOneProcessComesBackInTheNext)
{
    const KeptLayouts keep;
    DlgKeptLayout layers;
    layers.x = 40;
    // Zero is a real position here. A dialog without a place holds -1 instead, as the DGIMG_X line
    // below shows, so a zero must survive the trip unchanged.
    layers.y = 0;
    layers.width = 720;
    layers.height = 380;
    layers.columns[0] = 150;
    layers.columns[12] = 33;
    dlgSavedLayout(kDlgLayoutLayers) = layers;
    DlgKeptLayout parameters;
    parameters.x = 10;
    parameters.y = 20;
    parameters.width = 500;
    parameters.height = 400;
    parameters.splitter = 180;
    parameters.columns[1] = 300;
    dlgSavedLayout(kDlgLayoutDrawingParams) = parameters;
    // Sets a single column and leaves the other fields as they were, which is why the check after
    // reading looks at this column alone and not at the whole layout.
    dlgSavedLayout(kDlgLayoutPlugins).columns[3] = 90;
    dlgSavedLayout(kDlgLayoutImages) = DlgKeptLayout{};

    // The engine stops: the file is written from what the dialogs keep.
    ApiSettings written;
    // Fills the settings from the kept layouts set above. It has to run before the layouts are
    // cleared for the second half of the test.
    apiWindowSettingsTakeDefaults(written);
    const std::string bytes = apiSettingsWrite(written);
    EXPECT_NE(bytes.find("DGLAY_W=720\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("DGDPR_FW=180\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("DGIMG_X=-1\r\n"), std::string::npos) << "a dialog never placed";

    // The next process starts with nothing kept and reads the file.
    for (const DlgSavedLayout& s : dlgSavedLayouts())
        dlgSavedLayout(s.prefix) = DlgKeptLayout{};
    // With the layouts cleared first, equality below can come from the file alone and not from
    // values left in memory.
    ApiSettings read = Reread(written);
    apiWindowSettingsAfterLoad(read);
    EXPECT_EQ(dlgSavedLayout(kDlgLayoutLayers), layers);
    EXPECT_EQ(dlgSavedLayout(kDlgLayoutDrawingParams), parameters);
    EXPECT_EQ(dlgSavedLayout(kDlgLayoutPlugins).columns[3], 90);
    EXPECT_EQ(dlgSavedLayout(kDlgLayoutImages), DlgKeptLayout{});
}

TEST(ApiDialogLayouts, ValuesADialogCannotTakeFromTheFileAreLeft)
{
    const KeptLayouts keep;
    // The size decides whether a layout is taken: with a height of -4 the valid 5, 6 and 300 are
    // dropped too. With a good size, bad columns are dropped one by one: -3 and 99999 become 0
    // while 80 stays. Numbers too large for 32 bits stop at 2147483647.
    const struct {
        const char* what;
        std::string file;
        DlgKeptLayout expected;
    } cases[] = {
        // A file written before the dialogs kept anything holds zeros: nothing is kept.
        {"zeros", "DGTS_X=0\nDGTS_Y=0\nDGTS_W=0\nDGTS_H=0\n", {}},
        {"no height", "DGTS_X=5\nDGTS_Y=6\nDGTS_W=300\nDGTS_H=-4\n", {}},
        {"a size", "DGTS_X=5\nDGTS_Y=6\nDGTS_W=300\nDGTS_H=200\n", {5, 6, 300, 200, 0, {}}},
        {"column widths out of range", "DGTS_W=300\nDGTS_H=200\nDGTS_COLW0=-3\nDGTS_COLW1=99999\nDGTS_COLW2=80\n",
         {0, 0, 300, 200, 0, {0, 0, 80}}},
        {"clamped numbers", "DGTS_X=99999999999\nDGTS_Y=99999999999\nDGTS_W=99999999999\nDGTS_H=1\n",
         {2147483647, 2147483647, 2147483647, 1, 0, {}}},
    };
    // The layout is not reset between cases, so each load must also replace what the case before
    // it left. The last case has to stay last, because its layout is used after the loop.
    for (const auto& c : cases) {
        ApiSettings settings;
        apiSettingsRead({reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()}, settings);
        apiDialogLayoutsAfterLoad(settings);
        EXPECT_EQ(dlgSavedLayout(kDlgLayoutTextStyles), c.expected) << c.what;
    }
    // Held to the screen and the minimum when the dialog opens.
    const DlgRect opened = dlgOpeningRect(dlgSavedLayout(kDlgLayoutTextStyles), {400, 300}, kDlgMinTall,
                                          {0, 0, 1280, 1024}, {0, 0, 1280, 1024});
    // The kept layout is now 2147483647 wide and 1 high, placed far off the screen. The width is
    // held to 1280, which puts the left edge at 0. The height is raised to 299, and the top moves
    // up to 1024 - 299 = 725 so that the bottom edge stays on the screen.
    EXPECT_EQ(opened, (DlgRect{0, 1024 - 299, 1280, 1024}));
    EXPECT_EQ(opened.Height(), kDlgMinTall.height);
}

TEST(ApiDialogLayouts, TheAperturesDialogOpensWhereTheFileLeftItOrCentredAtItsStartSize)
{
    const KeptLayouts keep;
    // Left in one process: its place, size and all ten column widths go to the file at stop.
    DlgKeptLayout left;
    left.x = 130;
    left.y = 0;
    left.width = 812;
    left.height = 455;
    // The widths run from 41 in column 0 to 50 in column 9. Since they all differ, a width written
    // under the wrong key would show.
    for (size_t c = 0; c < kGbrApersColumns; ++c)
        left.columns[c] = 41 + static_cast<int32_t>(c);
    gbrApersKept() = left;
    ApiSettings written;
    apiWindowSettingsTakeDefaults(written);
    const std::string bytes = apiSettingsWrite(written);
    for (const char* line : {"DGAPER_X=130\r\n", "DGAPER_Y=0\r\n", "DGAPER_W=812\r\n", "DGAPER_H=455\r\n",
                             "DGAPER_COLW0=41\r\n", "DGAPER_COLW9=50\r\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
    EXPECT_EQ(bytes.find("DGAPER_COLW10"), std::string::npos) << "the grid has ten columns";
    // gbrApersKept() and this entry are the same storage: the test writes through one name and
    // clears or reads through the other.
    dlgSavedLayout(kDlgLayoutApertures) = DlgKeptLayout{};
    ApiSettings read = Reread(written);
    apiWindowSettingsAfterLoad(read);
    EXPECT_EQ(gbrApersKept(), left) << "read back at the next start";

    // What a file may hold: values the dialog cannot take count as nothing kept.
    DlgKeptLayout centred;
    centred.width = kGbrApersStartWidth;
    centred.height = kGbrApersStartHeight;
    // Column widths are judged apart from place and size: with no usable size the dialog falls
    // back to its start size and loses its place, yet the 120 of column 1 stays.
    DlgKeptLayout widthsOnly = centred;
    widthsOnly.columns[1] = 120;
    // Unlike the text styles dialog, this one answers a missing size with its start size and not
    // with an empty layout. In the widths case -1 and 4097 are dropped and 120 is kept; words and
    // an empty value count like missing keys.
    const struct {
        const char* what;
        std::string file;
        DlgKeptLayout expected;
    } cases[] = {
        {"no keys", "", centred},
        {"zeros of an old file", "DGAPER_X=0\nDGAPER_Y=0\nDGAPER_W=0\nDGAPER_H=0\n", centred},
        {"a negative size", "DGAPER_X=10\nDGAPER_Y=10\nDGAPER_W=-600\nDGAPER_H=400\n", centred},
        {"no size, widths kept", "DGAPER_X=10\nDGAPER_Y=10\nDGAPER_COLW1=120\n", widthsOnly},
        {"widths out of range", "DGAPER_COLW0=-1\nDGAPER_COLW1=120\nDGAPER_COLW2=4097\n", widthsOnly},
        {"not numbers", "DGAPER_X=left\nDGAPER_W=wide\nDGAPER_H=\nDGAPER_COLW1=120\n", widthsOnly},
        {"kept", "DGAPER_X=-1\nDGAPER_Y=-1\nDGAPER_W=700\nDGAPER_H=300\n", {-1, -1, 700, 300, 0, {}}},
    };
    for (const auto& c : cases) {
        // Starts each case from a full layout, so a case that expects the centred default also
        // proves that the old place and widths were wiped.
        dlgSavedLayout(kDlgLayoutApertures) = left;
        ApiSettings settings;
        apiSettingsRead({reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()}, settings);
        apiDialogLayoutsAfterLoad(settings);
        EXPECT_EQ(gbrApersKept(), c.expected) << c.what;
    }
    // Centred when no place is kept, and never smaller than its least size.
    dlgSavedLayout(kDlgLayoutApertures) = DlgKeptLayout{-1, -1, 300, 100, 0, {}};
    const DlgRect screen{0, 0, 1280, 1024};
    // The kept 300 by 100 is raised to the minimum of 599 by 199, then centred: (1280 - 599) / 2
    // gives 340 and (1024 - 199) / 2 gives 412, both rounded down.
    EXPECT_EQ(dlgOpeningRect(gbrApersKept(), {450, 330}, kGbrApersLayout.resize->minimum, screen, screen),
              (DlgRect{340, 412, 340 + 599, 412 + 199}));
}

TEST(ApiDialogLayouts, TheStyleManagersPreviewTextsGoToTheFileAndComeBackCut)
{
    // KeptLayouts does not cover the two preview texts, so they are saved here and put back by
    // hand at the end.
    const std::u16string textBefore = dlgTsPreviewText();
    const std::u16string labelBefore = dlgPsLabelText();
    // Both texts are cut to 63 characters on the way back. The label of 64 is one over the limit,
    // the text of 80 well over it.
    const struct {
        const char* what;
        std::u16string text;
        std::u16string label;
        std::u16string textBack;
        std::u16string labelBack;
    } cases[] = {
        {"as typed", u"Sample 123", u"pt07", u"Sample 123", u"pt07"},
        {"empty: the managers' own on opening", u"", u"", u"", u""},
        {"longer than the edit box", std::u16string(80, u'x'), std::u16string(64, u'y'), std::u16string(63, u'x'),
         std::u16string(63, u'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlgTsPreviewText() = c.text;
        dlgPsLabelText() = c.label;
        ApiSettings settings;
        apiDialogLayoutsTake(settings);
        // A value found in none of the cases, so a text that was not read back shows, the empty
        // one included: an empty string from the file must replace what is there.
        dlgTsPreviewText() = u"changed";
        dlgPsLabelText() = u"changed";
        apiDialogLayoutsAfterLoad(Reread(settings));
        EXPECT_EQ(dlgTsPreviewText(), c.textBack);
        EXPECT_EQ(dlgPsLabelText(), c.labelBack);
    }
    dlgTsPreviewText() = textBefore;
    dlgPsLabelText() = labelBefore;
}

