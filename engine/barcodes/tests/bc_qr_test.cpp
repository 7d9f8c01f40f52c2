// QR-code and Micro QR-code: module matrices equal those of segno (Debian's python3-segno) for
// the same text, version, level and mask; mode, version and level choice; derived values.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_encoders.h"
#include "engine/barcodes/bc_qr_tables.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// Reads jobs "micro version level mask mode hex" and prints each matrix as one line of 0 and 1
// (row by row), or "error" when segno refuses.
constexpr const char* kSegnoScript = R"(
import sys, segno
levels = 'lmqh'
modes = {1: 'numeric', 2: 'alphanumeric', 4: 'byte'}
for line in sys.stdin:
    micro, version, level, mask, mode, data = line.split()
    content = bytes.fromhex(data)
    if int(mode) != 4:
        content = content.decode('ascii')
    try:
        v = ('M%d' % int(version)) if micro == '1' else int(version)
        error = None if v == 'M1' else levels[int(level)]
        q = segno.make(content, version=v, error=error, mask=int(mask), mode=modes[int(mode)],
                       micro=(micro == '1'), boost_error=False)
        print(''.join(''.join('1' if b else '0' for b in row) for row in q.matrix))
    except Exception as e:
        print('error', e)
)";

struct BcQrJob {
    bool micro;
    int32_t version;
    int32_t level;
    int32_t mask;
    int32_t mode;
    std::u16string text;
};

