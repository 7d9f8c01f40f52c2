// The open, save and recent-files rules: the filter with its start type, the save list's order and
// the extension rules, the recent files' colours and the removal asked on a scripted answerer, and
// previews from outside bytes (written as the preview fuzz target's seeds when a corpus is named).
#include "engine/base/yqanswer.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqdib.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files_form.h"
#include "engine/dialogs/dlg_preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The order matters: the first entry is the native type and the fallback, and positions in the
// tests below count from 1 in this list. Each filter ends with a bar so that they can be joined as
// they are.
const std::vector<DlgFileType> kTypes{
    {u"zvd", u"Zorvik drawing  (*.zvd)|*.zvd|"},
    {u"dxf", u"DXF files (*.dxf)|*.dxf|"},
    {u"svgz", u"SVG (*.svgz)|*.svgz|"},
};

TEST(DlgFilesForm, TheOpenDialogStartsOnTheLastUsedType)
{
    struct Case {
        const char16_t* last;
        const char16_t* ext;
        int32_t position;
    };
    // The last type is matched without regard to case and returned as the list spells it, so "DXF"
    // gives "dxf" at position 2. A type not in the list, such as "dwg", falls back to the first.
    // The joined filter stays the same in each case.
    for (const Case& c : {Case{u"dxf", u"dxf", 2}, Case{u"DXF", u"dxf", 2}, Case{u"zvd", u"zvd", 1},
                          Case{u"dwg", u"zvd", 1}, Case{u"", u"zvd", 1}, Case{u"svgz", u"svgz", 3}}) {
        const DlgOpenFilter shown = dlgOpenFilterOf(kTypes, c.last);
        EXPECT_EQ(shown.defaultExt, c.ext);
        EXPECT_EQ(shown.position, c.position);
        EXPECT_EQ(shown.filter, u"Zorvik drawing  (*.zvd)|*.zvd|DXF files (*.dxf)|*.dxf|SVG (*.svgz)|*.svgz|");
    }
    // Positions start at 1, so with three types both 0 and 4 lie outside and give no extension.
    EXPECT_EQ(dlgOpenExtAt(kTypes, 1), u"zvd");
    EXPECT_EQ(dlgOpenExtAt(kTypes, 3), u"svgz");
    EXPECT_EQ(dlgOpenExtAt(kTypes, 0), u"");
    EXPECT_EQ(dlgOpenExtAt(kTypes, 4), u"");
}

