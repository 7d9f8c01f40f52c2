// The records of the rotated and aligned dimensions: round trips, the layouts of older versions
// with their identifier widths and elevation, records naming no style or holding no number, cut
// or lied to anywhere; whole drawings with a long override; undo and redo of the dimension's own
// properties; a copy into another drawing that outlives its source.
#include "ann_dim_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/database/db_file.h"
#include "engine/database/db_prop_table.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Tests the stored records of both dimension kinds at three levels: single entity records through
// EntSave and EntLoad, whole drawings through ToMemory and LoadFromMemory, and undo and clone
// operations checked by comparing saved bytes. The aligned kind derives from the rotated one, so
// most tests run one loop over both through a ZvDbDimLin pointer. The recurring check is that a
// loaded dimension saves to the bytes it came from, which also covers fields that no single
// expectation names. OldRecord writes its bytes without EntSave, so a mistake shared by the saver
// and the loader still shows.
class DimFile : public DimDrawingTest {
protected:
    // The cast gives null if the code makes an entity that is not of the ZvDbDimLin family. Blanks
    // are made in the fixture's own model block, so a style identifier in a record is looked up in
    // the fixture's drawing.
    ZvDbDimLin* Blank(uint16_t code) { return dynamic_cast<ZvDbDimLin*>(model->NewEntity(code, false)); }

    // A record of a file of that version written field by field.
    EntBytes OldRecord(uint16_t code, int32_t version, uint64_t styleId, double elevation, double x1,
                       std::u16string_view text)
    {
        // The order of these writes is the record layout: header, style, flags, coordinates,
        // elevation if the version has it, angle if the kind has it, then the counted text. A
        // field out of place shifts all that follow it.
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        w.Id(version, styleId);
        w.U32(kDimFlagTextCentred);
        // Three points as x and y pairs. The last pair is the text point, (50, 10). Only the very
        // first number varies, so that a caller can plant an infinity or a NaN there.
        for (const double v : {x1, 0.0, 100.0, 0.0, 50.0, 10.0})
            w.F64(v);
        // Versions 45 and 53 carry the elevation, 54 and later do not. From 54 on, the elevation
        // argument is therefore ignored.
        if (version < 54)
            w.F64(elevation);
        // Only the rotated kind stores an angle. The aligned kind takes its angle from its
        // definition points.
        if (code == kEntTypeDimLin)
            w.F64(0.25);
        // The length counts 16-bit units, not bytes, and no terminator follows the text.
        w.U16(static_cast<uint16_t>(text.size()));
        for (const char16_t c : text)
            w.U16(c);
        return w.bytes;
    }
};

