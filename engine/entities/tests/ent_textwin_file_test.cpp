// The window text's record: round trips, records of older versions read by their rules, records
// cut short or lying about their string, and a drawing of window texts, also inside a block that
// a reference shows, that reads back (also a seed of the drawing reader's fuzz target).
#include "ent_text_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_file.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_textwin.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks that ZvDbTextWin survives saving and loading, first as a single record and then inside a
// whole drawing. Records of a chosen version are composed by hand from this struct through
// OldTextWinBytes and passed to EntLoad, while current records come from EntSave on live entities.
// A record names its style by id, so loading depends on the styles the fixture has put into the
// drawing. Whole drawings go through TextWinDrawingBytes and LoadFromMemory, and damaged input is
// tried at both levels.
struct OldTextWinRecord {
    int32_t version = 0;
    double height = 2.0;
    std::u16string text = u"WA";
};

// Writes the fields in the order the loader reads them, with fixed values that the tests compare
// against: position (1.5, -2.5), width factor 1.25, angle 0.5 and alignment 4. Any change of order
// or width here shifts all that follows.
EntBytes OldTextWinBytes(const OldTextWinRecord& r, uint64_t styleId)
{
    EntRecordWriter w;
    w.CommonHeader(r.version, 0.0);
    w.Id(r.version, styleId);
    w.F64(1.5);
    w.F64(-2.5);
    // Before version 54 the record carries an elevation after the position; later versions leave
    // it out.
    if (r.version < 54)
        w.F64(7.0);
    w.F64(r.height);
    w.F64(1.25);
    w.F64(0.5);
    w.U8(4);
    // Pixel offsets are present only for a screen text, one with negative height, and only from
    // version 140 on. The -3 is stored as an unsigned 16-bit pattern and must come back as a
    // signed value.
    if (r.height < 0 && r.version >= 140) {
        w.U16(static_cast<uint16_t>(-3));
        w.U16(50);
    }
    // The count gives 16-bit units, not bytes, and the units follow directly.
    w.U16(static_cast<uint16_t>(r.text.size()));
    for (const char16_t c : r.text)
        w.U16(c);
    return w.bytes;
}

class TextWinFile : public TextDrawingTest {
protected:
    // Gives a load target that has not been filled, so that a value found after the load came from
    // the record.
    ZvDbTextWin* Blank() { return dynamic_cast<ZvDbTextWin*>(model->NewEntity(kEntTypeTextWin, false)); }

    // Takes the block as a parameter so that texts can also be placed in a block other than model
    // space.
    ZvDbTextWin* AddWin(ZvDbBlock& block, std::u16string_view s, double h)
    {
        auto* t = dynamic_cast<ZvDbTextWin*>(block.NewEntity(kEntTypeTextWin, true));
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        t->StoreText(s);
        t->SetHeight(h);
        t->Update();
        Forget();
        return t;
    }
};

