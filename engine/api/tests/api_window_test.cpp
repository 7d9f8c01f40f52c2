// Drawing windows through the interface: zvCreateWindow, zvDeleteWindow, zvWndSetBlock and zvWndResize, and
// the window properties 301 to 499 with their defaults, their checks and their refusals.
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_props.h"
#include "engine/api/api_settings.h"
#include "engine/api/api_window.h"
#include "engine/api/tests/api_window_invariants.h"
#include "engine/api/api_text.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqkeep.h"
#include "engine/commands/cmd_draw_xline.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/tests/db_event_test_support.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/wnd_ltrange.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives a drawing window through the exported calls and the property interface, and compares
// answers, error codes and values read back. Rows of identifier, type and value pass through two
// helpers that pick the typed read or write. View windows are made-up handles from a test
// platform. Some settings belong to the process, so the fixture saves them, resets them before it
// creates the window and puts them back after deleting it. Some tests look straight into the
// window, the drawing or the event log to see an effect where it lands.
constexpr double kWndTestPi = 3.141592653589793;
// A NaN fails every ordered comparison, so a check that merely refuses value <= 0 would let it in.
// The refused rows use it for that reason.
constexpr double kWndTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kWndTestInf = std::numeric_limits<double>::infinity();

// View windows the tests make in both builds: distinct fake handles, made only in a parent, and
// the one that last took the focus; the rest as the stand-in does it.
class ApiWndTestPlatform final : public WndStandInPlatform {
public:
    WndNativeHandle EngineModule() const override { return nullptr; }
    // A view exists while its handle is in the set: it is entered here, taken out by DestroyView
    // and looked up by IsWindow.
    YqWindowHandle CreateView(const WndViewCreate& params) override
    {
        // Without a parent there is no view, which gives the tests a window whose view handle is
        // null.
        if (!params.parent)
            return nullptr;
        // The counter grows before it is used and never goes back: the first view is 0x40008, the
        // next 0x40010. A destroyed view's handle is therefore not given out again, and the values
        // are small enough to pass through a 32-bit handle property unchanged.
        next += 8;
        alive.insert(reinterpret_cast<YqWindowHandle>(next));
        return reinterpret_cast<YqWindowHandle>(next);
    }
    bool IsWindow(YqWindowHandle window) const override { return alive.count(window) != 0; }
    void DestroyView(YqWindowHandle window) override { alive.erase(window); }
    // Notes the last request without asking whether the view is alive.
    void Focus(YqWindowHandle window) override { focused = window; }
    // Reports success without starting anything, so no tick arrives from here.
    bool StartTimer(YqWindowHandle, uintptr_t, uint32_t) override { return true; }
    void StopTimer(YqWindowHandle, uintptr_t) override {}

    // Open to the tests: emptying it makes the views vanish without the engine being told.
    std::set<YqWindowHandle> alive;
    YqWindowHandle focused = nullptr;

private:
    uintptr_t next = 0x40000;
};

// Puts the tests' platform in place for the scope.
class ApiWndTestPlatformScope {
public:
    ApiWndTestPlatformScope() = default;
    // A copy would carry a pointer to the platform held by the other scope and outlive it, so
    // copying is ruled out.
    ApiWndTestPlatformScope(const ApiWndTestPlatformScope&) = delete;
    ApiWndTestPlatformScope& operator=(const ApiWndTestPlatformScope&) = delete;

private:
    const WndInstallScope<ApiWndTestPlatform> installed;

public:
    // Declared after the installed scope because it is initialised from it; the two must not
    // change places.
    ApiWndTestPlatform* const platform = &installed.Get();
};

int wndTestParentTag = 0;
// The address of a plain integer serves as the parent. The test platform merely checks that it is
// not null.
void* WndTestParent()
{
    return &wndTestParentTag;
}

// One entry for each typed property call the helpers can make; handles and texts are tested by
// calling their exports directly.
enum class WndVal { Bool, Int, Real };

struct WndPropCase {
    const char* what;
    int32_t id;
    WndVal type;
    // A double holds every 32-bit integer and both switch values exactly, so one field serves the
    // three types.
    double value;
};

// Switches and integers widen to double without loss, so a table can compare each row in the same
// way.
double ReadWndProp(ZVHANDLE h, int32_t id, WndVal type)
{
    switch (type) {
    case WndVal::Bool:
        return zvPropGetBool(h, id);
    case WndVal::Int:
        return zvPropGetInt(h, id);
    case WndVal::Real:
        return zvPropGetFloat(h, id);
    }
    // Reached only by a value outside the enumeration; it also gives the function a result on
    // every path.
    return 0.0;
}

// Passes on the call's own answer, 1 for stored and 0 for refused. A switch is reduced to 0 or 1,
// and an integer is cast, so integer rows must hold whole numbers within 32 bits.
int32_t WriteWndProp(ZVHANDLE h, int32_t id, WndVal type, double value)
{
    switch (type) {
    case WndVal::Bool:
        return zvPropPutBool(h, id, value != 0.0 ? 1 : 0);
    case WndVal::Int:
        return zvPropPutInt(h, id, static_cast<int32_t>(value));
    case WndVal::Real:
        return zvPropPutFloat(h, id, value);
    }
    return 0;
}

// The seed of the window properties' fuzz target, when a folder is named for them: one step of
// 11 bytes per case (identifier - 300, the type with the write bit, 8 bytes of value, a length).
void WriteWndFuzzSeed(const char* name, const std::vector<WndPropCase>& cases)
{
    // Without the variable nothing is written, and the tests that call this run the same either
    // way.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    std::vector<uint8_t> bytes;
    for (const WndPropCase& c : cases) {
        // With the write bit added below, a switch gives 0x80, an integer 0x81 and a real 0x83.
        const uint8_t type = c.type == WndVal::Bool ? 0 : c.type == WndVal::Int ? 1 : 3;
        uint8_t value[8]{};
        if (c.type == WndVal::Real) {
            std::memcpy(value, &c.value, sizeof(double));
        } else {
            // An integer fills the first four of the eight bytes; the rest stay zero from the
            // initialiser.
            const auto integer = static_cast<int32_t>(c.value);
            std::memcpy(value, &integer, sizeof(integer));
        }
        // One byte holds the identifier's distance from 300, so 301 becomes 1 and 499 becomes 199.
        // An identifier above 555 would wrap.
        bytes.push_back(static_cast<uint8_t>(c.id - 300));
        bytes.push_back(static_cast<uint8_t>(0x80 | type));
        bytes.insert(bytes.end(), value, value + 8);
        // The length is 0 because no row carries a text.
        bytes.push_back(0);
    }
    const std::filesystem::path folder = std::filesystem::path(corpus) / "window";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    // The byte count is 11 times the number of rows.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The process-wide values of the window library that the properties write.
struct WndSharedValues {
    bool pickByRect;
    int32_t panStep;
    bool panLineWeights;
    bool panImages;
    bool panFills;
    bool panPixelSize;
    WndLtRange ltRangeDefault;

    // The braces fill the fields by position, so they must follow the order of declaration. A new
    // field has to be added here, in Defaults and in Restore, or it will leak from one test into
    // the next.
    static WndSharedValues Take()
    {
        const WndState& s = wndState();
        return {s.pickByRect, s.panStep, s.panLineWeights, s.panImages, s.panFills, s.panPixelSize, s.ltRangeDefault};
    }
    // Reads the defaults off a newly made state instead of repeating the numbers, so they follow
    // the initialisers of WndState.
    static WndSharedValues Defaults()
    {
        const WndState fresh;
        return {fresh.pickByRect, fresh.panStep,  fresh.panLineWeights, fresh.panImages,
                fresh.panFills,   fresh.panPixelSize, fresh.ltRangeDefault};
    }
    // Writes back these fields and no others. A test that changes another process-wide value, such
    // as the pick box size, has to restore it itself.
    void Restore() const
    {
        WndState& s = wndState();
        s.pickByRect = pickByRect;
        s.panStep = panStep;
        s.panLineWeights = panLineWeights;
        s.panImages = panImages;
        s.panFills = panFills;
        s.panPixelSize = panPixelSize;
        s.ltRangeDefault = ltRangeDefault;
    }
};

// A window in a parent, a drawing, scripted answers; the process-wide values the properties
// reach are put back afterwards.
class ApiWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts without event procedures or log entries left by an earlier test; TearDown does
        // the same for the next one.
        ResetEvents();
        // Must come before the reset below, or the defaults would be saved in place of the values
        // found.
        savedState = WndSharedValues::Take();
        // Other suites of this program start the engine, which takes a range from its settings.
        WndSharedValues::Defaults().Restore();
        // A write to the linetype range also reaches the engine's settings, so they are kept as a
        // whole.
        savedSettings = apiEngine().settings;
        hDrw = zvCreateDrawing();
        ASSERT_NE(hDrw, 0u);
        // Created after the reset, since a new window takes its linetype range from the
        // process-wide default.
        hWnd = zvCreateWindow(WndTestParent(), CAD_WS_DEFAULT);
        ASSERT_NE(hWnd, 0u);
    }
    void TearDown() override
    {
        // A test that deletes the window itself sets the handle to 0, which is refused here
        // without harm. The shared values go back last, when the window that used them is gone.
        zvDeleteWindow(hWnd);
        zvDeleteDrawing(hDrw);
        savedState.Restore();
        apiEngine().settings = savedSettings;
        ResetEvents();
    }

    // Looks the drawing up on each call, because a test may delete it and put a new handle in its
    // place.
    ZvDbDrawing& Drawing() { return *apiFindDrawing(hDrw); }
    ZVHANDLE ModelHandle() { return zvPropGetHandle(hDrw, kDrwPropBlockModel); }

    // First among the members, so it is destroyed last: the platform stays installed until the
    // answers and saved values below it are gone.
    ApiWndTestPlatformScope platformScope;
    ZVHANDLE hDrw = 0;
    ZVHANDLE hWnd = 0;
    CYqScriptedAnswers answers;
    // Refers to the member above it and so must follow it; it is also destroyed first, while the
    // answers still exist.
    YqAnswersScope answersScope{answers};
    WndSharedValues savedState;
    ApiSettings savedSettings;
};

