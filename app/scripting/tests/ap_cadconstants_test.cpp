// The "CADConstants" library: its table read whole from the data file, the values scripts see,
// the angle constants as the doubles nearest to their exact values, the sentinels, the agreement
// with the engine's header (every engine number defined there), and the reader's refusals of a
// faulty table.
#include "app/scripting/ap_cadconstants.h"
#include "app/scripting/tests/ap_script_run.h"

#include "zv_test_paths.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Checks the constant table from three sides: counts and chosen values looked up in the loaded
// table, results of scripts that use the library, and the numbers in the engine's header. A last
// test feeds small texts to the table reader. The reader returns the constants it kept together
// with its error texts, so a faulty table still yields a result and the tests look at both parts.
// Find compares names exactly and gives null for an unknown one, which IntOf and RealOf turn into
// a test failure.
const TScValue* Find(std::u16string_view name)
{
    for (const TapConstant& c : apCadConstants().constants)
        if (c.name == name)
            return &c.value;
    return nullptr;
}

// An unknown name fails the test and then gives 0, so a loop over many names goes on. The failure
// is what tells it from a constant that really is 0, such as CAD_FALSE.
int64_t IntOf(std::u16string_view name)
{
    const TScValue* v = Find(name);
    EXPECT_NE(v, nullptr) << ApAscii(name);
    return v ? v->ToInt64() : 0;
}

// Also demands the Real kind, so a whole number stored under an angle's name does not pass by
// conversion.
double RealOf(std::u16string_view name)
{
    const TScValue* v = Find(name);
    EXPECT_NE(v, nullptr) << ApAscii(name);
    EXPECT_TRUE(v && v->Kind() == TScKind::Real) << ApAscii(name);
    return v ? v->ToReal() : 0;
}

TEST(CadConstantsTable, ReadsWholeWithItsCountsPerKindAndNoNameTwice)
{
    const TapConstantTable& table = apCadConstants();
    // Reports each reader error separately, before the count check below can end the test.
    for (const std::string& error : table.errors)
        ADD_FAILURE() << error;
    // The total is the sum of the kinds checked below: 2112 + 29 + 1 + 1 = 2143. Adding a constant
    // means changing this number and that of its kind, and for a CAD_PROP_ name the property count
    // too.
    ASSERT_EQ(table.constants.size(), 2143u);
    std::map<TScKind, int> kinds;
    std::set<std::u16string> names;
    int properties = 0;
    for (const TapConstant& c : table.constants) {
        ++kinds[c.value.Kind()];
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(c.name).second) << ApAscii(c.name);
        EXPECT_EQ(c.name.substr(0, 4), u"CAD_") << ApAscii(c.name);
        // Scripts find names in any letter case. With lower-case letters ruled out, the exact
        // comparison in the set also catches names that differ in case alone.
        for (const char16_t ch : c.name)
            EXPECT_FALSE(ch >= u'a' && ch <= u'z') << ApAscii(c.name);
        properties += c.name.starts_with(u"CAD_PROP_");
    }
    EXPECT_EQ(kinds[TScKind::Integer], 2112);
    EXPECT_EQ(kinds[TScKind::Real], 29);
    EXPECT_EQ(kinds[TScKind::Int64], 1);
    EXPECT_EQ(kinds[TScKind::Text], 1);
    EXPECT_EQ(properties, 1384);
}

