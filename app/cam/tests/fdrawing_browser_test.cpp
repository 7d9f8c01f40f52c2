// The drawing browser's rules: the reader a file goes through, the preview filled from it, the
// temporary drawings that leave no file behind and touch none of the user's, and Export to CAD
// with the save prompt first.
#include "app/cam/fdrawing_browser.h"
#include "app/cam/cam_contours.h"
#include "app/cam/tests/cam_gcode_test_support.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "platform/dataset/dsvalue.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "zv_test_paths.h"

namespace {

class DrawingBrowserRules : public NcBrowserDrawing {
protected:
    void SetUp() override
    {
        NcBrowserDrawing::SetUp();
        core.emplace(hDrw, 0);
        core->TemporaryFolder = (folder / "temp").u16string();
    }
    void TearDown() override
    {
        core.reset();
        NcBrowserDrawing::TearDown();
    }
    std::u16string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).u16string();
    }
    static std::set<std::filesystem::path> Listing(const std::filesystem::path& where)
    {
        std::set<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(where))
            names.insert(entry.path().filename());
        return names;
    }
    size_t Lines() const
    {
        size_t lines = 0;
        for (const NcDrawnEntity& d : Drawn())
            lines += d.kind == 'L';
        return lines;
    }

    // The sample part's contours in the preview, in order, each led into by one line ending at its
    // start and out of by one line leaving its end, as the sample machine cuts them.
    void ExpectSamplePart() const
    {
        const std::vector<NcDrawnEntity> drawn = Drawn();
        constexpr double close = 1e-4;
        size_t k = 0;
        const auto next = [&](char kind, const std::string& what) -> const NcDrawnEntity* {
            if (k >= drawn.size()) {
                ADD_FAILURE() << what << ": nothing drawn";
                return nullptr;
            }
            const NcDrawnEntity& d = drawn[k++];
            EXPECT_EQ(d.kind == 'C' ? 'A' : d.kind, kind) << what;
            return &d;
        };
        int number = 0;
        for (const KsCamContour& contour : CAM_SamplePart()) {
            const std::string at = "contour " + std::to_string(++number);
            const NcDrawnEntity* in = next('L', at + ", lead-in");
            if (!in) return;
            EXPECT_NEAR(in->ex, contour.x, close) << at;
            EXPECT_NEAR(in->ey, contour.y, close) << at;
            double x = contour.x, y = contour.y;
            for (const KsCamCut& cut : contour.cuts) {
                const NcDrawnEntity* d = next(cut.turn == KsCamCut::kLine ? 'L' : 'A', at);
                if (!d) return;
                EXPECT_NEAR(d->sx, x, close) << at;
                EXPECT_NEAR(d->sy, y, close) << at;
                EXPECT_NEAR(d->ex, cut.x, close) << at;
                EXPECT_NEAR(d->ey, cut.y, close) << at;
                if (cut.turn != KsCamCut::kLine) {
                    EXPECT_NEAR(d->cx, cut.cx, close) << at;
                    EXPECT_NEAR(d->cy, cut.cy, close) << at;
                    EXPECT_EQ(d->direction, cut.turn == KsCamCut::kCw ? edCW : edCCW) << at;
                }
                x = cut.x;
                y = cut.y;
            }
            const NcDrawnEntity* out = next('L', at + ", lead-out");
            if (!out) return;
            EXPECT_NEAR(out->sx, x, close) << at;
            EXPECT_NEAR(out->sy, y, close) << at;
        }
        EXPECT_EQ(k, drawn.size());
    }

    static std::string SampleProgram()
    {
        std::ifstream sample(zvSampleRoadNc, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>());
    }

    std::optional<TDrawingBrowserCore> core;
};