TEST_F(ApiWindow, ANewWindowReadsTheDefaultsOfEverySetting)
{
    // Some identifiers appear twice because the type chooses what is read. The object snap gives
    // its modes as an integer and its switch as a boolean; distance tracking gives its switch as a
    // boolean and its step as a real.
    const WndPropCase cases[] = {
        {"host identifier", CAD_PROP_WND_ID, WndVal::Int, 0},
        {"client width", CAD_PROP_WND_WIDTH, WndVal::Int, kApiWindowWidth},
        {"client height", CAD_PROP_WND_HEIGHT, WndVal::Int, kApiWindowHeight},
        {"rulers without their flag", CAD_PROP_WND_RULERS, WndVal::Bool, 0},
        {"selection", CAD_PROP_WND_SELECT, WndVal::Bool, 1},
        {"box selection", CAD_PROP_WND_SELBYRECT, WndVal::Bool, 1},
        {"no block", CAD_PROP_WND_BLOCK, WndVal::Int, 0},
        {"no drawing", CAD_PROP_WND_DRW, WndVal::Int, 0},
        {"clip-rectangle editing", CAD_PROP_WND_CRECTS_EDIT, WndVal::Bool, 0},
        {"clip rectangles shown", CAD_PROP_WND_CRECTS_VISIBLE, WndVal::Bool, 1},
        {"jump lines", CAD_PROP_WND_JUMPLINES, WndVal::Bool, 0},
        {"magnifier", CAD_PROP_WND_MAGNIFIER, WndVal::Bool, 0},
        {"navigator", CAD_PROP_WND_NAVIGATOR, WndVal::Bool, 0},
        {"background grey", CAD_PROP_WND_COLORBG, WndVal::Int, 0x646464},
        {"cursor colour", CAD_PROP_WND_COLORCURSOR, WndVal::Int, 0x9BE1CD},
        {"foreground white", CAD_PROP_WND_COLORFORE, WndVal::Int, 0xFFFFFF},
        {"information background", CAD_PROP_WND_COLORINFBG, WndVal::Int, 0xC8FFFF},
        {"information border", CAD_PROP_WND_COLORINFBORD, WndVal::Int, 0},
        {"information text", CAD_PROP_WND_COLORINFTEXT, WndVal::Int, 0},
        {"arrow cursor", CAD_PROP_WND_CURSORARROW, WndVal::Bool, 1},
        {"cross cursor", CAD_PROP_WND_CURSORCROSS, WndVal::Bool, 1},
        {"cross size", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 100},
        {"coordinates", CAD_PROP_WND_COORDS, WndVal::Bool, 1},
        {"line-weight mode", CAD_PROP_WND_LWMODE, WndVal::Int, 2},
        {"line-weight scale", CAD_PROP_WND_LWSCALE, WndVal::Real, 0.2},
        {"break points", CAD_PROP_WND_BREAKPOINTS, WndVal::Bool, 0},
        {"break-point numbers", CAD_PROP_WND_BREAKPTNUMS, WndVal::Bool, 0},
        {"alpha blending", CAD_PROP_WND_ALPHABLEND, WndVal::Bool, 0},
        {"standard block frame", CAD_PROP_WND_STDBLKFRAME, WndVal::Bool, 1},
        {"paper drawn", CAD_PROP_WND_DRAWPAPER, WndVal::Bool, 1},
        {"not frozen", CAD_PROP_WND_FROZEN, WndVal::Bool, 0},
        {"view not frozen", CAD_PROP_WND_FROZENVIEW, WndVal::Bool, 0},
        {"no command runs", CAD_PROP_WND_COMMAND, WndVal::Bool, 0},
        {"no command identifier", CAD_PROP_WND_COMMAND, WndVal::Int, 0},
        {"single-entity switch", CAD_PROP_WND_CMDENT1, WndVal::Bool, 0},
        {"no snap modes", CAD_PROP_WND_OSNAP, WndVal::Int, 0},
        {"object snap off", CAD_PROP_WND_OSNAP, WndVal::Bool, 0},
        {"snap menu", CAD_PROP_WND_OSNAPMENU, WndVal::Bool, 1},
        {"ortho", CAD_PROP_WND_ORTHO, WndVal::Bool, 0},
        {"polar tracking", CAD_PROP_WND_PTRACK, WndVal::Bool, 0},
        {"tracking step", CAD_PROP_WND_PTRACK_ANGLE, WndVal::Real, kWndTestPi / 4},
        {"distance tracking", CAD_PROP_WND_PTRACK_DIST, WndVal::Bool, 0},
        {"distance step", CAD_PROP_WND_PTRACK_DIST, WndVal::Real, 1.0},
        {"no base point", CAD_PROP_WND_BASEPT, WndVal::Bool, 0},
        {"grid snap", CAD_PROP_WND_GRIDSNAP, WndVal::Bool, 0},
        {"grid shown", CAD_PROP_WND_GRIDSHOW, WndVal::Bool, 0},
        {"grid step x", CAD_PROP_WND_GRIDDX, WndVal::Real, 1.0},
        {"grid step y", CAD_PROP_WND_GRIDDY, WndVal::Real, 1.0},
        {"grid base x", CAD_PROP_WND_GRIDX0, WndVal::Real, 0.0},
        {"grid base y", CAD_PROP_WND_GRIDY0, WndVal::Real, 0.0},
        {"bold every x", CAD_PROP_WND_GRIDBOLDX, WndVal::Int, 10},
        {"bold every y", CAD_PROP_WND_GRIDBOLDY, WndVal::Int, 10},
        {"grid colour", CAD_PROP_WND_GRIDCOLOR, WndVal::Int, 0x402020},
        {"grid solid", CAD_PROP_WND_GRIDDOTTED, WndVal::Bool, 0},
        {"bold colour", CAD_PROP_WND_GRIDCOLOR2, WndVal::Int, 0x402084},
        {"bold solid", CAD_PROP_WND_GRIDDOTTED2, WndVal::Bool, 0},
        {"snap area off", CAD_PROP_WND_RSNAP, WndVal::Bool, 0},
        {"snap area hidden", CAD_PROP_WND_RSNAPSHOW, WndVal::Bool, 0},
        {"snap area left", CAD_PROP_WND_RSNAPLEF, WndVal::Real, 0.0},
        {"snap area bottom", CAD_PROP_WND_RSNAPBOT, WndVal::Real, 0.0},
        {"snap area right", CAD_PROP_WND_RSNAPRIG, WndVal::Real, 100.0},
        {"snap area top", CAD_PROP_WND_RSNAPTOP, WndVal::Real, 100.0},
        {"snap area width", CAD_PROP_WND_RSNAPW, WndVal::Real, 100.0},
        {"snap area height", CAD_PROP_WND_RSNAPH, WndVal::Real, 100.0},
        {"snap area model colour", CAD_PROP_WND_RSNAPCOLORM, WndVal::Int, 0x202020},
        {"snap area paper colour", CAD_PROP_WND_RSNAPCOLORP, WndVal::Int, 0xDCDCDC},
        {"pan step", CAD_PROP_WND_PANSTEP, WndVal::Int, kWndPanStepStart},
        {"measured point colour", CAD_PROP_WND_MEASCOLORPNT, WndVal::Int, 0x0000FF},
        {"measured line colour", CAD_PROP_WND_MEASCOLORLINE, WndVal::Int, 0xFF0000},
        {"measured line size", CAD_PROP_WND_MEASLINESIZE, WndVal::Int, 2},
        {"measured font size", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, -12},
        {"measured areas filled", CAD_PROP_WND_MEASFILLAREA, WndVal::Bool, 1},
        {"keyboard move", CAD_PROP_WND_KBMOVE_ENABLE, WndVal::Bool, 1},
        {"keyboard step", CAD_PROP_WND_KBMOVE_DIST, WndVal::Real, 0.1},
        {"keyboard angle", CAD_PROP_WND_KBMOVE_ANGLE, WndVal::Real, kWndTestPi / 180},
        {"keyboard scale", CAD_PROP_WND_KBMOVE_SCALE, WndVal::Real, 1.1},
        {"no Gerber layers", CAD_PROP_WND_GBRNLAYERS, WndVal::Int, 0},
        {"current Gerber layer", CAD_PROP_WND_GBRCLAYER, WndVal::Int, 0},
        {"no background image", CAD_PROP_WND_BGIMAGE, WndVal::Bool, 0},
        {"linetype minimum", CAD_PROP_WND_LTVIEWMIN, WndVal::Int, kWndLtRangeMinDefault},
        {"linetype maximum", CAD_PROP_WND_LTVIEWMAX, WndVal::Int, kWndLtRangeMaxDefault},
        {"terrain not in extents", CAD_PROP_WND_TINEXT, WndVal::Bool, 0},
        {"needle mode", CAD_PROP_WND_NDLENT, WndVal::Bool, 0},
        {"frame left", CAD_PROP_WND_FRAME_LEFT, WndVal::Int, kApiWindowLeft},
        {"frame top", CAD_PROP_WND_FRAME_TOP, WndVal::Int, kApiWindowTop},
        {"frame width", CAD_PROP_WND_FRAME_WIDTH, WndVal::Int, kApiWindowWidth},
        {"frame height", CAD_PROP_WND_FRAME_HEIGHT, WndVal::Int, kApiWindowHeight},
    };
    // The comparison allows a few units in the last place, enough for angles such as pi / 180,
    // while whole numbers still have to match exactly.
    for (const WndPropCase& c : cases)
        EXPECT_DOUBLE_EQ(ReadWndProp(hWnd, c.id, c.type), c.value) << c.what;
    // With no Gerber file and no background image there is no name, and the text read answers 0.
    EXPECT_EQ(zvPropGetStr2(hWnd, CAD_PROP_WND_GBRFILENAME), 0);
    EXPECT_EQ(zvPropGetStr2(hWnd, CAD_PROP_WND_BGIMAGE), 0);
}

