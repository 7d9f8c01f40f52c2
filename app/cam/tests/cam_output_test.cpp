// The NC output list: numbering, the saved file byte by byte, the CAM layers and the direction
// that falls back to the layer.
#include "app/cam/cam_output.h"
#include "app/cam/tests/cam_test_engine.h"
#include "app/shell/ks_answers.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Checks how printed lines get their number, land in the list CNCDataList points to and are
// written out byte for byte, and how the CAM layers give a figure its direction. The output tests
// share the global state behind camState(), so the fixture resets it before and after each test,
// and the two numbering tests that loop over cases reset it again per case. Files go to a folder
// with a random name that is removed afterwards. The layer tests work on the figures drawing
// instead and read message boxes back from scripted answers.
class CamOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        camResetState();
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("cam_output_" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        camResetState();
        std::error_code error;
        // The overload with an error code does not throw when the folder cannot be removed, so
        // cleaning up cannot fail a test.
        std::filesystem::remove_all(folder, error);
    }
    std::string Read(const std::filesystem::path& file) const
    {
        // Binary mode keeps CR LF as two bytes, which the comparisons of file contents rely on.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path folder;
};

TEST_F(CamOutput, NumberingFollowsPrefixStartAndStep)
{
    struct Case {
        bool on;
        const char16_t* prefix;
        int32_t start, step;
        std::vector<std::string> lines;
        int32_t count;
    };
    // A number is start plus step times the lines numbered so far: 10, 10 + 5, 10 + 2 * 5. A step
    // of 0 repeats the start. The fourth and fifth cases end exactly on the largest and smallest
    // 32-bit value, which must still print. With numbering off the count stays 0.
    const Case cases[] = {
        {true, u"N", 10, 5, {"N10 G00", "N15 G01", "N20 M30"}, 3},
        {true, u"N", 7, 0, {"N7 G00", "N7 G01", "N7 M30"}, 3},
        {true, u"", -10, 10, {"-10 G00", "0 G01", "10 M30"}, 3},
        {true, u"N", 2147483645, 1, {"N2147483645 G00", "N2147483646 G01", "N2147483647 M30"}, 3},
        {true, u"N", -2147483638, -5, {"N-2147483638 G00", "N-2147483643 G01", "N-2147483648 M30"}, 3},
        {false, u"N", 10, 5, {"G00", "G01", "M30"}, 0},
    };
    for (const Case& c : cases) {
        camResetState();
        TCamState& state = camState();
        state.fPrintLineNumber = c.on;
        state.fLineNumPrefix = c.prefix;
        state.fLineNumStart = c.start;
        state.fLineNumStep = c.step;
        for (const char16_t* text : {u"G00", u"G01", u"M30"})
            CAM_PrintLine(text, u"note");
        ASSERT_EQ(CAM_RecordCount(), 3);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*state.CNCDataList)[i].CAMLine, c.lines[i]) << c.start;
            EXPECT_EQ((*state.CNCDataList)[i].Description, u"note");
        }
        EXPECT_EQ(state.fCurrLineCount, c.count);
        EXPECT_TRUE(state.ErrorText.empty());
    }
}

// A number past the 32-bit range fails the output with a clear error, never wraps; the lines
// before it stay and the count does not move.
TEST_F(CamOutput, ANumberPastTheRangeFailsAndKeepsTheLinesBefore)
{
    struct Case {
        int32_t start, step, count;
        std::u16string number;
    };
    // The failing number is start + (count + 1) * step, worked out beyond 32 bits so that the
    // message can name it. Second case: 10 + 214748365 * 10 = 2147483660. Last case: 1 + 3 *
    // 2147483647 = 6442450942.
    const Case cases[] = {
        {2147483647, 1, 0, u"2147483648"},
        {10, 10, 214748364, u"2147483660"},
        {-2147483648, -1, 0, u"-2147483649"},
        {1, 2147483647, 2, u"6442450942"},
    };
    for (const Case& c : cases) {
        camResetState();
        TCamState& state = camState();
        state.fPrintLineNumber = true;
        state.fLineNumPrefix = u"N";
        state.fLineNumStart = c.start;
        state.fLineNumStep = c.step;
        CAM_PrintLine(u"G00", u"");
        ASSERT_EQ(CAM_RecordCount(), 1);
        // The first line took the start value itself, which is in range. Setting the count by hand
        // then reaches the limit without printing millions of lines.
        state.fCurrLineCount = c.count + 1;
        try {
            CAM_PrintLine(u"G01", u"");
            ADD_FAILURE() << c.start << " " << c.step;
        } catch (const ECamError& error) {
            EXPECT_NE(error.Text().find(c.number), std::u16string::npos) << c.start << " " << c.step;
        }
        EXPECT_EQ(CAM_RecordCount(), 1);
        EXPECT_EQ(state.fCurrLineCount, c.count + 1);
    }
}

