// The drawing aids in the header of the drawing file: what each file version holds, the resets
// before each group, values the records refuse, extra angles beyond what the record takes, and
// the reports of the values that changed.
#include "db_event_test_support.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_file_parts.h"
#include "engine/database/tests/db_file_test_support.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

// Two switches, four doubles, two 16-bit values, two colours and two more switches: 2 + 32 + 4 + 8
// + 2 = 48.
constexpr size_t kGridBytes = 48;
// The modes, two switches, the step, two flag bytes, the distance, one switch and the count byte:
// 4 + 2 + 8 + 2 + 8 + 1 + 1 = 26.
constexpr size_t kSnapTrackBytes = 26; // without the extra angles
constexpr size_t kLimitsBytes = 42;
// Written behind the last group; a reader that takes a byte too many or too few finds something
// else in its place.
constexpr uint32_t kEnd = 0xE1D0E1D0;

// The aid fields as a file holds them, written as they are, whatever the records would take.
struct FileAids {
    bool gridShown = true;
    bool gridSnap = true;
    double baseX = -2.0, baseY = 3.5, stepX = 0.25, stepY = 4.0;
    // 5 and 100 are the outermost values the grid takes; the refusal test goes one step past each,
    // to 4 and 101.
    int16_t boldX = 5, boldY = 100;
    uint32_t color = 0x10203, color2 = 0x40506;
    bool dotted = true, dotted2 = false;
    int32_t modes = kOsnapEndpoint | kOsnapCenter;
    bool running = true;
    bool trackOn = true;
    double step = std::numbers::pi / 6;
    // Holds the opposite of the record's relative switch: 0 here reads back as relative == true.
    uint8_t absolute = 0;
    bool distOn = true;
    double distStep = 2.5;
    bool extraOn = true;
    // The count is written apart from the angles, so a test can make the two disagree.
    int8_t count = 2;
    // Not in ascending order, which shows that the record sorts them: 0.7, 0.2 comes back as 0.2,
    // 0.7.
    std::vector<double> angles{0.7, 0.2};
    bool limitsOn = true;
    bool limitsSnap = true;
    std::array<double, 4> rect{10, 20, 30, 40};
    uint32_t colorModel = 0x111111, colorPaper = 0x222222;
};

// The fields of the versions that hold them, then an end mark that shows where reading stopped.
Bytes AidBytes(const FileAids& f, int32_t version)
{
    // Room for the longest case, 127 angles: 48 + 26 + 1016 + 42 + 4 = 1136 bytes. Close gives the
    // length used and the buffer is cut to it.
    Bytes bytes(4096);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    // A newer version only appends groups, so the checks build on each other: with two angles and
    // the end mark, 114 gives 4 bytes, 115 gives 52, 137 gives 94 and 142 gives 136.
    if (version >= 115) {
        out.WriteU8(f.gridShown);
        out.WriteU8(f.gridSnap);
        for (const double v : {f.baseX, f.baseY, f.stepX, f.stepY})
            out.WriteDouble(v);
        out.WriteI16(f.boldX);
        out.WriteI16(f.boldY);
        out.WriteU32(f.color);
        out.WriteU32(f.color2);
        out.WriteU8(f.dotted);
        out.WriteU8(f.dotted2);
    }
    if (version >= 137) {
        out.WriteI32(f.modes);
        out.WriteU8(f.running);
        out.WriteU8(f.trackOn);
        out.WriteDouble(f.step);
        out.WriteU8(f.absolute);
        out.WriteU8(f.distOn);
        out.WriteDouble(f.distStep);
        out.WriteU8(f.extraOn);
        out.WriteI8(f.count);
        for (const double a : f.angles)
            out.WriteDouble(a);
    }
    if (version >= 142) {
        out.WriteU8(f.limitsOn);
        out.WriteU8(f.limitsSnap);
        for (const double v : f.rect)
            out.WriteDouble(v);
        out.WriteU32(f.colorModel);
        out.WriteU32(f.colorPaper);
    }
    out.WriteU32(kEnd);
    bytes.resize(out.Close());
    return bytes;
}

// Reads the aid fields as a file of the version holds them; false unless the end mark follows.
bool ReadAids(ZvDbDrawing& drw, const Bytes& bytes, int32_t version)
{
    Bytes copy = bytes;
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data());
    in.SetFileVersion(version);
    dbReadZvdAids(in, drw);
    // The mark is read first, so that Error also covers a stream too short to hold it.
    return in.ReadU32() == kEnd && !in.Error();
}