TEST_F(ApiWindow, TheConstructionLineAngleIsTheCommandsAndWrittenNormalised)
{
    // A window made with the command classes has the construction-line command.
    cmdRegisterCommands();
    // The fixture's window was made before the registration above, so a second window is needed to
    // receive the command.
    const ZVHANDLE withCommands = zvCreateWindow(WndTestParent(), CAD_WS_DEFAULT);
    ASSERT_NE(withCommands, 0u);
    auto* command = dynamic_cast<CCmd_XLINE*>(apiFindWindow(withCommands)->FindCommand(CAD_CMD_XLINE));
    // Covers two failures at once: a command that is missing and one of another class, for which
    // the cast gives null.
    ASSERT_NE(command, nullptr);
    // Angles are brought into one full turn. -pi/2 gains 2 pi and becomes 1.5 pi; 5 pi loses two
    // turns and becomes pi.
    const struct {
        double written;
        double read;
    } cases[] = {{1.0, 1.0}, {-kWndTestPi / 2.0, 1.5 * kWndTestPi}, {5.0 * kWndTestPi, kWndTestPi}, {0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_EQ(WriteWndProp(withCommands, CAD_PROP_WND_XLINEANG, WndVal::Real, c.written), 1);
        // Checked at the command and again through the property, since both must show the same
        // stored angle.
        EXPECT_NEAR(command->angle, c.read, 1e-12);
        EXPECT_NEAR(ReadWndProp(withCommands, CAD_PROP_WND_XLINEANG, WndVal::Real), c.read, 1e-12);
    }
    // Changes the command behind the property's back. Reading 0.25 shows that the property asks
    // the command and keeps no copy.
    command->angle = 0.25;
    EXPECT_DOUBLE_EQ(ReadWndProp(withCommands, CAD_PROP_WND_XLINEANG, WndVal::Real), 0.25);
    // TearDown knows only hWnd, so the extra window is deleted here.
    zvDeleteWindow(withCommands);
}

TEST_F(ApiWindow, ANewWindowShowsItsExtentsWhole)
{
    const double left = zvPropGetFloat(hWnd, CAD_PROP_WND_CURLEF);
    const double bottom = zvPropGetFloat(hWnd, CAD_PROP_WND_CURBOT);
    const double right = zvPropGetFloat(hWnd, CAD_PROP_WND_CURRIG);
    const double top = zvPropGetFloat(hWnd, CAD_PROP_WND_CURTOP);
    // The visible area must contain the extents on all four sides. It may be larger, because the
    // extents and the client area need not have the same shape.
    EXPECT_LE(left, zvPropGetFloat(hWnd, CAD_PROP_WND_XMIN));
    EXPECT_LE(bottom, zvPropGetFloat(hWnd, CAD_PROP_WND_YMIN));
    EXPECT_GE(right, zvPropGetFloat(hWnd, CAD_PROP_WND_XMAX));
    EXPECT_GE(top, zvPropGetFloat(hWnd, CAD_PROP_WND_YMAX));
    const double pixel = zvPropGetFloat(hWnd, CAD_PROP_WND_PIXELSIZE);
    EXPECT_GT(pixel, 0.0);
    // The visible width is the client width times the size of a pixel. One pixel of slack leaves
    // open whether pixels or the steps between them are counted.
    EXPECT_NEAR(right - left, pixel * kApiWindowWidth, pixel);
    // The property gives the pick box in drawing units, while the state keeps it in pixels.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PICKBOXSIZE), pixel * wndState().pickBoxSize);
    // The centre and size follow the extents' corners.
    const double xmin = zvPropGetFloat(hWnd, CAD_PROP_WND_XMIN);
    const double xmax = zvPropGetFloat(hWnd, CAD_PROP_WND_XMAX);
    const double ymin = zvPropGetFloat(hWnd, CAD_PROP_WND_YMIN);
    const double ymax = zvPropGetFloat(hWnd, CAD_PROP_WND_YMAX);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_XCEN), (xmin + xmax) / 2);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_YCEN), (ymin + ymax) / 2);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_DX), xmax - xmin);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_DY), ymax - ymin);
}

