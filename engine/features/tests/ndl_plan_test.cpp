// The needle plan: the regular definition's limits and master, its section of the drawing file at
// every version that added a field, cut and lying sections, and the plan inside a whole drawing.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_file.h"
#include "engine/features/ndl_plan.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The drawing as its file, without the room a memory stream keeps beyond its last byte.
std::vector<uint8_t> DrawingBytes(ZvDbDrawing& drw)
{
    // The first call has no buffer and only measures; the second writes into a buffer of that size
    // and must report the same length.
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    std::vector<uint8_t> bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // The measure counts these bytes on top of the drawing's own. Left in, they would shift the
    // end of the file, where a test below looks for the plan's section.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

// The hooks of the database as the engine's start fills them, put back after each test.
class NdlPlan : public ::testing::Test {
protected:
    // Setting empty hooks returns the ones in force, which are kept for TearDown. That has to come
    // before ndlInstallHooks, or the saved set would be the one this test installed.
    void SetUp() override
    {
        hooks = dbSetNeedleHooks({});
        io = dbSetNeedlePlanIo({});
        ndlInstallHooks();
    }
    void TearDown() override
    {
        dbSetNeedleHooks(hooks);
        dbSetNeedlePlanIo(io);
    }
    DbNeedleHooks hooks;
    DbNeedlePlanIo io;
};

// Gives the section as ndlWritePlan lays it out, cut to the bytes really written. The buffer of
// 65,536 bytes is ample for the small plans used here: the sample takes 192.
std::string Section(const ZvNeedlePlan& plan)
{
    std::vector<uint8_t> block(1 << 16);
    CYqStream s;
    s.Init();
    s.OpenMemory(static_cast<uint32_t>(block.size()), block.data());
    EXPECT_TRUE(ndlWritePlan(s, plan));
    return std::string(reinterpret_cast<const char*>(block.data()), s.ByteCount());
}

bool ReadSection(const std::string& bytes, int32_t version, ZvNeedlePlan& plan)
{
    // The stream is opened on a copy because it takes writable memory, while the callers go on
    // using their bytes.
    std::string copy = bytes;
    CYqStream s;
    s.Init();
    s.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data());
    // The version must be set before reading, since it decides which fields the reader expects in
    // the section.
    s.SetFileVersion(version);
    return ndlReadPlan(s, plan);
}

// A plan with every stored field set: two bars, marks, colours and texts.
ZvNeedlePlan Sample()
{
    ZvNeedlePlan plan;
    // Gives bars at 0 and 20 with needles at 0, 5 and 10 on each. The master is the last needle of
    // the last bar, so neither master index is zero and a lost one shows.
    EXPECT_TRUE(ndlDefinePlan(plan, 2, 3, 1, 2, 20.0, 5.0));
    plan.fileName = u"C:\\machines\\two bars.nmd";
    plan.comment = u"Two bars";
    plan.minDist = 2.5;
    // Each mark sits on a different needle, so a reader that mixed up their order would be caught.
    plan.bars[0].needles[1].mirror = true;
    plan.bars[1].needles[0].off = true;
    plan.bars[1].needles[2].notActive = true;
    plan.bars[0].needles[2].colour = 0x00FF8000;
    return plan;
}

// Compares only the bars and needles in use, not the spare slots. The ASSERT on the needle count
// leaves this helper alone; the calling test runs on with the failure recorded.
void ExpectSame(const ZvNeedlePlan& a, const ZvNeedlePlan& b)
{
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.barCount, b.barCount);
    EXPECT_EQ(a.masterBar, b.masterBar);
    EXPECT_EQ(a.masterNeedle, b.masterNeedle);
    EXPECT_EQ(a.minDist, b.minDist);
    EXPECT_EQ(a.twoNeedle, b.twoNeedle);
    for (uint32_t i = 0; i < a.barCount; ++i) {
        EXPECT_EQ(a.bars[i].position, b.bars[i].position);
        ASSERT_EQ(a.bars[i].count, b.bars[i].count);
        for (uint32_t j = 0; j < a.bars[i].count; ++j) {
            const ZvNeedle& x = a.bars[i].needles[j];
            const ZvNeedle& y = b.bars[i].needles[j];
            EXPECT_EQ(x.position, y.position);
            EXPECT_EQ(x.colour, y.colour);
            EXPECT_EQ(x.mirror, y.mirror);
            EXPECT_EQ(x.off, y.off);
            EXPECT_EQ(x.notActive, y.notActive);
        }
    }
}