// Every aid away from its initial state, and a pending one-shot mode and tracking line.
void ChangeAids(ZvDbDrawing& drw)
{
    drw.grid.shown = drw.grid.dotted2 = true;
    drw.grid.stepX = 9.0;
    drw.grid.boldX = 50;
    drw.osnap.modes = kOsnapAll;
    drw.osnap.oneShot = kOsnapNode;
    drw.ptrack.SetStep(std::numbers::pi / 3);
    drw.ptrack.relative = true;
    drw.ptrack.AddAngle(1.0);
    drw.ptrack.SetTrackLine({1, 1}, {2, 2});
    drw.limits.rect = {-5, -5, 5, 5};
    drw.limits.snap = true;
    drw.limits.colorPaper = 7;
}

class DbFileAids : public EventFixture {};

TEST_F(DbFileAids, EachVersionReadsItsOwnGroupsAndResetsTheOthers)
{
    const FileAids f;
    // Both sides of the first version of each group (115, 137 and 142), then 147, the version the
    // other tests read complete aids with.
    for (const int32_t version : {114, 115, 136, 137, 141, 142, 147}) {
        SCOPED_TRACE(version);
        ZvDbDrawing target;
        ChangeAids(target);
        const Bytes bytes = AidBytes(f, version);
        ASSERT_TRUE(ReadAids(target, bytes, version));
        const ZvGrid& g = target.grid;
        const ZvOsnap& o = target.osnap;
        const ZvPtrack& t = target.ptrack;
        const ZvLimits& l = target.limits;
        EXPECT_EQ(g.owner, &target);
        EXPECT_EQ(o.owner, &target);
        EXPECT_EQ(l.owner, &target);
        if (version >= 115) {
            EXPECT_TRUE(g.shown && g.snap && g.dotted && !g.dotted2);
            EXPECT_EQ(g.baseX, -2.0);
            EXPECT_EQ(g.baseY, 3.5);
            EXPECT_EQ(g.stepX, 0.25);
            EXPECT_EQ(g.stepY, 4.0);
            EXPECT_EQ(g.boldX, 5);
            EXPECT_EQ(g.boldY, 100);
            EXPECT_EQ(g.color, 0x10203u);
            EXPECT_EQ(g.color2, 0x40506u);
        } else {
            // Nothing in the file speaks for the grid, yet the changed values are gone: stepX went
            // from 9.0 to 1.0 and boldX from 50 to 10.
            EXPECT_FALSE(g.shown || g.snap || g.dotted || g.dotted2);
            EXPECT_EQ(g.stepX, 1.0);
            EXPECT_EQ(g.boldX, 10);
            EXPECT_EQ(g.color, kGridColorDefault);
        }
        // The one-shot mode and the tracking line are never kept.
        EXPECT_EQ(o.oneShot, 0);
        EXPECT_FALSE(t.lineShown);
        if (version >= 137) {
            EXPECT_EQ(o.modes, kOsnapEndpoint | kOsnapCenter);
            EXPECT_TRUE(o.running && t.on && t.distOn && t.extraOn);
            EXPECT_EQ(t.step, std::numbers::pi / 6);
            EXPECT_TRUE(t.relative); // stored inverted
            EXPECT_EQ(t.distStep, 2.5);
            ASSERT_EQ(t.extraCount, 2);
            EXPECT_EQ(t.extra[0], 0.2);
            EXPECT_EQ(t.extra[1], 0.7);
            // A fresh record works out how many directions the multiples of the step alone give.
            // The two extra angles come on top, because neither 0.2 nor 0.7 is a multiple of pi/6
            // (about 0.524).
            ZvPtrack multiples;
            ASSERT_TRUE(multiples.SetStep(std::numbers::pi / 6));
            multiples.BuildAngleList();
            EXPECT_EQ(t.angleCount, multiples.angleCount + 2);
        } else {
            EXPECT_EQ(o.modes, 0);
            EXPECT_FALSE(o.running || t.on || t.relative || t.extraOn);
            EXPECT_EQ(t.step, std::numbers::pi / 4);
            EXPECT_EQ(t.extraCount, 0);
            // A full turn in steps of pi/4 gives 8 directions; the extra angle 1.0 from ChangeAids
            // no longer counts.
            EXPECT_EQ(t.angleCount, 8);
        }
        if (version >= 142) {
            EXPECT_TRUE(l.on && l.snap);
            EXPECT_EQ(l.rect, f.rect);
            EXPECT_EQ(l.colorModel, 0x111111u);
            EXPECT_EQ(l.colorPaper, 0x222222u);
        } else {
            EXPECT_FALSE(l.on || l.snap);
            EXPECT_EQ(l.rect, (std::array<double, 4>{0, 0, 100, 100}));
            EXPECT_EQ(l.colorPaper, kLimitsColorPaper);
        }
    }
}