TEST_F(ApiWindow, WritableSettingsReadBackWhatWasWritten)
{
    // Rows run in order on one window, and some depend on earlier ones. The cross can go off
    // because the arrow is still on. The linetype maximum 4000 follows the minimum 1499, whose
    // double, 2998, lies below it. Several rows sit on the last accepted value of a range, such as
    // 3, 100, -5 and -1000 for the cross size.
    const std::vector<WndPropCase> cases = {
        {"host identifier", CAD_PROP_WND_ID, WndVal::Int, 77},
        {"pixel size", CAD_PROP_WND_PIXELSIZE, WndVal::Real, 0.5},
        {"rulers", CAD_PROP_WND_RULERS, WndVal::Bool, 1},
        {"selection", CAD_PROP_WND_SELECT, WndVal::Bool, 0},
        {"box selection", CAD_PROP_WND_SELBYRECT, WndVal::Bool, 0},
        {"clip rectangles shown", CAD_PROP_WND_CRECTS_VISIBLE, WndVal::Bool, 0},
        {"jump lines", CAD_PROP_WND_JUMPLINES, WndVal::Bool, 1},
        {"magnifier", CAD_PROP_WND_MAGNIFIER, WndVal::Bool, 1},
        {"background", CAD_PROP_WND_COLORBG, WndVal::Int, 0x123456},
        {"cursor colour", CAD_PROP_WND_COLORCURSOR, WndVal::Int, 0x010203},
        {"foreground", CAD_PROP_WND_COLORFORE, WndVal::Int, 0x0000FF},
        {"information background", CAD_PROP_WND_COLORINFBG, WndVal::Int, 0x00FF00},
        {"information border", CAD_PROP_WND_COLORINFBORD, WndVal::Int, 0x808080},
        {"information text", CAD_PROP_WND_COLORINFTEXT, WndVal::Int, 0xFFFFFF},
        {"cross off while the arrow shows", CAD_PROP_WND_CURSORCROSS, WndVal::Bool, 0},
        {"cross size as a share", CAD_PROP_WND_CURSORSIZE, WndVal::Int, -5},
        {"cross size largest", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 100},
        {"cross size smallest", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 3},
        {"cross size smallest share", CAD_PROP_WND_CURSORSIZE, WndVal::Int, -1000},
        {"coordinates", CAD_PROP_WND_COORDS, WndVal::Bool, 0},
        {"line-weight mode", CAD_PROP_WND_LWMODE, WndVal::Int, 0},
        {"line-weight scale", CAD_PROP_WND_LWSCALE, WndVal::Real, 0.35},
        {"break points", CAD_PROP_WND_BREAKPOINTS, WndVal::Bool, 1},
        {"break-point numbers", CAD_PROP_WND_BREAKPTNUMS, WndVal::Bool, 1},
        {"alpha blending", CAD_PROP_WND_ALPHABLEND, WndVal::Bool, 1},
        {"standard block frame", CAD_PROP_WND_STDBLKFRAME, WndVal::Bool, 0},
        {"paper", CAD_PROP_WND_DRAWPAPER, WndVal::Bool, 0},
        {"frozen view", CAD_PROP_WND_FROZENVIEW, WndVal::Bool, 1},
        {"single-entity switch", CAD_PROP_WND_CMDENT1, WndVal::Bool, 1},
        {"snap modes", CAD_PROP_WND_OSNAP, WndVal::Int, 2 | 4},
        {"object snap on", CAD_PROP_WND_OSNAP, WndVal::Bool, 1},
        {"ortho", CAD_PROP_WND_ORTHO, WndVal::Bool, 1},
        {"polar tracking", CAD_PROP_WND_PTRACK, WndVal::Bool, 1},
        {"grid snap", CAD_PROP_WND_GRIDSNAP, WndVal::Bool, 1},
        {"grid shown", CAD_PROP_WND_GRIDSHOW, WndVal::Bool, 1},
        {"grid step x", CAD_PROP_WND_GRIDDX, WndVal::Real, 2.5},
        {"grid step y", CAD_PROP_WND_GRIDDY, WndVal::Real, 0.25},
        {"grid base x", CAD_PROP_WND_GRIDX0, WndVal::Real, -1.5},
        {"grid base y", CAD_PROP_WND_GRIDY0, WndVal::Real, 7.0},
        {"bold every 5", CAD_PROP_WND_GRIDBOLDX, WndVal::Int, 5},
        {"bold every 100", CAD_PROP_WND_GRIDBOLDY, WndVal::Int, 100},
        {"grid colour", CAD_PROP_WND_GRIDCOLOR, WndVal::Int, 0x111111},
        {"grid dotted", CAD_PROP_WND_GRIDDOTTED, WndVal::Bool, 1},
        {"bold colour", CAD_PROP_WND_GRIDCOLOR2, WndVal::Int, 0x222222},
        {"bold dotted", CAD_PROP_WND_GRIDDOTTED2, WndVal::Bool, 1},
        {"snap area on", CAD_PROP_WND_RSNAP, WndVal::Bool, 1},
        {"snap area shown", CAD_PROP_WND_RSNAPSHOW, WndVal::Bool, 1},
        {"snap area left", CAD_PROP_WND_RSNAPLEF, WndVal::Real, -10.0},
        {"snap area bottom", CAD_PROP_WND_RSNAPBOT, WndVal::Real, -20.0},
        {"snap area right", CAD_PROP_WND_RSNAPRIG, WndVal::Real, 50.0},
        {"snap area top", CAD_PROP_WND_RSNAPTOP, WndVal::Real, 60.0},
        {"snap area width", CAD_PROP_WND_RSNAPW, WndVal::Real, 30.0},
        {"snap area height", CAD_PROP_WND_RSNAPH, WndVal::Real, 40.0},
        {"snap area model colour", CAD_PROP_WND_RSNAPCOLORM, WndVal::Int, 0x333333},
        {"snap area paper colour", CAD_PROP_WND_RSNAPCOLORP, WndVal::Int, 0x444444},
        {"pan step largest", CAD_PROP_WND_PANSTEP, WndVal::Int, 20},
        {"pan step none", CAD_PROP_WND_PANSTEP, WndVal::Int, 0},
        {"pan line weights", CAD_PROP_WND_PANLW, WndVal::Bool, 1},
        {"pan images", CAD_PROP_WND_PANIMAGE, WndVal::Bool, 0},
        {"pan fillings", CAD_PROP_WND_PANFILL, WndVal::Bool, 0},
        {"pan pixel size", CAD_PROP_WND_PANPIXSZ, WndVal::Bool, 0},
        {"measured point colour", CAD_PROP_WND_MEASCOLORPNT, WndVal::Int, 0x00FF00},
        {"measured line colour", CAD_PROP_WND_MEASCOLORLINE, WndVal::Int, 0x00FFFF},
        {"measured line size largest", CAD_PROP_WND_MEASLINESIZE, WndVal::Int, 10},
        {"measured line size none", CAD_PROP_WND_MEASLINESIZE, WndVal::Int, 0},
        {"measured font size smallest", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, -50},
        {"measured font size in points", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, 5},
        {"measured areas", CAD_PROP_WND_MEASFILLAREA, WndVal::Bool, 0},
        {"keyboard move", CAD_PROP_WND_KBMOVE_ENABLE, WndVal::Bool, 0},
        {"keyboard step", CAD_PROP_WND_KBMOVE_DIST, WndVal::Real, 0.5},
        {"keyboard angle largest", CAD_PROP_WND_KBMOVE_ANGLE, WndVal::Real, kWndTestPi / 4},
        {"keyboard scale largest", CAD_PROP_WND_KBMOVE_SCALE, WndVal::Real, 2.0},
        {"linetype minimum", CAD_PROP_WND_LTVIEWMIN, WndVal::Int, 1499},
        {"linetype maximum", CAD_PROP_WND_LTVIEWMAX, WndVal::Int, 4000},
        {"terrain in extents", CAD_PROP_WND_TINEXT, WndVal::Bool, 1},
        {"needle mode", CAD_PROP_WND_NDLENT, WndVal::Bool, 1},
        {"frozen", CAD_PROP_WND_FROZEN, WndVal::Bool, 1},
        {"thawed", CAD_PROP_WND_FROZEN, WndVal::Bool, 0},
    };
    WriteWndFuzzSeed("writable", cases);
    for (const WndPropCase& c : cases) {
        EXPECT_EQ(WriteWndProp(hWnd, c.id, c.type, c.value), 1) << c.what;
        // Read back at once, before a later row can move the value: writing the snap area's width,
        // for example, also changes its edges.
        EXPECT_DOUBLE_EQ(ReadWndProp(hWnd, c.id, c.type), c.value) << c.what;
    }
}

TEST_F(ApiWindow, RefusedValuesAnswerZeroAndKeepTheOldValue)
{
    // Many rows lie one step outside a range whose ends are accepted: 2 and 101 for the cross
    // size, 4 and 101 for the bold grid lines, 21 for the pan step. Limits that are themselves
    // refused appear too, such as a linetype minimum of exactly half the maximum or a keyboard
    // scale of 1. The smallest integer has no positive counterpart in 32 bits, so a font size
    // check that negated it would overflow.
    const std::vector<WndPropCase> cases = {
        {"cross size 2", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 2},
        // Clip rectangles are edited in a block's model space: a window showing none edits none.
        {"clip-rectangle editing without a block", CAD_PROP_WND_CRECTS_EDIT, WndVal::Bool, 1},
        {"cross size 101", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 101},
        {"cross size -4", CAD_PROP_WND_CURSORSIZE, WndVal::Int, -4},
        {"cross size -1001", CAD_PROP_WND_CURSORSIZE, WndVal::Int, -1001},
        {"cross size 0", CAD_PROP_WND_CURSORSIZE, WndVal::Int, 0},
        {"measured line size 11", CAD_PROP_WND_MEASLINESIZE, WndVal::Int, 11},
        {"measured line size -1", CAD_PROP_WND_MEASLINESIZE, WndVal::Int, -1},
        {"measured font size 0", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, 0},
        {"measured font size 4", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, 4},
        {"measured font size -4", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, -4},
        {"measured font size 51", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, 51},
        {"measured font size -51", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, -51},
        {"measured font size the smallest integer", CAD_PROP_WND_MEASFONTSIZE, WndVal::Int, INT32_MIN},
        {"linetype minimum half the maximum", CAD_PROP_WND_LTVIEWMIN, WndVal::Int, kWndLtRangeMaxDefault / 2},
        {"linetype minimum 0", CAD_PROP_WND_LTVIEWMIN, WndVal::Int, 0},
        {"linetype maximum twice the minimum", CAD_PROP_WND_LTVIEWMAX, WndVal::Int, 2 * kWndLtRangeMinDefault},
        {"pan step 21", CAD_PROP_WND_PANSTEP, WndVal::Int, 21},
        {"pan step -1", CAD_PROP_WND_PANSTEP, WndVal::Int, -1},
        {"line-weight mode 3", CAD_PROP_WND_LWMODE, WndVal::Int, 3},
        {"line-weight mode -1", CAD_PROP_WND_LWMODE, WndVal::Int, -1},
        {"line-weight scale 0", CAD_PROP_WND_LWSCALE, WndVal::Real, 0.0},
        {"line-weight scale NaN", CAD_PROP_WND_LWSCALE, WndVal::Real, kWndTestNaN},
        {"line-weight scale infinite", CAD_PROP_WND_LWSCALE, WndVal::Real, kWndTestInf},
        {"pixel size NaN", CAD_PROP_WND_PIXELSIZE, WndVal::Real, kWndTestNaN},
        {"pixel size infinite", CAD_PROP_WND_PIXELSIZE, WndVal::Real, kWndTestInf},
        {"pixel size 0", CAD_PROP_WND_PIXELSIZE, WndVal::Real, 0.0},
        {"pixel size negative", CAD_PROP_WND_PIXELSIZE, WndVal::Real, -1.0},
        {"grid step 0", CAD_PROP_WND_GRIDDX, WndVal::Real, 0.0},
        {"grid step NaN", CAD_PROP_WND_GRIDDY, WndVal::Real, kWndTestNaN},
        {"grid step infinite", CAD_PROP_WND_GRIDDX, WndVal::Real, kWndTestInf},
        {"grid base NaN", CAD_PROP_WND_GRIDX0, WndVal::Real, kWndTestNaN},
        {"bold every 4", CAD_PROP_WND_GRIDBOLDX, WndVal::Int, 4},
        {"bold every 101", CAD_PROP_WND_GRIDBOLDY, WndVal::Int, 101},
        {"snap area right left of its left", CAD_PROP_WND_RSNAPRIG, WndVal::Real, -10.0},
        {"snap area top below its bottom", CAD_PROP_WND_RSNAPTOP, WndVal::Real, 0.0},
        {"snap area right infinite", CAD_PROP_WND_RSNAPRIG, WndVal::Real, kWndTestInf},
        {"snap area left NaN", CAD_PROP_WND_RSNAPLEF, WndVal::Real, kWndTestNaN},
        {"snap area width 0", CAD_PROP_WND_RSNAPW, WndVal::Real, 0.0},
        {"snap area height negative", CAD_PROP_WND_RSNAPH, WndVal::Real, -1.0},
        {"keyboard step 0", CAD_PROP_WND_KBMOVE_DIST, WndVal::Real, 0.0},
        {"keyboard angle 0", CAD_PROP_WND_KBMOVE_ANGLE, WndVal::Real, 0.0},
        {"keyboard angle beyond 45 degrees", CAD_PROP_WND_KBMOVE_ANGLE, WndVal::Real, kWndTestPi / 4 + 0.01},
        {"keyboard scale 1", CAD_PROP_WND_KBMOVE_SCALE, WndVal::Real, 1.0},
        {"keyboard scale beyond 2", CAD_PROP_WND_KBMOVE_SCALE, WndVal::Real, 2.1},
        {"Gerber layer without layers", CAD_PROP_WND_GBRCLAYER, WndVal::Int, 0},
        {"construction-line angle not finite", CAD_PROP_WND_XLINEANG, WndVal::Real, kWndTestNaN},
        {"construction-line angle written as an integer", CAD_PROP_WND_XLINEANG, WndVal::Int, 1},
        {"a switch written as a real", CAD_PROP_WND_SELECT, WndVal::Real, 0.0},
        {"a real written as an integer", CAD_PROP_WND_LWSCALE, WndVal::Int, 1},
    };
    WriteWndFuzzSeed("refused", cases);
    for (const WndPropCase& c : cases) {
        // Two rows write with a type the property does not take. Their value is read with its
        // proper type, so that before and after compare the real setting.
        const WndVal readAs = c.id == CAD_PROP_WND_SELECT ? WndVal::Bool
                              : c.id == CAD_PROP_WND_LWSCALE ? WndVal::Real
                                                              : c.type;
        // Taken before each write, so the row needs no knowledge of the current value.
        const double before = ReadWndProp(hWnd, c.id, readAs);
        EXPECT_EQ(WriteWndProp(hWnd, c.id, c.type, c.value), 0) << c.what;
        EXPECT_DOUBLE_EQ(ReadWndProp(hWnd, c.id, readAs), before) << c.what;
    }
    // The file does not exist, so no image is set and the switch must still read 0.
    EXPECT_EQ(zvPropPutStr(hWnd, CAD_PROP_WND_BGIMAGE, reinterpret_cast<const ZVCHAR*>(u"missing.bmp")), 0);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_BGIMAGE), 0);
}