TEST_F(DrawingBrowserRules, ReaderByExtension)
{
    const std::pair<const char16_t*, TDbFileKind> cases[] = {
        {u"a.nc", TDbFileKind::NcProgram},  {u"C:\\x\\B.NC", TDbFileKind::NcProgram}, {u"p.Din", TDbFileKind::NcProgram},
        {u"cut.dat", TDbFileKind::Essi},     {u"cut.DAT", TDbFileKind::Essi},         {u"plan.zvd", TDbFileKind::Drawing},
        {u"plan.dxf", TDbFileKind::Drawing}, {u"noext", TDbFileKind::Drawing},        {u"a.nc.bak", TDbFileKind::Drawing},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(dbFileKind(name), kind) << std::filesystem::path(name).string();
}

TEST_F(DrawingBrowserRules, ProgramsAreReadByTheChosenReader)
{
    TDbReaderSettings kTalmoChosen;
    kTalmoChosen.talmoDinChosen = true;
    struct BrowserCase {
        const char* name;
        std::string file, text;
        TDbReaderSettings settings;
        bool ok;
        size_t lines;
        size_t reported;
    };
    const BrowserCase cases[] = {
        {"G-code reader", "a.nc", "g90\ng1 x10 y0\ng1 x10 y5\n", kTalmoChosen, true, 2, 0},
        {"G-code reader, capitals", "B.NC", "G90\nG1 X10 Y0\n", kTalmoChosen, true, 1, 0},
        // A program that shows no dialect is read as a controller reads it, the box ticked or not.
        {"no dialect", "n.nc", "g1 x10 y0\ng1 x10 y5\n", {}, true, 2, 0},
        {"move table reader", "c.din", "%\nG1 X1,5\n", {atAbsoluteArcCenter, u",", false, false}, true, 1, 0},
        // Numbers with both separators: the one set reads, the others are reported.
        {"move table reader, report", "d.din", "%\nG1 X1,5\nG1 X2.5\n", {atAbsoluteArcCenter, u".", false, false}, true, 1, 1},
        {"empty separator", "e.din", "%\nG1 X1\n", {atAbsoluteArcCenter, u"", false, false}, false, 0, 0},
        {"ESSI hook reads nothing", "f.dat", "G1 X1\n", {}, true, 0, 0},
    };
    for (const BrowserCase& c : cases) {
        const std::set<std::filesystem::path> here = Listing(std::filesystem::current_path());
        const std::u16string file = Write(c.file, c.text);
        EXPECT_EQ(core->LoadFile(file, c.settings), c.ok) << c.name;
        EXPECT_EQ(core->ErrorText().empty(), c.ok) << c.name;
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(core->Report().size(), c.reported) << c.name;
        // A program's preview is named after it, never after the temporary drawing it passed through.
        if (c.ok) {
            EXPECT_EQ(ksDrawingFileName(hDrw), StripFileExt(file) + u".zvd") << c.name;
        }
        // No temporary drawing stays behind, here or in the process's folder.
        EXPECT_TRUE(Listing(folder / "temp").empty()) << c.name;
        EXPECT_EQ(Listing(std::filesystem::current_path()), here) << c.name;
    }
    EXPECT_FALSE(core->LoadFile((folder / "missing.nc").u16string(), {}));
    EXPECT_NE(core->ErrorText().find(u"missing.nc"), std::u16string::npos);
}

// The sample machine's program of the sample drawing, read with the browser's controls as they
// start ("Talmo din" ticked, "Absolute arc center"): the program's marks and arcs choose the move
// table reader with centres relative to the start, and the preview holds the sample part.
TEST_F(DrawingBrowserRules, TheSampleMachinesProgramGivesTheSamplePartWithTheDefaults)
{
    const std::string program = SampleProgram();
    ASSERT_FALSE(program.empty());
    ASSERT_TRUE(core->LoadFile(Write("sample.nc", program), {})) << DsToUtf8(core->ErrorText());
    EXPECT_TRUE(core->Report().empty());
    EXPECT_FALSE(core->Reading().settings.talmoDin);
    EXPECT_EQ(core->Reading().settings.arcType, atRelativeToStart);
    EXPECT_TRUE(core->Reading().source.starts_with(u"Read as word-address G-code, by its marks"));
    ExpectSamplePart();
}

// The sample machine's program of the macro's plate: its hole, a full circle, fits every reading
// of its centre words, so the controller's default holds (relative to the start).
TEST_F(DrawingBrowserRules, AHoleOfTheSampleMachineIsReadWhereItIsWithTheDefaults)
{
    std::ifstream plate(zvMacroPlateNc, std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(plate)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(core->LoadFile(Write("plate.nc", program), {})) << DsToUtf8(core->ErrorText());
    EXPECT_TRUE(core->Report().empty());
    EXPECT_EQ(core->Reading().settings.arcType, atRelativeToStart);
    size_t holes = 0;
    for (const NcDrawnEntity& d : Drawn()) {
        if (d.kind == 'L') continue;
        ++holes;
        EXPECT_NEAR(d.cx, 75, 1e-4);
        EXPECT_NEAR(d.cy, 60, 1e-4);
        EXPECT_NEAR(d.r, 20, 1e-4);
    }
    EXPECT_EQ(holes, 1u);
    EXPECT_EQ(Lines(), 8u); // the plate's four sides and two lead-ins and lead-outs
}

// A program in the output folder of a machine that writes its kind of file is read as that
// machine writes, whatever the controls hold; in another folder, or of another kind, it is not.
TEST_F(DrawingBrowserRules, TheWritingMachineDecidesTheReading)
{
    const std::u16string file = Write("sample.NC", SampleProgram());
    TDbMachineOutput machine{u"Plasma G-code", (folder / "").u16string(), u"G-code programs|*.nc|Text files|*.txt",
                             u".", false, false};
    core->Machines = [&] { return std::vector<TDbMachineOutput>{machine}; };
    const TDbReaderSettings wrong{atRelativeToEnd, u",", true, true};
    ASSERT_TRUE(core->LoadFile(file, wrong)) << DsToUtf8(core->ErrorText());
    EXPECT_NE(core->Reading().source.find(u"as the machine \"Plasma G-code\" writes"), std::u16string::npos);
    EXPECT_EQ(core->Reading().settings, (TDbReaderSettings{atRelativeToStart, u".", false, false}));
    ExpectSamplePart();

    // The machine's own centres win over what the program shows.
    machine.centresAbsolute = true;
    core->LoadFile(file, wrong);
    EXPECT_EQ(core->Reading().settings.arcType, atAbsoluteArcCenter);

    for (const std::u16string& filter : {std::u16string(u"DIN|*.din"), std::u16string(u"")}) {
        machine.fileFilter = filter;
        ASSERT_TRUE(core->LoadFile(file, wrong));
        EXPECT_EQ(core->Reading().source.find(u"machine"), std::u16string::npos);
    }
    machine.fileFilter = u"All|*.*";
    machine.folder = (folder / "temp").u16string();
    ASSERT_TRUE(core->LoadFile(file, wrong));
    EXPECT_EQ(core->Reading().source.find(u"machine"), std::u16string::npos);
}

// A drawing of the user's named as the preview's temporary file once was stays as it is.
TEST_F(DrawingBrowserRules, UsersFilesAreNotTouched)
{
    const std::u16string program = Write("part.nc", "g90\ng1 x10 y0\n");
    std::ofstream(folder / "temp" / "part.zvd") << "mine";
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::ofstream(folder / "part.zvd") << "mine too";
    EXPECT_TRUE(core->LoadFile(program, {}));
    std::filesystem::current_path(cwd);
    std::ifstream first(folder / "temp" / "part.zvd"), second(folder / "part.zvd");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "mine");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "mine too");
    EXPECT_EQ(Listing(folder / "temp").size(), 1u);

    const std::u16string a = dbTemporaryDrawingName((folder / "temp").u16string());
    const std::u16string b = dbTemporaryDrawingName((folder / "temp").u16string());
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(a).parent_path(), folder / "temp");
}