TEST_F(CamOutput, TheNextNumberIsOnlyLookedAt)
{
    TCamState& state = camState();
    state.fLineNumPrefix = u"N";
    state.fLineNumStart = 100;
    state.fLineNumStep = 10;
    state.fCurrLineCount = 2;
    // 100 + 2 * 10 gives 120, and asking twice gives the same answer because the count is not
    // moved. The number is given even while line numbering is off.
    EXPECT_EQ(CAM_GetNewLineNum(), u"N120");
    EXPECT_EQ(CAM_GetNewLineNum(), u"N120");
    EXPECT_EQ(CAM_FormatOutput(u"X1"), u"X1");
    state.fPrintLineNumber = true;
    EXPECT_EQ(CAM_FormatOutput(u"X1"), u"N120 X1");
    // Unlike CAM_GetNewLineNum, CAM_FormatOutput uses the number up, so the count goes from 2 to
    // 3. It still adds nothing to the list; that is left to CAM_PrintLine.
    EXPECT_EQ(state.fCurrLineCount, 3);
    EXPECT_EQ(CAM_RecordCount(), 0);
}

TEST_F(CamOutput, LongLinesAreCutToTheFileLimitAndReported)
{
    // 255 characters is the longest line that passes unchanged; 256 is the first length that is
    // cut.
    CAM_PrintLine(std::u16string(255, u'X'), u"");
    EXPECT_TRUE(camState().ErrorText.empty());
    CAM_PrintLine(std::u16string(256, u'Y'), u"");
    CAM_PrintLine(u"G00", u"");
    const TCNCDataList& list = *camState().CNCDataList;
    EXPECT_EQ(list[0].CAMLine.size(), 255u);
    EXPECT_EQ(list[1].CAMLine, std::string(255, 'Y'));
    // The G00 printed after the long line must not wipe the message. The space after the 2 keeps a
    // number such as 20 from matching.
    EXPECT_NE(camState().ErrorText.find(u"NC line 2 "), std::u16string::npos);
    // Clearing the list also clears the error text, so a new output does not start with an old
    // message.
    ClearCNCDataList();
    EXPECT_EQ(CAM_RecordCount(), 0);
    EXPECT_TRUE(camState().ErrorText.empty());
}

TEST_F(CamOutput, TheFileHoldsEveryLineWithCrLfInTheCodePageWithoutAMark)
{
    CAM_PrintLine(u"N10 G00 X1.5", u"");
    CAM_PrintLine(u"(Gr\u00FC\u00DFe \u20AC \u4E2D)", u"");
    CAM_PrintLine(u"", u"");
    const std::filesystem::path file = folder / "out.nc";
    ASSERT_TRUE(CAM_SaveToFile(file.u16string()));
    // In the code page the umlaut, the sharp s and the euro sign are the single bytes FC, DF and
    // 80, and a character it lacks becomes a question mark. The literal is split before the e
    // because a hex escape would otherwise take that letter as another digit.
    EXPECT_EQ(Read(file), std::string("N10 G00 X1.5\r\n(Gr\xFC\xDF" "e \x80 ?)\r\n\r\n"));

    // The old entry shows that the strings are replaced and not appended to. The question mark
    // comes back here too, since the list itself holds the converted bytes.
    std::vector<std::u16string> strings{u"old"};
    CAM_SaveToStrings(strings);
    EXPECT_EQ(strings, (std::vector<std::u16string>{u"N10 G00 X1.5", u"(Gr\u00FC\u00DFe \u20AC ?)", u""}));

    // A shorter list replaces the file whole.
    ClearCNCDataList();
    CAM_PrintLine(u"M30", u"");
    ASSERT_TRUE(CAM_SaveToFile(file.u16string()));
    EXPECT_EQ(Read(file), "M30\r\n");
}

TEST_F(CamOutput, AnEmptyListLeavesTheFileAloneAndAFileThatCannotBeWrittenIsAnError)
{
    const std::filesystem::path file = folder / "keep.nc";
    std::ofstream(file, std::ios::binary) << "kept";
    // With nothing to write, saving counts as a success but neither empties an existing file nor
    // creates a new one.
    EXPECT_TRUE(CAM_SaveToFile(file.u16string()));
    EXPECT_EQ(Read(file), "kept");
    const std::filesystem::path absent = folder / "absent.nc";
    EXPECT_TRUE(CAM_SaveToFile(absent.u16string()));
    EXPECT_FALSE(std::filesystem::exists(absent));

    CAM_PrintLine(u"G00", u"");
    // A missing folder is not created on the way: the save returns false and leaves the reason in
    // ErrorText. A path that is itself a folder fails as well.
    EXPECT_FALSE(CAM_SaveToFile((folder / "no such folder" / "x.nc").u16string()));
    EXPECT_NE(camState().ErrorText.find(u"cannot be written: "), std::u16string::npos);
    EXPECT_FALSE(CAM_SaveToFile(folder.u16string()));
}