TEST_F(ApiWindow, AnyWriteKeepsEverySettingInItsRangeAndARefusedOneKeepsTheValue)
{
    // The fixed seed and the plain remainders below give the same sequence on every run, so the
    // step number in a failure message is enough to find it again.
    std::mt19937 random(4112);
    // Both zeros, tiny and huge magnitudes, values that are not finite and ordinary steps, so that
    // sign, range and finiteness checks all get their turn.
    const double reals[] = {0.0,  -0.0, 1e-300, -1e-300, 1e300, -1e300, kWndTestNaN, kWndTestInf, -kWndTestInf,
                            0.5,  1.0,  2.0,    100.0,   -5.0,  3.3,    1e-9};
    // Mostly the two sides of the ranges: 2 and 3, 20 and 21, 50 and 51, 100 and 101, -4 and -5,
    // -1000 and -1001, together with the extremes of the type.
    const int32_t integers[] = {0, 1, -1, 2, 3, 4, 5, 10, 11, 20, 21, 50, 51, 100, 101, -5, -4, -1000, -1001,
                                1499, 1500, 3000, INT32_MIN, INT32_MAX};
    const int32_t types[] = {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal};
    // No block, a drawing, its model space and the window's own handle, which is refused. While a
    // drawing is shown, grid and snap area come from it, so the ranges are tested on the drawing's
    // values as well.
    const ZVHANDLE shown[] = {0, hDrw, ModelHandle(), hWnd};
    for (int step = 0; step < 4000; ++step) {
        // The remainder runs from 0 to 200, so the identifiers go from 300 to 500 and include one
        // beyond each end of the window properties.
        const auto id = static_cast<int32_t>(300 + random() % 201);
        const int32_t type = types[random() % 4];
        if (random() % 50 == 0)
            zvWndSetBlock(hWnd, shown[random() % 4]);
        // Read as the type about to be written, so that a refusal can be checked for that view of
        // the property. It comes after the change of block, which may itself change the value.
        const ApiValueRegisters before = apiWndReadRegisters(hWnd, id, type);
        int32_t accepted = 0;
        if (type == kApiTypeReal) {
            accepted = zvPropPutFloat(hWnd, id, reals[random() % std::size(reals)]);
        } else {
            const int32_t value = integers[random() % std::size(integers)];
            // A negative integer becomes a large unsigned number when it is cast to a handle,
            // which adds handles with the top bit set.
            accepted = type == kApiTypeBool  ? zvPropPutBool(hWnd, id, value)
                       : type == kApiTypeInt ? zvPropPutInt(hWnd, id, value)
                                             : zvPropPutHandle(hWnd, id, static_cast<ZVHANDLE>(value));
        }
        if (!accepted) {
            // The real is compared byte by byte: a NaN equals itself, and a change from 0.0 to
            // -0.0 would be noticed.
            ASSERT_TRUE(apiWndSameRegisters(before, apiWndReadRegisters(hWnd, id, type)))
                << "step " << step << ", identifier " << id;
        }
        // Every setting is checked after each step, not just the one written, because some are
        // bound in pairs: a minimum to its maximum, the arrow to the cross.
        const char* broken = apiWndSettingOutOfRange(hWnd);
        ASSERT_EQ(broken, nullptr) << broken << " after step " << step << ", identifier " << id;
    }
}

TEST_F(ApiWindow, TheArrowAndTheCrossAreNeverBothOff)
{
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_CURSORARROW, 0), 1);
    // The arrow is already off, so switching off the cross would leave no cursor. The lines after
    // it repeat the test with the two exchanged.
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_CURSORCROSS, 0), 0);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_CURSORCROSS), 1);
    // Needed before the cross may go off: with the arrow shown again, the next write is accepted.
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_CURSORARROW, 1), 1);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_CURSORCROSS, 0), 1);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_CURSORARROW, 0), 0);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_CURSORARROW), 1);
}

TEST_F(ApiWindow, ABackgroundImageIsTakenOnlyFromAFileThatLoads)
{
    const ScratchFolder scratch("api_window_bgimage");
    const std::filesystem::path folder = scratch.Path();
    const std::u16string picture = (folder / "back.bmp").u16string();
    const std::u16string broken = (folder / "broken.bmp").u16string();
    CYqDib image;
    ASSERT_TRUE(image.Create(4, 4, 24, {}, false));
    ASSERT_TRUE(image.SaveBmp(picture));
    // Starts with the two letters of a bitmap file and goes on with text, so a look at the
    // signature alone would take it for a picture.
    std::ofstream(folder / "broken.bmp", std::ios::binary) << "BM not a picture";
    const auto text = [](const std::u16string& s) { return reinterpret_cast<const ZVCHAR*>(s.c_str()); };
    // Tried before the good file, so the switch below shows that a failed load sets nothing.
    EXPECT_EQ(zvPropPutStr(hWnd, CAD_PROP_WND_BGIMAGE, text(broken)), 0);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_BGIMAGE), 0);
    EXPECT_EQ(zvPropPutStr(hWnd, CAD_PROP_WND_BGIMAGE, text(picture)), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_BGIMAGE), 1);
    // The property returns the path in full, just as it was written.
    EXPECT_EQ(std::u16string(apiText(zvPropGetStr(hWnd, CAD_PROP_WND_BGIMAGE))), picture);
    // An empty name is refused and does not take the image away; the boolean 0 on the next line
    // does. The temporary string lives until the end of the statement, so its pointer holds for
    // the call.
    EXPECT_EQ(zvPropPutStr(hWnd, CAD_PROP_WND_BGIMAGE, text(u"")), 0);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_BGIMAGE, 0), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_BGIMAGE), 0);
    EXPECT_EQ(zvPropGetStr2(hWnd, CAD_PROP_WND_BGIMAGE), 0);
}

// The snap menu, the tracking angle and the tracking distance answer 1 when they store a value,
// and 0, keeping the old one, when they refuse it.
TEST_F(ApiWindow, TrackingAndSnapMenuWritesAnswerWhetherTheyStored)
{
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_OSNAPMENU, 0), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_OSNAPMENU), 0);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_OSNAPMENU, 1.0), 0) << "a real is no switch";
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_OSNAPMENU), 0);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_PTRACK_ANGLE, kWndTestPi / 6), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PTRACK_ANGLE), kWndTestPi / 6);
    // A half turn is out of range, so the pi / 6 written before must survive.
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_PTRACK_ANGLE, kWndTestPi), 0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PTRACK_ANGLE), kWndTestPi / 6) << "out of range";
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_PTRACK_DIST, 2.5), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PTRACK_DIST), 2.5);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_PTRACK_DIST, -1.0), 0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PTRACK_DIST), 2.5) << "a negative step is refused";
    // One identifier carries two values: the step as a real and the switch as a boolean. A text is
    // refused, even one that spells a number.
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_PTRACK_DIST, 1), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_PTRACK_DIST), 1);
    EXPECT_EQ(zvPropPutStr(hWnd, CAD_PROP_WND_PTRACK_DIST, reinterpret_cast<const ZVCHAR*>(u"2")), 0);
}

// A write opens or closes the navigator; the current Gerber layer keeps what was written within
// the loaded layers.
TEST_F(ApiWindow, TheNavigatorOpensAndClosesByItsPropertyAndTheGerberLayerKeepsAWrittenOne)
{
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_NAVIGATOR, 1), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_NAVIGATOR), 1);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_NAVIGATOR, 0), 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_NAVIGATOR), 0);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_NAVIGATOR, 1.0), 0) << "a real is no switch";
    ZvWindow* window = apiFindWindow(hWnd);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->gerber, nullptr);
    // Sets the count directly, so the range of the current layer can be tested without loading a
    // file.
    window->gerber->layerCount = 3;
    const struct {
        int32_t written;
        int32_t answer;
        int32_t read;
    } cases[] = {{2, 1, 2}, {3, 0, 2}, {-1, 0, 2}, {0, 1, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_GBRCLAYER, c.written), c.answer) << c.written;
        EXPECT_EQ(zvPropGetInt(hWnd, CAD_PROP_WND_GBRCLAYER), c.read) << c.written;
    }
    // Nothing was loaded behind the count, so it goes back to 0 before the window is deleted.
    window->gerber->layerCount = 0;
}

