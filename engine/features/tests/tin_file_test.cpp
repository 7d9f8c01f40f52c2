// Terrain files: round trips, a fixture of every readable version laid out field by field, refused
// signatures, cut files and lying counts that leave the model as it was, the part inside the
// boundary, and the points text file.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqstream.h"
#include "engine/features/tests/tin_test_support.h"
#include "engine/features/tin_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {

// The bytes of a model as version 11.
std::string Bytes(CTinModel& m)
{
    // The model is written twice. This first pass has no buffer and the largest possible size, so
    // it stores nothing and only ByteCount matters; the second pass writes into a block of exactly
    // that size plus the spare byte.
    CYqStream count;
    count.Init();
    count.OpenMemory(UINT32_MAX, nullptr);
    tinWriteModel(count, m);
    std::vector<uint8_t> block(count.ByteCount() + 1); // a memory stream keeps one byte free
    CYqStream s;
    s.Init();
    s.OpenMemory(static_cast<uint32_t>(block.size()), block.data());
    EXPECT_TRUE(tinWriteModel(s, m));
    // The count of the second pass leaves out the spare byte, so two equal models give strings of
    // equal length that can be compared directly.
    const uint32_t n = s.ByteCount();
    return std::string(reinterpret_cast<const char*>(block.data()), n);
}

// Hands back the reader's own result without checking it, because the tests need refusals as well
// as successes. The bytes are copied since the stream takes a pointer that is not const; the copy
// lives until the read is done.
bool Read(CTinModel& m, const std::string& bytes)
{
    std::string copy = bytes;
    CYqStream s;
    s.Init();
    s.OpenMemory(static_cast<uint32_t>(copy.size()), copy.data());
    return tinReadModel(s, m);
}

// A model with texts, colours, triangles and a boundary.
void Sample(CTinModel& m)
{
    // Four corners of a 10 by 10 square and two points inside it, so the automatic boundary has
    // inner points to enclose.
    TinFill(m, {{0, 0, 1}, {0, 10, 2}, {10, 10, 3}, {10, 0, 4}, {5, 5, 9}, {3, 7, 5}});
    CTinPoint* p = m.FirstPoint();
    p->SetName(u"P0");
    // 2,000 characters do not fit a one-byte length, so a reader or writer that dropped the high
    // byte of the length would fail here. Note 2 does the same with 3,000.
    p->SetDescription(std::u16string(2000, u'd'));
    p->SetAttribute(2, u"third line");
    p->SetImageFile(u"img\\p0.jpg");
    p->colourIndex = 3;
    m.SetNote1(u"first note");
    m.SetNote2(std::u16string(3000, u'n'));
    m.SetImageFolder(u"C:\\images");
    m.isoStep = 2.5;
    m.isoBold = 4;
    // Slots 0 to 3 must exist, because the first point uses colour index 3.
    m.pointColourCount = 4;
    m.pointColours[3] = 0x112233;
    m.colours[kTinColStepFront] = 0x445566;
    m.view[kTinViewFill] = true;
    m.storedRect = {1, 2, 3, 4};
    // The boundary comes first, as the triangulation fills it. A failed ASSERT only leaves this
    // helper, not the test that called it.
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    // This value, not the 0.0 passed to BndAuto, is what the round trip compares.
    m.bndDistance = 4.0;
}

// Little-endian writers of the fixtures, laid out as each version stores its fields.
struct Out {
    std::string b;
    void U8(uint8_t v) { b.push_back(static_cast<char>(v)); }
    // Lowest byte first, whatever the machine's own order: 0x0A0B0C is written as 0C 0B 0A 00.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F64(double v)
    {
        // The bit pattern is copied, not converted, so the double arrives exactly.
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        U64(u);
    }
    void Text(std::u16string_view t)
    {
        // The length counts UTF-16 units, not bytes, and no terminator follows: "old" becomes 03
        // 00, then 6F 00 6C 00 64 00.
        U8(static_cast<uint8_t>(t.size()));
        U8(static_cast<uint8_t>(t.size() >> 8));
        for (const char16_t c : t) {
            U8(static_cast<uint8_t>(c));
            U8(static_cast<uint8_t>(c >> 8));
        }
    }
    // A text with a leading byte of 1 that says it is present.
    void Opt(std::u16string_view t)
    {
        U8(1);
        Text(t);
    }
};