TEST_F(CamOutput, AScriptsListTakesThePrintedLines)
{
    TCNCDataList other;
    // Printing and counting both follow this pointer, so once it leads to another list the state's
    // own list stays empty.
    camState().CNCDataList = &other;
    CAM_PrintLine(u"G01", u"");
    EXPECT_EQ(other.size(), 1u);
    EXPECT_TRUE(camState().ownList.empty());
    EXPECT_EQ(CAM_RecordCount(), 1);
}

TEST(CamVocabulary, TheValidCharactersAreTheInitialSet)
{
    camResetState();
    std::string valid;
    // Going upward through the byte values makes the expected text come out in byte order. The
    // counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        if (camState().ValidCharSet.test(static_cast<size_t>(c)))
            valid += static_cast<char>(c);
    EXPECT_EQ(valid, " +,-.0123456789FGIJKMNTXYfgijkmnxyz");
}

class CamLayers : public CamFigureDrawing {};

TEST_F(CamLayers, OnlyTheMissingLayersAreAddedAndAllAreHiddenFromTheDialogs)
{
    // One of the five CAM layers exists beforehand, so the first call may add four and the second
    // none.
    ASSERT_NE(zvDrwAddLayer(hDrw, cuStrToWChar(u"Innercontour-Clockwise").get(), nullptr, 0, 0), 0u);
    const int32_t before = zvDrwCountObjects(hDrw, CAD_OBJ_LAYER);
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    CAM_AddCamLayers(hDrw);
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_LAYER), before + 4);
    for (const KsCamLayer& camLayer : kKsCamLayers) {
        const ZVHANDLE layer = zvDrwGetObjectByName(hDrw, CAD_OBJ_LAYER, cuStrToWChar(camLayer.name).get());
        ASSERT_NE(layer, 0u);
        // The layer that was there before must be hidden as well, not just the four new ones.
        EXPECT_GT(zvPropGetBool(layer, CAD_PROP_LAYER_NODLG), 0);
    }
    CAM_AddCamLayers(hDrw);
    EXPECT_EQ(zvDrwCountObjects(hDrw, CAD_OBJ_LAYER), before + 4);
    EXPECT_TRUE(answers.Questions().empty());

    // A handle that is no drawing: one message per layer.
    CAM_AddCamLayers(0);
    // No question had been asked up to here, so these five are the failures of this one call, in
    // the order of kKsCamLayers.
    ASSERT_EQ(answers.Questions().size(), 5u);
    EXPECT_EQ(answers.Questions()[0].text, u"Cant add Layer KerfOFF");
    EXPECT_EQ(answers.Questions()[4].text, u"Cant add Layer Outercontour-Counterclockwise");
}

TEST_F(CamLayers, TheLayerGivesTheDirectionOnlyWhenTheFigureHasNone)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    CAM_AddCamLayers(hDrw);
    const auto onLayer = [](ZVHANDLE entity, std::u16string_view layer) {
        EXPECT_EQ(zvPropPutStr(entity, CAD_PROP_ENT_LAYER, cuStrToWChar(layer).get()), 1) << std::string(layer.begin(), layer.end());
        // Reading the layer back makes sure that a wrong direction further down does not come from
        // a layer that was never set.
        EXPECT_EQ(CamText(zvPropGetStr(entity, CAD_PROP_ENT_LAYER)), layer);
    };
    struct Case {
        int32_t id;
        std::u16string_view layer;
        TEntDirection direction;
    };
    // A line has no direction of its own, so the layer decides, inner and outer contours alike;
    // KerfOFF and layer 0 give none. An arc keeps its own direction against the layer: the
    // clockwise arc stays edCW on a counterclockwise layer.
    const Case cases[] = {
        {kLine, u"Outercontour-Clockwise", edCW},
        {kLine, u"Innercontour-Clockwise", edCW},
        {kLine, u"Outercontour-Counterclockwise", edCCW},
        {kLine, u"Innercontour-Counterclockwise", edCCW},
        {kLine, u"KerfOFF", edNone},
        {kLine, u"0", edNone},
        {kArcCw, u"Innercontour-Counterclockwise", edCW},
        {kArcCcw, u"Outercontour-Clockwise", edCCW},
        {kLineTo10, u"Innercontour-Counterclockwise", edCCW},
    };
    for (const Case& c : cases) {
        onLayer(Entity(c.id), c.layer);
        EXPECT_EQ(CAM_GetFigureDirection(Entity(c.id)), c.direction) << c.id << " " << std::string(c.layer.begin(), c.layer.end());
    }
    // Handle 0 stands for no entity and must give no direction.
    EXPECT_EQ(CAM_GetFigureDirection(0), edNone);
}

} // namespace