// Box selection and the pick box are one value each, whether a window or handle 0 reaches them.
TEST_F(ApiWindow, GlobalAndWindowPropertiesShareTheirValues)
{
    // Each round writes through handle 0 and reads through the window, then writes the opposite
    // the other way round. For 0, the window reads 0 and writes 1, handle 0 reads 1, and the state
    // ends as true.
    for (const int32_t on : {0, 1, 0}) {
        EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PICKBYRECT, on), 1);
        EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_SELBYRECT), on);
        EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_SELBYRECT, 1 - on), 1);
        EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_PICKBYRECT), 1 - on);
        EXPECT_EQ(wndState().pickByRect, on == 0);
    }
    // The fixture does not save this value, so the test keeps it and puts it back below.
    const int32_t kept = wndState().pickBoxSize;
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 7), 1);
    // Seven pixels, turned into drawing units by the window's current pixel size.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PICKBOXSIZE), 7 * zvPropGetFloat(hWnd, CAD_PROP_WND_PIXELSIZE));
    // One pixel count too many is refused, and the 7 stays in force for the window.
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 16), 0);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_PICKBOXSIZE), 7 * zvPropGetFloat(hWnd, CAD_PROP_WND_PIXELSIZE));
    wndState().pickBoxSize = kept;
    // The window properties answer only a window's handle, the global ones only handle 0.
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_WND_SELBYRECT, 1), 0);
    // The switch reached by both identifiers is the same, yet each identifier is bound to its own
    // kind of handle.
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_G_PICKBYRECT, 1), 0);
}

TEST_F(ApiWindow, UnknownIdentifiersAndReadOnlyWritesAnswerZero)
{
    // Gaps in the numbering, together with 300 and 500, the neighbours just outside the window's
    // range. The loops below add the longer gaps, ends included.
    std::vector<int32_t> unknown{342, 343, 344, 349, 352, 353, 354, 366, 415, 416, 429, 430, 300, 500};
    for (int32_t id = 392; id <= 399; ++id)
        unknown.push_back(id);
    for (int32_t id = 405; id <= 409; ++id)
        unknown.push_back(id);
    for (int32_t id = 432; id <= 495; ++id)
        unknown.push_back(id);
    for (const int32_t id : unknown)
        for (const int32_t type : {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText}) {
            // The dispatcher's own result is tested because a plain read answers 0 both for an
            // unknown identifier and for a property whose value is 0.
            EXPECT_FALSE(apiDispatchProp(hWnd, id, type, false)) << id;
            EXPECT_FALSE(apiDispatchProp(hWnd, id, type, true)) << id;
        }
    const int32_t readOnly[] = {302, 303, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 319,
                                323, 324, 325, 326, 358, 367, 368, 369, 421, 423, 496, 497, 498, 499};
    for (const int32_t id : readOnly) {
        // The identifier is known for reading, which sets a read-only property apart from an
        // unknown one; a write answers 0 in both cases.
        EXPECT_TRUE(apiDispatchProp(hWnd, id, kApiTypeReal, false)) << id;
        // Real and integer are both kept, as a property may fill them with different values: the
        // cursor position, for one, gives drawing units and pixels.
        const double before = zvPropGetFloat(hWnd, id);
        const int32_t beforeInt = zvPropGetInt(hWnd, id);
        // Four kinds of write are tried in turn, so no type offers a way round the refusal.
        EXPECT_EQ(zvPropPutInt(hWnd, id, 7), 0) << id;
        EXPECT_EQ(zvPropPutFloat(hWnd, id, 7.0), 0) << id;
        EXPECT_EQ(zvPropPutBool(hWnd, id, 1), 0) << id;
        EXPECT_EQ(zvPropPutHandle(hWnd, id, hDrw), 0) << id;
        EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, id), before) << id;
        EXPECT_EQ(zvPropGetInt(hWnd, id), beforeInt) << id;
    }
}

TEST_F(ApiWindow, TheCursorReadsDrawingUnitsAsARealAndPixelsAsAnInteger)
{
    ZvWindow* window = apiFindWindow(hWnd);
    ASSERT_NE(window, nullptr);
    // Puts the cursor at a drawing position and at an unrelated pixel position without any mouse
    // message, so the two cannot be confused in the checks.
    CBaseWndTestAccess::PlaceCursor(*window, {12.5, -3.25}, {40, 17});
    const CGePoint base{7.5, 8.5};
    window->SetLastPoint(&base);
    // Empties the registers first, so that a value left by an earlier read cannot satisfy the
    // checks.
    apiClearValueRegisters();
    // One dispatch fills both registers: asked for a real, it also leaves the pixel 40 in the
    // integer one. The next dispatch shows the same when asked for an integer.
    ASSERT_TRUE(apiDispatchProp(hWnd, CAD_PROP_WND_CURSORX, kApiTypeReal, false));
    EXPECT_DOUBLE_EQ(apiRegisters().real, 12.5);
    EXPECT_EQ(apiRegisters().integer, 40);
    ASSERT_TRUE(apiDispatchProp(hWnd, CAD_PROP_WND_CURSORY, kApiTypeInt, false));
    EXPECT_DOUBLE_EQ(apiRegisters().real, -3.25);
    EXPECT_EQ(apiRegisters().integer, 17);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_BASEPT), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_BASEX), 7.5);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_BASEY), 8.5);
}

TEST_F(ApiWindow, TheArrowCursorIsAHandleOrAnEngineCursorAndItsSwitchABoolean)
{
    EXPECT_EQ(zvPropPutHandle(hWnd, CAD_PROP_WND_CURSORARROW, 0x1234), 1);
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_CURSORARROW), 0x1234u);
    // The handle and the switch share the identifier but not the value: writing 0x1234 as a handle
    // leaves the cursor switched on.
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_CURSORARROW), 1) << "the switch stays";
    EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_CURSORARROW, 100), 0) << "no engine cursor 100";
    // The refused integer must not have replaced the handle written before.
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_CURSORARROW), 0x1234u);
    // An integer names a cursor of the engine; 101 is one, while 100 just before it is not.
    EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_CURSORARROW, 101), 1);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_CURSORARROW, 1.0), 0);
}

// A 32-bit handle with its top bit set widens as Windows widens it: with its sign.
TEST_F(ApiWindow, TheArrowCursorHandleIsWidenedWithItsSign)
{
    const ZvWindow* window = apiFindWindow(hWnd);
    ASSERT_NE(window, nullptr);
    // Two handles with the top bit clear and two with it set, including both neighbours of the
    // change, 0x7FFFFFFF and 0x80000000.
    for (const uint32_t handle : {0x00001234u, 0x7FFFFFFFu, 0x80000000u, 0xFFFF1234u}) {
        ASSERT_EQ(zvPropPutHandle(hWnd, CAD_PROP_WND_CURSORARROW, handle), 1);
        // Going through int32_t copies the top bit upwards. With 64-bit pointers, 0x80000000
        // becomes 0xFFFFFFFF80000000, while 0x7FFFFFFF gets leading zeros.
        const auto widened = static_cast<intptr_t>(static_cast<int32_t>(handle));
        EXPECT_EQ(reinterpret_cast<intptr_t>(window->ArrowCursor()), widened) << handle;
        // Reading gives the low 32 bits, so the host gets back the number it wrote in either case.
        EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_CURSORARROW), handle);
    }
}

TEST_F(ApiWindow, TheLinetypeRangeBecomesTheDefaultOfLaterWindowsAndTheSetting)
{
    // The two ends are separate writes, and each is checked against the other end as it stands.
    // The final pair holds because 2 x 20 = 40 is below 500.
    ASSERT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_LTVIEWMAX, 500), 1);
    ASSERT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_LTVIEWMIN, 20), 1);
    // The write goes to the engine's settings as well as to the window, so the pair can be saved
    // from there.
    EXPECT_EQ(apiEngine().settings.ltViewMin, 20);
    EXPECT_EQ(apiEngine().settings.ltViewMax, 500);
    // Gets no linetype write of its own; what it reads below can only come from the process-wide
    // default.
    const ZVHANDLE later = zvCreateWindow(WndTestParent(), 0);
    ASSERT_NE(later, 0u);
    EXPECT_EQ(zvPropGetInt(later, CAD_PROP_WND_LTVIEWMIN), 20);
    EXPECT_EQ(zvPropGetInt(later, CAD_PROP_WND_LTVIEWMAX), 500);
    EXPECT_EQ(zvDeleteWindow(later), 1);
}