// A file of the version: three points, one counter-clockwise triangle, a boundary from 7 on.
std::string Fixture(int v)
{
    Out o;
    // Eight characters and the terminator; only the eight go into the file.
    char sig[9];
    std::snprintf(sig, sizeof sig, v <= 4 ? "ZVTIN%03d" : "YQTIN%03d", v);
    o.b.append(sig, 8);
    // Up to version 4 the first note has no presence byte, while the second note has one in every
    // version.
    if (v <= 4)
        o.Text(u"old note");
    else
        o.Opt(u"note one");
    o.Opt(u"note two");
    if (v >= 10)
        o.Opt(u"folder");
    // The reader puts the second pair first: 5, 6, 1, 2 in the file is expected as {1, 2, 5, 6} in
    // storedRect.
    for (const double d : {5.0, 6.0, 1.0, 2.0})
        o.F64(d);
    for (int i = 0; i < 12; ++i) {
        // Flags that a version does not know take no byte at all. Versions 1 to 5 store nine
        // flags, version 6 ten, versions 7 and 8 eleven, and later ones twelve.
        if ((i == 2 && v < 6) || (i == 10 && v < 7) || (i == 11 && v < 9))
            continue;
        // Only flag 7 is set, so a reader that skips or adds one flag finds the 1 in the wrong
        // place.
        o.U8(i == 7 ? 1 : 0);
    }
    o.U32(42);
    o.F64(12.0);
    o.F64(0.5);
    if (v >= 8) {
        o.F64(0.25);
        o.U8(3);
    }
    if (v == 11) {
        // The number of point colours comes first and says how many follow, here two; the ten
        // other colours have no count. Their values 1 to 10 tell their positions, so the 9
        // expected for kTinColStepFront is the ninth.
        o.U8(2);
        o.U32(0x0A0B0C);
        o.U32(0x0D0E0F);
        for (uint32_t c = 1; c <= 10; ++c)
            o.U32(c);
    } else {
        // Each colour has its own value, so a colour read from a neighbour's place shows up.
        // Versions 7, 8 and 9 each add colours in the middle or at the end of the list, not all at
        // the end.
        o.U32(0x1001);
        if (v >= 7)
            o.U32(0x1002);
        o.U32(0x1003);
        o.U32(0x1004);
        o.U32(0x1005);
        if (v >= 8)
            o.U32(0x1006);
        if (v >= 7)
            o.U32(0x1007);
        if (v >= 9)
            o.U32(0x1008);
    }
    for (const double d : {9.0, 9.0, 0.0, 0.0, 0.0, 0.0})
        o.F64(d);
    // Versions 1 and 2 carry a further block between the extents and the point count. It has to be
    // read past at its exact length, or the point count is taken from the wrong bytes.
    if (v < 3) {
        o.U32(1);
        o.U64(77);
        o.Text(u"old");
        o.Opt(u"record");
        o.U32(1);
        o.U8(0);
        o.U8(0);
        o.U8(0);
        o.U8(0);
        o.U32(2);
    }
    o.U32(3);
    const double xyz[3][3] = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}};
    for (int i = 0; i < 3; ++i) {
        // Before version 4 each point starts with an extra eight-byte value ahead of its number.
        if (v < 4)
            o.U64(1000 + i);
        // Numbers start at 10 so that they differ from the positions 0 to 2, and a mix-up of the
        // two is noticed.
        o.U32(static_cast<uint32_t>(10 + i));
        for (const double d : xyz[i])
            o.F64(d);
        // The colour is a one-byte index in version 11, a four-byte value in versions 4 to 10, and
        // absent before that.
        if (v == 11)
            o.U8(1);
        else if (v >= 4)
            o.U32(0xFFFF);
        o.Opt(i == 0 ? u"first" : u"other");
        o.U8(0);
        if (v >= 10) {
            o.U8(0);
            o.U8(0);
        }
    }
    o.U32(1);
    // The triangle's own number; the reader must go on counting from 8.
    o.U32(7);
    // Corners are given by position in the point list, from 0, not by point number.
    o.U32(0);
    o.U32(1);
    o.U32(2); // counter-clockwise: (0,0), (10,0), (0,10)
    // The boundary names its points by number, unlike the triangle. 10, 12, 11 runs (0,0), (0,10),
    // (10,0), which is clockwise. These last 16 bytes, the count and three numbers, are what the
    // offsets of the lying counts below rely on.
    if (v >= 7) {
        o.F64(3.0);
        o.U32(3);
        o.U32(10);
        o.U32(12);
        o.U32(11);
    }
    return o.b;
}

