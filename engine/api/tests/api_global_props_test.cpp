// The engine-wide settings of handle 0 through the property exports: defaults, rules, value types,
// folders, the insert choices, and the settings file across a stop and a start.
#include "engine/api/api_engine.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_global_props.h"
#include "engine/api/api_resources.h"
#include "engine/api/api_startup.h"
#include "engine/base/statusbar.h"
#include "engine/commands/cmd_insert_choices.h"
#include "engine/dialogs/dlg_files.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_state.h"
#include "engine/features/emu_settings.h"
#include "engine/features/tin_props.h"
#include "engine/runtime/api_state.h"
#include "engine/base/base_state.h"
#include "engine/window/wnd_navigator.h"
#include "engine/window/wnd_print.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the exports a view of the string's own characters, so the string has to outlive the call
// that uses the pointer.
const ZVCHAR* Gz(const std::u16string& s)
{
    return reinterpret_cast<const ZVCHAR*>(s.c_str());
}

// Reads a text property of handle 0 and copies it at once. This lets a test hold an old value
// while it makes further property calls.
std::u16string GStr(int32_t id)
{
    return reinterpret_cast<const char16_t*>(zvPropGetStr(0, id));
}

// Widens the path byte by byte, which gives the right text for ASCII paths such as the test
// folders used here.
std::u16string GWide(const fs::path& p)
{
    const std::string s = p.string();
    return {s.begin(), s.end()};
}

// Every value the rows reach, kept and put back around each test.
struct GlobalSnapshot {
    // The initialisers copy the live state when the snapshot is built, which is before the test
    // body runs.
    WndSettings window = wndSettings();
    ApiGlobalValues globals = apiEngine().globals;
    ApiSettings settings = apiEngine().settings;
    std::u16string helpFile = apiEngine().helpFile;
    std::u16string extension = dlgDrawingExtension();
    std::u16string templates = apiEngine().templatesFolder;
    std::u16string config = apiEngine().configFolder;
    bool configSave = apiEngine().configSave;
    std::u16string language = apiState().languageFolder;
    std::u16string fonts = dbState().fonts.fontsFolder;
    EmuSettings emu = emuSettings();
    CmdInsertChoices insert = cmdInsertChoices();
    std::u16string engineFolder = apiEngineFolder();

    // Writes straight into the states instead of going through the property exports, so that no
    // range check, cut or refusal can stand in the way of an old value.
    void Restore() const
    {
        wndSettings() = window;
        apiEngine().globals = globals;
        apiEngine().settings = settings;
        apiEngine().helpFile = helpFile;
        dlgDrawingExtension() = extension;
        apiEngine().templatesFolder = templates;
        apiEngine().configFolder = config;
        apiEngine().configSave = configSave;
        apiState().languageFolder = language;
        dbState().fonts.fontsFolder = fonts;
        emuSettings() = emu;
        cmdInsertChoices() = insert;
        // Not a kept value: a test may put its own function here, and the system's one always goes
        // back.
        apiEngine().folderFacts = apiFolderFacts;
        apiSetEngineFolder(engineFolder);
        // Pictures are let go rather than put back, so a test cannot count on a picture chosen
        // before it.
        apiFreeHostPictures();
    }
};

// Holds the snapshot for the length of one test. State outside the snapshot, such as
// dbState().pickAdd, has to be handled by the test that changes it.
class ApiGlobal : public ::testing::Test {
protected:
    void TearDown() override { saved.Restore(); }
    GlobalSnapshot saved;
};

// The identifiers that the global settings answer.
std::set<int32_t> GlobalIds()
{
    // Identifiers that stand alone or in short groups; the longer unbroken stretches follow as
    // runs.
    std::set<int32_t> ids{2,   3,   10,  11,  13,  14,  16,  17,  20,  21,  22,  23,   24,   25,   26,   27,  28,
                          29,  30,  31,  32,  33,  51,  52,  53,  54,  55,  56,  57,   131,  132,  133,  231, 232,
                          233, 5531, 5532, 5533, 5534, 5535, 5536, 5538, 5545, 5546, 5547, 5548};
    // Both ends belong to a run: {71, 79} adds the nine identifiers 71 to 79.
    const std::pair<int32_t, int32_t> runs[] = {{71, 79}, {141, 150}, {161, 169}, {191, 196}, {201, 204},
                                                {210, 222}, {226, 230}};
    for (const auto& [first, last] : runs)
        for (int32_t id = first; id <= last; ++id)
            ids.insert(id);
    return ids;
}

// The rows that wait for parts of the engine not built yet: none now, every row has its place.
std::set<int32_t> WaitingIds()
{
    // The tests still ask this set. An identifier listed here would be expected to have a row
    // whose place is not built and to refuse reads and writes.
    return {};
}

// The seed of the global properties' fuzz target, when a folder is named for them: one step of
// 12 bytes per write (the identifier in two bytes, the type with the write bit, 8 bytes of value,
// the text's pick).
struct GpSeedStep {
    int32_t id;
    int32_t type; // 0 boolean, 1 integer, 2 handle, 3 real, 4 text
    // One double carries every type: a truth value, an integer or a handle is converted when
    // written, and for a text it is the number of the pick.
    double value;
};