TEST_F(DrawingBrowserRules, ExportAsksFirstAndLeavesNoFile)
{
    ASSERT_TRUE(core->LoadFile(Write("p.nc", "g90\ng1 x10 y0\ng1 x10 y5\n"), {}));
    const ZVHANDLE document = zvCreateDrawing();
    const ZVHANDLE documentBlock = zvDrwGetFirstObject(document, CAD_OBJ_BLOCK);
    zvBlockAddCircle(documentBlock, 0, 0, 1, 0);
    const auto count = [&] {
        size_t n = 0;
        const ZVHANDLE block = zvDrwGetFirstObject(document, CAD_OBJ_BLOCK);
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
            ++n;
        return n;
    };
    std::vector<ZVHANDLE> asked;
    bool answer = false;
    core->AskSaveChanges = [&](ZVHANDLE drawing) {
        asked.push_back(drawing);
        return answer;
    };
    // Cancel in the prompt: the document keeps its content.
    EXPECT_FALSE(core->ExportToCAD(document, 0));
    EXPECT_TRUE(core->ErrorText().empty());
    EXPECT_EQ(count(), 1u);
    answer = true;
    zvPropPutStr(document, CAD_PROP_DRW_FILENAME, cuStrToWChar(u"C:\\parts\\plate.zvd").get());
    zvPropPutBool(document, CAD_PROP_DRW_DIRTY, 0);
    EXPECT_TRUE(core->ExportToCAD(document, 0));
    EXPECT_EQ(count(), 2u);
    // The drawing keeps its name (a save goes there, not to the temporary file), and its new
    // content is a change to save.
    EXPECT_EQ(ksDrawingFileName(document), u"C:\\parts\\plate.zvd");
    EXPECT_EQ(zvPropGetBool(document, CAD_PROP_DRW_DIRTY), 1);
    EXPECT_EQ(asked, (std::vector<ZVHANDLE>{document, document}));
    EXPECT_TRUE(Listing(folder / "temp").empty());
    zvDeleteDrawing(document);

    EXPECT_FALSE(core->ExportToCAD(0, 0));
    EXPECT_FALSE(core->ErrorText().empty());
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