// The matrices segno makes for the jobs; empty when it cannot run.
std::vector<std::string> BcSegno(const std::vector<BcQrJob>& jobs, const std::vector<std::string>& bytes)
{
    const auto folder = std::filesystem::temp_directory_path() / ("bc_segno_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "segno_matrix.py") << kSegnoScript;
    {
        std::ofstream in(folder / "jobs.txt");
        for (size_t i = 0; i < jobs.size(); ++i)
            in << (jobs[i].micro ? 1 : 0) << ' ' << jobs[i].version << ' ' << jobs[i].level << ' ' << jobs[i].mask << ' '
               << jobs[i].mode << ' ' << BcHex(bytes[i]) << '\n';
    }
    const std::string out = BcRun("/usr/bin/python3 '" + (folder / "segno_matrix.py").string() + "' < '" +
                                  (folder / "jobs.txt").string() + "'");
    std::filesystem::remove_all(folder);
    std::vector<std::string> lines;
    std::istringstream split(out);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    return lines;
}

// Our matrix, read back from the outlines at the module centres.
std::string BcOurMatrix(const CGeBarcode& value)
{
    return BcSampleGrid(BcPolygonsOf(value.Polygons()), value.quietZone, value.symbolHeight - value.quietZone,
                        value.moduleWidth, value.modulesDown, value.modulesAcross);
}

class BcQr : public ::testing::Test {
protected:
    void SetUp() override { bcRegisterEncoders(); }

    // Generates with a module width of 1 and no quiet zone.
    static bool Make(CGeBarcode& v, int32_t code, std::u16string_view text, int32_t level, int32_t mask = -1)
    {
        v.SetData(text);
        v.ecLevel = level;
        v.nextMask = mask;
        v.symbolWidth = code == kBcQr ? 177.0 : 17.0;
        return CGeBarcode::Generate(nullptr, v, code, kBcGenerateDraw);
    }
};

// A random text of the mode of n characters (bytes in byte mode, some of them in characters of
// two and three UTF-8 bytes).
std::u16string BcRandomText(std::mt19937& random, int32_t mode, size_t n)
{
    static const std::u16string alnum = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    static const std::u16string bytes = u"abcxyz{}~!\"#&'()0123456789ABCZ \u00e9\u00fc\u20ac\u0416";
    const std::u16string& set = mode == kBcQrModeNumeric ? alnum.substr(0, 10) : mode == kBcQrModeAlphanumeric ? alnum : bytes;
    std::uniform_int_distribution<size_t> pick(0, set.size() - 1);
    std::u16string text = mode == kBcQrModeByte ? u"a" : u"";
    size_t length = text.size();
    while (length < n) {
        const char16_t c = set[pick(random)];
        const size_t units = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (length + units > n)
            continue;
        text.push_back(c);
        length += units;
    }
    return text;
}

TEST_F(BcQr, MatricesEqualSegnosForEveryModeLevelVersionAndMask)
{
    if (!BcHavePythonModule("segno"))
        GTEST_SKIP() << "python3-segno is not installed";
    std::mt19937 random(42);
    std::vector<BcQrJob> jobs;
    // Texts that fill versions 1, 2, 7 and 40 in each mode and level, every forced mask on the way.
    for (const int32_t mode : {kBcQrModeNumeric, kBcQrModeAlphanumeric, kBcQrModeByte})
        for (int32_t level = 0; level < 4; ++level)
            for (const int32_t version : {1, 2, 7, 40}) {
                // Version 40 once per level, in turn by mode: segno takes seconds for each.
                if (version == 40 && mode != (1 << (level % 3)))
                    continue;
                const BcQrBlocks b = bcQrBlocks(version, level);
                const int32_t countBits = mode == kBcQrModeByte ? (version <= 9 ? 8 : 16)
                                                                : (mode == kBcQrModeNumeric ? 10 : 9) + (version <= 9 ? 0 : version <= 26 ? 2 : 4);
                const int32_t capacity = bcQrCharsFitting(mode, b.dataCodewords * 8 - 4 - countBits);
                jobs.push_back({false, version, level, static_cast<int32_t>(jobs.size() % 8), mode,
                                BcRandomText(random, mode, static_cast<size_t>(capacity))});
            }
    // Micro QR at each version and level it has, every mask.
    for (int32_t version = 1; version <= 4; ++version)
        for (int32_t level = 0; level < 3; ++level) {
            if (bcMicroQrSize(version, level).dataBits == 0)
                continue;
            for (const int32_t mode : {kBcQrModeNumeric, kBcQrModeAlphanumeric, kBcQrModeByte}) {
                if ((mode == kBcQrModeAlphanumeric && version < 2) || (mode == kBcQrModeByte && version < 3))
                    continue;
                const int32_t countBits = version + (mode == kBcQrModeNumeric ? 2 : 1);
                const int32_t capacity = bcQrCharsFitting(mode, bcMicroQrSize(version, level).dataBits - (version - 1) - countBits);
                jobs.push_back({true, version, level, 0, mode, BcRandomText(random, mode, static_cast<size_t>(capacity))});
            }
        }
    std::vector<std::string> bytes;
    std::vector<std::string> ours;
    for (BcQrJob& job : jobs) {
        CGeBarcode v;
        const int32_t code = job.micro ? kBcMicroQr : kBcQr;
        EXPECT_TRUE(Make(v, code, job.text, job.level, job.mask));
        bytes.push_back(BcUtf8(job.text));
        // Micro QR chooses its mask always: segno is asked for the one chosen.
        if (job.micro)
            job.mask = v.maskPattern;
        if (!job.micro && v.symbolSize == job.version) {
            EXPECT_EQ(v.maskPattern, job.mask);
        }
        ours.push_back(v.symbolSize == job.version ? BcOurMatrix(v) : "version " + std::to_string(v.symbolSize));
    }
    const std::vector<std::string> segno = BcSegno(jobs, bytes);
    ASSERT_EQ(segno.size(), jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << (jobs[i].micro ? "Micro QR" : "QR") << " version " << jobs[i].version << " level " << jobs[i].level << " mode "
                                        << jobs[i].mode << " mask " << jobs[i].mask);
        EXPECT_EQ(ours[i], segno[i]);
    }
}

// The data bits and block structure of every version and level, and the Micro QR data bits, as
// segno's tables of the standard give them: "v level blocks total data" per line.
constexpr const char* kSegnoTablesScript = R"(
import segno.consts as c
levels = [c.ERROR_LEVEL_L, c.ERROR_LEVEL_M, c.ERROR_LEVEL_Q, c.ERROR_LEVEL_H]
for v in range(1, 41):
    for i, level in enumerate(levels):
        groups = c.ECC[v][level]
        blocks = sum(g.num_blocks for g in groups)
        data = sum(g.num_blocks * g.num_data for g in groups)
        total = sum(g.num_blocks * g.num_total for g in groups)
        print(v, i, blocks, total, data, c.SYMBOL_CAPACITY[v][level])
