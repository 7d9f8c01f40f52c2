// The single-line text's record: round trips, records of older versions read by their rules,
// records cut short or lying about their string, and whole drawings of texts that read back
// (also the seeds of the drawing reader's fuzz target).
#include "ent_text_test_support.h"

#include "engine/database/db_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Passes text records through Load in three ways: as the entity saves them, built by hand for a
// given file version, and inside whole drawings. OldTextBytes turns the values below into the
// bytes of one version, which checks the reader against bytes that the entity's own writer did not
// make. The tests load each record into a blank text of model space and compare its fields, or
// expect the load to fail. Style ids in the records must belong to styles of the fixture's
// drawing, since the reader looks them up there.
struct OldTextRecord {
    int32_t version = 0;
    double height = 2.0;
    int32_t align = 0;
    uint8_t textFlags = 0;
    std::u16string text = u"WA";
};

// The order of the writes is the record's layout, and the version tests decide which fields exist
// at all. Most numbers differ from one another, so a reader that skips or adds a field ends up
// with a visibly wrong value.
EntBytes OldTextBytes(const OldTextRecord& r, uint64_t styleId)
{
    EntRecordWriter w;
    w.CommonHeader(r.version, 0.0);
    w.Id(r.version, styleId);
    // Filler that records before version 41 carry ahead of the position. A reader that fails to
    // skip it reports 99 as a coordinate instead of 1.5.
    if (r.version < 41)
        for (int i = 0; i < 3; ++i)
            w.F64(99.0);
    w.F64(1.5);
    w.F64(-2.5);
    // Before version 54 the elevation belongs to the text's own fields; from then on the common
    // header holds it, written above as 0. Hence version 53 is expected to give 7 and version 100
    // to give 0.
    if (r.version < 54)
        w.F64(7.0);
    w.F64(r.height);
    w.F64(1.25);
    w.F64(0.5);
    w.F64(0.1);
    if (r.version >= 35)
        w.F64(0.75);
    w.U8(static_cast<uint8_t>(r.align));
    // Only aligned and fitted texts store a second point; for other alignments the flags byte
    // follows at once.
    if (r.align == kTextAlignAligned || r.align == kTextAlignFit) {
        w.F64(11.0);
        w.F64(12.0);
    }
    w.U8(r.textFlags);
    // Pixel offsets exist only for a negative height and from version 140 on. The cast stores -3
    // as 0xFFFD, which the reader has to take as a signed value.
    if (r.height < 0 && r.version >= 140) {
        w.U16(static_cast<uint16_t>(-3));
        w.U16(4);
    }
    // The string is a 16-bit count of units followed by the units, with no terminator.
    w.U16(static_cast<uint16_t>(r.text.size()));
    for (const char16_t c : r.text)
        w.U16(c);
    return w.bytes;
}

class TextFile : public TextDrawingTest {
protected:
    // The cast gives null if the block hands back an entity of another class.
    ZvDbText* Blank() { return dynamic_cast<ZvDbText*>(model->NewEntity(kEntTypeText, false)); }
};