TEST(CadConstantsTable, AliasesOverlapsAndEndsOfRanges)
{
    struct Case {
        std::u16string_view name;
        int64_t value;
    };
    // Names must be unique but values need not be: CAD_CMD_POLYLINE and CAD_CMD_PLINE are both
    // 205, and 5112 serves a point property as well as a point array one.
    const Case cases[] = {
        {u"CAD_FALSE", 0}, {u"CAD_ALT", 4}, {u"CAD_WS_SUNKEN", 8}, {u"CAD_WS_DEFAULT", 3}, {u"CAD_WS2_DEFAULT", 47},
        {u"CAD_WS2_COORDS", 16}, {u"CAD_OSNAP_ALL", 1023}, {u"CAD_OSNAP_NONE", 1024}, {u"CAD_MB_HELP", 16384},
        {u"CAD_CMD_POLYLINE", 205}, {u"CAD_CMD_PLINE", 205}, {u"CAD_CMD_ZOOM_RECT", 421},
        {u"CAD_CMD_SW_PTRACK", 1015}, {u"CAD_CMD_SW_POLAR", 1015}, {u"CAD_CMD_SW_ORTHO", 1016},
        {u"CAD_CMD_OFFSET_POINT", 0}, {u"CAD_CMD_OFFSET_DIST", 1}, {u"CAD_CMD_CUSTOM", 30000},
        {u"CAD_CMDBLOCK_ATT", 32192}, {u"CAD_BARCODE_39", 1}, {u"CAD_BARTYPE_CODE39", 0}, {u"CAD_BARCODE_DMR", 10},
        {u"CAD_TABLE_IDSET", 349000349}, {u"CAD_LWEIGHT_DEFAULT", -3}, {u"CAD_LWIDTH_BYLAYER", -1},
        {u"CAD_ANGLE_SURVEY", 4}, {u"CAD_ENT_DIMLIN", 131}, {u"CAD_ENT_DIMALI", 132}, {u"CAD_ENT_ALL", 32767},
        {u"CAD_PAPER_LANDSCAPE", 1}, {u"CAD_PAPER_LEDGER", 39}, {u"CAD_HELP_DG_CRECTS", 52},
        {u"CAD_EVENT_LAYERS", 303}, {u"CAD_CCMD_SNAP", 11},
        {u"CAD_PROP_WND_CURX", 306}, {u"CAD_PROP_WND_CURSORX", 306}, {u"CAD_PROP_WND_CMD", 358},
        {u"CAD_PROP_WND_COMMAND", 358}, {u"CAD_PROP_EVENT_ENT", 12007}, {u"CAD_PROP_EVENT_STR2", 12042},
        {u"CAD_PROP_CIRC_RADIUS", 5204}, {u"CAD_PROP_CIRCLE_DIAM", 5205}, {u"CAD_PROP_LAYER_0", 4116},
        {u"CAD_PROP_LAYER_DESCR", 4003}, {u"CAD_PROP_BLOCK_DELETED", 4005}, {u"CAD_PROP_ECW_WPIX", 5589},
        {u"CAD_PROP_ECW_XMIN", 5583}, {u"CAD_PROP_DIMANG_DP3X", 6023}, {u"CAD_PROP_DIMANG_DP4Y", 6028},
        {u"CAD_PROP_DIMLIN_TPY", 6127}, {u"CAD_PROP_DIM_TEXT", 6004}, {u"CAD_PROP_POINT_BPLACE", 5112},
        {u"CAD_PROP_PTARR_FILENAME", 5112}, {u"CAD_PROP_BARC_X", 5751}, {u"CAD_PROP_BARC_NMODX", 5777},
        {u"CAD_PROP_XDATA_STR", 10907}, {u"CAD_PROP_DRW_LIM_MIXPIXSIZE", 3181}, {u"CAD_PROP_SHAPE_NPATHS", 6342},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntOf(c.name), c.value) << ApAscii(c.name);
    // Uses Find directly because IntOf would fail the test for a missing name.
    EXPECT_EQ(Find(u"CAD_CMD_1013"), nullptr);
    int64_t low = 0, high = 0;
    // Just the Integer kind is measured; the 64-bit sentinel -111111111111111 would otherwise be
    // the minimum. The ends found are CAD_LWEIGHT_DEFAULT at -3 and CAD_TABLE_IDSET at 349000349.
    for (const TapConstant& c : apCadConstants().constants)
        if (c.value.Kind() == TScKind::Integer) {
            low = std::min(low, c.value.ToInt64());
            high = std::max(high, c.value.ToInt64());
        }
    EXPECT_EQ(low, -3);
    EXPECT_EQ(high, 349000349);
}