micro = [c.VERSION_M1, c.VERSION_M2, c.VERSION_M3, c.VERSION_M4]
for m, v in enumerate(micro):
    for i, level in enumerate([c.ERROR_LEVEL_L, c.ERROR_LEVEL_M, c.ERROR_LEVEL_Q]):
        caps = c.SYMBOL_CAPACITY[v]
        key = None if m == 0 and i == 0 else level
        print('M%d' % (m + 1), i, caps.get(key, 0))
)";

TEST_F(BcQr, BlockStructuresAndDataBitsEqualSegnosTables)
{
    if (!BcHavePythonModule("segno"))
        GTEST_SKIP() << "python3-segno is not installed";
    const auto folder = std::filesystem::temp_directory_path() / ("bc_segno_tables_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tables.py") << kSegnoTablesScript;
    std::istringstream lines(BcRun("/usr/bin/python3 '" + (folder / "tables.py").string() + "'"));
    std::filesystem::remove_all(folder);
    size_t rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        std::istringstream in(line);
        std::string version;
        int32_t level = 0;
        in >> version >> level;
        SCOPED_TRACE(line);
        if (version[0] == 'M') {
            int32_t bits = 0;
            in >> bits;
            EXPECT_EQ(bcMicroQrSize(version[1] - '0', level).dataBits, bits);
            continue;
        }
        int32_t blocks = 0;
        int32_t total = 0;
        int32_t data = 0;
        int32_t bits = 0;
        in >> blocks >> total >> data >> bits;
        const BcQrBlocks b = bcQrBlocks(std::stoi(version), level);
        EXPECT_EQ(b.blocks, blocks);
        EXPECT_EQ(b.totalCodewords, total);
        EXPECT_EQ(b.dataCodewords, data);
        EXPECT_EQ(b.dataCodewords * 8, bits);
    }
    EXPECT_EQ(rows, 160u + 12u);
}

TEST_F(BcQr, VersionsChangeAtEachCapacityBoundaryAndEndAtForty)
{
    // The standard's capacities at version 1 and 40 (numeric, alphanumeric, byte; L, M, Q, H).
    const int32_t first[4][3] = {{41, 25, 17}, {34, 20, 14}, {27, 16, 11}, {17, 10, 7}};
    const int32_t last[4][3] = {{7089, 4296, 2953}, {5596, 3391, 2331}, {3993, 2420, 1663}, {3057, 1852, 1273}};
    const char16_t fill[3] = {u'7', u'A', u'a'};
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t mode = 0; mode < 3; ++mode) {
            for (const auto& [version, capacity] : {std::pair{1, first[level][mode]}, std::pair{40, last[level][mode]}}) {
                // Version 40 (slow under the sanitizers) once per level, by mode in turn.
                if (version == 40 && mode != level % 3)
                    continue;
                SCOPED_TRACE(testing::Message() << "level " << level << " mode " << mode << " version " << version);
                CGeBarcode v;
                ASSERT_TRUE(Make(v, kBcQr, std::u16string(static_cast<size_t>(capacity), fill[mode]), level, 0));
                EXPECT_EQ(v.symbolSize, version);
                EXPECT_EQ(v.dataEncoding, 1 << mode);
                const bool more = Make(v, kBcQr, std::u16string(static_cast<size_t>(capacity) + 1, fill[mode]), level, 0);
                EXPECT_EQ(more, version < 40);
                EXPECT_EQ(v.Status(), version < 40 ? kBcStatusDone : kBcStatusTooLong);
                if (version < 40)
                    EXPECT_EQ(v.symbolSize, 2);
                else
                    EXPECT_EQ(v.Polygons().Count(), 13u) << "the placeholder";
            }
        }
    // At the versions where the count field widens, one character more takes the next version.
    for (const int32_t version : {9, 26}) {
        for (int32_t mode = 0; mode < 3; ++mode) {
            const BcQrBlocks b = bcQrBlocks(version, 1);
            const int32_t countBits = mode == 2 ? 8 + (version > 9 ? 8 : 0) : (mode == 0 ? 10 : 9) + (version > 9 ? 2 : 0) + (version > 26 ? 2 : 0);
            const int32_t capacity = bcQrCharsFitting(1 << mode, b.dataCodewords * 8 - 4 - countBits);
            CGeBarcode v;
            ASSERT_TRUE(Make(v, kBcQr, std::u16string(static_cast<size_t>(capacity), fill[mode]), 1, 0));
            EXPECT_EQ(v.symbolSize, version) << mode;
            ASSERT_TRUE(Make(v, kBcQr, std::u16string(static_cast<size_t>(capacity) + 1, fill[mode]), 1, 0));
            EXPECT_EQ(v.symbolSize, version + 1) << mode;
        }
    }
}

