// The arc text's record: round trips, records of older versions read by their rules, records cut
// short, lying, with a string past the reader's bound or a radius the placement cannot divide by,
// and whole drawings of arc texts that read back (also seeds of the drawing reader's fuzz target).
#include "ent_text_test_support.h"

#include "engine/database/db_file.h"
#include "engine/entities/ent_arctext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The contents of a hand-made record. Tests fill the first members by position, as in {version,
// radius}, so the order of the members matters.
struct OldArcTextRecord {
    // The writer below treats 0 like the newest layout: none of the fields of older versions is
    // written.
    int32_t version = 0;
    double radius = 4.0;
    uint8_t clockwise = 1;
    int8_t align = 1;
    std::u16string text = u"WA";
};

// Writes the fields in the order in which the loader takes them, with a different number in each
// of the real fields so that a reader out of step shows up as a wrong value.
EntBytes OldArcTextBytes(const OldArcTextRecord& r, uint64_t styleId)
{
    EntRecordWriter w;
    w.CommonHeader(r.version, 3.0);
    // Records before version 41 hold three more doubles ahead of the centre. A reader that did not
    // skip them would take 99 for the centre's coordinates.
    if (r.version != 0 && r.version < 41)
        for (int i = 0; i < 3; ++i)
            w.F64(99.0);
    w.F64(1.5);
    w.F64(-2.5);
    // The 7.0 differs from the 3.0 given to the common header, so a test can tell which of the two
    // elevations the loader kept.
    if (r.version != 0 && r.version < 54)
        w.F64(7.0);
    w.F64(r.radius);
    w.F64(0.5);
    w.U8(r.clockwise);
    w.Id(r.version, styleId);
    w.F64(2.0);
    w.F64(1.25);
    w.F64(0.75);
    w.U8(static_cast<uint8_t>(r.align));
    // The string is stored as a 16-bit count of units followed by the units, with no terminator.
    w.U16(static_cast<uint16_t>(r.text.size()));
    for (const char16_t c : r.text)
        w.U16(c);
    return w.bytes;
}

class ArcTextFile : public TextDrawingTest {
protected:
    ZvDbArcText* Blank() { return dynamic_cast<ZvDbArcText*>(model->NewEntity(kEntTypeArcText, false)); }

    ZvDbArcText* AddArcText(std::u16string_view s, double r, ZvDbTextStyle* style)
    {
        auto* t = dynamic_cast<ZvDbArcText*>(model->NewEntity(kEntTypeArcText, true));
        EXPECT_NE(t, nullptr);
        // EXPECT does not end the function, so the null has to be caught here before the setters
        // run on it.
        if (!t)
            return nullptr;
        t->SetStyle(style);
        t->SetText(s);
        t->SetRadius(r);
        t->Update();
        Forget();
        return t;
    }
};

// Saves three unlike texts, loads each record into a fresh entity and compares getters and bytes:
// one with its settings changed, an empty one with a radius close to the lower limit, and one cut
// to the longest string.
TEST_F(ArcTextFile, ARecordReadsBackAndSavesTheSameBytes)
{
    std::vector<ZvDbArcText*> texts;
    ZvDbArcText* turned = AddArcText(u"W%%dA", 3.0, outline);
    turned->SetClockwise(false);
    turned->SetAlign(2);
    turned->SetAngle(4.0);
    turned->SetCharSpace(0.5);
    turned->SetWidthScale(0.0);
    turned->SetHeight(0.0);
    turned->SetCenter({-4, 9});
    turned->SetResolution(4);
    // The setters came after the Update inside AddArcText, so the extents must be refreshed before
    // their diagonal is compared with the loaded one.
    turned->Update();
    texts.push_back(turned);
    texts.push_back(AddArcText(u"", 1e-5, plain));
    // The setter keeps what the reader takes, so the longest text reads back too.
    texts.push_back(AddArcText(std::u16string(700, u'A'), 50.0, plain));
    for (ZvDbArcText* t : texts) {
        const EntBytes bytes = EntSave(*t);
        ZvDbArcText* back = Blank();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Style(), t->Style());
        EXPECT_EQ(back->Text(), t->Text());
        EXPECT_EQ(back->Center(), t->Center());
        EXPECT_EQ(back->Radius(), t->Radius());
        EXPECT_EQ(back->Angle(), t->Angle());
        EXPECT_EQ(back->IsClockwise(), t->IsClockwise());
        EXPECT_EQ(back->Align(), t->Align());
        EXPECT_EQ(back->CharSpace(), t->CharSpace());
        EXPECT_EQ(back->CurveResolution(), t->CurveResolution());
        EXPECT_EQ(back->ExtentsDiagonal(), t->ExtentsDiagonal());
        // The byte comparison also covers what the getters above leave out, such as the height and
        // the width scale.
        EXPECT_EQ(EntSave(*back), bytes);
    }
    EXPECT_EQ(texts.back()->Text().size(), kATextStringMax);
}