TEST_F(NdlPlan, DefineTakesOneToTenBarsOfTwoToAHundredNeedles)
{
    struct Case {
        int32_t bars, needles;
        bool ok;
    };
    for (const Case c : {Case{1, 2, true}, Case{10, 100, true}, Case{11, 2, false}, Case{0, 2, false},
                         Case{1, 1, false}, Case{1, 101, false}, Case{-1, 5, false}}) {
        // Starts from a filled plan to show that the definition clears it, whether it succeeds or
        // not: the file name goes and the least distance returns from 2.5 to 1.0.
        ZvNeedlePlan plan = Sample();
        EXPECT_EQ(ndlDefinePlan(plan, c.bars, c.needles, 0, 0, 10.0, 2.0), c.ok) << c.bars << " x " << c.needles;
        // A refused definition leaves no bars at all, not the earlier two.
        EXPECT_EQ(plan.barCount, c.ok ? static_cast<uint32_t>(c.bars) : 0u);
        EXPECT_TRUE(plan.fileName.empty());
        EXPECT_EQ(plan.minDist, 1.0);
        if (c.ok) {
            const ZvNeedleBar& last = plan.bars[static_cast<size_t>(c.bars - 1)];
            // Positions start at 0 and grow by the distance, so for ten bars of a hundred needles
            // the last bar is at 9 * 10 = 90 and its last needle at 99 * 2 = 198.
            EXPECT_EQ(last.position, (c.bars - 1) * 10.0);
            EXPECT_EQ(last.count, static_cast<uint32_t>(c.needles));
            EXPECT_EQ(last.needles[static_cast<size_t>(c.needles - 1)].position, (c.needles - 1) * 2.0);
        }
    }
}

TEST_F(NdlPlan, TheMasterIsTakenOnlyInsideThePlan)
{
    struct Case {
        int32_t masterBar, masterNeedle;
        uint32_t bar, needle;
    };
    // Each index is checked on its own and falls back to 0 without failing the definition. With
    // three bars of five, bar 3 is outside but needle 4 is not, which gives bar 0 and needle 4;
    // bar 1 with needle 5 gives bar 1 and needle 0.
    for (const Case c : {Case{2, 1, 2, 1}, Case{3, 4, 0, 4}, Case{3, 5, 0, 0}, Case{-1, 3, 0, 3}, Case{1, 5, 1, 0}}) {
        ZvNeedlePlan plan;
        ASSERT_TRUE(ndlDefinePlan(plan, 3, 5, c.masterBar, c.masterNeedle, 1.0, 1.0));
        EXPECT_EQ(plan.masterBar, c.bar);
        EXPECT_EQ(plan.masterNeedle, c.needle);
    }
}

TEST_F(NdlPlan, ColoursAndTheMinimalDistanceKeepTheirLimits)
{
    ZvNeedlePlan plan;
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 5, 0, 0, 0.0, 1.0));
    EXPECT_TRUE(ndlSetNeedleColor(plan, 0, 4, 0x123456));
    EXPECT_EQ(plan.bars[0].needles[4].colour, 0x123456u);
    // Indexes count from 0, so needle 5 of five and bar 1 of one are the first ones outside.
    EXPECT_FALSE(ndlSetNeedleColor(plan, 0, 5, 0x123456));
    EXPECT_FALSE(ndlSetNeedleColor(plan, 1, 0, 0x123456));
    EXPECT_FALSE(ndlSetMinDist(plan, 0.0));
    EXPECT_FALSE(ndlSetMinDist(plan, -2.0));
    // Zero and negative distances are refused without touching the value already there.
    EXPECT_EQ(plan.minDist, 1.0);
    EXPECT_TRUE(ndlSetMinDist(plan, 0.25));
    EXPECT_EQ(plan.minDist, 0.25);
}