// The three texts take the record's optional parts between them: a second point, pixel offsets,
// and a string typed 100 units beyond the limit.
TEST_F(TextFile, ARecordReadsBackAndSavesTheSameBytes)
{
    std::vector<ZvDbText*> texts;
    ZvDbText* fit = AddText(u"W%%dA", 2.0, outline);
    fit->SetAlign(kTextAlignFit);
    fit->SetFitPoint({9, 3});
    fit->SetOblique(0.2);
    fit->SetCharSpace(0.5);
    fit->SetUpsideDown(true);
    fit->Update();
    texts.push_back(fit);
    ZvDbText* screen = AddText(u"pixels", -20.0);
    screen->SetPixelOffsetX(-7);
    screen->SetPixelOffsetY(50);
    texts.push_back(screen);
    texts.push_back(AddText(std::u16string(kTextStringMax + 100, u'A'), 0.0));
    for (ZvDbText* t : texts) {
        const EntBytes bytes = EntSave(*t);
        ZvDbText* back = Blank();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Style(), t->Style());
        EXPECT_EQ(back->Text(), t->Text());
        EXPECT_EQ(back->Align(), t->Align());
        EXPECT_EQ(back->TextFlags(), t->TextFlags());
        EXPECT_EQ(back->SecondPoint(), t->SecondPoint());
        EXPECT_EQ(back->PixelDx(), t->PixelDx());
        EXPECT_EQ(back->PixelDy(), t->PixelDy());
        EXPECT_EQ(back->ExtentsDiagonal(), t->ExtentsDiagonal());
        // Comparing the bytes also covers stored fields that have no check of their own above.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(TextFile, OlderRecordsAreReadByTheirVersion)
{
    struct TextOldExpect {
        OldTextRecord record;
        double elevation;
        double charSpace;
        int32_t pixelDx;
    };
    // The versions sit on both sides of the layout changes: 34 has no character spacing, 53 is the
    // last with its own elevation, and 139 and 140 differ in the pixel offsets. The last row has
    // version 140 but a positive height, so it carries no offsets either.
    const std::vector<TextOldExpect> cases{
        {{34}, 7.0, 0.0, 0},
        {{40, 2.0, kTextAlignAligned}, 7.0, 0.75, 0},
        {{53}, 7.0, 0.75, 0},
        {{100, 2.0, 0, kTextBackward}, 0.0, 0.75, 0},
        {{139, -5.0}, 0.0, 0.75, 0},
        {{140, -5.0}, 0.0, 0.75, -3},
        {{140, 5.0, kTextAlignFit}, 0.0, 0.75, 0},
    };
    for (const TextOldExpect& c : cases) {
        SCOPED_TRACE(c.record.version);
        ZvDbText* t = Blank();
        ASSERT_TRUE(EntLoad(*t, OldTextBytes(c.record, plain->id), c.record.version));
        EXPECT_EQ(t->Position(), (CGePoint{1.5, -2.5}));
        EXPECT_EQ(t->Elevation(), c.elevation);
        EXPECT_EQ(t->CharSpace(), c.charSpace);
        EXPECT_EQ(t->PixelDx(), c.pixelDx);
        EXPECT_EQ(t->PixelDy(), c.pixelDx ? 4 : 0);
        EXPECT_EQ(t->TextFlags(), c.record.textFlags);
        EXPECT_EQ(t->Text(), u"WA");
        EXPECT_EQ(t->Style(), plain);
        if (c.record.align == kTextAlignFit || c.record.align == kTextAlignAligned)
            EXPECT_EQ(t->SecondPoint(), (CGePoint{11, 12}));
        else
            EXPECT_EQ(t->Oblique(), 0.1);
    }
}

TEST_F(TextFile, UnknownStylesShortRecordsAndLongStringsFailTheLoad)
{
    // A negative height together with an aligned text brings in the optional fields, so the cuts
    // below also fall inside those.
    const EntBytes good = OldTextBytes({kZvdVersion, -5.0, kTextAlignAligned}, plain->id);
    ASSERT_TRUE(EntLoad(*Blank(), good, kZvdVersion));
    EXPECT_FALSE(EntLoad(*Blank(), OldTextBytes({kZvdVersion}, 987654), kZvdVersion)) << "no style has the id";
    // The string comes last and its count is stored ahead of it, so even a record one byte short
    // has to be noticed.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(EntLoad(*Blank(), EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion))
            << length;
    OldTextRecord longest{kZvdVersion};
    longest.text = std::u16string(kTextStringMax, u'W');
    EXPECT_TRUE(EntLoad(*Blank(), OldTextBytes(longest, plain->id), kZvdVersion));
    longest.text.push_back(u'W');
    EXPECT_FALSE(EntLoad(*Blank(), OldTextBytes(longest, plain->id), kZvdVersion)) << "2,046 units";
    // Every 4 bytes lied about: no crash, and the load decides.
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        // The window moves one byte at a time and so also straddles fields. Over the string's
        // count it claims 65,535 units; over the high bytes of a double it makes a NaN.
        EntBytes lie = good;
        std::fill(lie.begin() + static_cast<std::ptrdiff_t>(at), lie.begin() + static_cast<std::ptrdiff_t>(at + 4), 0xFF);
        EntLoad(*Blank(), lie, kZvdVersion);
    }
}

// The first pass has no buffer and only measures; the second writes and must arrive at the same
// size. The signature is the tail of the file, so shortening the vector removes it.
EntBytes TextDrawingBytes(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(TextFile, DrawingsOfTextsReadBackAndSaveTheSameBytes)
{
    ZvDbText* fit = AddText(u"Fit %%c12", 2.0);
    fit->SetAlign(kTextAlignFit);
    fit->SetFitPoint({20, 5});
    AddText(u"screen", -12.0)->SetPixelOffsetY(3);
    ZvDbText* longest = AddText(u"", 1.0);
    // The setter keeps what the reader takes, so a text this long still reads back.
    longest->SetText(std::u16string(3000, u'A'));
    ZvDbText* turned = AddText(u"\\U+00B1 turned", 0.0, outline);
    turned->SetAngle(1.0);
    turned->SetBackward(true);
    turned->SetAlign(7);
    const EntBytes bytes = TextDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbText*> read;
    // Texts are expected in the order they were added, which the indices below rely on.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* t = dynamic_cast<const ZvDbText*>(e))
            read.push_back(t);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0]->SecondPoint(), (CGePoint{20, 5}));
    EXPECT_EQ(read[1]->PixelDy(), 3);
    EXPECT_EQ(read[2]->Text().size(), kTextStringMax);
    EXPECT_EQ(read[3]->Style()->Name(), u"Outline");
    EXPECT_TRUE(read[3]->IsBackward());
    // A drawing read once saves the same bytes ever after.
    const EntBytes again = TextDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    // The second save is compared with the third, not with the first, so whatever the first
    // reading settles is allowed to differ from the original bytes.
    EXPECT_EQ(TextDrawingBytes(third), again);

    // The seed file is written only when the variable is set; an ordinary run leaves nothing on
    // disk.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "texts.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Spreads the cuts over the file: 42,200 bytes give a step of 200 and 211 loads. The lower
    // limit of 1 keeps the loop moving for a file under 211 bytes.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        // A new drawing for each cut keeps the remains of one failed load out of the next.
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