TEST(CadConstantsTable, AnglesAreTheDoublesNearestToTheirExactValues)
{
    // Compares the bits, so two names for one angle must hold the identical double and not merely
    // a close one.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(RealOf(u"CAD_DEG45"), RealOf(u"CAD_PI4")));
    EXPECT_TRUE(same(RealOf(u"CAD_DEG90"), RealOf(u"CAD_PI2")));
    EXPECT_TRUE(same(RealOf(u"CAD_DEG180"), RealOf(u"CAD_PI")));
    EXPECT_TRUE(same(RealOf(u"CAD_DEG360"), RealOf(u"CAD_2PI")));
    EXPECT_TRUE(same(RealOf(u"CAD_DEG1"), RealOf(u"CAD_DEG_TO_RAD")));
    EXPECT_EQ(RealOf(u"CAD_PI"), 3.141592653589793);
    EXPECT_EQ(RealOf(u"CAD_RAD_TO_DEG"), 57.29577951308232);
    EXPECT_EQ(RealOf(u"CAD_DEG7"), 0.12217304763960307);
    EXPECT_EQ(RealOf(u"CAD_DEG50"), 0.8726646259971648);
    EXPECT_EQ(RealOf(u"CAD_DEG270"), 4.71238898038469);
    // Each n degrees: no neighbouring double lies nearer to n pi / 180 (in extended precision).
    const long double pi = 3.141592653589793238462643383279502884L;
    // The angles run up to 360 degrees, about 6.28, so nextafter towards 10.0 gives the neighbour
    // above and towards 0.0 the one below. For n = 180 the exact value is pi itself, and
    // CAD_DEG180 must be at least as near to it as both neighbours.
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 45, 50, 60, 70, 80, 90, 180, 270, 360}) {
        const double v = RealOf(u"CAD_DEG" + ApWide(std::to_string(n)));
        const long double exact = n * pi / 180;
        const long double off = std::fabs(static_cast<long double>(v) - exact);
        EXPECT_LE(off, std::fabs(static_cast<long double>(std::nextafter(v, 10.0)) - exact)) << n;
        EXPECT_LE(off, std::fabs(static_cast<long double>(std::nextafter(v, 0.0)) - exact)) << n;
    }
}

TEST(CadConstantsScripts, SeeTheConstantsAndTheSentinelsWhole)
{
    struct Case {
        const char* uses;
        const char* expression;
        std::u16string expected;
    };
    // The mixed spellings show that unit and constant names ignore letter case. BoolToStr writes
    // true as -1. The last row gives 0 because 1023 fills bits 0 to 9 and 1024 is bit 10 alone.
    const Case cases[] = {
        {"CADConstants", "IntToStr(CAD_CMD_LINE)", u"202"},
        {"cadconstants", "IntToStr(cad_prop_wnd_cmd)", u"358"},
        {"CADCONSTANTS", "IntToStr(CAD_INVALID_INTEGER_VALUE)", u"-111111111111111"},
        {"CADConstants", "BoolToStr(CAD_INVALID_FLOAT_VALUE = -1e-13)", u"-1"},
        {"CADConstants", "CAD_INVALID_STRING_VALUE", u"INVALID_STRING_VALUE"},
        {"CADConstants", "IntToStr(Length(CAD_INVALID_STRING_VALUE))", u"20"},
        {"CADConstants", "BoolToStr(CAD_DEG45 = CAD_PI4)", u"-1"},
        {"CADConstants", "IntToStr(CAD_OSNAP_ALL and CAD_OSNAP_NONE)", u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApEvaluate(c.uses, c.expression), c.expected) << c.expression;
    // The 64-bit sentinel survives a variable of its own kind; its halves are those of -111111111111111.
    TatScripter engine;
    // 111111111111111 is 650E124EF1C7 in hexadecimal, so its negative in 64 bits is
    // FFFF9AF1EDB10E39. Checking the halves shows that neither was cut to 32 bits on the way
    // through the variable.
    EXPECT_EQ(ApRunScript(engine, "uses CADConstants; function Run: string; var v: Int64; "
                                  "begin v := CAD_INVALID_INTEGER_VALUE; "
                                  "Result := IntToHex(v shr 32, 8) + ' ' + IntToHex(v and $FFFFFFFF, 8) + ' ' + "
                                  "BoolToStr(v = CAD_INVALID_INTEGER_VALUE); end;"),
              u"FFFF9AF1 EDB10E39 -1");
    // Without CADConstants in the uses clause the name is unknown, and ApEvaluate returns a text
    // that begins with the 8 characters compared here.
    EXPECT_EQ(ApEvaluate("CAM", "IntToStr(CAD_CMD_LINE)").substr(0, 8), u"compile:");
}

// Every CAD_ name the engine's header defines as a number holds the same number in the table.
TEST(CadConstantsTable, AgreesWithTheEngineHeader)
{
    std::ifstream header(zvEngineHeader);
    // Stops at once when the header cannot be opened, since an empty text would give no matches.
    ASSERT_TRUE(header) << zvEngineHeader;
    std::stringstream text;
    text << header.rdbuf();
    const std::string source = text.str();
    // Takes decimal whole numbers, with or without parentheses. The white space required at the
    // end rules out values such as 0x10 or 1.5, where the digits are followed by something else.
    const std::regex define(R"(#define\s+(CAD_\w+)\s+\(?(-?\d+)\)?\s)");
    int compared = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), define); it != std::sregex_iterator(); ++it) {
        const TScValue* v = Find(ApWide((*it)[1].str()));
        // A name that just the header has is passed over here; the test below goes the other way,
        // from the table to the header.
        if (!v)
            continue;
        EXPECT_EQ(v->ToInt64(), std::stoll((*it)[2].str())) << (*it)[1].str();
        ++compared;
    }
    // A floor on the matches, so that a pattern that no longer fits the header cannot pass by
    // comparing nothing.
    EXPECT_GT(compared, 900);
}

