// The program's own script applications (app/kelvaro/data/Applications) with the program's
// libraries: every shipped project opens and compiles; Tangential Line draws the outer tangents of
// the two selected circles and Bolt Circle its flange on the CAM layers, each as one undo step, and
// each tells the user what is missing.
#include "app/scripting/tests/ap_script_run.h"
#include "app/scripting/tests/pp_nc_check.h"
#include "app/scripting/tests/pp_test_fixture.h"

#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_attach.h"
#include "platform/scripter/scproject.h"
#include "platform/scripter/scstate.h"
#include "zv_test_paths.h"

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs script projects against a drawing that has no window and checks the entities they leave,
// the messages they show and what one undo takes back. The fixture registers its drawing and block
// as the current document, which is how the scripts find them, and Run opens, compiles and
// executes a project by name. Messages hooks into the script engine's message seam and collects
// the texts in shown. That list grows over all runs of one test, so the expected counts are
// running totals.
class Messages final : public TScMessageSeam {
public:
    Messages() { ScSetMessageSeam(this); }
    // Resets the seam to null, not to an earlier receiver, so two instances must not overlap.
    ~Messages() override { ScSetMessageSeam(nullptr); }
    // The seam holds this object's address; a copy's destructor would unhook the original.
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    void ShowMessage(std::u16string_view text) override { shown.emplace_back(text); }
    std::vector<std::u16string> shown;
};

// Folder and project file share the name: TanLine gives TanLine/TanLine.ssproj.
fs::path ProjectOf(const std::string& name) { return fs::path(zvApplicationsFolder) / name / (name + ".ssproj"); }

// A drawing with the CAM layers registered as the current document (without a window).
class ShippedApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        apRegisterLibraries();
        ksAttachEngine();
        drawing = PpJobWorld::NewDrawing();
        block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
        RegisterDocumet(u"", 0, drawing, block, nullptr);
    }
    void TearDown() override
    {
        // The document is unregistered before its drawing is deleted, so the registration never
        // holds a dead handle.
        RegisterDocumet(u"", 0, 0, 0, nullptr);
        zvDeleteDrawing(drawing);
    }
    void Run(const std::string& name)
    {
        TatScriptProject project;
        // The && chain stops at the first step that fails, so LastError describes that step. A
        // failed ASSERT leaves Run but not the calling test, which goes on with its next
        // statement.
        ASSERT_TRUE(project.Open(ProjectOf(name)) && project.Compile() && project.Execute())
            << ApAscii(project.LastError().unit) << "(" << project.LastError().line << "): "
            << ApAscii(project.LastError().message);
    }
    // Keeps the block's order, which the tests use to tell older entities from newly drawn ones by
    // index.
    std::vector<ZVHANDLE> Entities(int32_t type) const
    {
        std::vector<ZVHANDLE> found;
        for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
            if (zvPropGetInt(e, CAD_PROP_ENT_TYPE) == type)
                found.push_back(e);
        return found;
    }
    // Distance from a point to the endless line through the two ends: cross product over length.
    // For (0,10)-(50,10) and the point (0,0) that is 500 / 50 = 10.
    static double Distance(ZVHANDLE line, double x, double y)
    {
        const double x0 = zvPropGetFloat(line, CAD_PROP_LINE_X0), y0 = zvPropGetFloat(line, CAD_PROP_LINE_Y0);
        const double x1 = zvPropGetFloat(line, CAD_PROP_LINE_X1), y1 = zvPropGetFloat(line, CAD_PROP_LINE_Y1);
        return std::abs((x1 - x0) * (y0 - y) - (x0 - x) * (y1 - y0)) / std::hypot(x1 - x0, y1 - y0);
    }

    // As a member it is hooked in before SetUp and unhooked after TearDown.
    Messages messages;
    ZVHANDLE drawing = 0;
    ZVHANDLE block = 0;
};

TEST(ShippedApplications, EveryProjectOpensAndCompilesWithTheProgramsLibraries)
{
    apRegisterLibraries();
    int projects = 0;
    // Each entry of the folder is taken as a project, so a stray file there fails the test.
    for (const fs::directory_entry& folder : fs::directory_iterator(zvApplicationsFolder)) {
        const std::string name = folder.path().filename().string();
        TatScriptProject project;
        EXPECT_TRUE(project.Open(ProjectOf(name)) && project.Compile())
            << name << ": " << ApAscii(project.LastError().unit) << "(" << project.LastError().line
            << "): " << ApAscii(project.LastError().message);
        ++projects;
    }
    // Keeps an empty folder from passing, as the loop would then check nothing.
    EXPECT_GE(projects, 2);
}