TEST_F(DimFile, BothKindsRoundTripWithTheirStyleFlagsAndOverride)
{
    ZvDbDimStyle* other = AddStyle(u"Other", 3);
    ZvDbDimLin* lin = AddLin({1, 2}, {40, 7}, {20, 30}, 0.4);
    ZvDbDimAli* ali = AddAli({-5, 3}, {30, 40}, {0, 10});
    lin->SetStyle(other);
    lin->SetText(u"L=<> \u00e9");
    // (12.5, 21.5) is the exact middle of (-5, 3) and (30, 40), so the click centres the text and
    // the flag comparison below has the centred flag to carry.
    ali->SetTextPos({12.5, 21.5}, kDimTextPosClick, kDimTextPosStyleTolerance);
    for (ZvDbDimLin* d : {lin, static_cast<ZvDbDimLin*>(ali)}) {
        SCOPED_TRACE(d->TypeCode());
        // Brings the ends and the measurement up to date before they are compared with those of
        // the loaded copy.
        d->Update();
        const EntBytes bytes = EntSave(*d);
        ZvDbDimLin* back = Blank(d->TypeCode());
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Style(), d->Style());
        EXPECT_EQ(back->DimFlags(), d->DimFlags());
        EXPECT_EQ(back->Override(), d->Override());
        EXPECT_EQ(back->RotationAngle(), d->RotationAngle());
        EXPECT_EQ(back->Measurement(), d->Measurement());
        EXPECT_TRUE(back->flags & kEntFlagContinuous);
        // The strictest check: a field that is dropped or altered on loading changes these bytes
        // even if no expectation above looks at it.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(DimFile, OlderVersionsReadTheirIdentifierWidthsAndTheElevation)
{
    // The elevation is both what goes into the record and what must be read back. The cases from
    // version 54 on expect 0 because their records hold none.
    struct Case {
        int32_t version;
        double elevation;
    };
    for (const uint16_t code : {kEntTypeDimLin, kEntTypeDimAli})
        for (const Case c : {Case{45, 2.5}, Case{53, 7.0}, Case{54, 0.0}, Case{kZvdVersion, 0.0}}) {
            SCOPED_TRACE(testing::Message() << code << " version " << c.version);
            const EntBytes bytes = OldRecord(code, c.version, standard->id, c.elevation, 0.0, u"ab");
            ZvDbDimLin* d = Blank(code);
            ASSERT_TRUE(EntLoad(*d, bytes, c.version));
            EXPECT_EQ(d->Elevation(), c.elevation);
            EXPECT_EQ(d->Style(), standard);
            EXPECT_EQ(d->Override(), u"ab");
            // This is the last number before the elevation, and the override comes after it. Both
            // being right shows that the elevation was consumed exactly where the version has it.
            EXPECT_EQ(d->TextPos().y, 10.0);
            if (code == kEntTypeDimLin)
                EXPECT_EQ(d->RotationAngle(), 0.25);
            else
                EXPECT_EQ(d->RotationAngle(), 0.0);
            // Cut anywhere, the record fails.
            for (size_t n = 0; n < bytes.size(); ++n)
                EXPECT_FALSE(EntLoad(*Blank(code), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                                     c.version))
                    << n;
        }
}

TEST_F(DimFile, ARecordNamingNoStyleOrHoldingNoNumberFails)
{
    struct Case {
        const char* what;
        uint64_t styleId;
        double x1;
        size_t overrideUnits;
        bool loads;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each failing case departs from a loadable record in one field. The two override cases mark
    // the limits: kDimOverrideMax units load, while a length of kDimOverrideReadLimit is already
    // refused.
    const Case cases[] = {
        {"a style the drawing has", standard->id, 0.0, 3, true},
        {"no style", 0, 0.0, 3, false},
        {"a style the drawing lacks", standard->id + 999, 0.0, 3, false},
        {"an infinite coordinate", standard->id, inf, 3, false},
        {"no number", standard->id, std::numeric_limits<double>::quiet_NaN(), 3, false},
        {"the longest override", standard->id, 0.0, kDimOverrideMax, true},
        {"an override too long", standard->id, 0.0, kDimOverrideReadLimit, false},
    };
    for (const uint16_t code : {kEntTypeDimLin, kEntTypeDimAli})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const EntBytes bytes =
                OldRecord(code, kZvdVersion, c.styleId, 0.0, c.x1, std::u16string(c.overrideUnits, u'q'));
            EXPECT_EQ(EntLoad(*Blank(code), bytes, kZvdVersion), c.loads);
        }
}

TEST_F(DimFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    ZvDbDimLin* lin = AddLin({1, 2}, {40, 7}, {20, 30}, 0.4);
    lin->SetText(u"over <> ride");
    ZvDbDimAli* ali = AddAli({-5, 3}, {30, 40}, {0, 10});
    for (ZvDbDimLin* d : {lin, static_cast<ZvDbDimLin*>(ali)}) {
        const EntBytes bytes = EntSave(*d);
        // A window of four 0xFF bytes slides over the record one byte at a time, so it hits each
        // field whole, in part and together with its neighbour. Over the high half of a double it
        // makes a NaN; over the text length it claims 65535 units where only 12 follow.
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            SCOPED_TRACE(at);
            EntBytes lie = bytes;
            for (size_t i = 0; i < 4; ++i)
                lie[at + i] = 0xFF;
            ZvDbDimLin* read = Blank(d->TypeCode());
            // Refusing the record is a valid outcome. What is tested from here on is that an
            // accepted one leaves a usable dimension.
            if (!EntLoad(*read, lie, kZvdVersion))
                continue;
            EXPECT_NE(read->Style(), nullptr);
            EXPECT_TRUE(std::isfinite(read->Measurement()));
            // The lie itself is not compared, since loading may normalise it. The save of what was
            // accepted must load again and then stay the same.
            const EntBytes saved = EntSave(*read);
            ZvDbDimLin* again = Blank(d->TypeCode());
            ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
            EXPECT_EQ(EntSave(*again), saved);
        }
    }
}