TEST_F(ArcTextFile, OlderRecordsAreReadByTheirVersion)
{
    struct ArcTextOldCase {
        int32_t version;
        double elevation;
    };
    // Before 54 the record's own elevation replaces the common header's; from 54 on the header's stays.
    const std::vector<ArcTextOldCase> cases{{40, 7.0}, {41, 7.0}, {53, 7.0}, {54, 3.0}, {kZvdVersion, 3.0}};
    for (const ArcTextOldCase& c : cases) {
        SCOPED_TRACE(c.version);
        ZvDbArcText* t = Blank();
        OldArcTextRecord r{c.version};
        r.clockwise = 7;
        // The version goes in twice, once to lay out the bytes and once to tell the loader how to
        // read them. The two must agree.
        ASSERT_TRUE(EntLoad(*t, OldArcTextBytes(r, plain->id), c.version));
        EXPECT_EQ(t->Center(), (CGePoint{1.5, -2.5}));
        EXPECT_EQ(t->Elevation(), c.elevation);
        EXPECT_EQ(t->Radius(), 4.0);
        EXPECT_TRUE(t->IsClockwise()) << "any nonzero byte";
        EXPECT_EQ(t->Height(), 2.0);
        EXPECT_EQ(t->WidthScale(), 1.25);
        EXPECT_EQ(t->CharSpace(), 0.75);
        EXPECT_EQ(t->Align(), 1);
        EXPECT_EQ(t->Text(), u"WA");
        EXPECT_EQ(t->Style(), plain);
    }
}

TEST_F(ArcTextFile, RadiiThePlacementCannotDivideByFailTheLoad)
{
    // Zero, the limit itself, a negative number and the two kinds that are not finite. The limit
    // is excluded, as 1e-6 fails here and 2e-6 loads below.
    const std::vector<double> radii{0.0, 1e-6, -3.0, std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double r : radii) {
        SCOPED_TRACE(r);
        OldArcTextRecord record{kZvdVersion, r};
        ZvDbArcText* t = Blank();
        EXPECT_FALSE(EntLoad(*t, OldArcTextBytes(record, plain->id), kZvdVersion));
        // What remains of a failed load still places its characters without dividing by zero.
        CGeRect box;
        t->CalcExtents(box);
        EXPECT_TRUE(std::isfinite(box.left) && std::isfinite(box.top));
    }
    OldArcTextRecord smallest{kZvdVersion, 2e-6};
    EXPECT_TRUE(EntLoad(*Blank(), OldArcTextBytes(smallest, plain->id), kZvdVersion));
}

TEST_F(ArcTextFile, UnknownStylesShortRecordsAndLongStringsFailTheLoad)
{
    const EntBytes good = OldArcTextBytes({kZvdVersion}, plain->id);
    // The unchanged record must load first; otherwise the failures below could have a cause other
    // than the one change each of them makes.
    ASSERT_TRUE(EntLoad(*Blank(), good, kZvdVersion));
    EXPECT_FALSE(EntLoad(*Blank(), OldArcTextBytes({kZvdVersion}, 987654), kZvdVersion)) << "no style has the id";
    // Tries each proper prefix, from no bytes at all to one byte short, so the load must notice
    // the end of the data inside any field.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(EntLoad(*Blank(), EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion))
            << length;
    OldArcTextRecord longest{kZvdVersion};
    longest.text = std::u16string(kATextStringMax, u'W');
    EXPECT_TRUE(EntLoad(*Blank(), OldArcTextBytes(longest, plain->id), kZvdVersion));
    // One unit more than the limit: 509 units load and 510 do not. The loader refuses the long
    // string, where the setter cuts it.
    longest.text.push_back(u'W');
    EXPECT_FALSE(EntLoad(*Blank(), OldArcTextBytes(longest, plain->id), kZvdVersion)) << "510 units";
    // Every 4 bytes lied about: no crash, and the load decides.
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        // A fresh copy per offset, so just four bytes are wrong at a time.
        EntBytes lie = good;
        std::fill(lie.begin() + static_cast<std::ptrdiff_t>(at), lie.begin() + static_cast<std::ptrdiff_t>(at + 4), 0xFF);
        ZvDbArcText* t = Blank();
        // Some of these records may still load. The entity must then survive working out its
        // extents; the box itself is not checked.
        if (EntLoad(*t, lie, kZvdVersion)) {
            CGeRect box;
            t->CalcExtents(box);
        }
    }
}

// Saves in two passes: with no buffer the call just answers the size, then it writes into a buffer
// of that size. The second answer must equal the first, or the buffer would not fit what was
// written.
EntBytes ArcTextDrawingBytes(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    // Drops the last kZvdSignatureBytes of the buffer; the shorter rest is what the tests hand to
    // LoadFromMemory.
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(ArcTextFile, DrawingsOfArcTextsReadBackAndSaveTheSameBytes)
{
    AddArcText(u"clockwise %%c12", 10.0, plain)->SetAlign(1);
    ZvDbArcText* ccw = AddArcText(u"\\U+00B1 around", 6.0, outline);
    ccw->SetClockwise(false);
    ccw->SetAngle(2.0);
    // 600 characters are cut to what the reader takes, so the drawing still reads back.
    AddArcText(std::u16string(600, u'W'), 80.0, plain);
    const EntBytes bytes = ArcTextDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbArcText*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* t = dynamic_cast<const ZvDbArcText*>(e))
            read.push_back(t);
    // ASSERT guards the indexing below. The list follows the block's order, so read[0] to read[2]
    // are the texts in the order they were added.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->Align(), 1);
    EXPECT_FALSE(read[1]->IsClockwise());
    // Compared by name, because the loaded drawing has style objects of its own and a pointer into
    // the first drawing would not match.
    EXPECT_EQ(read[1]->Style()->Name(), u"Outline");
    EXPECT_EQ(read[2]->Text().size(), kATextStringMax);
    // A drawing read once saves the same bytes ever after.
    const EntBytes again = ArcTextDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(ArcTextDrawingBytes(third), again);

    // Only with this variable set does the test write a file; an ordinary run leaves the disk
    // alone.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "arctexts.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Spreads the cuts over the stream, at about 211 of them for a large one: 21100 bytes give a
    // step of 100. The minimum of 1 keeps a stream shorter than 211 bytes from a step of 0, which
    // would loop for ever.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