TEST_F(BcQr, ModesLevelsAndDerivedValues)
{
    struct Case {
        const char* what;
        int32_t code;
        std::u16string text;
        int32_t level;
        int32_t version;
        int32_t mode;
        int32_t levelAfter;
        int32_t modules;
    };
    const Case cases[] = {
        {"HELLO WORLD at M", kBcQr, u"HELLO WORLD", 1, 1, kBcQrModeAlphanumeric, 1, 21},
        {"26 digits at H", kBcQr, std::u16string(26, u'5'), 3, 2, kBcQrModeNumeric, 3, 25},
        {"17 digits at H", kBcQr, std::u16string(17, u'5'), 3, 1, kBcQrModeNumeric, 3, 21},
        {"level 7 becomes L", kBcQr, u"ABC", 7, 1, kBcQrModeAlphanumeric, 0, 21},
        {"a small letter takes byte mode", kBcQr, u"ABc", 0, 1, kBcQrModeByte, 0, 21},
        {"8 e-acute are 16 bytes", kBcQr, std::u16string(8, u'\u00e9'), 0, 1, kBcQrModeByte, 0, 21},
        {"9 e-acute are 18 bytes", kBcQr, std::u16string(9, u'\u00e9'), 0, 2, kBcQrModeByte, 0, 25},
        {"Micro QR 12345 at M", kBcMicroQr, u"12345", 1, 2, kBcQrModeNumeric, 1, 13},
        {"Micro QR: H becomes Q", kBcMicroQr, u"1", 3, 4, kBcQrModeNumeric, 2, 17},
        {"Micro QR: fits M4-M only", kBcMicroQr, std::u16string(25, u'1'), 2, 4, kBcQrModeNumeric, 1, 17},
        {"Micro QR: fits M4-L only", kBcMicroQr, std::u16string(35, u'1'), 2, 4, kBcQrModeNumeric, 0, 17},
        {"Micro QR level 9 becomes L", kBcMicroQr, u"1", 9, 1, kBcQrModeNumeric, 0, 11},
        {"Micro QR byte mode needs M3", kBcMicroQr, u"ab", 0, 3, kBcQrModeByte, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeBarcode v;
        ASSERT_TRUE(Make(v, c.code, c.text, c.level));
        EXPECT_EQ(v.symbolSize, c.version);
        EXPECT_EQ(v.dataEncoding, c.mode);
        EXPECT_EQ(v.ecLevel, c.levelAfter);
        EXPECT_EQ(v.modulesAcross, c.modules);
        EXPECT_EQ(v.modulesDown, c.modules);
        EXPECT_EQ(v.symbolHeight, v.symbolWidth);
    }
    // HELLO WORLD at M: 74 bits of 128, then the terminator and 6 pad codewords.
    CGeBarcode hello;
    ASSERT_TRUE(Make(hello, kBcQr, u"HELLO WORLD", 1));
    EXPECT_EQ(hello.unusedBits, 128 - 74);
    EXPECT_EQ(hello.padCodewords, 6);
    // Too long: 36 digits for Micro QR, status 3 and the placeholder.
    CGeBarcode tooLong;
    EXPECT_FALSE(Make(tooLong, kBcMicroQr, std::u16string(36, u'1'), 0));
    EXPECT_EQ(tooLong.Status(), kBcStatusTooLong);
    EXPECT_EQ(tooLong.Polygons().Count(), 13u);
    // A forced mask is used and shown; Micro QR ignores it.
    CGeBarcode forced;
    ASSERT_TRUE(Make(forced, kBcQr, u"MASK", 1, 5));
    EXPECT_EQ(forced.maskPattern, 5);
    std::u16string text;
    CGeBarcode::FormatMaskPattern(text, forced.maskPattern, kBcQr);
    EXPECT_EQ(text, u"5  (i*j)mod2+(i*j)mod3");
    // The module width and the symbol's place within the quiet zone.
    CGeBarcode placed;
    placed.quietZone = 2.0;
    placed.origin = {10, 20};
    ASSERT_TRUE(Make(placed, kBcQr, u"HELLO WORLD", 1));
    EXPECT_NEAR(placed.moduleWidth, (177.0 - 4.0) / 21.0, 1e-12);
    CGeRect box;
    gePlineListExtents(placed.Polygons(), box);
    EXPECT_NEAR(box.left, 12.0, 1e-9);
    EXPECT_NEAR(box.top, 20.0 + 177.0 - 2.0, 1e-9);
}

// For each job "version level mode hex", the mask whose finished symbol (format and version
// information written) segno's scoring of the standard's four penalty rules rates lowest, the
// first of equal ones.
constexpr const char* kSegnoBestMaskScript = R"(
import sys, segno
from segno import encoder
levels = 'lmqh'
modes = {1: 'numeric', 2: 'alphanumeric', 4: 'byte'}
for line in sys.stdin:
    version, level, mode, data = line.split()
    content = bytes.fromhex(data)
    if int(mode) != 4:
        content = content.decode('ascii')
    scores = []
    for mask in range(8):
        q = segno.make(content, version=int(version), error=levels[int(level)], mask=mask, mode=modes[int(mode)],
                       micro=False, boost_error=False)
        scores.append(encoder.evaluate_mask(q.matrix, len(q.matrix)))
    print(scores.index(min(scores)))
)";