void WriteGlobalFuzzSeed(const char* name, const std::vector<GpSeedStep>& steps)
{
    // Without the variable no seed is written, and the calling test goes on as usual.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    std::vector<uint8_t> bytes;
    for (const GpSeedStep& step : steps) {
        // Starts as zeros, because the types other than real fill only the first four of the eight
        // bytes.
        uint8_t value[8]{};
        if (step.type == 3) {
            std::memcpy(value, &step.value, sizeof(double));
        } else {
            const auto integer = static_cast<int32_t>(step.value);
            std::memcpy(value, &integer, sizeof(integer));
        }
        // The identifier goes out low byte first: 5548 is 0x15AC and becomes AC 15.
        bytes.push_back(static_cast<uint8_t>(step.id & 0xFF));
        bytes.push_back(static_cast<uint8_t>(step.id >> 8));
        // The high bit marks a write, so a real, type 3, gives 0x83.
        bytes.push_back(static_cast<uint8_t>(0x80 | step.type));
        bytes.insert(bytes.end(), value, value + 8);
        // Only a text uses the pick; the other types put 0 here to keep the step at 12 bytes.
        bytes.push_back(static_cast<uint8_t>(step.type == 4 ? step.value : 0));
    }
    const fs::path folder = fs::path(corpus) / "global";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(ApiGlobal, TheTableHoldsEveryGlobalIdentifierOnceInOrder)
{
    std::set<int32_t> seen;
    // Starting from 0 and demanding a strict rise proves three things at once: identifiers are
    // positive, sorted and not repeated.
    int32_t last = 0;
    for (const ApiGlobalProp& row : apiGlobalProps()) {
        EXPECT_GT(row.id, last) << row.id;
        last = row.id;
        seen.insert(row.id);
        // Compares addresses, so the lookup has to find this very row and not an equal one.
        EXPECT_EQ(apiFindGlobalProp(row.id), &row);
        EXPECT_EQ(!row.place.Built(), WaitingIds().contains(row.id)) << row.id;
    }
    // Comparing whole sets finds a row that is missing as well as one that was added without being
    // listed in GlobalIds.
    EXPECT_EQ(seen, GlobalIds());
}

TEST_F(ApiGlobal, IdentifiersWithoutARowAndWaitingRowsAreRefused)
{
    // The refused identifiers are gathered first: those from -2 to 6000 that are neither in
    // GlobalIds nor in the terrain model's range, then the waiting ones, then a few far above.
    const std::set<int32_t> known = GlobalIds();
    std::vector<int32_t> refused;
    // The terrain model answers its identifiers with any handle, 0 among them.
    for (int32_t id = -2; id <= 6000; ++id)
        if (!known.contains(id) && (id < kTinModelPropFirst || id > kTinModelPropLast))
            refused.push_back(id);
    for (const int32_t id : WaitingIds())
        refused.push_back(id);
    for (const int32_t id : {10000, 20000, 1 << 30})
        refused.push_back(id);
    // An unknown identifier must be refused by all four writes, whatever the type, and read as 0.
    for (const int32_t id : refused) {
        EXPECT_EQ(zvPropPutInt(0, id, 1), 0) << id;
        EXPECT_EQ(zvPropPutFloat(0, id, 1.0), 0) << id;
        EXPECT_EQ(zvPropPutStr(0, id, Gz(u"1")), 0) << id;
        EXPECT_EQ(zvPropPutBool(0, id, 1), 0) << id;
        EXPECT_EQ(zvPropGetInt(0, id), 0) << id;
        EXPECT_EQ(zvPropGetStr2(0, id), 0) << id;
    }
}

// A fresh state of every library reads the defaults of the rows: the rows and the state agree.
TEST_F(ApiGlobal, FreshStatesReadTheDefaultsOfTheRows)
{
    wndSettings() = WndSettings{};
    // A newly built engine state supplies the defaults; only its settings are copied over, so the
    // live engine keeps its other contents.
    const ApiEngineState fresh;
    apiEngine().globals = fresh.globals;
    apiEngine().settings = fresh.settings;
    apiEngine().helpFile = fresh.helpFile;
    dlgDrawingExtension() = std::u16string(kDlgDrawingExtensionDefault);
    emuSettings() = EmuSettings{};
    cmdInsertChoices() = CmdInsertChoices{};
    // This flag lives in the database state, so resetting the window settings does not reach it.
    dbState().pickAdd = false;
    size_t checked = 0;
    for (const ApiGlobalProp& row : apiGlobalProps()) {
        // A row without a stated default has nothing to compare with and is skipped.
        if (!row.place.Built() || std::holds_alternative<std::monostate>(row.value))
            continue;
        ++checked;
        // The type held in the row's default chooses the export that reads the property, so the
        // test also checks that the row answers in that type.
        if (const auto* b = std::get_if<bool>(&row.value)) {
            EXPECT_EQ(zvPropGetBool(0, row.id), *b ? 1 : 0) << row.id;
        } else if (const auto* i = std::get_if<int64_t>(&row.value)) {
            EXPECT_EQ(zvPropGetInt(0, row.id), static_cast<int32_t>(*i)) << row.id;
        } else if (const auto* d = std::get_if<double>(&row.value)) {
            EXPECT_DOUBLE_EQ(zvPropGetFloat(0, row.id), *d) << row.id;
        } else if (const auto* t = std::get_if<std::u16string_view>(&row.value)) {
            EXPECT_EQ(GStr(row.id), *t) << row.id;
        }
    }
    // Guards against a table whose rows were nearly all skipped, which would let the loop pass
    // without testing much.
    EXPECT_GE(checked, 50u);
    // The ones the table names explicitly.
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_PICKBOXSIZE), 4);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_GRIPCOLORF), 0xFF3F00);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_BEAMCOLOR2D), 0x0000FF);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(0, CAD_PROP_G_BARC_WRATIO), 2.5);
    EXPECT_EQ(GStr(CAD_PROP_G_FILEDEFEXT), u"zvd");
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_FILEPROGRESS), 1);
}