TEST_F(NdlPlan, NonFiniteAndFarValuesAreRefusedAndEverySavedDrawingLoads)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first five cases fail in the definition, the last three in the least distance. Several
    // of the numbers are finite, so a test for NaN and infinity alone would not be enough.
    const struct {
        const char* what;
        double barDist;
        double needleDist;
        double minDist;
    } cases[] = {
        {"a NaN needle distance", 1.0, nan, 1.0},
        {"an infinite bar distance", inf, 1.0, 1.0},
        {"a bar distance of minus infinity", -inf, 1.0, 1.0},
        {"needles that overflow", 1.0, 1e308, 1.0},
        {"bars beyond the machine", 2e8, 1.0, 1.0},
        {"an infinite least distance", 1.0, 1.0, inf},
        {"a NaN least distance", 1.0, 1.0, nan},
        {"a least distance beyond the machine", 1.0, 1.0, 1e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbDrawing drawing;
        drawing.InitNew();
        // This refers to the plan inside the drawing, so whatever a refusal leaves behind is what
        // gets saved below.
        ZvNeedlePlan& plan = ndlPlanOf(drawing);
        const bool defined = ndlDefinePlan(plan, 10, 2, 0, 0, c.barDist, c.needleDist);
        // The least distance is tried only on a defined plan; after a refused definition there is
        // nothing to set it on.
        const bool least = defined && ndlSetMinDist(plan, c.minDist);
        EXPECT_FALSE(defined && least);
        if (!defined)
            EXPECT_FALSE(plan.HasPlan()) << "a refused definition leaves no plan";
        else
            EXPECT_EQ(plan.minDist, kNdlMinDistStart) << "a refused distance keeps the one before";
        // Either refusal must leave a plan that passes the soundness check, and the drawing
        // holding it must load again.
        EXPECT_TRUE(ndlPlanIsSound(plan));
        const std::vector<uint8_t> bytes = DrawingBytes(drawing);
        ZvDbDrawing back;
        EXPECT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    ZvNeedlePlan far;
    // The limit itself is still allowed, and the distance between needles may be negative. With
    // two bars and two needles the farthest positions lie exactly on the limit.
    EXPECT_TRUE(ndlDefinePlan(far, 2, 2, 0, 0, kNdlDistanceMax, -kNdlDistanceMax));
    EXPECT_TRUE(ndlSetMinDist(far, kNdlDistanceMax));
}

TEST_F(NdlPlan, TwoNeedleMachineIsOneBarOfTwoWithAMirroredSecond)
{
    ZvNeedlePlan plan;
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, 30.0));
    // The flag is worked out only when this is called, so each change to the plan below is
    // followed by another call.
    ndlDeriveTwoNeedle(plan);
    EXPECT_FALSE(plan.twoNeedle);
    plan.bars[0].needles[1].mirror = true;
    ndlDeriveTwoNeedle(plan);
    EXPECT_TRUE(plan.twoNeedle);
    // With the master on the mirrored needle the flag must go back to false, so deriving has to
    // clear it as well as set it.
    plan.masterNeedle = 1;
    ndlDeriveTwoNeedle(plan);
    EXPECT_FALSE(plan.twoNeedle);
}