TEST(DlgFilesForm, TheSaveListPutsTheOfferedTypeFirstAndTheNameGetsAnExtension)
{
    struct Case {
        const char* what;
        const char16_t* offered;
        const char16_t* firstFilter;
        const char16_t* nameShown;
        const char16_t* typed;
        int32_t position;
        const char16_t* saved;
    };
    // The position counts in the reordered list. Offering an svgz name moves that type to the
    // front, so position 2 is then zvd. A listed extension that was typed wins over the position,
    // as "plan.svgz" does at position 1.
    const Case cases[] = {
        {"an export type's name keeps its type first", u"C:\\a\\plan.DXF", u"DXF files (*.dxf)|*.dxf|", u"C:\\a\\plan",
         u"C:\\a\\plan", 1, u"C:\\a\\plan.dxf"},
        {"an unknown extension puts the native type first", u"C:\\a\\plan.txt", u"Zorvik drawing  (*.zvd)|*.zvd|",
         u"C:\\a\\plan", u"C:\\a\\plan", 1, u"C:\\a\\plan.zvd"},
        {"a listed extension typed stays as typed", u"plan.zvd", u"Zorvik drawing  (*.zvd)|*.zvd|", u"plan",
         u"plan.svgz", 1, u"plan.svgz"},
        {"the second position after a reorder", u"plan.svgz", u"SVG (*.svgz)|*.svgz|", u"plan", u"plan", 2,
         u"plan.zvd"},
        {"a point in a folder is no extension", u"C:\\v1.2\\plan", u"Zorvik drawing  (*.zvd)|*.zvd|",
         u"C:\\v1.2\\plan", u"C:\\v1.2\\plan", 3, u"C:\\v1.2\\plan.svgz"},
        {"a position outside the list takes the first", u"", u"Zorvik drawing  (*.zvd)|*.zvd|", u"", u"x", 9,
         u"x.zvd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DlgSaveFilter shown = dlgSaveFilterOf(kTypes, c.offered);
        // Only the front of the filter is compared, since the offered type is what has to stand
        // there. The size of the order checks that no type was dropped by the move.
        EXPECT_EQ(shown.filter.substr(0, std::u16string(c.firstFilter).size()), c.firstFilter);
        EXPECT_EQ(shown.order.size(), kTypes.size());
        EXPECT_EQ(shown.nameShown, c.nameShown);
        EXPECT_EQ(dlgSaveNameOf(kTypes, shown, c.typed, c.position), c.saved);
    }
}

TEST(DlgFilesForm, RecentFilesShowTheirStateInColour)
{
    constexpr uint32_t white = 0xFFFFFF;
    struct Case {
        const char* what;
        bool exists;
        bool allowed;
        bool selected;
        uint32_t text;
        uint32_t background;
        DlgRecentAction action;
    };
    // The lowest byte of a colour is red and the highest blue, so 0xC8C8FF is a light red and
    // 0xFF9933 a blue. The last case is both missing and not allowed, and being missing decides
    // the action.
    const Case cases[] = {
        {"usable", true, true, false, 0x000000, white, DlgRecentAction::Take},
        {"another extension, light red", true, false, false, 0xC8C8FF, white, DlgRecentAction::AskNotAllowed},
        {"missing, grey", false, true, false, 0xB4B4B4, white, DlgRecentAction::AskMissing},
        {"usable selected, on blue", true, true, true, white, 0xFF9933, DlgRecentAction::Take},
        {"missing selected, on red", false, false, true, 0xC8C8C8, 0x6464FF, DlgRecentAction::AskMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DlgRecentFile file{1, u"C:\\x\\a.zvd", c.exists, c.allowed, 0};
        const DlgRecentColours colours = dlgRecentColoursOf(file, c.selected);
        EXPECT_EQ(colours.text, c.text);
        EXPECT_EQ(colours.background, c.background);
        EXPECT_EQ(dlgRecentActionOf(file), c.action);
    }
    // Either kind of slash ends a folder, and a name without one is returned whole.
    EXPECT_EQ(dlgRecentShortName(u"C:\\drawings/x\\plan.zvd"), u"plan.zvd");
    EXPECT_EQ(dlgRecentShortName(u"plan.zvd"), u"plan.zvd");
}

TEST(DlgFilesForm, OkOnADeadEntryAsksAndRemovesThroughTheHost)
{
    // A copy, not a reference: the host is shared by the whole program, and this puts it back at
    // the end. The function set below refers to the local list of modes and must not stay
    // installed after it is gone.
    DlgFileHost kept = dlgFileHost();
    std::vector<int32_t> modes;
    // Stands in for the real removal: it notes the mode it was asked for and reports 3 removed,
    // the number expected in the closing message.
    dlgFileHost().removeRecent = [&modes](int32_t mode) {
        modes.push_back(mode);
        return 3;
    };
    struct Case {
        const char* what;
        bool exists;
        bool allowed;
        int32_t answer; // 0: nothing asked
        DlgRecentOutcome outcome;
        int32_t mode; // 0: nothing removed
    };
    const Case cases[] = {
        {"a usable file ends the dialog", true, true, 0, DlgRecentOutcome::End, 0},
        {"missing, Yes removes the missing", false, true, kIdYes, DlgRecentOutcome::Removed, kDlgRecentRemoveMissing},
        {"missing, No keeps them", false, true, kIdNo, DlgRecentOutcome::Stay, 0},
        {"not allowed, Yes removes those", true, false, kIdYes, DlgRecentOutcome::Removed,
         kDlgRecentRemoveNotAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modes.clear();
        CYqScriptedAnswers answers;
        const YqAnswersScope scope(answers);
        if (c.answer) {
            answers.ExpectMessageBox(c.answer);
            // Yes leads to a second message with the number removed, which needs an answer of its
            // own. No ends after the first question.
            if (c.answer == kIdYes)
                answers.ExpectMessageBox(kIdOk);
        }
        EXPECT_EQ(dlgRecentConfirm({1, u"a.zvd", c.exists, c.allowed, 0}, 0), c.outcome);
        EXPECT_EQ(modes.size(), c.mode ? 1u : 0u);
        if (c.mode) {
            EXPECT_EQ(modes[0], c.mode);
            ASSERT_EQ(answers.Questions().size(), 2u);
            EXPECT_EQ(answers.Questions()[1].text, u"3 records have been removed");
        }
        // Nothing is asked for a usable file, one question for No and two for Yes.
        EXPECT_EQ(answers.Questions().size(), c.answer == 0 ? 0u : c.answer == kIdYes ? 2u : 1u);
    }
    dlgFileHost() = kept;
}

// A small bitmap file: 3 x 2 pixels, 24 bits.
std::vector<uint8_t> SmallBmp()
{
    // Three pixels of 3 bytes take 9 bytes, and a bitmap row is filled up to a multiple of 4, so
    // each of the two rows takes 12.
    std::vector<uint8_t> pixels(2 * 12, 0);
    pixels[0] = 255;
    CYqDib dib;
    // The height comes before the width here: 2 rows of 3 pixels.
    EXPECT_TRUE(dib.Create(2, 3, 24, pixels, false));
    // The first call has no room to write and returns the size needed; the second fills a buffer
    // of exactly that size and must report the same number.
    std::vector<uint8_t> file(dib.SaveToMemory({}, false));
    EXPECT_EQ(dib.SaveToMemory(file, false), file.size());
    return file;
}

// Packs into a buffer of the largest size possible and then cuts it to what was used. If packing
// fails the result is empty.
std::vector<uint8_t> Packed(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> packed(yqCompressBound(bytes.size()));
    const int64_t size = yqCompress(bytes, packed, 6);
    packed.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return packed;
}

// Does nothing unless the corpus folder is named in the environment, so an ordinary run writes no
// files. The first byte of a seed tells how to read the rest: 0 for a plain image, 1 for a packed
// one.
void WriteSeed(const char* name, uint8_t kind, std::span<const uint8_t> bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path folder = std::filesystem::path(corpus) / "preview";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.put(static_cast<char>(kind));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(DlgPreview, AWholeBitmapIsDrawnAndABadOneGivesNone)
{
    const std::vector<uint8_t> bmp = SmallBmp();
    const std::vector<uint8_t> packed = Packed(bmp);
    WriteSeed("image", 0, bmp);
    WriteSeed("packed", 1, packed);
    CYqDib dib;
    ASSERT_TRUE(dlgPreviewFromImage(bmp, dib));
    EXPECT_EQ(dib.Width(), 3u);
    EXPECT_EQ(dib.Height(), 2u);
    ASSERT_TRUE(dlgPreviewFromPacked(packed, dib));
    EXPECT_EQ(dib.Width(), 3u);
    // Cut at every length, and every 4-byte field lied in: no crash, and a cut image is none.
    for (size_t length = 0; length < bmp.size(); ++length) {
        // The bitmap read before must not remain in the output, so it has to be empty after each
        // refusal.
        EXPECT_FALSE(dlgPreviewFromImage(std::span<const uint8_t>(bmp).first(length), dib)) << length;
        EXPECT_TRUE(dib.Empty());
        // The packed bytes may be fewer than the plain ones, and from then on the whole, valid
        // input is passed. For that reason no result is expected here, only that the call returns.
        dlgPreviewFromPacked(std::span<const uint8_t>(packed).first(std::min(length, packed.size())), dib);
    }
    // The 54 bytes are the 14 of the file header and the 40 of the information header. The four
    // bytes FF FF FF 7F read as 0x7FFFFFFF, the largest signed value, and are placed at each
    // offset from 0 to 50, also across the borders of fields.
    for (size_t at = 0; at + 4 <= 54; ++at) {
        std::vector<uint8_t> lied = bmp;
        lied[at] = lied[at + 1] = lied[at + 2] = 0xFF;
        lied[at + 3] = 0x7F;
        dlgPreviewFromImage(lied, dib);
        dlgPreviewFromPacked(Packed(lied), dib);
    }
    // More than a preview may take unpacked is none, even when it is a bitmap.
    std::vector<uint8_t> big(kDlgPreviewMax + 1, 0);
    std::copy(bmp.begin(), bmp.end(), big.begin());
    EXPECT_FALSE(dlgPreviewFromImage(big, dib));
    // The packed form is judged by what it unpacks to, one byte over the limit, and not by its own
    // length.
    EXPECT_FALSE(dlgPreviewFromPacked(Packed(big), dib));
    EXPECT_FALSE(dlgPreviewFromPacked({}, dib));
}

} // namespace