TEST_F(ApiGlobal, TheyWorkBeforeTheEngineStarts)
{
    // The point of the test: no start has happened, and the settings must still take values and
    // pass them on.
    ASSERT_EQ(apiEngine().startCount, 0);
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_PICKBOXSIZE, 9), 1);
    EXPECT_EQ(wndState().pickBoxSize, 9);
    // The selection and object-snap settings reach the window's state.
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PICKADD, 1), 1);
    EXPECT_TRUE(dbState().pickAdd);
    // Puts the flag back by hand, since the snapshot does not hold dbState().pickAdd.
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PICKADD, 0), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_OSNAP_APER, 0), 1);
    EXPECT_FALSE(wndState().osnapAperShown);
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_OSNAP_APERSIZE, 12), 1);
    EXPECT_EQ(wndState().osnapAperSize, 12);
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_OSNAP_MARKCOLOR, 0x123456), 1);
    EXPECT_EQ(wndState().osnapMarkColour, 0x123456u);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_MSGTITLE, Gz(u"Host")), 1);
    EXPECT_EQ(wndState().messageCaption, u"Host");
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_SBARHEIGHT), kStatusBarHeight);
}

// The values for one property. The taken ones are written in order, and the last of them is what
// the property must still hold after each refusal.
struct GpRangeCase {
    int32_t id;
    // Must not be empty: the test reads its first and last element.
    std::vector<double> taken;
    std::vector<double> refused;
};