TEST_F(TextWinFile, ARecordReadsBackAndSavesTheSameBytes)
{
    // The three texts cover different record shapes: style height and style width factor with a
    // turned angle, a screen text with pixel offsets, and a string over the storage limit.
    ZvDbTextWin* turned = AddWin(*model, u"W%%dA", 0.0);
    turned->StoreStyle(outline);
    turned->StoreAlign(7);
    turned->StoreAngle(1.0);
    turned->StoreWidthScale(0.0);
    turned->StorePos({3, -4});
    ZvDbTextWin* screen = AddWin(*model, u"pixels", -20.0);
    screen->StorePixelOffsetX(-7);
    screen->StorePixelOffsetY(50);
    ZvDbTextWin* longest = AddWin(*model, std::u16string(kEntTextStoredMax + 100, u'A'), 1.0);
    for (ZvDbTextWin* t : {turned, screen, longest}) {
        // The values were stored after AddWin had laid the text out, so the layout is brought up
        // to date before saving and before the boxes are compared.
        t->Update();
        const EntBytes bytes = EntSave(*t);
        ZvDbTextWin* back = Blank();
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Style(), t->Style());
        EXPECT_EQ(back->Text(), t->Text());
        EXPECT_EQ(back->Align(), t->Align());
        EXPECT_EQ(back->Position(), t->Position());
        EXPECT_EQ(back->Height(), t->Height());
        EXPECT_EQ(back->Angle(), t->Angle());
        EXPECT_EQ(back->WidthScale(), t->WidthScale());
        EXPECT_EQ(back->PixelDx(), t->PixelDx());
        EXPECT_EQ(back->PixelDy(), t->PixelDy());
        back->Update();
        EXPECT_EQ(back->Box(), t->Box());
        // Saving the loaded copy must give identical bytes, which also catches fields not compared
        // one by one above.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(TextWinFile, OlderRecordsAreReadByTheirVersion)
{
    struct TextWinOldExpect {
        OldTextWinRecord record;
        double elevation;
        int32_t pixelDx;
        int32_t pixelDy;
    };
    // Versions are tried in pairs around each change: 53 and 54 for the elevation, 139 and 140 for
    // the pixel offsets. The last case has version 140 with a positive height and so carries no
    // offsets. Members not listed keep their defaults, height 2.0 and the string "WA".
    const TextWinOldExpect cases[] = {
        {{40}, 7.0, 0, 0},
        {{53, -5.0}, 7.0, 0, 0},
        {{54}, 0.0, 0, 0},
        {{139, -5.0}, 0.0, 0, 0},
        {{140, -5.0}, 0.0, -3, 50},
        {{140, 5.0}, 0.0, 0, 0},
    };
    for (const TextWinOldExpect& c : cases) {
        SCOPED_TRACE(c.record.version);
        ZvDbTextWin* t = Blank();
        ASSERT_TRUE(EntLoad(*t, OldTextWinBytes(c.record, plain->id), c.record.version));
        EXPECT_EQ(t->Position(), (CGePoint{1.5, -2.5}));
        EXPECT_EQ(t->Elevation(), c.elevation);
        EXPECT_EQ(t->Height(), c.record.height);
        EXPECT_EQ(t->WidthScale(), 1.25);
        EXPECT_EQ(t->Angle(), 0.5);
        EXPECT_EQ(t->Align(), 4);
        EXPECT_EQ(t->PixelDx(), c.pixelDx);
        EXPECT_EQ(t->PixelDy(), c.pixelDy);
        EXPECT_EQ(t->Text(), u"WA");
        EXPECT_EQ(t->Style(), plain);
    }
}

TEST_F(TextWinFile, UnknownStylesShortRecordsAndLongStringsFailTheLoad)
{
    // The negative height puts the pixel offsets into the record, so the cuts below pass through
    // that part too.
    const EntBytes good = OldTextWinBytes({kZvdVersion, -5.0}, plain->id);
    ASSERT_TRUE(EntLoad(*Blank(), good, kZvdVersion));
    EXPECT_FALSE(EntLoad(*Blank(), OldTextWinBytes({kZvdVersion}, 987654), kZvdVersion)) << "no style has the id";
    // Each proper prefix, from 0 bytes to one byte short, must fail to load; the full record
    // loaded just above.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(EntLoad(*Blank(), EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion))
            << length;
    // The limit itself loads and one unit more fails: kEntTextStoredMax is 2,045, and the added
    // unit makes 2,046.
    OldTextWinRecord longest{kZvdVersion};
    longest.text = std::u16string(kEntTextStoredMax, u'W');
    EXPECT_TRUE(EntLoad(*Blank(), OldTextWinBytes(longest, plain->id), kZvdVersion));
    longest.text.push_back(u'W');
    EXPECT_FALSE(EntLoad(*Blank(), OldTextWinBytes(longest, plain->id), kZvdVersion)) << "2,046 units";
    // Every 4 bytes lied about: no crash, and the load decides.
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        // A fresh copy for each position keeps the damage to 4 bytes at a time. The window moves
        // by one byte, so it also straddles neighbouring fields.
        EntBytes lie = good;
        std::fill(lie.begin() + static_cast<std::ptrdiff_t>(at), lie.begin() + static_cast<std::ptrdiff_t>(at + 4), 0xFF);
        ZvDbTextWin* t = Blank();
        // If the record still loads, the layout has to cope with its values too; 0xFF over the
        // exponent half of a double, for example, makes it a NaN.
        if (EntLoad(*t, lie, kZvdVersion))
            t->Update();
    }
}

// The first call, without a buffer, only measures; the second writes and must report the same
// size. The last kZvdSignatureBytes bytes are then cut off, because the bytes go to LoadFromMemory
// without them.
EntBytes TextWinDrawingBytes(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

TEST_F(TextWinFile, DrawingsOfWindowTextsReadBackAndSaveTheSameBytes)
{
    AddWin(*model, u"Label %%c12", 2.0)->StoreAlign(4);
    AddWin(*model, u"screen", -12.0)->StorePixelOffsetY(3);
    // Longer than the reader takes when set: the setter keeps what reads back.
    AddWin(*model, std::u16string(3000, u'A'), 1.0);
    // A text inside a named block, shown through a scaled and turned reference, makes the reader
    // handle window texts outside model space as well.
    ZvDbBlock* label = drw.Blocks().AddBlock(u"Label");
    ASSERT_NE(label, nullptr);
    ZvDbTextWin* inside = AddWin(*label, u"in a block", 0.0);
    inside->StoreStyle(outline);
    inside->StoreAngle(1.0);
    ASSERT_NE(model->AddBlockRef(label, {50, 0}, 2.0, 2.0, 0.5), nullptr);
    const EntBytes bytes = TextWinDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbTextWin*> read;
    // Only the first block is walked, so the text inside the "Label" block is not among the three
    // expected.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* t = dynamic_cast<const ZvDbTextWin*>(e))
            read.push_back(t);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->Align(), 4);
    EXPECT_EQ(read[1]->PixelDy(), 3);
    EXPECT_EQ(read[2]->Text().size(), kEntTextStoredMax);
    EXPECT_GT(read[0]->ExtentsDiagonal(), 0.0) << "measured after the load";
    // A drawing read once saves the same bytes ever after.
    const EntBytes again = TextWinDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(TextWinDrawingBytes(third), again);

    // The seed file is written only when the environment variable names a corpus folder; an
    // ordinary run leaves no file behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "window_texts.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Spreads a little over 200 cuts across the drawing. The lower bound of 1 keeps the loop
    // moving if there were fewer than 211 bytes. Each cut, the empty one included, must be
    // refused.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
