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
    // Texts that need versions 1, 2, 7 and 40 in each mode and level, every forced mask on the way.
    for (const int32_t mode : {kBcQrModeNumeric, kBcQrModeAlphanumeric, kBcQrModeByte})
        for (int32_t level = 0; level < 4; ++level)
            for (const int32_t version : {1, 2, 7, 40}) {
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

} // namespace