TEST(ApiWindowSettings, AValidRangeFromTheFileBecomesTheDefaultAndAnInvalidOneIsReplaced)
{
    // There is no fixture here, so the test saves the shared values itself and restores them at
    // its end.
    const WndSharedValues saved = WndSharedValues::Take();
    struct Case {
        const char* what;
        int32_t min;
        int32_t max;
        WndLtRange expected;
    };
    // The minimum must be at least 1 and its double below the maximum: 2 x 4 = 8 is below 10, but
    // 2 x 5 = 10 is not. One bad number replaces the whole pair. Twice the largest integer does
    // not fit in 32 bits, so that row also needs the comparison done in a wider type.
    const Case cases[] = {
        {"a valid pair", 4, 10, {4, 10}},
        {"minimum at half the maximum", 5, 10, {kWndLtRangeMinDefault, kWndLtRangeMaxDefault}},
        {"minimum 0", 0, 10, {kWndLtRangeMinDefault, kWndLtRangeMaxDefault}},
        {"the settings' own zeros", 0, 0, {kWndLtRangeMinDefault, kWndLtRangeMaxDefault}},
        {"clamped numbers", INT32_MAX, INT32_MAX, {kWndLtRangeMinDefault, kWndLtRangeMaxDefault}},
    };
    for (const Case& c : cases) {
        // Each row starts from the default again, so a pair accepted by an earlier row cannot pass
        // for the result of this one.
        wndState().ltRangeDefault = WndLtRange{};
        ApiSettings settings;
        // Follows the order of a start: the settings take the window library's values, the file's
        // numbers replace them, and the step after loading checks the pair.
        apiWindowSettingsTakeDefaults(settings);
        EXPECT_EQ(settings.ltViewMin, kWndLtRangeMinDefault) << c.what;
        settings.ltViewMin = c.min;
        settings.ltViewMax = c.max;
        apiWindowSettingsAfterLoad(settings);
        // The step works both ways: the windows get the range, and the settings get the corrected
        // numbers, so a bad pair is not written out again.
        EXPECT_EQ(wndState().ltRangeDefault, c.expected) << c.what;
        EXPECT_EQ(settings.ltViewMin, c.expected.min) << c.what;
        EXPECT_EQ(settings.ltViewMax, c.expected.max) << c.what;
    }
    saved.Restore();
}

TEST(ApiWindowSettings, TheClipboardBitmapKeysReachTheWindowsAndTheNextNumberIsWrittenBack)
{
    // Puts the clipboard image values back when the test ends, since they belong to the process.
    const YqKeep<WndClipImages> kept{wndState().clipImages};
    ApiSettings settings;
    const std::string file = "CBDIBFIL=C:\\shots\\clip\nCBDIBEXT=png\nCBDIBNUM=7\n";
    // The reader gets a pointer and a length into the local string, which has to stay alive during
    // the call.
    apiSettingsRead({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, settings);
    apiWindowSettingsAfterLoad(settings);
    const WndClipImages& images = wndState().clipImages;
    EXPECT_EQ(images.stem, u"C:\\shots\\clip");
    EXPECT_EQ(images.ext, u"png");
    EXPECT_EQ(images.number, 7);
    // The name is the stem, a space, the number, another space and then the extension with its
    // dot.
    EXPECT_EQ(wndClipImageName(images), u"C:\\shots\\clip 7 .png");

    // Two saves later the file gets the next number.
    wndState().clipImages.number = 9;
    // Copies the current state into the settings, here the number 9, and so has to run before the
    // settings are written.
    apiWindowSettingsTakeDefaults(settings);
    EXPECT_NE(apiSettingsWrite(settings).find("CBDIBNUM=9"), std::string::npos);
}

TEST_F(ApiWindow, GridWritesReportTheIdentifierOnlyWhenTheValueChanges)
{
    // The procedure records every grid event in the log; the fixture's reset removes it after the
    // test.
    dbGetEventRecord(CAD_EVENT_GRID)->SetProc(LoggingProc, 0, 0);
    const int32_t switches[] = {CAD_PROP_WND_GRIDSNAP, CAD_PROP_WND_GRIDSHOW, CAD_PROP_WND_GRIDDOTTED,
                                CAD_PROP_WND_GRIDDOTTED2};
    for (const int32_t id : switches) {
        eventLog().seen.clear();
        // These switches start off, so writing 0 is accepted and answers 1, yet changes nothing
        // and sends no event.
        EXPECT_EQ(zvPropPutBool(hWnd, id, 0), 1) << id;
        EXPECT_TRUE(eventLog().seen.empty()) << id << " unchanged";
        EXPECT_EQ(zvPropPutBool(hWnd, id, 1), 1) << id;
        ASSERT_EQ(eventLog().seen.size(), 1u) << id;
        // The first integer of the payload carries the property's identifier, which tells a host
        // which grid setting changed.
        EXPECT_EQ(eventLog().seen[0].payload.ints[0], id);
    }
    for (const int32_t id : {CAD_PROP_WND_GRIDCOLOR, CAD_PROP_WND_GRIDCOLOR2}) {
        eventLog().seen.clear();
        EXPECT_EQ(zvPropPutInt(hWnd, id, 0x0A0B0C), 1) << id;
        // A colour different from the default counts as one change and gives exactly one event.
        ASSERT_EQ(eventLog().seen.size(), 1u) << id;
        EXPECT_EQ(eventLog().seen[0].payload.ints[0], id);
    }
}

TEST_F(ApiWindow, ObjectSnapWritesReportAChange)
{
    dbGetEventRecord(CAD_EVENT_OSNAP)->SetProc(LoggingProc, 0, 0);
    // No snap modes are set at the start, so this write stores the same value and stays silent.
    EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_OSNAP, 0), 1);
    EXPECT_TRUE(eventLog().seen.empty());
    EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_OSNAP, 8), 1);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_OSNAP, 1), 1);
    ASSERT_EQ(eventLog().seen.size(), 2u);
    // Each event carries the switch first and the modes second. The second event follows the
    // switch going on, with the modes still at the 8 written before.
    EXPECT_EQ(eventLog().seen[1].payload.ints[0], 1);
    EXPECT_EQ(eventLog().seen[1].payload.ints[1], 8);
}

TEST_F(ApiWindow, TheOrthoSwitchReportsAChangeOnly)
{
    dbGetEventRecord(CAD_EVENT_ORTHO)->SetProc(LoggingProc, 0, 0);
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_ORTHO, 0), 1);
    EXPECT_TRUE(eventLog().seen.empty()) << "unchanged";
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_ORTHO, 1), 1);
    // Repeats the value just written. It answers 1 again, but the log must still hold the single
    // event of the first change.
    EXPECT_EQ(zvPropPutBool(hWnd, CAD_PROP_WND_ORTHO, 1), 1);
    ASSERT_EQ(eventLog().seen.size(), 1u);
    EXPECT_EQ(eventLog().seen[0].payload.window, hWnd);
    EXPECT_EQ(eventLog().seen[0].payload.ints[0], 1);
    EXPECT_EQ(zvPropGetBool(hWnd, CAD_PROP_WND_ORTHO), 1);
}

TEST_F(ApiWindow, TheAidsOfAShownDrawingAreTheDrawingsAndTheWindowKeepsItsOwn)
{
    // No block is shown yet, so this step is stored in the window itself.
    ASSERT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_GRIDDX, 2.0), 1);
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    // From here on the property reads the drawing's grid, and the window's own 2.0 is out of
    // sight.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_GRIDDX), Drawing().grid.stepX);
    ASSERT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_GRIDDX, 3.0), 1);
    EXPECT_DOUBLE_EQ(Drawing().grid.stepX, 3.0);
    ASSERT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_RSNAPRIG, 42.0), 1);
    // The third number of the drawing's limits is the right edge, so the snap area is written
    // through to the drawing as well.
    EXPECT_DOUBLE_EQ(Drawing().limits.rect[2], 42.0);
    ASSERT_EQ(zvWndSetBlock(hWnd, 0), 1);
    // With the drawing no longer shown, the window's own step returns; the 3.0 written meanwhile
    // stayed with the drawing.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_GRIDDX), 2.0);
}

TEST_F(ApiWindow, SetBlockShowsABlockOrADrawingsModelSpaceNothingForNoHandleAndRefusesAnythingElse)
{
    ZvDbBlock* block = Drawing().Blocks().AddBlock(u"Part");
    ASSERT_NE(block, nullptr);
    // A valid handle of the same drawing that names no block, for the refusal by kind.
    const ZVHANDLE hLayer = zvPropGetHandle(hDrw, kDrwPropLayer);
    // A refused handle leaves the window showing what it showed.
    struct Case {
        const char* what;
        ZVHANDLE shown;
        int32_t result;
        int32_t errorCode;
        // This and the next field hold what the window shows after the call, also when the call
        // was refused.
        ZVHANDLE block;
        ZVHANDLE drawing;
    };
    // The order matters: the two refused rows expect the model space shown by the row before them,
    // and the last row then clears the window.
    const Case cases[] = {
        {"a drawing shows its model space", hDrw, 1, 0, ModelHandle(), hDrw},
        {"a block", block->Handle(), 1, 0, block->Handle(), hDrw},
        {"model space", ModelHandle(), 1, 0, ModelHandle(), hDrw},
        {"a layer is no block", hLayer, 0, CAD_ERR_OBJTYPE, ModelHandle(), hDrw},
        {"the window itself", hWnd, 0, CAD_ERR_OBJTYPE, ModelHandle(), hDrw},
        {"no handle shows nothing", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A value no row expects, so a 0 read afterwards shows that a successful call clears the
        // code.
        apiState().errorCode = 99;
        EXPECT_EQ(zvWndSetBlock(hWnd, c.shown), c.result) << c.what;
        EXPECT_EQ(zvGetErrorCode(), c.errorCode) << c.what;
        EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK), c.block) << c.what;
        EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_DRW), c.drawing) << c.what;
    }
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(ApiWindow, SetBlockWithAnInvalidWindowAnswersZeroWithCodeOneAndNoBox)
{
    // No handle, a live handle of another kind, and a number next to the window's own.
    const ZVHANDLE invalid[] = {0, hDrw, hWnd + 1};
    for (const ZVHANDLE h : invalid) {
        answers.Clear();
        apiState().errorCode = 0;
        EXPECT_EQ(zvWndSetBlock(h, hDrw), 0) << h;
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE) << h;
        EXPECT_TRUE(answers.Questions().empty()) << h;
    }
    // The refused calls must not have reached the fixture's real window.
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK), 0u);
}