// Model state as one comparable string. It covers only what a save writes, so a change to anything
// else would pass unnoticed.
std::string TextOf(CTinModel& m)
{
    return Bytes(m);
}

} // namespace

TEST(TinFile, AWrittenModelReadsBackWithItsPointsTrianglesBoundaryAndSettings)
{
    CTinModel m;
    Sample(m);
    const std::string bytes = Bytes(m);
    EXPECT_EQ(bytes.substr(0, 8), "YQTIN011");
    yqWriteFuzzSeed("tin", bytes, 0);
    CTinModel r;
    ASSERT_TRUE(Read(r, bytes));
    EXPECT_EQ(r.PointCount(), m.PointCount());
    EXPECT_EQ(r.TrianCount(), m.TrianCount());
    EXPECT_EQ(r.Boundary().size(), m.Boundary().size());
    EXPECT_TRUE(r.BoundaryValid());
    EXPECT_EQ(r.note2, m.note2);
    EXPECT_EQ(r.FirstPoint()->Description(), m.FirstPoint()->Description());
    EXPECT_EQ(r.FirstPoint()->Name(), u"P0");
    EXPECT_EQ((*r.FirstPoint()->SplitAttributes())[2], u"third line");
    EXPECT_EQ(r.FirstPoint()->colourIndex, 3);
    EXPECT_EQ(r.pointColourCount, 4u);
    EXPECT_EQ(r.pointColours[3], 0x112233u);
    EXPECT_EQ(r.colours, m.colours);
    EXPECT_EQ(r.view, m.view);
    EXPECT_EQ(r.isoStep, 2.5);
    EXPECT_EQ(r.isoBold, 4);
    EXPECT_EQ(r.bndDistance, 4.0);
    int32_t n = 0;
    // Points come back in list order with numbers from 0 and no gaps.
    for (const CTinPoint* p = r.FirstPoint(); p; p = p->NextPoint())
        EXPECT_EQ(p->number, n++);
    // A negative c marks a clockwise triangle, the direction in which the model keeps them.
    for (const CTinTrian* t = r.FirstTrian(); t; t = t->NextTrian())
        EXPECT_LT(t->Plane().c, 0.0);
    // Saved again it gives the same bytes.
    EXPECT_EQ(Bytes(r), bytes);
}

TEST(TinFile, ARingLongerThanAFixedTableReadsBack)
{
    // The format counts the ring in a u32: a ring of 4,000 corners (every point of a circle) is
    // kept and read back point for point.
    CTinModel m;
    // On a circle each point is a corner of the hull, so none may be left out of the ring. No mesh
    // is built, so this is also a file with a boundary and no triangles.
    for (int i = 0; i < 4000; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 4000.0;
        m.AddPoint(100.0 * std::cos(a), 100.0 * std::sin(a), 1.0);
    }
    ASSERT_TRUE(m.BndAuto(0.0));
    ASSERT_EQ(m.Boundary().size(), 4000u);
    CTinModel r;
    ASSERT_TRUE(Read(r, Bytes(m)));
    ASSERT_TRUE(r.BoundaryValid());
    // The sizes must agree before the loop, which indexes both rings with one counter.
    ASSERT_EQ(r.Boundary().size(), m.Boundary().size());
    for (size_t i = 0; i < m.Boundary().size(); ++i)
        EXPECT_EQ(r.Boundary()[i]->number, m.Boundary()[i]->number);
}