TEST_F(BcQr, TheAutomaticMaskScoresLowestOnTheFinishedSymbol)
{
    if (!BcHavePythonModule("segno"))
        GTEST_SKIP() << "python3-segno is not installed";
    std::mt19937 random(7);
    std::ostringstream jobs;
    std::vector<int32_t> ours;
    std::vector<std::string> texts;
    // Texts that fill their version: segno adds a whole zero byte where the terminator ends on
    // a codeword boundary (the standard adds none), so such texts are left out.
    for (int trial = 0; trial < 32; ++trial) {
        const int32_t mode = trial % 3 == 0 ? kBcQrModeNumeric : trial % 3 == 1 ? kBcQrModeAlphanumeric : kBcQrModeByte;
        const int32_t level = trial / 3 % 4;
        const int32_t version = 1 + trial % 8;
        const int32_t countBits = mode == kBcQrModeByte ? 8 : mode == kBcQrModeNumeric ? 10 : 9;
        const int32_t bits = bcQrBlocks(version, level).dataCodewords * 8 - 4 - countBits;
        const std::u16string text = BcRandomText(random, mode, static_cast<size_t>(bcQrCharsFitting(mode, bits)));
        CGeBarcode v;
        ASSERT_TRUE(Make(v, kBcQr, text, level));
        const int32_t used = bcQrBlocks(v.symbolSize, level).dataCodewords * 8 - v.unusedBits;
        if (v.unusedBits >= 4 && (used + 4) % 8 == 0)
            continue;
        ours.push_back(v.maskPattern);
        texts.push_back(BcUtf8(text));
        jobs << v.symbolSize << ' ' << level << ' ' << mode << ' ' << BcHex(texts.back()) << '\n';
    }
    const auto folder = std::filesystem::temp_directory_path() / ("bc_segno_mask_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "best_mask.py") << kSegnoBestMaskScript;
    std::ofstream(folder / "jobs.txt") << jobs.str();
    std::istringstream lines(BcRun("/usr/bin/python3 '" + (folder / "best_mask.py").string() + "' < '" +
                                   (folder / "jobs.txt").string() + "'"));
    std::filesystem::remove_all(folder);
    int32_t chosen = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        int32_t best = -1;
        lines >> best;
        EXPECT_EQ(ours[i], best) << texts[i];
        chosen |= 1 << ours[i];
    }
    EXPECT_GT(chosen & (chosen - 1), 0) << "more than one mask chosen";
}

} // namespace