// Each writable number at the ends of its range and beside them; a refused write keeps the value
// taken last.
TEST_F(ApiGlobal, NumbersAreTakenWithinTheirRangesAndRefusedBeyond)
{
    // NaN compares false with everything, so a range check that only looks for values outside the
    // limits would let it through.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // The limits themselves are listed as taken where they belong to the range. The slant limit is
    // 70 degrees, about 1.2217305 radians: 1.2217 is taken and 1.221731 refused, on both sides of
    // zero. Text height and block scales leave out 0, while the line width allows it.
    const GpRangeCase cases[] = {
        {CAD_PROP_G_PICKBOXSIZE, {2, 15, 4}, {1, 16, -4}},
        {CAD_PROP_G_OSNAP_MARKSIZE, {1, 15, 6}, {0, 16}},
        {CAD_PROP_G_OSNAP_APERSIZE, {1, 15, 8}, {0, 16}},
        {CAD_PROP_G_TEXT_ALIGN, {0, 12, 5}, {-1, 13}},
        {CAD_PROP_G_BARC_ECL, {0, 3, 1}, {-1, 4}},
        {CAD_PROP_G_TEXT_H, {1e-9, 1e6, 3.0}, {0.0, -1.0, nan, inf}},
        {CAD_PROP_G_TEXT_WS, {0.1, 20.0, 1.0}, {0.099, 20.01, nan}},
        {CAD_PROP_G_TEXT_CSPACE, {0.0, 3.0, 0.5}, {-0.001, 3.001}},
        {CAD_PROP_G_TEXT_OBL, {-1.2217, 1.2217, 0.3}, {1.221731, -1.221731, 1.3, -1.3}},
        {CAD_PROP_G_BARC_BELOW, {0.0, 0.5, 0.25}, {-0.01, 0.51}},
        {CAD_PROP_G_BARC_QZONE, {0.0, 1e9, 2.0}, {-1e-9, -inf}},
        {CAD_PROP_G_BARC_WRATIO, {2.0, 3.0, 2.5}, {1.99, 3.01}},
        {CAD_PROP_G_BARC_LINEW, {0.0, 0.2}, {-0.1}},
        {CAD_PROP_G_EMUL_OVERDIST, {0.0, 0.05}, {-0.01, inf}},
        {CAD_PROP_BLKREF_SCALE, {1e-6, 2.0}, {0.0, -2.0}},
        {CAD_PROP_BLKREF_SCX, {0.5}, {0.0}},
        {CAD_PROP_BLKREF_SCY, {3.0}, {-3.0}},
    };
    // Tells which properties go through the integer exports; the others in the table are real.
    const std::set<int32_t> integers{CAD_PROP_G_PICKBOXSIZE, CAD_PROP_G_OSNAP_MARKSIZE, CAD_PROP_G_OSNAP_APERSIZE,
                                     CAD_PROP_G_TEXT_ALIGN, CAD_PROP_G_BARC_ECL};
    // The seed is built from the same table, refused values included, so the fuzz target starts at
    // the edges of the ranges.
    std::vector<GpSeedStep> seed;
    for (const GpRangeCase& c : cases)
        for (const auto* values : {&c.taken, &c.refused})
            for (const double v : *values)
                seed.push_back({c.id, integers.contains(c.id) ? 1 : 3, v});
    for (const int32_t id : {CAD_PROP_G_MSGTITLE, CAD_PROP_G_DIRCFG, CAD_PROP_G_FILEDEFEXT, CAD_PROP_G_ICON16})
        for (const double pick : {0.0, 1.0, 5.0, 200.0})
            seed.push_back({id, 4, pick});
    seed.push_back({CAD_PROP_G_PRNBMPFILE, 0, 1});
    seed.push_back({CAD_PROP_G_RULERBMP, 2, 1});
    WriteGlobalFuzzSeed("ranges", seed);
    for (const GpRangeCase& c : cases) {
        const bool integer = integers.contains(c.id);
        const auto put = [&](double v) {
            return integer ? zvPropPutInt(0, c.id, static_cast<int32_t>(v)) : zvPropPutFloat(0, c.id, v);
        };
        // Mixing an integer and a real in one conditional gives a double, so one comparison serves
        // both kinds.
        const auto get = [&] { return integer ? zvPropGetInt(0, c.id) : zvPropGetFloat(0, c.id); };
        for (const double v : c.taken) {
            EXPECT_EQ(put(v), 1) << c.id << " " << v;
            EXPECT_EQ(get(), v) << c.id;
        }
        for (const double v : c.refused) {
            EXPECT_EQ(put(v), 0) << c.id << " " << v;
            // For the pick box the taken values end in 4, so after 1, 16 and -4 are refused it
            // must still read 4.
            EXPECT_EQ(get(), c.taken.back()) << c.id << " keeps its value";
        }
        // A number of the other kind is refused too.
        EXPECT_EQ(integer ? zvPropPutFloat(0, c.id, c.taken.front()) : zvPropPutInt(0, c.id, 1), 0) << c.id;
        // The text "1" is a valid number in most ranges, but no text is converted for a numeric
        // property.
        EXPECT_EQ(zvPropPutStr(0, c.id, Gz(u"1")), 0) << c.id;
        EXPECT_EQ(get(), c.taken.back()) << c.id;
    }
    // The Y factor was written last, as 3.0, and the X factor still reads its own 0.5.
    EXPECT_DOUBLE_EQ(zvPropGetFloat(0, CAD_PROP_BLKREF_SCX), 0.5) << "one scale sets both factors";
}

TEST_F(ApiGlobal, AnglesAreStoredWithinOneTurn)
{
    constexpr double pi = std::numbers::pi;
    // Whole turns are taken off or added until the angle lies from 0 up to, but not including, 2
    // pi: 5 pi loses two turns and becomes pi. The tiny -1e-20 is the hard case: adding 2 pi
    // rounds to exactly 2 pi, which is outside, so 0 is expected.
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {-pi / 2, 1.5 * pi}, {5 * pi, pi}, {2 * pi, 0.0}, {-1e-20, 0.0}, {-4 * pi - 0.25, 2 * pi - 0.25}};
    for (const int32_t id : {CAD_PROP_G_TEXT_ANG, CAD_PROP_G_BARC_ANGLE})
        for (const auto& [given, stored] : cases) {
            EXPECT_EQ(zvPropPutFloat(0, id, given), 1) << id;
            const double read = zvPropGetFloat(0, id);
            // Removing turns costs the last digits, so the value is compared with a tolerance,
            // while the two range checks below are exact.
            EXPECT_NEAR(read, stored, 1e-12) << id << " " << given;
            EXPECT_GE(read, 0.0);
            EXPECT_LT(read, 2 * pi);
        }
}