TEST_F(ApiWindow, ADeletedWindowIsRefusedEverywhere)
{
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    const ZVHANDLE gone = hWnd;
    EXPECT_EQ(zvDeleteWindow(gone), 1);
    // Keeps TearDown from deleting the window again; the old number lives on in gone for the
    // checks below.
    hWnd = 0;
    EXPECT_EQ(zvDeleteWindow(gone), 0);
    EXPECT_EQ(zvPropGetInt(gone, CAD_PROP_WND_ID), 0);
    EXPECT_EQ(zvPropPutInt(gone, CAD_PROP_WND_ID, 5), 0);
    // The dispatcher's result is needed here, since an answer of 0 could also be a colour.
    EXPECT_FALSE(apiDispatchProp(gone, CAD_PROP_WND_COLORBG, kApiTypeInt, false));
    EXPECT_EQ(zvWndSetBlock(gone, hDrw), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // Its drawing lives on.
    EXPECT_NE(apiFindDrawing(hDrw), nullptr);
}

TEST_F(ApiWindow, ForgedHandlesAreRefusedWithoutTouchingMemory)
{
    std::mt19937 random(41);
    std::uniform_int_distribution<uint32_t> any;
    // Handles close to the real one: its neighbours, its top bit flipped, and the lowest bit above
    // the index part flipped, which keeps the index and changes the rest. Live handles of a
    // drawing and a block are among them.
    std::vector<ZVHANDLE> forged{hWnd + 1, hWnd - 1, hWnd ^ 0x80000000u, hWnd ^ (1u << kApiHandleIndexBits), hDrw,
                                 ModelHandle(), 0xFFFFFFFFu};
    for (int i = 0; i < 2000; ++i)
        forged.push_back(any(random));
    for (const ZVHANDLE h : forged) {
        // A random number may happen to be the real handle, which would then rightly be accepted
        // and deleted.
        if (h == hWnd)
            continue;
        EXPECT_FALSE(apiDispatchProp(h, CAD_PROP_WND_COLORBG, kApiTypeInt, false)) << h;
        EXPECT_FALSE(apiDispatchProp(h, CAD_PROP_WND_COLORBG, kApiTypeInt, true)) << h;
        EXPECT_EQ(zvDeleteWindow(h), 0) << h;
    }
    // After all the refused writes and deletes the window is still there with its default colour.
    EXPECT_EQ(zvPropGetInt(hWnd, CAD_PROP_WND_COLORBG), 0x646464);
}

TEST_F(ApiWindow, AWindowWhoseEventIsBeingDeliveredIsNotDeletedUnderItsRaiser)
{
    dbGetEventRecord(CAD_EVENT_WNDVIEW)->SetProc(LoggingProc, 0, 0);
    int32_t deleted = -1;
    // Runs while the logging procedure handles the event, so the delete arrives in the middle of
    // the delivery.
    eventLog().during = [&](ZvEventRec&) { deleted = zvDeleteWindow(hWnd); };
    {
        // The braces end the firing object's life, and with it the delivery, before the checks and
        // the second delete.
        ZvEventFiring firing(CAD_EVENT_WNDVIEW);
        ASSERT_TRUE(firing.Active());
        // Names the window in the event, so the delivery concerns the very window the procedure
        // tries to delete.
        firing.Payload().window = hWnd;
        firing.Fire();
    }
    EXPECT_EQ(deleted, 0);
    // Reading a default colour, which is not 0, shows that the handle still leads to a live
    // window.
    EXPECT_EQ(zvPropGetInt(hWnd, CAD_PROP_WND_COLORBG), 0x646464);
    EXPECT_EQ(zvDeleteWindow(hWnd), 1) << "once the event is delivered";
    hWnd = 0;
}

TEST_F(ApiWindow, CreatingClearsTheErrorCodeAndTheCustomText)
{
    // Leaves traces of an earlier failure on purpose; creating a window has to remove both the
    // code and the text.
    apiState().errorCode = 5;
    apiState().customErrorText = u"left over";
    const ZVHANDLE h = zvCreateWindow(WndTestParent(), CAD_WS_BORDER);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_TRUE(apiState().customErrorText.empty());
    const ZVHANDLE view = zvPropGetHandle(h, CAD_PROP_WND_HWND);
    EXPECT_NE(view, 0u);
    // The property gives the view as a 32-bit number. The test platform's handles fit into that,
    // so the two can be compared directly.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(platformScope.platform->focused), view) << "the new window has the focus";
    EXPECT_EQ(zvDeleteWindow(h), 1);
    // Deleting the window also destroys its view, which the platform shows by no longer listing
    // the handle.
    EXPECT_EQ(platformScope.platform->alive.count(reinterpret_cast<YqWindowHandle>(uintptr_t{view})), 0u);
}

TEST_F(ApiWindow, AWindowWithoutAParentIsBuiltWithoutAViewWindow)
{
    // The platform makes no view without a parent, yet the window object is created and gets a
    // handle of its own.
    const ZVHANDLE h = zvCreateWindow(nullptr, CAD_WS_DEFAULT);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(zvPropGetHandle(h, CAD_PROP_WND_HWND), 0u);
    // The properties test only the validity word; the exports that need the view refuse it.
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_WND_COLORBG), 0x646464);
    EXPECT_EQ(zvWndSetBlock(h, hDrw), 0);
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(zvDeleteWindow(h), 1);
}

TEST_F(ApiWindow, AWindowWhoseViewWindowIsGoneIsRefusedByTheExportsButAnswersItsProperties)
{
    // Every view disappears from the platform while the window object stays, as when a host
    // destroys the parent first.
    platformScope.platform->alive.clear();
    EXPECT_EQ(zvWndSetBlock(hWnd, hDrw), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_TRUE(answers.Questions().empty());
    EXPECT_EQ(zvPropGetInt(hWnd, CAD_PROP_WND_COLORBG), 0x646464);
    // Deleting does not ask for the view, so a host can still release a window whose view has
    // gone.
    EXPECT_EQ(zvDeleteWindow(hWnd), 1) << "only the validity word counts";
    hWnd = 0;
}

TEST_F(ApiWindow, DeletingTheDrawingAWindowShowsLeavesTheWindowShowingNothing)
{
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    ASSERT_EQ(zvDeleteDrawing(hDrw), 1);
    // Replaces the handle, so TearDown has a live drawing to delete.
    hDrw = zvCreateDrawing();
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_BLOCK), 0u);
    EXPECT_EQ(zvPropGetHandle(hWnd, CAD_PROP_WND_DRW), 0u);
    // With the shown drawing gone, the grid step has to go to the window's own settings again, not
    // to the deleted drawing.
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_GRIDDX, 4.0), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(hWnd, CAD_PROP_WND_GRIDDX), 4.0);
}

TEST(ApiWindowRegistry, DeletingAllWindowsFreesEveryHandle)
{
    // Without the fixture, the platform has to be installed here before the first window is
    // created.
    const ApiWndTestPlatformScope platformScope;
    std::vector<ZVHANDLE> handles;
    for (int i = 0; i < 5; ++i)
        handles.push_back(zvCreateWindow(WndTestParent(), i));
    apiDeleteAllWindows();
    for (const ZVHANDLE h : handles) {
        EXPECT_NE(h, 0u);
        // Each handle must be refused after the sweep; the check against 0 before it makes sure
        // that a window had been created.
        EXPECT_EQ(zvDeleteWindow(h), 0);
    }
}

} // namespace

TEST_F(ApiWindow, ResizeTakesTheBlocksColoursFirstAndPlacesTheWindow)
{
    ASSERT_EQ(zvWndSetBlock(hWnd, hDrw), 1);
    // Changed in the drawing without telling the window, so the colour read below can only have
    // been fetched during the resize.
    Drawing().settings.backColorModel = 0x0A0B0C;
    apiState().errorCode = 99;
    EXPECT_EQ(zvWndResize(hWnd, 12, 34, 400, 300), 1);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvPropGetInt(hWnd, CAD_PROP_WND_COLORBG), 0x0A0B0C);
    const ZvWindow* window = apiFindWindow(hWnd);
    ASSERT_NE(window, nullptr);
    // Position and size are stored as the outer rectangle, exactly as passed.
    EXPECT_EQ(window->outerX, 12);
    EXPECT_EQ(window->outerY, 34);
    EXPECT_EQ(window->outerWidth, 400);
    EXPECT_EQ(window->outerHeight, 300);
}

TEST_F(ApiWindow, ResizeRefusesWindowsThatAreGoneOrForged)
{
    const ZVHANDLE invalid[] = {0, hDrw, hWnd + 1};
    for (const ZVHANDLE h : invalid) {
        apiState().errorCode = 0;
        EXPECT_EQ(zvWndResize(h, 0, 0, 400, 300), 0) << h;
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE) << h;
    }
    // The handle is now the right one and only its view is missing; resizing needs the view and
    // refuses with the same code.
    platformScope.platform->alive.clear();
    EXPECT_EQ(zvWndResize(hWnd, 0, 0, 400, 300), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}