// The engine's table read on its own: every name is a whole number that the header defines with the
// same value, and the header's block of further named numbers holds names of the table only.
TEST(CadConstantsTable, EveryEngineNumberIsDefinedByTheHeader)
{
    // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value; a file
    // that fails to open is reported and read as empty text.
    const auto readWhole = [](const char* path) {
        std::ifstream file(path);
        EXPECT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    // Reads the engine's numbers by themselves, since the library's whole table also holds reals,
    // a text and a 64-bit value that would fail the kind check.
    const TapConstantTable engine = apReadConstantTable(readWhole(zvEngineNumbers));
    for (const std::string& error : engine.errors)
        ADD_FAILURE() << error;
    std::map<std::string, int64_t> table;
    for (const TapConstant& c : engine.constants) {
        EXPECT_EQ(c.value.Kind(), TScKind::Integer) << ApAscii(c.name);
        table[ApAscii(c.name)] = c.value.ToInt64();
    }
    EXPECT_GT(table.size(), 2000u);
    const std::string header = readWhole(zvEngineHeader);
    const size_t begin = header.find("/* ---- Further named numbers");
    const size_t end = header.find("/* ---- end of further named numbers");
    // Both markers must be found, as the position test below would mean nothing with npos as a
    // bound.
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::regex define(R"(#define\s+(CAD_\w+)\s+\(?(-?\d+)\)?\s)");
    std::map<std::string, int64_t> defined;
    int inBlock = 0;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), define); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        // Collects the definitions of the entire header, inside and outside the block, because a
        // table name may be defined in either place.
        defined[name] = std::stoll((*it)[2].str());
        const auto at = static_cast<size_t>(it->position());
        // The position is that of the #define itself, so this asks whether it starts between the
        // two markers. Outside them the header may define names the table lacks.
        if (at > begin && at < end) {
            EXPECT_TRUE(table.contains(name)) << name << " stands in the block but not in the table";
            ++inBlock;
        }
    }
    EXPECT_GT(inBlock, 1000);
    // The other direction: each name in the table needs a definition with the same value.
    for (const auto& [name, value] : table) {
        const auto found = defined.find(name);
        if (found == defined.end())
            ADD_FAILURE() << name << " is not defined by the header";
        else
            EXPECT_EQ(found->second, value) << name;
    }
}

TEST(CadConstantsReader, NamesEachFaultByLineAndKeepsTheRest)
{
    struct Case {
        const char* text;
        const char* error;
        size_t kept;
    };
    const Case cases[] = {
        {"int CAD_A_ 3: X=1, Y\nint CAD_B_ 1: Z=5\n", "line 1: CAD_A_ states 3 names but lists 2", 1},
        {"int CAD_A_ 2: X=1, Y\nint CAD_B_ 2: *CAD_A_\nint CAD_ 1: B_Y=7\n", "line 3: CAD_B_Y given twice", 4},
        {"int CAD_A_ 1: *NOHEAD\n", "line 1: no head or family NOHEAD", 0},
        {"int CAD_A_ 2: X=2147483647, Y\n", "line 1: no value for CAD_A_Y", 1},
        {"int CAD_A_ 1: Y\n", "line 1: no value for CAD_A_Y", 0},
        {"real CAD_ 2: A=2*pi/0, B=pie\n", "line 1: no value for CAD_A", 0},
        {"text CAD_ 1: S=unquoted\n", "line 1: no value for CAD_S", 0},
        {"float CAD_ 1: S=1\n", "line 1: unknown kind float", 0},
        {"int CAD_ 1 X=1\n", "line 1: no colon", 0},
        {"int CAD_A_ 1:\n    X=1\n# note\nint64 CAD_B_ 1: Y=-111111111111111\n", "", 2},
    };
    for (const Case& c : cases) {
        const TapConstantTable table = apReadConstantTable(c.text);
        // Compares the first error alone, with an empty text standing for none; a case may cause
        // more, as the one with both 2*pi/0 and pie can.
        EXPECT_EQ(table.errors.empty() ? std::string() : table.errors.front(), c.error) << c.text;
        // The count shows that a fault does not throw away what was read correctly around it.
        EXPECT_EQ(table.constants.size(), c.kept) << c.text;
    }
}

} // namespace