TEST_F(NdlPlan, SectionRoundTripsAtEveryVersionThatAddedFields)
{
    // Each version reads what it had; the fields it lacked take their cleared values.
    const ZvNeedlePlan full = Sample();
    struct Case {
        int32_t version;
        bool mirror, marks, minDist;
    };
    // The three flags tell which fields the section of that version holds: the mirror from 138,
    // the two other marks from 140 and the least distance from 147.
    for (const Case c : {Case{136, false, false, false}, Case{138, true, false, false}, Case{140, true, true, false},
                         Case{147, true, true, true}}) {
        SCOPED_TRACE(c.version);
        // The section laid out as that version wrote it.
        std::vector<uint8_t> block(1 << 16);
        CYqStream s;
        s.Init();
        s.OpenMemory(static_cast<uint32_t>(block.size()), block.data());
        s.WriteString(full.fileName);
        s.WriteString(full.comment);
        s.WriteU16(static_cast<uint16_t>(full.barCount));
        s.WriteU16(static_cast<uint16_t>(full.masterBar));
        s.WriteU16(static_cast<uint16_t>(full.masterNeedle));
        // The least distance stands between the counts and the first bar. Written for an older
        // version, it would be read as a bar position.
        if (c.minDist)
            s.WriteDouble(full.minDist);
        for (uint32_t b = 0; b < full.barCount; ++b) {
            s.WriteDouble(full.bars[b].position);
            s.WriteU16(static_cast<uint16_t>(full.bars[b].count));
            for (uint32_t n = 0; n < full.bars[b].count; ++n) {
                const ZvNeedle& needle = full.bars[b].needles[n];
                s.WriteDouble(needle.position);
                s.WriteU32(needle.colour);
                if (c.mirror)
                    s.WriteU8(needle.mirror);
                if (c.marks) {
                    s.WriteU8(needle.off);
                    s.WriteU8(needle.notActive);
                }
            }
        }
        const std::string bytes(reinterpret_cast<const char*>(block.data()), s.ByteCount());
        ZvNeedlePlan expected = full;
        // Walks all slots, used or not; the spare ones hold no marks, so masking them changes
        // nothing.
        for (ZvNeedleBar& bar : expected.bars)
            for (ZvNeedle& needle : bar.needles) {
                needle.mirror = needle.mirror && c.mirror;
                needle.off = needle.off && c.marks;
                needle.notActive = needle.notActive && c.marks;
            }
        if (!c.minDist)
            expected.minDist = 1.0;
        ZvNeedlePlan back;
        ASSERT_TRUE(ReadSection(bytes, c.version, back));
        ExpectSame(back, expected);
        // The writer is compared at this version alone, because Section gives the layout with all
        // fields and older sections are shorter.
        if (c.version == kNdlMinDistVersion) {
            EXPECT_EQ(Section(back), bytes);
        }
        // The first byte holds the version as its distance from 136, giving 0, 2, 4 and 11, so the
        // seed carries the version its section needs.
        yqWriteFuzzSeed("ndlplan", std::string(1, static_cast<char>(c.version - 136)) + bytes, c.version);
    }
}

TEST_F(NdlPlan, TheTwoNeedleFlagIsDerivedNotRead)
{
    ZvNeedlePlan plan;
    ASSERT_TRUE(ndlDefinePlan(plan, 1, 2, 0, 0, 0.0, 30.0));
    // The mirror is set directly and nothing derives the flag on this plan. The one read back has
    // it, so the reader must work it out from the bars.
    plan.bars[0].needles[1].mirror = true;
    ZvNeedlePlan back;
    ASSERT_TRUE(ReadSection(Section(plan), kNdlMinDistVersion, back));
    EXPECT_TRUE(back.twoNeedle);
    // An empty plan is two empty texts, three zero counts and the minimal distance.
    EXPECT_EQ(Section(ZvNeedlePlan{}).size(), 2u + 2u + 6u + 8u);
}