TEST_F(DbFileAids, WrittenAidsReadBackAndWriteTheSameBytes)
{
    ZvDbDrawing source;
    ChangeAids(source);
    source.ptrack.extraOn = true;
    source.ptrack.distOn = true;
    source.osnap.running = true;
    source.limits.on = true;
    // The fields above were set directly, so the angle list is rebuilt before it serves as the
    // expected value for the copy.
    source.ptrack.BuildAngleList();
    Bytes first(4096);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(first.size()), first.data());
    dbWriteZvdAids(out, source);
    out.WriteU32(kEnd);
    first.resize(out.Close());
    // The 8 bytes are the one extra angle, 1.0, and the last 4 are the end mark: 48 + 26 + 8 + 42
    // + 4 = 128.
    ASSERT_EQ(first.size(), kGridBytes + kSnapTrackBytes + 8 + kLimitsBytes + 4);

    ZvDbDrawing copy;
    ASSERT_TRUE(ReadAids(copy, first, 147));
    EXPECT_EQ(copy.grid.stepX, 9.0);
    EXPECT_EQ(copy.grid.boldX, 50);
    EXPECT_TRUE(copy.grid.dotted2);
    EXPECT_EQ(copy.osnap.modes, kOsnapAll);
    EXPECT_TRUE(copy.osnap.running);
    EXPECT_EQ(copy.ptrack.step, std::numbers::pi / 3);
    EXPECT_TRUE(copy.ptrack.relative);
    EXPECT_EQ(copy.ptrack.extraCount, 1);
    // Just the first angleCount entries belong to the list, so the comparison stops there.
    EXPECT_EQ(std::vector<double>(copy.ptrack.angles.begin(), copy.ptrack.angles.begin() + copy.ptrack.angleCount),
              std::vector<double>(source.ptrack.angles.begin(), source.ptrack.angles.begin() + source.ptrack.angleCount));
    EXPECT_EQ(copy.limits.rect, (std::array<double, 4>{-5, -5, 5, 5}));
    EXPECT_TRUE(copy.limits.on && copy.limits.snap);
    EXPECT_EQ(copy.limits.colorPaper, 7u);

    Bytes second(4096);
    out.OpenMemory(static_cast<uint32_t>(second.size()), second.data());
    dbWriteZvdAids(out, copy);
    out.WriteU32(kEnd);
    second.resize(out.Close());
    // Equal bytes also cover fields not named above, such as the base point and the grid colours.
    EXPECT_EQ(first, second);
}

TEST_F(DbFileAids, RefusedValuesKeepTheResetValue)
{
    FileAids f;
    // A step of 0 or below is refused, and the reset value 1.0 stays.
    f.stepX = 0.0;
    f.stepY = -1.0;
    f.boldX = 4;
    f.boldY = 101;
    f.step = 2.0;
    f.distStep = -1.0;
    f.rect = {30, 40, 10, 20}; // turned the right way round
    ZvDbDrawing target;
    // The old values differ from the reset ones, so a refused value that left the old one in place
    // would show: stepX would be 9.0 and not 1.0.
    ChangeAids(target);
    ASSERT_TRUE(ReadAids(target, AidBytes(f, 147), 147));
    EXPECT_EQ(target.grid.stepX, 1.0);
    EXPECT_EQ(target.grid.stepY, 1.0);
    EXPECT_EQ(target.grid.boldX, 10);
    EXPECT_EQ(target.grid.boldY, 10);
    EXPECT_EQ(target.grid.baseX, -2.0);
    EXPECT_EQ(target.ptrack.step, std::numbers::pi / 4);
    EXPECT_EQ(target.ptrack.distStep, 1.0);
    // A refused distance leaves the switch as the file has it; a distance of 0, further down,
    // turns it off.
    EXPECT_TRUE(target.ptrack.distOn);
    EXPECT_EQ(target.limits.rect, (std::array<double, 4>{10, 20, 30, 40}));

    // A distance of 0 switches the distance step off; tracking off keeps no line.
    f.distStep = 0.0;
    f.trackOn = false;
    ASSERT_TRUE(ReadAids(target, AidBytes(f, 147), 147));
    EXPECT_EQ(target.ptrack.distStep, 0.0);
    EXPECT_FALSE(target.ptrack.distOn);
    EXPECT_FALSE(target.ptrack.on || target.ptrack.lineShown);
}