TEST_F(ApiGlobal, TextsAreCutToTheirLengths)
{
    // Each identifier with the most UTF-16 units it keeps.
    const std::pair<int32_t, size_t> cases[] = {{CAD_PROP_G_MSGTITLE, 31},   {CAD_PROP_G_HELPFILE, 31},
                                                {CAD_PROP_G_FILEDEFEXT, 16}, {CAD_PROP_G_GBRBMPFILE, 255},
                                                {CAD_PROP_G_PRNBMPFILE, 259}, {CAD_PROP_G_DLGVAL, 8191}};
    for (const auto& [id, max] : cases) {
        std::u16string text;
        // Nine units too many, in running letters, so that a cut at the wrong place shows. For the
        // title 40 units go in and the first 31 come back.
        for (size_t i = 0; i < max + 9; ++i)
            text += static_cast<char16_t>(u'a' + i % 26);
        EXPECT_EQ(zvPropPutStr(0, id, Gz(text)), 1) << id;
        EXPECT_EQ(GStr(id), text.substr(0, max)) << id;
        // A cut never leaves half a character (the scratch buffer itself holds the longest text).
        if (max != kApiResultBufferUnits - 1) {
            // The emoji takes two units and starts at the last free place. A plain cut at the
            // limit would keep only its first half, so the whole character has to go, which leaves
            // one unit fewer than the limit.
            const std::u16string pair = std::u16string(max - 1, u'x') + u"\U0001F600";
            EXPECT_EQ(zvPropPutStr(0, id, Gz(pair)), 1) << id;
            EXPECT_EQ(GStr(id), std::u16string(max - 1, u'x')) << id;
        }
        // A text of exactly the greatest length must come back whole, without a unit lost to the
        // terminator.
        const std::u16string fits(max, u'y');
        EXPECT_EQ(zvPropPutStr(0, id, Gz(fits)), 1) << id;
        EXPECT_EQ(GStr(id), fits) << id;
        // The raster file property also serves as a switch and so takes the integer; the others
        // refuse it. The text stays the same either way.
        EXPECT_EQ(zvPropPutInt(0, id, 1), id == CAD_PROP_G_PRNBMPFILE ? 1 : 0) << id;
        EXPECT_EQ(GStr(id), fits) << id;
    }
    EXPECT_EQ(wndState().messageCaption, std::u16string(31, u'y')) << "the windows' caption is the same value";
}

TEST_F(ApiGlobal, AnEmptyExtensionRestoresTheNativeOne)
{
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_FILEDEFEXT, Gz(u"dxf")), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_FILEDEFEXT), u"dxf");
    // The empty text is accepted, but what is stored is the native extension and not an empty one.
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_FILEDEFEXT, Gz(u"")), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_FILEDEFEXT), u"zvd");
    // A null pointer counts as an empty text and is accepted in the same way.
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_FILEDEFEXT, nullptr), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_FILEDEFEXT), u"zvd");
}

TEST_F(ApiGlobal, ReadOnlyValuesRefuseEveryWrite)
{
    // Set directly in the state, because the export refuses writes; 17 can be told from the
    // default and from the 5 written below.
    apiEngine().globals.pointBufferAdded = 17;
    const int32_t ids[] = {CAD_PROP_G_VERSION,   CAD_PROP_G_DIRDLL,     CAD_PROP_G_SBARHEIGHT,
                           CAD_PROP_G_PTBUFNEWPTS, CAD_PROP_BLKREF_RETURN};
    for (const int32_t id : ids) {
        // Both readings are taken whatever the property's own type is, so a change would show in
        // at least one of them.
        const std::u16string text = GStr(id);
        const int32_t integer = zvPropGetInt(0, id);
        EXPECT_EQ(zvPropPutInt(0, id, 5), 0) << id;
        EXPECT_EQ(zvPropPutBool(0, id, 1), 0) << id;
        EXPECT_EQ(zvPropPutFloat(0, id, 5.0), 0) << id;
        EXPECT_EQ(zvPropPutHandle(0, id, 5), 0) << id;
        EXPECT_EQ(zvPropPutStr(0, id, Gz(u"5")), 0) << id;
        EXPECT_EQ(GStr(id), text) << id;
        EXPECT_EQ(zvPropGetInt(0, id), integer) << id;
    }
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_PTBUFNEWPTS), 17);
    EXPECT_EQ(zvPropGetInt(0, CAD_PROP_G_SBARHEIGHT), 23);
    EXPECT_EQ(GStr(CAD_PROP_G_DIRDLL), apiEngineFolder());
}