TEST_F(NdlPlan, CutOrLyingSectionsAreRefused)
{
    const std::string bytes = Section(Sample());
    // Tries every length short of the whole section, from nothing to one byte less. The plan
    // starts filled, so zero bars show that a failed read empties it instead of keeping the old
    // contents.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ZvNeedlePlan plan = Sample();
        EXPECT_FALSE(ReadSection(bytes.substr(0, cut), kNdlMinDistVersion, plan)) << cut;
        EXPECT_EQ(plan.barCount, 0u);
    }
    // Offsets of the counts in the sample's section.
    const size_t texts = 2 + Sample().fileName.size() * 2 + 2 + Sample().comment.size() * 2;
    const size_t barCount = texts;
    const size_t masterBar = texts + 2;
    const size_t masterNeedle = texts + 4;
    // Skips the three counts, the least distance and the position of bar 0, landing on that bar's
    // needle count at 90.
    const size_t firstNeedles = texts + 6 + 8 + 8;
    struct Lie {
        const char* what;
        size_t at;
        uint16_t value;
    };
    // The values lie just past what is allowed: ten bars, a hundred needles, master bar 1 of two
    // bars and master needle 2 of three. The text claims 256 units.
    for (const Lie lie : {Lie{"11 bars", barCount, 11}, Lie{"65535 bars", barCount, 0xFFFF},
                          Lie{"101 needles", firstNeedles, 101}, Lie{"master bar beyond the bars", masterBar, 2},
                          Lie{"master needle beyond its bar", masterNeedle, 3},
                          Lie{"a text of 256 units", 0, 256}}) {
        std::string lying = bytes;
        // Counts are stored low byte first.
        lying[lie.at] = static_cast<char>(lie.value & 0xFF);
        lying[lie.at + 1] = static_cast<char>(lie.value >> 8);
        ZvNeedlePlan plan;
        // The zeros give the smaller lies enough bytes to read, so running off the end is not what
        // refuses them: 101 needles of 15 bytes take 1,515.
        EXPECT_FALSE(ReadSection(lying + std::string(4096, '\0'), kNdlMinDistVersion, plan)) << lie.what;
        EXPECT_EQ(plan.barCount, 0u) << lie.what;
    }
    // A count beyond the slots with a master among the bars it claims.
    std::string beyond = bytes;
    // Only the low bytes change, the high ones being 0 already. Master bar 99 lies inside the
    // claimed 100, so a check against the count alone would let it pass; the limit of ten bars has
    // to stop it.
    beyond[barCount] = 100;
    beyond[masterBar] = 99;
    ZvNeedlePlan refused;
    EXPECT_FALSE(ReadSection(beyond + std::string(4096, '\0'), kNdlMinDistVersion, refused));
    EXPECT_EQ(refused.barCount, 0u);
    // A minimal distance that is no distance keeps the start value.
    std::string zero = bytes;
    // Eight zero bytes are the double 0.0. Unlike a false count, this does not refuse the section.
    std::fill_n(zero.begin() + static_cast<std::ptrdiff_t>(texts + 6), 8, '\0');
    ZvNeedlePlan plan;
    ASSERT_TRUE(ReadSection(zero, kNdlMinDistVersion, plan));
    EXPECT_EQ(plan.minDist, 1.0);
}

TEST_F(NdlPlan, ThePlanTravelsWithItsDrawingAndGivesEntitiesTheirNeedleData)
{
    ZvDbDrawing drawing;
    drawing.InitNew();
    EXPECT_FALSE(dbHasNeedlePlan(drawing));
    ZvNeedlePlan& plan = ndlPlanOf(drawing);
    // Assigning through the reference changes the drawing itself, which is why the next check
    // already finds a plan.
    plan = Sample();
    EXPECT_TRUE(dbHasNeedlePlan(drawing));
    EXPECT_EQ(dbNeedlePlanFile(drawing), Sample().fileName);
    DbNeedlePlan seen;
    ASSERT_TRUE(dbReadNeedlePlan(drawing, seen));
    ASSERT_EQ(seen.bars.size(), 2u);
    EXPECT_EQ(seen.bars[1].position, 20.0);
    EXPECT_TRUE(seen.bars[1].needles[0].off);

    const std::vector<uint8_t> bytes = DrawingBytes(drawing);
    yqWriteFuzzSeed("ndldrawing", std::string(bytes.begin(), bytes.end()), 0);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Checked before the pointer is used in the next line.
    ASSERT_NE(ndlFindPlan(back), nullptr);
    ExpectSame(*ndlFindPlan(back), Sample());
    // The section is the file's last; a drawing read back saves the same file again.
    const std::string section = Section(Sample());
    const std::vector<uint8_t> again = DrawingBytes(back);
    // Keeps the subtraction from the end below from reaching in front of the first byte.
    ASSERT_GE(again.size(), section.size());
    EXPECT_EQ(std::string(again.end() - static_cast<std::ptrdiff_t>(section.size()), again.end()), section);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // Compares the second save with the third, so a file that has been through one load must stay
    // the same byte for byte.
    EXPECT_EQ(DrawingBytes(third), again);

    // A section that lies refuses the whole drawing.
    std::vector<uint8_t> lying = bytes;
    // The section is the tail of the file, so its start is the difference of the sizes; the two
    // texts are then skipped to reach the low byte of the bar count.
    const size_t barCount = lying.size() - section.size() + 2 + Sample().fileName.size() * 2 + 2 +
                            Sample().comment.size() * 2;
    // Eleven is one bar more than a plan holds.
    lying[barCount] = 11;
    EXPECT_FALSE(back.LoadFromMemory(lying.data(), static_cast<uint32_t>(lying.size())));

    // A new drawing has none.
    back.InitNew();
    EXPECT_FALSE(dbHasNeedlePlan(back));
}

} // namespace
