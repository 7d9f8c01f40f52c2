// The file tree's NC import: a program read with the chosen settings, a file that cannot be read
// and the lines the reader could not read shown in a message box.
#include "app/cam/cam_nc_import.h"
#include "app/cam/tests/cam_gcode_test_support.h"
#include "app/shell/common_utils.h"

#include <filesystem>
#include <fstream>

namespace {

// Writes NC text to a temporary file, imports it into the drawing's first block and checks two
// results: the entities drawn and the message boxes raised. Both tests put scripted answers in
// force through a KsAnswersScope before importing, because the boxes are read back from there. The
// report text is also checked on its own, from a report filled by hand without a drawing.
class NcTreeImport : public NcReaderDrawing {
protected:
    void Import(const std::string& program, const KsNcSettings& settings)
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "cam_nc_tree_import.nc";
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the import opens it.
        std::ofstream(file, std::ios::binary) << program;
        camImportNcProgram(file.u16string(), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK), settings);
        std::filesystem::remove(file);
    }
};

TEST_F(NcTreeImport, SettingsDecideTheReading)
{
    struct TreeCase {
        const char* name;
        KsNcSettings settings;
        double endX;
        double centreY;
    };
    const TreeCase cases[] = {
        {"absolute, centre absolute", {false, atAbsoluteArcCenter}, 4, 0},
        {"incremental, centre from start", {true, atRelativeToStart}, 6, 0},
        {"centre from end", {false, atRelativeToEnd}, 4, 0},
        {"an arc type out of range reads as absolute centres", {false, 9}, 4, 0},
    };
    for (const TreeCase& c : cases) {
        TearDown();
        SetUp();
        CKsScriptedAnswers answers;
        const KsAnswersScope scope(answers);
        // The first G1 ends at (2,0). Read absolutely, I3 puts the centre at X 3; measured from
        // the end point, 4 - 1 gives 3 as well. In the incremental case X4 ends at 2 + 4 = 6 and
        // I2 puts the centre at 2 + 2 = 4.
        Import("%\nG1 X2\nG3 X4 Y0 I" + std::string(c.settings.arcType == atRelativeToStart && c.settings.incremental ? "2" :
                                                          c.settings.arcType == atRelativeToEnd ? "-1" : "3") + " J0\n",
               c.settings);
        const std::vector<NcDrawnEntity> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 2u) << c.name;
        EXPECT_EQ(drawn[1].kind, 'A') << c.name;
        EXPECT_NEAR(drawn[1].ex, c.endX, 1e-5) << c.name;
        EXPECT_NEAR(drawn[1].cy, c.centreY, 1e-5) << c.name;
        EXPECT_TRUE(answers.Questions().empty()) << c.name;
    }
}

TEST_F(NcTreeImport, ProblemsAreShown)
{
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    Import("G1 X1\nG1 X Y3 (no X)\nG1 X4\n", {});
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"1 line was not read or drawn as written, 1 of them loses a move:\r\nLine 2: G1 X Y3 (no X) (X has no readable number)");
    EXPECT_EQ(Drawn().size(), 3u);

    camImportNcProgram(CamTestFile("no such program.nc"), zvDrwGetFirstObject(hDrw, CAD_OBJ_BLOCK), {});
    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_NE(answers.Questions()[1].text.find(u"no such program.nc"), std::u16string::npos);
    EXPECT_EQ(answers.Questions()[1].style, kKsMbOk | kKsMbIconError);

    // Past the lines a report keeps, the counts are of all.
    TNcReport many;
    // With 25 entries more than the report keeps, a text that counted the kept entries would give
    // wrong totals. Even numbers lose a move, hence count / 2 of them.
    const int32_t count = static_cast<int32_t>(kCamNcReportKept) + 25;
    for (int32_t i = 1; i <= count; ++i)
        many.Add(i, u"x", u"why", i % 2 == 0);
    const std::u16string text = camNcReportText(many);
    EXPECT_TRUE(text.starts_with(cuIntToStr(count) + u" lines were not read or drawn as written, " + cuIntToStr(count / 2) +
                                 u" of them lose moves:"));
    EXPECT_NE(text.find(u"Line 10: x (why)"), std::u16string::npos);
    EXPECT_EQ(text.find(u"Line 11: x"), std::u16string::npos);
    EXPECT_NE(text.find(u"... and " + cuIntToStr(count - 10) + u" more."), std::u16string::npos);
}

} // namespace