// The icons take a handle, an integer or an icon file's name; the ruler corner a handle, 1 for
// its own picture, or a bitmap file; the raster output a file name as text and its switch as a
// boolean.
TEST_F(ApiGlobal, SettingsOfSeveralTypesAnswerEachType)
{
    for (const int32_t id : {CAD_PROP_G_ICON16, CAD_PROP_G_ICON32}) {
        EXPECT_EQ(zvPropPutHandle(0, id, 0x1234), 1) << id;
        EXPECT_EQ(zvPropGetHandle(0, id), 0x1234u);
        EXPECT_EQ(zvPropGetInt(0, id), 0x1234);
        // An integer write reaches the same value as a handle write, so the handle reads back as
        // 0x5678.
        EXPECT_EQ(zvPropPutInt(0, id, 0x5678), 1);
        EXPECT_EQ(zvPropGetHandle(0, id), 0x5678u);
        // No icon system natively: no file loads, and the old icon stays.
        EXPECT_EQ(zvPropPutStr(0, id, Gz(u"no-icon-here.ico")), 0);
        EXPECT_EQ(zvPropGetHandle(0, id), 0x5678u);
        EXPECT_EQ(zvPropPutFloat(0, id, 1.0), 0);
        EXPECT_EQ(zvPropPutBool(0, id, 1), 0);
        EXPECT_EQ(zvPropGetHandle(0, id), 0x5678u);
        // An empty name clears the icon, unlike a name that fails to load, which keeps it.
        EXPECT_EQ(zvPropPutStr(0, id, Gz(u"")), 1) << "an empty name means no icon";
        EXPECT_EQ(zvPropGetHandle(0, id), 0u);
    }
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0x4321), 1);
    // Reading the property answers 0, so the chosen picture is looked up in the engine itself.
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), reinterpret_cast<void*>(intptr_t{0x4321}));
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_G_RULERBMP), 0u) << "written only";
    // Of the plain integers tried here only 1 has a meaning; 7 is refused and not taken for a
    // handle.
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_RULERBMP, 7), 0);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_RULERBMP, Gz(u"no-bitmap.bmp")), 0);
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), reinterpret_cast<void*>(intptr_t{0x4321}));
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_RULERBMP, 1), 1);
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), apiRulerCornerBitmap());
    // Another picture goes in first, so that the next write, 1 as a handle, has something to
    // change.
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0x4321), 1);
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 1), 1);
    EXPECT_EQ(apiHostPicture(ApiHostPicture::RulerCorner), apiRulerCornerBitmap());

    // One identifier holds two values: text exports reach the file name, boolean and integer
    // exports reach the switch, and neither disturbs the other.
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_PRNBMPFILE, Gz(u"raster.bmp")), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PRNBMPFILE, 1), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_PRNBMPFILE), u"raster.bmp");
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_PRNBMPFILE), 1);
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_G_PRNBMPFILE, 0), 1);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_PRNBMPFILE), 0);
    EXPECT_EQ(GStr(CAD_PROP_G_PRNBMPFILE), u"raster.bmp") << "the switch leaves the name";
    EXPECT_EQ(zvPropPutFloat(0, CAD_PROP_G_PRNBMPFILE, 1.0), 0);
    EXPECT_EQ(wndPrinterSetup().rasterFile, u"raster.bmp") << "the printer set-up holds it";
    EXPECT_FALSE(wndPrinterSetup().saveRasterFile);
    // Each switch ends on, which is what the two checks after the loop read from the printer
    // set-up.
    for (const int32_t id : {CAD_PROP_G_PRNUSEBMP, CAD_PROP_G_PRNBTNRAS}) {
        EXPECT_EQ(zvPropPutBool(0, id, 0), 1);
        EXPECT_EQ(zvPropGetBool(0, id), 0);
        EXPECT_EQ(zvPropPutBool(0, id, 1), 1);
        EXPECT_EQ(zvPropGetBool(0, id), 1);
    }
    EXPECT_TRUE(wndPrinterSetup().rasterPrint);
    EXPECT_TRUE(wndPrinterSetup().showRasterButton);
}