TEST_F(ShippedApplication, TangentialLineDrawsTheOuterTangentsOfTheTwoSelectedCirclesAsOneUndoStep)
{
    const ZVHANDLE small = zvBlockAddCircle(block, 0, 0, 10, 0);
    // One of the pair is an arc, so both accepted kinds are covered.
    const ZVHANDLE large = zvBlockAddArc(block, 50, 5, 20, 0, 3);
    zvBlockAddLine(block, -30, -30, -20, -30);
    // Nothing selected, then one circle and a line: the user is told what to select.
    Run("TanLine");
    zvBlockSelectEnt(block, small, 1);
    // The last entity is still the line, because the first run drew nothing.
    zvBlockSelectEnt(block, zvBlockGetLastEnt(block), 1);
    Run("TanLine");
    ASSERT_EQ(messages.shown.size(), 2u);
    // rfind from position 0 tests for a prefix.
    EXPECT_EQ(messages.shown[0].rfind(u"Tangential Line: select two circles or arcs", 0), 0u);
    EXPECT_EQ(messages.shown[1], messages.shown[0]);
    ASSERT_EQ(Entities(CAD_ENT_LINE).size(), 1u);

    // Relies on the refused run having kept the selection: the small circle is still selected, so
    // this completes the pair.
    zvBlockSelectEnt(block, large, 1);
    Run("TanLine");
    EXPECT_EQ(messages.shown.size(), 2u);
    const std::vector<ZVHANDLE> lines = Entities(CAD_ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    // lines[0] is the line drawn by the test. A line touches a circle when its distance from the
    // centre equals the radius, here 10 and 20.
    for (const ZVHANDLE line : {lines[1], lines[2]}) {
        EXPECT_NEAR(Distance(line, 0, 0), 10, 1e-9);
        EXPECT_NEAR(Distance(line, 50, 5), 20, 1e-9);
    }
    EXPECT_EQ(zvBlockGetFirstSel(block), 0);
    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    // One undo goes from 3 lines back to 1, so both tangents were a single step.
    EXPECT_EQ(Entities(CAD_ENT_LINE).size(), 1u);

    // A circle inside the other has no common tangent.
    const ZVHANDLE inner = zvBlockAddCircle(block, 51, 5, 5, 0);
    // Clears whatever the undo left selected. The centres are 1 apart and the radii differ by 15,
    // so the inner circle lies wholly inside.
    zvBlockUnselect(block);
    zvBlockSelectEnt(block, inner, 1);
    zvBlockSelectEnt(block, large, 1);
    Run("TanLine");
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2], u"Tangential Line: the two circles have no common tangent (one lies inside the other).");
    EXPECT_EQ(Entities(CAD_ENT_LINE).size(), 1u);
}

TEST_F(ShippedApplication, BoltCircleDrawsAFlangeOnTheCamLayersAsOneUndoStep)
{
    // Must outlive the undo below, showing that just the flange is taken back.
    zvBlockAddLine(block, 0, 0, 120, 0);
    Run("BoltCircle");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              u"Bolt Circle: a flange of 80 mm with 6 holes of 8 mm on a 60 mm pitch circle at (200, 40).");
    // The holes first, then the outline; every circle clockwise, as its layer says.
    const std::vector<ZVHANDLE> circles = Entities(CAD_ENT_CIRCLE);
    // Six holes and one outline. The message gives diameters, the checks radii: 80, 8 and 60 mm
    // become 40, 4 and 30.
    ASSERT_EQ(circles.size(), 7u);
    for (const ZVHANDLE circle : circles) EXPECT_GT(zvPropGetBool(circle, CAD_PROP_CIRCLE_DIRCW), 0);
    EXPECT_EQ(PpJobWorld::CamLayerOf(circles[6]), u"Outercontour-Clockwise");
    EXPECT_EQ(zvPropGetFloat(circles[6], CAD_PROP_CIRCLE_RADIUS), 40);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(PpJobWorld::CamLayerOf(circles[i]), u"Innercontour-Clockwise");
        EXPECT_EQ(zvPropGetFloat(circles[i], CAD_PROP_CIRCLE_RADIUS), 4);
        EXPECT_NEAR(std::hypot(zvPropGetFloat(circles[i], CAD_PROP_CIRCLE_X) - 200,
                               zvPropGetFloat(circles[i], CAD_PROP_CIRCLE_Y) - 40),
                    30, 1e-9);
    }
#ifndef _WIN32
    // The sample machine cuts it with the kerf in the scrap, turning nothing.
    if (PpRs274Installed()) {
        // The contours are read from the drawn block, and the program made from them is checked
        // against the same contours.
        const std::vector<KsCamContour> flange = PpContoursOf(block);
        PpJobWorld world(false);
        const fs::path program = PpSampleProgram(world, flange, "boltcircle");
        EXPECT_EQ(PpRs274Check(program, flange, 1, kPpSampleKerf), "ok: 7 contours");
    }
#endif
    ASSERT_EQ(zvDrwUndo(drawing, 0), 1);
    EXPECT_TRUE(Entities(CAD_ENT_CIRCLE).empty());
    EXPECT_EQ(Entities(CAD_ENT_LINE).size(), 1u);

    // Without a document there is nothing to draw into.
    RegisterDocumet(u"", 0, 0, 0, nullptr);
    // Run also demands that the script ends normally here, with a message and no run-time error.
    Run("BoltCircle");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], u"Bolt Circle: open or make a drawing first.");
}

} // namespace