TEST(TinFile, EveryReadableVersionReadsByItsFields)
{
    for (int v = 1; v <= 11; ++v) {
        SCOPED_TRACE(v);
        const std::string bytes = Fixture(v);
        yqWriteFuzzSeed("tin", bytes, v);
        CTinModel m;
        // Set before reading, because versions before 11 do not store this colour: 0x777777 has to
        // survive them, while version 11 replaces it with 9.
        m.colours[kTinColStepFront] = 0x777777;
        ASSERT_TRUE(Read(m, bytes));
        EXPECT_EQ(m.fileVersion, static_cast<uint32_t>(v));
        EXPECT_EQ(m.note1, v <= 4 ? u"old note" : u"note one");
        EXPECT_EQ(m.note2, u"note two");
        EXPECT_EQ(m.imageFolder, v >= 10 ? u"folder" : u"");
        EXPECT_EQ(m.storedRect, (std::array<double, 4>{1, 2, 5, 6}));
        EXPECT_TRUE(m.view[kTinViewFill]);
        // A flag missing from the file reads as shown, although the fixture writes 0 where it is
        // stored.
        EXPECT_EQ(m.view[kTinViewBoundary], v < 7);
        EXPECT_EQ(m.view[kTinViewBndNumbers], v < 9);
        EXPECT_EQ(m.storedInt, 42);
        EXPECT_EQ(m.vectorScale, 12.0);
        EXPECT_EQ(m.isoStep, 0.5);
        EXPECT_EQ(m.isoBase, v >= 8 ? 0.25 : 0.0);
        EXPECT_EQ(m.isoBold, v >= 8 ? 3 : 5);
        if (v == 11) {
            EXPECT_EQ(m.pointColourCount, 2u);
            EXPECT_EQ(m.colours[kTinColStepFront], 9u);
        } else {
            EXPECT_EQ(m.colours[kTinColFill], v >= 7 ? 0x1002u : 0x646464u);
            // An older file lacks some colours, and the reader fills them in: before version 8 the
            // bold lines take the preceding stored colour 0x1005, and before version 9 the
            // boundary numbers take the boundary's colour.
            EXPECT_EQ(m.colours[kTinColIsoBold], v >= 8 ? 0x1006u : 0x1005u);
            EXPECT_EQ(m.colours[kTinColBoundary], v >= 7 ? 0x1007u : 0x00FFFFu);
            EXPECT_EQ(m.colours[kTinColBndNumber], v >= 9 ? 0x1008u : m.colours[kTinColBoundary]);
            EXPECT_EQ(m.colours[kTinColStepFront], 0x777777u);
        }
        ASSERT_EQ(m.PointCount(), 3u);
        EXPECT_EQ(m.FirstPoint()->Name(), u"first");
        // The four-byte 0xFFFF of versions 4 to 10 becomes index 0, the same as a file with no
        // colour.
        EXPECT_EQ(m.FirstPoint()->colourIndex, v == 11 ? 1 : 0);
        // One more than the highest number read, 12 for the points and 7 for the triangle, so new
        // items never repeat a number.
        EXPECT_EQ(m.nextPoint, 13u);
        EXPECT_EQ(m.nextTriangle, 8u);
        ASSERT_EQ(m.TrianCount(), 1u);
        // Read counter-clockwise, the triangle is stored with points 1 and 2 exchanged.
        EXPECT_EQ(m.FirstTrian()->pt[1]->number, 12);
        EXPECT_LT(m.FirstTrian()->Plane().c, 0.0);
        EXPECT_EQ(m.Boundary().size(), v >= 7 ? 3u : 0u);
        EXPECT_EQ(m.BoundaryValid(), v >= 7);
    }
}