// A folder that is missing, no folder, hidden or (for the configuration) read-only is refused
// and the setting keeps its folder.
TEST_F(ApiGlobal, FoldersAreCheckedAndARefusedOneKeepsTheOldFolder)
{
    const fs::path root = fs::path(::testing::TempDir()) / "global_folders";
    // A run that was broken off may have left the tree behind, so the test starts by removing it.
    fs::remove_all(root);
    fs::create_directories(root / "good");
    fs::create_directories(root / "locked");
    fs::create_directories(root / ".hidden");
    { std::FILE* f = std::fopen((root / "plain.txt").string().c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // A lambda without captures can still use a static, and this one has to reach the path.
    static fs::path locked;
    // Assigned apart from the declaration: a static is initialised only once, while this line sets
    // the path every time the test runs.
    locked = root / "locked";
    // Asks the real file system and only adds the read-only mark for one folder, so the test needs
    // no change of permissions on the disk.
    apiEngine().folderFacts = [](std::u16string_view path) {
        ApiFolderFacts facts = apiFolderFacts(path);
        facts.readOnly = facts.readOnly || fs::path(std::u16string(path)) == locked;
        return facts;
    };
    // Switched off first, so that the check at the end shows that accepting a configuration folder
    // switches it on.
    apiEngine().configSave = false;
    apiSetEngineFolder(GWide(root));
    // Ties each folder property to the string in the engine's states that it must change, so both
    // sides can be compared.
    const std::map<int32_t, std::u16string*> places{{CAD_PROP_G_DIRFONTS, &dbState().fonts.fontsFolder},
                                                    {CAD_PROP_G_DIRLNG, &apiState().languageFolder},
                                                    {CAD_PROP_G_DIRTPL, &apiEngine().templatesFolder},
                                                    {CAD_PROP_G_DIRCFG, &apiEngine().configFolder}};
    for (const auto& [id, place] : places) {
        *place = u"before";
        const std::u16string good = GWide(root / "good");
        EXPECT_EQ(zvPropPutStr(0, id, Gz(good)), 1) << id;
        EXPECT_EQ(GStr(id), good);
        EXPECT_EQ(*place, good);
        // In turn a path that does not exist, a file, and a folder hidden by its leading dot.
        for (const fs::path& bad : {root / "missing", root / "plain.txt", root / ".hidden"}) {
            EXPECT_EQ(zvPropPutStr(0, id, Gz(GWide(bad))), 0) << id << " " << bad;
            EXPECT_EQ(GStr(id), good) << id << " keeps its folder";
        }
        // These fail earlier, as texts that name no folder at all.
        for (const char16_t* text : {u"", u".x", u"..."}) {
            EXPECT_EQ(zvPropPutStr(0, id, Gz(text)), 0) << id;
            EXPECT_EQ(GStr(id), good) << id;
        }
        EXPECT_EQ(zvPropPutInt(0, id, 1), 0) << id;
        // Only the configuration folder has to be writable, so it alone refuses the locked one;
        // the other three take it.
        EXPECT_EQ(zvPropPutStr(0, id, Gz(GWide(root / "locked"))), id == CAD_PROP_G_DIRCFG ? 0 : 1) << id;
        // A single dot stands for the engine folder, which was set to the root of the test tree
        // above.
        EXPECT_EQ(zvPropPutStr(0, id, Gz(u".")), 1) << id;
        EXPECT_EQ(GStr(id), apiEngineFolder()) << id;
    }
    EXPECT_TRUE(apiEngine().configSave) << "an accepted configuration folder may be written";
    fs::remove_all(root);
}

// The insert command's block and last reference are held by handle: a freed one reads 0.
TEST_F(ApiGlobal, TheInsertChoicesLetGoOfFreedObjects)
{
    const ZVHANDLE hDrw = zvCreateDrawing();
    ASSERT_NE(hDrw, 0u);
    ZvDbDrawing& drawing = *apiFindDrawing(hDrw);
    const ZVHANDLE model = zvPropGetHandle(hDrw, kDrwPropBlockModel);
    ZvDbBlock* block = drawing.Blocks().AddBlock(u"Part");
    ASSERT_NE(block, nullptr);
    // The handle is copied out now, because block may not be used once the drawing is deleted.
    const ZVHANDLE hBlock = block->Handle();
    const ZVHANDLE hLayer = zvPropGetHandle(hDrw, kDrwPropLayerZero);
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_BLKREF_BLOCK, hBlock), 1);
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_BLOCK), hBlock);
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_BLKREF_BLOCK, hLayer), 0) << "a layer is no block";
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_BLKREF_BLOCK, hDrw), 0);
    // The model block's handle would be a valid choice, so the refusal comes from the integer type
    // alone.
    EXPECT_EQ(zvPropPutInt(0, CAD_PROP_BLKREF_BLOCK, static_cast<int32_t>(model)), 0) << "only as a handle";
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_BLOCK), hBlock);

    // The lookup is told which kind of record to find, which is what makes the cast to a block
    // correct.
    auto* modelSpace = static_cast<ZvDbBlock*>(apiFindRecord(model, kDbKindBlock));
    ASSERT_NE(modelSpace, nullptr);
    ZvDbBlockRef* reference = modelSpace->AddBlockRef(block, CGePoint{1, 2}, 1, 1, 0);
    ASSERT_NE(reference, nullptr);
    // The property is read-only for hosts, so the test plays the insert command and writes the
    // choice itself.
    cmdInsertChoices().lastReference = reference->Handle();
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_RETURN), reference->Handle());
    cmdInsertChoices().lastReference = hBlock;
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_RETURN), 0u) << "a block is no reference";
    // A true reference again, so that the 0 after the deletion comes from the object being gone
    // and not from its kind.
    cmdInsertChoices().lastReference = reference->Handle();

    // Frees the block and the reference while both choices still hold their handles; the reads
    // below must notice that.
    zvDeleteDrawing(hDrw);
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_BLOCK), 0u);
    EXPECT_EQ(zvPropGetHandle(0, CAD_PROP_BLKREF_RETURN), 0u);
}