TEST_F(DimFile, ADrawingWithALongOverrideSavesAndReopens)
{
    ZvDbDimStyle* framed = AddStyle(u"Framed", 6);
    framed->textGap = -0.5;
    ZvDbDimLin* lin = AddLin({0, 0}, {100, 0}, {50, 10}, 0.0);
    // 602 units, of which only the first kDimOverrideMax are expected back. The cut falls before
    // the closing marker, so the reopened override is made of w alone.
    lin->SetText(std::u16string(600, u'w') + u"<>");
    lin->SetStyle(framed);
    AddAli({0, 0}, {30, 40}, {0, 10})->SetText(u"%%c<>");
    // Both points have y = 20 and the dimension measures upright, so its length is 0. The drawing
    // must save and reopen with it.
    AddLin({0, 20}, {3, 20}, {1, 30}, kGeHalfPi);
    const EntBytes bytes = ToMemory(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbDimLin*> dims;
    // Entities come back in the order they were added, which the indices into dims below rely on.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* d = dynamic_cast<const ZvDbDimLin*>(e))
            dims.push_back(d);
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_EQ(dims[0]->Override(), std::u16string(kDimOverrideMax, u'w'));
    EXPECT_EQ(dims[0]->Style()->Name(), u"Framed");
    // The style must be the reopened drawing's own record, not the one of the drawing that was
    // saved.
    EXPECT_EQ(&dims[0]->Style()->Drawing(), &back);
    EXPECT_EQ(dims[1]->TypeCode(), kEntTypeDimAli);
    EXPECT_EQ(dims[1]->Override(), u"\u2205<>");
    EXPECT_NEAR(dims[1]->Measurement(), 50.0, 1e-9);
    // Saves of two successive reopenings are compared, so the format has to settle after one
    // round.
    const EntBytes again = ToMemory(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(ToMemory(third), again);

    // The seeds of the drawing reader's fuzz targets.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        // Runs only if the environment names a corpus folder; an ordinary test run writes no file.
        const fs::path folder = fs::path(corpus) / "annotations";
        fs::create_directories(folder);
        std::ofstream(folder / "dimensions.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

TEST_F(DimFile, UndoAndRedoGiveBackCoordinatesStyleAndOverride)
{
    ZvDbDimStyle* other = AddStyle(u"Other", 3);
    ZvDbDimLin* d = AddLin({0, 0}, {100, 0}, {50, 10}, 0.0);
    CUndoManager& undo = drw.UndoManager();
    // The edits are plain function pointers, so their lambdas capture nothing and get the
    // dimension and the style as arguments.
    struct Step {
        const char* what;
        void (*edit)(ZvDbDimLin&, ZvDbDimStyle&);
    };
    const Step steps[] = {
        {"definition point", [](ZvDbDimLin& x, ZvDbDimStyle&) { x.SetDefPoint2({70, 5}); }},
        {"text point", [](ZvDbDimLin& x, ZvDbDimStyle&) { x.SetTextPos({20, 40}, kDimTextPosClick, 0.0); }},
        {"angle", [](ZvDbDimLin& x, ZvDbDimStyle&) { x.SetAngle(0.75); }},
        {"style", [](ZvDbDimLin& x, ZvDbDimStyle& s) { x.SetStyle(&s); }},
        {"override", [](ZvDbDimLin& x, ZvDbDimStyle&) { x.SetText(u"new <>"); }},
        {"move", [](ZvDbDimLin& x, ZvDbDimStyle&) { x.Move({3, 4}); }},
    };
    // The steps build on each other: every round ends with a redo, so the next edit starts from a
    // dimension that keeps all the earlier ones.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const EntBytes before = EntSave(*d);
        // The group makes the whole edit one undo step, even where a setter changes several
        // properties.
        undo.BeginGroup();
        s.edit(*d, *other);
        undo.EndGroup();
        d->Update();
        const EntBytes after = EntSave(*d);
        // An edit that changed nothing would let the undo and redo checks pass without testing
        // them.
        ASSERT_NE(after, before);
        ASSERT_TRUE(undo.Undo(*model));
        EXPECT_EQ(EntSave(*d), before);
        ASSERT_TRUE(undo.Redo(*model));
        EXPECT_EQ(EntSave(*d), after);
    }
}

TEST_F(DimFile, ACopyInAnotherDrawingTakesAStyleOfThatDrawingAndOutlivesItsSource)
{
    ZvDbDrawing target;
    target.InitNew();
    ZvDbBlock* into = target.Blocks().FirstBlock();
    {
        // Held by a pointer in an inner scope so that the source drawing is destroyed before the
        // copies are examined.
        auto source = std::make_unique<ZvDbDrawing>();
        source->InitNew();
        ZvDbBlock* from = source->Blocks().FirstBlock();
        ZvDbDimStyle* mine = source->DimStyles().AddDimStyle(u"Mine");
        mine->arrowSize = 4.0;
        ZvDbDimLin* lin = annAddDimLin(*from, {0, 0}, {10, 0}, {5, 5}, 0.0);
        ZvDbDimAli* ali = annAddDimAli(*from, {0, 0}, {10, 10}, {0, 5});
        lin->SetStyle(mine);
        ASSERT_NE(lin->CloneToDrawing(*into), nullptr);
        ASSERT_NE(ali->CloneToDrawing(*into), nullptr);
    }
    // The source is gone; the copies name styles of their own drawing only.
    for (const ZvDbEntity* e = into->FirstEntity(); e; e = e->NextEntity()) {
        const auto* d = dynamic_cast<const ZvDbDim*>(e);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->Style(), nullptr);
        EXPECT_EQ(&d->Style()->Drawing(), &target);
    }
    // The rotated dimension was cloned first, so it is the first entity. The loop above has
    // already checked its type.
    const auto* first = static_cast<const ZvDbDim*>(into->FirstEntity());
    EXPECT_EQ(first->Style()->Name(), u"Mine");
    EXPECT_EQ(first->Style()->arrowSize, 4.0);
    // Saving and reopening shows that the style came over as a real record of the target and not
    // just as a pointer in the copy.
    const EntBytes bytes = ToMemory(target);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const auto* read = dynamic_cast<const ZvDbDim*>(back.Blocks().FirstBlock()->FirstEntity());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Style()->Name(), u"Mine");
}

TEST_F(DimFile, AClonedDimensionNeverNamesAStyleOfAnotherDrawing)
{
    ZvDbDimStyle* mine = AddStyle(u"Mine", 3);
    ZvDbDimLin* lin = AddLin({0, 0}, {10, 0}, {5, 5});
    lin->SetStyle(mine);
    ZvDbDrawing other;
    other.InitNew();
    // Clone is tested as well as CloneToDrawing: here too the copy must name a style of the
    // receiving drawing, with the name and the arrow of the original.
    const auto* copy = dynamic_cast<const ZvDbDim*>(lin->Clone(*other.Blocks().FirstBlock()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Style(), nullptr);
    EXPECT_EQ(&copy->Style()->Drawing(), &other);
    EXPECT_EQ(copy->Style()->Name(), u"Mine");
    EXPECT_EQ(copy->Style()->arrow1, 3);
}

} // namespace
