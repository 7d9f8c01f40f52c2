// Palette files as hosts save and load them: named or asked for with the file dialogs, the file's
// name left in the result buffer, the built-in palette by name, and what a cancelled dialog, a
// file that cannot be written or read and a file of another kind leave behind.
#include "engine/api/api_engine.h"
#include "engine/api/api_text.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_palette_file.h"
#include "engine/database/db_state.h"
#include "engine/runtime/api_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Saves and loads the colour palette through the two palette exports, with a scripted answerer in
// place of the file dialogs. The palette lives in the shared database state, so the fixture sets
// it to the defaults around each test. Tests alter an entry before a call, so that a load, a save
// or the lack of one can be seen in the palette, the file's bytes, the result text or the error
// code.
const ZVCHAR* PalZ(const std::u16string& s)
{
    return reinterpret_cast<const ZVCHAR*>(s.c_str());
}

// Read in binary so that line ends are compared as written. A file that cannot be opened yields an
// empty string, not a failure.
std::string PalFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

class ApiPaletteFiles : public ::testing::Test {
protected:
    void SetUp() override { dbPaletteSetDefault(); }
    void TearDown() override { dbPaletteSetDefault(); }

    const ScratchFolder scratch{"zv_api_palette"};
    // Must stand before the scope, which is built from it. Members are destroyed in reverse order,
    // so the scope ends while the answers still exist.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

} // namespace

TEST_F(ApiPaletteFiles, ANamedFileIsWrittenByteForByteAndReadBack)
{
    const std::u16string file = (scratch.Path() / "mine.zvp").u16string();
    // An entry unlike its default makes the file differ from the built-in palette, so the later
    // load has something to bring back.
    dbState().palette[42] = dbRgb(44, 7, 8);
    ASSERT_EQ(zvColorSavePalette(PalZ(file), 0), 1);
    EXPECT_EQ(apiResultText(), file);
    EXPECT_EQ(PalFileBytes(scratch.Path() / "mine.zvp"), dbPaletteFileText(dbState().palette));

    // Going back to the defaults first proves that the value of entry 42 below comes from the file
    // and not from memory.
    ASSERT_EQ(zvColorLoadPalette(PalZ(u"<default>"), 0), 1);
    EXPECT_EQ(dbState().palette, dbPaletteDefaults());
    ASSERT_EQ(zvColorLoadPalette(PalZ(file), 0), 1);
    EXPECT_EQ(apiResultText(), file);
    EXPECT_EQ(dbState().palette[42], dbRgb(44, 7, 8));
    EXPECT_TRUE(answers.Questions().empty()) << "a named file asks nothing";
}

TEST_F(ApiPaletteFiles, AnEmptyNameAsksWithTheFiltersAndCancelLeavesEverything)
{
    const std::u16string file = (scratch.Path() / "asked.zvp").u16string();
    std::u16string saveFilter, loadFilter, saveExt;
    // The function plays the user: it notes what the dialog was offered and fills in the chosen
    // name. The answer 1 accepts the dialog.
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        saveFilter = d->filter;
        saveExt = d->defaultExt;
        d->fileName = file;
    });
    ASSERT_EQ(zvColorSavePalette(PalZ(u""), 0), 1);
    EXPECT_EQ(apiResultText(), file);
    EXPECT_EQ(saveFilter, u"Zorvik color palette  (*.zvp)|*.zvp|");
    EXPECT_EQ(saveExt, u"zvp");

    // The file was saved with the defaults, so a load that works must overwrite this value.
    dbState().palette[5] = dbRgb(1, 1, 1);
    answers.ExpectDialog(1, [&](void* data) {
        auto* d = static_cast<YqFileDialogData*>(data);
        loadFilter = d->filter;
        d->fileName = file;
    });
    ASSERT_EQ(zvColorLoadPalette(PalZ(u""), 0), 1);
    EXPECT_EQ(loadFilter, u"Zorvik color palette  (*.zvp*.xqp)|*.zvp;*.xqp|");
    EXPECT_EQ(dbState().palette[5], dbPaletteDefaults()[5]);

    // Cancelled: error 3, nothing written, nothing read, the result buffer empty.
    for (const bool save : {true, false}) {
        dbState().palette[5] = dbRgb(1, 1, 1);
        // Planted so that the empty result below shows the cancelled call cleared the buffer,
        // rather than that it was empty already.
        apiSetResultText(u"left over");
        apiState().errorCode = 0;
        answers.ExpectDialog(0);
        EXPECT_EQ(save ? zvColorSavePalette(PalZ(u""), 0) : zvColorLoadPalette(PalZ(u""), 0), 0);
        EXPECT_EQ(apiState().errorCode, CAD_ERR_USERCANCEL);
        EXPECT_EQ(apiResultText(), u"");
        EXPECT_EQ(dbState().palette[5], dbRgb(1, 1, 1));
    }
    // Entry 5 was (1, 1, 1) during the cancelled save, so a write would have changed these bytes.
    EXPECT_EQ(PalFileBytes(scratch.Path() / "asked.zvp"), dbPaletteFileText(dbPaletteDefaults()));
}

TEST_F(ApiPaletteFiles, FilesThatCannotBeUsedOrHoldNothingGoodChangeNoEntry)
{
    // Only the missing file is an error. The others load with result 1 but change nothing, even
    // where a line such as "7 9 9 9" follows bad ones. The image bytes need their length of 16
    // given, since a plain string would end at the first zero byte, after 8.
    const struct {
        const char* what;
        const char* name;
        std::string bytes; // written first unless empty
        int32_t result;
        int32_t error;
    } cases[] = {
        {"a missing file", "missing.zvp", "", 0, CAD_ERR_FILELOAD},
        {"an image", "picture.zvp", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, 0},
        {"short and garbage lines", "bad.zvp", "5 1 2\nred green blue\n\n7 9 9 9\n0 1 1 1\n", 1, 0},
        {"a line too long", "long.zvp", "5 1 2 3" + std::string(400, ' ') + "\n", 1, 0},
        {"no line feed", "nolf.zvp", "5 1 2 3", 1, 0},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = scratch.Path() / c.name;
        if (!c.bytes.empty())
            std::ofstream(path, std::ios::binary) << c.bytes;
        apiState().errorCode = 0;
        EXPECT_EQ(zvColorLoadPalette(PalZ(path.u16string()), 0), c.result) << c.what;
        EXPECT_EQ(apiState().errorCode, c.error) << c.what;
        // Since no case may change an entry, the defaults stay the right comparison for each
        // following row.
        EXPECT_EQ(dbState().palette, dbPaletteDefaults()) << c.what;
    }
    // A file that cannot be written: error 6, nothing left behind.
    const std::filesystem::path nowhere = scratch.Path() / "no folder" / "x.zvp";
    apiState().errorCode = 0;
    EXPECT_EQ(zvColorSavePalette(PalZ(nowhere.u16string()), 0), 0);
    EXPECT_EQ(apiState().errorCode, CAD_ERR_FILESAVE);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // An owner that is no window refuses to ask.
    EXPECT_EQ(zvColorSavePalette(PalZ(u""), 0x7FFF1234), 0);
    // Holds for the whole test: named files ask nothing, and the bad owner is turned down before a
    // dialog comes up.
    EXPECT_TRUE(answers.Questions().empty());
}