TEST(TinFile, BadFilesAreRefusedWholeAndLeaveTheModelAsItWas)
{
    CTinModel source;
    Sample(source);
    const std::string good = Bytes(source);
    CTinModel m;
    TinFill(m, {{1, 2, 3}});
    m.SetNote1(u"kept");
    const std::string before = TextOf(m);
    // All refusals run on the same model, so anything a failed read left behind would also show in
    // the following checks.
    const auto unchanged = [&](const std::string& bytes) {
        EXPECT_FALSE(Read(m, bytes));
        EXPECT_EQ(TextOf(m), before);
    };
    // The prefix and the number must fit together: ZVTIN goes with 1 to 4 and YQTIN with 5 to 11.
    // The rest of the file is good, so only the signature can cause the refusal.
    for (const char* sig : {"YQTIN012", "YQTIN004", "ZVTIN005", "ZVTIN000", "YQTIN01x", "XXTIN011"}) {
        SCOPED_TRACE(sig);
        unchanged(std::string(sig) + good.substr(8));
    }
    for (const int v : {1, 7, 11}) {
        const std::string fixture = Fixture(v);
        // Cuts at every byte, from the empty file to one byte short.
        for (size_t cut = 0; cut < fixture.size(); ++cut)
            unchanged(fixture.substr(0, cut));
    }
    for (const size_t cut : {size_t{8}, good.size() / 2, good.size() - 1})
        unchanged(good.substr(0, cut));
    // Lies in the counts and references.
    struct Lie {
        const char* name;
        int version;
        size_t fromEnd; // offset of the 4-byte value counted from the end of the fixture
        uint32_t value;
    };
    // Offsets follow from the fixture's tail: 4 is the last boundary number, 16 the boundary
    // count, 28 the triangle's third position and 44 the triangle count. A count of 3,004 would
    // need 12,016 bytes where 12 are left; a count of 2 leaves four bytes over.
    const Lie lies[] = {
        {"boundary number of no point", 11, 4, 99},
        {"boundary count beyond the file", 11, 16, 3004},
        {"triangle position outside the points", 11, 28, 3},
        {"negative triangle position", 11, 28, 0xFFFFFFFF},
        {"point count beyond the file", 9, 0, 0},
        {"a triangle count one less than the triangles", 11, 44, 0},
        {"a boundary count one less than its points", 11, 16, 2},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        std::string bytes = Fixture(lie.version);
        // An offset of 0 marks the case whose place is searched for instead.
        if (lie.fromEnd > 0) {
            const size_t at = bytes.size() - lie.fromEnd;
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<size_t>(i)] = static_cast<char>(lie.value >> (8 * i));
        } else {
            // The point count sits right after the six extents.
            const std::string probe = Fixture(lie.version);
            // The search starts past both notes. The earlier 3 of the bold width is followed by
            // the bytes of a colour, not by zeros, so the first match is the point count. It
            // becomes 0x0FFFFFFF, over 268 million points.
            const size_t at = probe.find(std::string("\x03\x00\x00\x00", 4), 8 + 60);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, 4, std::string("\xFF\xFF\xFF\x0F", 4));
        }
        unchanged(bytes);
    }
    // A byte after the last record.
    for (const int v : {1, 7, 11})
        unchanged(Fixture(v) + std::string(1, '\0'));
    // More than 30 point colours.
    std::string colours = Fixture(11);
    // The count byte 2 and the low bytes of the first colour 0x0A0B0C together mark the place.
    const size_t at = colours.find(std::string("\x02\x0C\x0B\x0A", 4));
    ASSERT_NE(at, std::string::npos);
    colours[at] = 31;
    unchanged(colours);
    // Every 4-byte field set to a large value: refused or read, never a crash.
    const std::string small = Fixture(11);
    // Every byte offset is tried, not only the starts of fields. 0x7FFFFFF0 is still positive as a
    // signed number, so a test for negative values alone does not stop it. The result is ignored
    // and each try gets a new model.
    for (size_t i = 8; i + 4 <= small.size(); ++i) {
        std::string bytes = small;
        bytes.replace(i, 4, std::string("\xF0\xFF\xFF\x7F", 4));
        CTinModel any;
        Read(any, bytes);
    }
}

TEST(TinFile, SavingReplacesTheFileWholeAndThePartKeepsTheInside)
{
    ScratchFolder folder("tin");
    CTinModel m;
    Sample(m);
    const std::u16string name = folder.File("model.tin");
    ASSERT_TRUE(tinSaveFile(m, name, false));
    CTinModel r;
    // A wrong extent in advance, to show that loading into an empty model sets it from the file.
    r.xmin = 77;
    ASSERT_TRUE(tinLoadFile(name, r));
    EXPECT_EQ(r.fileName, name);
    EXPECT_EQ(r.xmin, 0.0);
    EXPECT_EQ(r.xmax, 10.0);
    // Loading again without clearing appends the file's points and triangles.
    ASSERT_TRUE(tinLoadFile(name, r));
    EXPECT_EQ(r.PointCount(), 2 * m.PointCount());
    EXPECT_FALSE(tinLoadFile(folder.File("missing.tin"), r));

    // The part inside a boundary of the four corners: the inner points and all triangles.
    ASSERT_TRUE(tinSaveFile(m, name, true));
    CTinModel part;
    ASSERT_TRUE(tinLoadFile(name, part));
    EXPECT_EQ(part.PointCount(), m.PointCount());
    EXPECT_EQ(part.TrianCount(), m.TrianCount());
    EXPECT_EQ(part.pointColourCount, 1u);
    EXPECT_TRUE(part.note1.empty());

    // Without a valid boundary nothing is written; the old file stays.
    CTinModel none;
    TinFill(none, {{1, 1, 1}});
    // The refusal has to come before the file is touched, which the reload below proves.
    EXPECT_FALSE(tinSaveFile(none, name, true));
    CTinModel again;
    ASSERT_TRUE(tinLoadFile(name, again));
    EXPECT_EQ(again.PointCount(), m.PointCount());
    // A folder that does not exist fails.
    EXPECT_FALSE(tinSaveFile(m, folder.File("no/such/model.tin"), false));
}