// The settings-file values go out with the stop and come back with the next start.
TEST_F(ApiGlobal, SettingsFileValuesSurviveAStopAndAStart)
{
    const fs::path engine = fs::path(::testing::TempDir()) / "global_settings_engine";
    fs::remove_all(engine);
    fs::create_directories(engine / "Config");
    const std::u16string raster = GWide(engine / "raster.bmp");
    { std::FILE* f = std::fopen((engine / "raster.bmp").string().c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // Letters outside ASCII check that the settings file keeps the text whole.
    const std::u16string gerber = u"C:\\Gerber\\\u00e9t\u00e9.bmp";
    apiAttach(nullptr, GWide(engine), u"1.2.3.4");
    EXPECT_EQ(GStr(CAD_PROP_G_VERSION), u"1.2.3.4");
    // Before anything is chosen, the Gerber bitmap defaults to image.bmp in the engine folder.
    EXPECT_EQ(GStr(CAD_PROP_G_GBRBMPFILE), GWide(engine) + kApiPathSep + u"image.bmp");
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PRNUSEBMP, 1), 1);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_PRNBMPFILE, Gz(raster)), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PRNBMPFILE, 1), 1);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_GBRBMPFILE, Gz(gerber)), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_ORDSEQ_AUTO, 1), 1);
    // The values set since the start are saved by this stop, which is called with true.
    ASSERT_EQ(apiUninitialize(true), 1);

    // Every value is changed in memory while the engine is stopped, so the old ones can return
    // only by way of the settings file.
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PRNUSEBMP, 0), 1);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_PRNBMPFILE, Gz(u"other.bmp")), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_PRNBMPFILE, 0), 1);
    EXPECT_EQ(zvPropPutStr(0, CAD_PROP_G_GBRBMPFILE, Gz(u"other.bmp")), 1);
    EXPECT_EQ(zvPropPutBool(0, CAD_PROP_G_ORDSEQ_AUTO, 0), 1);
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_PRNUSEBMP), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_PRNBMPFILE), raster);
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_PRNBMPFILE), 1);
    EXPECT_EQ(GStr(CAD_PROP_G_GBRBMPFILE), gerber);
    EXPECT_EQ(wndState().gerberBmpFile, gerber) << "the window library's value";
    EXPECT_EQ(zvPropGetBool(0, CAD_PROP_G_ORDSEQ_AUTO), 1);
    ASSERT_EQ(apiUninitialize(false), 1);
    apiDetach();
    // The snapshot does not hold this range, so the test resets it to its default.
    wndState().ltRangeDefault = WndLtRange{};
    fs::remove_all(engine);
}

// The navigator's placement is the one the next navigator opens at; its size stays 150 or more.
TEST_F(ApiGlobal, TheNavigatorPlacementReachesTheWindowsAndKeepsItsLeastSize)
{
    const struct {
        int32_t id;
        int32_t value;
        int32_t answer;
        // A pointer to the member that the property must change, so one loop can check all four
        // fields.
        int32_t WndNavPlacement::*field;
    } cases[] = {
        {CAD_PROP_G_NAV_LEFT, 120, 1, &WndNavPlacement::left},   {CAD_PROP_G_NAV_LEFT, -1, 0, &WndNavPlacement::left},
        {CAD_PROP_G_NAV_TOP, 0, 1, &WndNavPlacement::top},       {CAD_PROP_G_NAV_WIDTH, 150, 1, &WndNavPlacement::width},
        {CAD_PROP_G_NAV_WIDTH, 149, 0, &WndNavPlacement::width}, {CAD_PROP_G_NAV_HEIGHT, 640, 1, &WndNavPlacement::height},
        {CAD_PROP_G_NAV_HEIGHT, 100, 0, &WndNavPlacement::height},
    };
    for (const auto& c : cases) {
        const int32_t before = wndNavPlacement().*c.field;
        EXPECT_EQ(zvPropPutInt(0, c.id, c.value), c.answer) << c.id << " " << c.value;
        // A refused value leaves the field alone: width 150 is taken, then 149 is refused and 150
        // stays. For the left edge 120 stays after -1.
        EXPECT_EQ(wndNavPlacement().*c.field, c.answer ? c.value : before) << c.id;
        EXPECT_EQ(zvPropGetInt(0, c.id), wndNavPlacement().*c.field) << c.id;
    }
}

// While the engine runs the rulers draw the corner picture the host chose last; before the start
// and after the stop they hold none.
TEST_F(ApiGlobal, TheRulersTakeTheCornerPictureTheHostChoosesWhileTheEngineRuns)
{
    EXPECT_EQ(baseState().cornerBitmap, nullptr);
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0x4321), 1);
    EXPECT_EQ(baseState().cornerBitmap, nullptr) << "not shared before the start";
    // Switches the sharing on directly, so the test needs no full engine start. The picture chosen
    // earlier is handed over at once.
    apiShareRulerCorner(true);
    EXPECT_EQ(baseState().cornerBitmap, reinterpret_cast<void*>(intptr_t{0x4321}));
    // While sharing is on, a new choice reaches the rulers with the write itself.
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0x5555), 1);
    EXPECT_EQ(baseState().cornerBitmap, reinterpret_cast<void*>(intptr_t{0x5555}));
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0), 1);
    EXPECT_EQ(baseState().cornerBitmap, nullptr) << "handle 0: no picture";
    // A picture has to be set again, or the null after the freeing would prove nothing.
    EXPECT_EQ(zvPropPutHandle(0, CAD_PROP_G_RULERBMP, 0x6666), 1);
    EXPECT_EQ(baseState().cornerBitmap, reinterpret_cast<void*>(intptr_t{0x6666}));
    // Freeing the host's pictures must also take the corner away from the rulers, or they would
    // keep drawing with a handle that is gone.
    apiFreeHostPictures();
    EXPECT_EQ(baseState().cornerBitmap, nullptr);
}