TEST_F(DbFileAids, ExtraAnglesBeyondWhatTheRecordTakesAreStillRead)
{
    struct Case {
        int8_t count;
        std::vector<double> angles;
        int32_t kept;
    };
    std::vector<double> many;
    // 127 different angles falling from 6.0 to 4.74; 127 is the largest count a signed byte holds.
    for (int i = 0; i < 127; ++i)
        many.push_back(6.0 - 0.01 * i);
    // Repeats are dropped: 0.5, 0.5, 0.1, 0.5 leaves 0.1 and 0.5.
    std::vector<double> twice{0.5, 0.5, 0.1, 0.5};
    // Negative counts read as no angles, down to the lowest value of the byte, -128.
    const Case cases[] = {
        {127, many, kPtrackExtraMax},
        {4, twice, 2},
        {0, {}, 0},
        {-3, {}, 0},
        {-128, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FileAids f;
        f.count = c.count;
        f.angles = c.angles;
        ZvDbDrawing target;
        ASSERT_TRUE(ReadAids(target, AidBytes(f, 147), 147));
        const ZvPtrack& t = target.ptrack;
        ASSERT_EQ(t.extraCount, c.kept);
        EXPECT_TRUE(std::is_sorted(t.extra.begin(), t.extra.begin() + t.extraCount));
        EXPECT_LE(t.angleCount, kPtrackAnglesMax);
        // The limits after the angles are read from their own place.
        EXPECT_EQ(target.limits.rect, f.rect);
        EXPECT_EQ(target.limits.colorPaper, 0x222222u);
    }
    // The first fifty in file order are the ones kept.
    FileAids f;
    f.count = 127;
    f.angles = many;
    ZvDbDrawing target;
    ASSERT_TRUE(ReadAids(target, AidBytes(f, 147), 147));
    // Sorted upwards, the fiftieth angle read, 6.0 - 0.49 = 5.51, comes first and the first one
    // read, 6.0, comes last.
    EXPECT_EQ(target.ptrack.extra[0], many[49]);
    EXPECT_EQ(target.ptrack.extra[49], many[0]);

    // A count that promises more angles than the stream holds fails the stream.
    f.count = 3;
    f.angles = {0.1};
    f.rect = {};
    // Version 137 ends after the angles. In a version with limits, their 42 bytes could pass for
    // the two missing angles; here just the 4-byte end mark is left where 16 bytes are needed.
    Bytes copy = AidBytes(f, 137);
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data());
    in.SetFileVersion(137);
    dbReadZvdAids(in, target);
    EXPECT_TRUE(in.Error());
}

TEST_F(DbFileAids, ReadingReportsTheValuesThatDifferFromTheReset)
{
    Listen(kEventGrid);
    Listen(kEventOsnap);
    Listen(kEventPtrack);
    FileAids f;
    f.gridSnap = false;          // as reset: no report
    f.color2 = kGridColor2Default;
    f.stepY = 1.0;
    ZvDbDrawing target;
    ChangeAids(target); // the reset itself reports nothing
    ASSERT_TRUE(ReadAids(target, AidBytes(f, 147), 147));
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (const SeenEvent& e : Seen()) {
        seen.emplace_back(e.kind, e.payload.ints[0]);
        EXPECT_EQ(e.payload.drawing, target.Handle());
    }
    // The reports come in the order of the fields in the file. Tracking gives a single one,
    // although its step, distance and angles differ from the reset as well.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{kEventGrid, kWndPropGridShow},
                                                               {kEventGrid, kWndPropGridX0},
                                                               {kEventGrid, kWndPropGridY0},
                                                               {kEventGrid, kWndPropGridDx},
                                                               {kEventGrid, kWndPropGridBoldX},
                                                               {kEventGrid, kWndPropGridBoldY},
                                                               {kEventGrid, kWndPropGridColor},
                                                               {kEventGrid, kWndPropGridDotted},
                                                               {kEventOsnap, 0},
                                                               {kEventOsnap, 1},
                                                               {kEventPtrack, 1}}));
    // Entry 8 follows the eight grid reports and carries the new modes as its second value.
    EXPECT_EQ(Seen()[8].payload.ints[1], kOsnapEndpoint | kOsnapCenter);
}

} // namespace