TEST(TinPointsText, LinesOfFourFieldsAddPoints)
{
    struct Case {
        const char* name;
        std::string text;
        bool added;
        size_t points;
    };
    // A refused file adds nothing, not even the good lines before the bad one. The limit is 31
    // characters: 30 zeros and a 1 are taken, 31 zeros and a 1 are not. The line of 260 characters
    // splits into 249 and 11, neither with four fields.
    const Case cases[] = {
        {"four fields", "P1,10.5,20,3.25\n", true, 1},
        {"three fields are skipped", "P2,1,2\nP1,10.5,20,3.25\n", true, 1},
        {"five fields take the first four", "P3,1,2,3,4\r\n", true, 1},
        {"only short lines", "a,b\nc\n\n", false, 0},
        {"no number reads 0", "Q, x ,  7e1,-.5", true, 1},
        {"a field of 32 characters refuses the file", "P1,1,2,3\n" + std::string(32, 'n') + ",1,2,3\n", false, 0},
        {"a number of 32 characters refuses the file", "P1,1,2," + std::string(31, '0') + "1\n", false, 0},
        {"31 characters are taken", std::string(31, 'n') + ",1,2," + std::string(30, '0') + "1\n", true, 1},
        {"a number that is not finite refuses the file", "P1,1,2,3\nP2,1e999,2,3\n", false, 0},
        {"infinity refuses the file", "P1,inf,2,3\n", false, 0},
        {"a long line comes in pieces", std::string(260, 'z') + "\nP,1,2,3\n", true, 1},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yqWriteFuzzSeed("tinpoints", c.text, seed++);
        CTinModel m;
        // A point already there shows that a refused text neither adds nor removes anything.
        m.AddPoint(100, 100, 100);
        EXPECT_EQ(tinReadPointsText(m, c.text), c.added);
        EXPECT_EQ(m.PointCount(), 1 + c.points);
    }
    CTinModel m;
    ASSERT_TRUE(tinReadPointsText(m, "P1,10.5,20,3.25\nP3, 1, 2, 3, 4\n"));
    const CTinPoint* p = m.FirstPoint();
    EXPECT_EQ(p->Name(), u"P1");
    EXPECT_EQ(p->x, 10.5);
    EXPECT_EQ(p->y, 20.0);
    EXPECT_EQ(p->z, 3.25);
    EXPECT_EQ(p->colourIndex, 255);
    EXPECT_EQ(p->NextPoint()->z, 3.0);
    EXPECT_EQ(m.xmax, 10.5);
    // The colour index beyond the slots is painted with the unknown colour.
    EXPECT_EQ(m.GetPointColor(p->colourIndex), 0x0000FFu);

    ScratchFolder folder("tinpt");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(folder.Path() / "p.txt", std::ios::binary) << "A,1,2,3\r\nB,4,5,6\r\n";
    CTinModel f;
    EXPECT_TRUE(tinLoadPointsText(f, folder.File("p.txt")));
    EXPECT_EQ(f.PointCount(), 2u);
    EXPECT_FALSE(tinLoadPointsText(f, folder.File("none.txt")));
}

TEST(TinPointsText, ALineWithoutLineFeedsIsReadPieceByPiece)
{
    // 8 MB in one line, each piece of 249 bytes a point and then ignored fields: the pieces are
    // found without searching the rest of the file each time.
    std::string piece = "P,1,2,3,";
    // Eight characters and 241 x's fill one piece exactly. The x's form a fifth field, which is
    // ignored and so may be longer than 31 characters.
    piece.resize(kTinTextLineBytes, 'x');
    constexpr size_t kPieces = 32768;
    std::string text;
    text.reserve(kPieces * piece.size() + 16);
    for (size_t i = 0; i < kPieces; ++i)
        text += piece;
    // This starts on a piece boundary, so it is read as a line of its own. Its z of 6 against 3
    // elsewhere proves that the end of the text was reached.
    text += "Q,4,5,6";
    CTinModel m;
    ASSERT_TRUE(tinReadPointsText(m, text));
    EXPECT_EQ(m.PointCount(), kPieces + 1);
    EXPECT_EQ(m.zmax, 6.0);
}
