// The records of the ordinate, radial and diametric dimensions: versions 53 (with the elevation)
// and 54, round trips, records cut at every length or lied to in every 4-byte field, non-finite
// points; undo and redo of each kind's own ids; a drawing with the three kinds saved and reopened.
#include "ann_dim_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include "engine/annotations/ann_dimrad.h"
#include "engine/database/db_file.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace {

namespace fs = std::filesystem;

// The tests compare whole saved records byte for byte, so a field that gets no check of its own
// still has to survive. Hand-written records stand in where the saver can't produce the layout, as
// with version 53.
class DimRadialFile : public DimDrawingTest {
protected:
    // The cast gives null for a code that is not a dimension's, and the callers dereference the
    // result unchecked, so pass dimension codes only.
    ZvDbDim* Blank(uint16_t code) { return dynamic_cast<ZvDbDim*>(model->NewEntity(code, false)); }

    // One dimension of each kind with an override.
    std::vector<ZvDbDim*> Samples()
    {
        // The order ordinate, radial, diametric matters: the undo test casts the elements by
        // index, and the reopening test matches them by position.
        ZvDbDimOrd* ord = annAddDimOrd(*model, {25, 40}, {60, 10}, false);
        ZvDbDimRad* rad = annAddDimRad(*model, {0, 0}, {10, 3}, {25, 7});
        ZvDbDimDia* dia = annAddDimDia(*model, {5, 5}, {9, 8}, {6, 5.5});
        // The radial dimension gets no override, so the samples cover records with an empty text
        // as well as a filled one.
        ord->SetText(u"X=<>");
        dia->SetText(u"%%c<> H7");
        for (ZvDbDim* d : std::initializer_list<ZvDbDim*>{ord, rad, dia})
            d->Update();
        return {ord, rad, dia};
    }

    // A record of that version: the points of the kind (two for the ordinate, three otherwise).
    EntBytes Record(uint16_t code, int32_t version, double elevation, double firstX)
    {
        // The fields go out in the order the reader takes them: header, style id, a zero word,
        // points, elevation for old versions, then the text.
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        w.Id(version, standard->id);
        w.U32(0);
        // Two points make 4 doubles and three make 6, so the ordinate uses only the first four
        // values below.
        const size_t points = code == kEntTypeDimOrd ? 2 : 3;
        const double values[] = {firstX, 0.0, 10.0, 0.0, 20.0, 5.0};
        for (size_t i = 0; i < 2 * points; ++i)
            w.F64(values[i]);
        // The elevation sits between the points and the text, so a reader that misjudged the
        // version would take the text's length from the wrong bytes.
        if (version < 54)
            w.F64(elevation);
        // The override is stored as a count of 16-bit units followed by the units: 2, then o and
        // k.
        w.U16(2);
        w.U16(u'o');
        w.U16(u'k');
        return w.bytes;
    }
};

TEST_F(DimRadialFile, EachKindRoundTrips)
{
    for (ZvDbDim* d : Samples()) {
        SCOPED_TRACE(d->TypeCode());
        const EntBytes bytes = EntSave(*d);
        ZvDbDim* back = Blank(d->TypeCode());
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(back->Override(), d->Override());
        EXPECT_NEAR(back->Measurement(), d->Measurement(), 1e-12);
        EXPECT_EQ(back->DimFlags(), d->DimFlags());
        // Equal bytes also cover what the checks above leave out, such as the points and the
        // style.
        EXPECT_EQ(EntSave(*back), bytes);
    }
}

TEST_F(DimRadialFile, Version53CarriesTheElevationAndVersion54DoesNot)
{
    for (const uint16_t code : {kEntTypeDimOrd, kEntTypeDimRad, kEntTypeDimDia})
        for (const int32_t version : {45, 53, 54, kZvdVersion}) {
            SCOPED_TRACE(testing::Message() << code << " version " << version);
            // A record from version 54 on has no elevation field, so the dimension must read back
            // 0 there.
            const double elevation = version < 54 ? 4.5 : 0.0;
            const EntBytes bytes = Record(code, version, elevation, 0.0);
            ZvDbDim* d = Blank(code);
            ASSERT_TRUE(EntLoad(*d, bytes, version));
            EXPECT_EQ(d->Elevation(), elevation);
            EXPECT_EQ(d->Override(), u"ok");
            // This branch takes the diametric dimension too, as it derives from the radial one.
            if (auto* rad = dynamic_cast<ZvDbDimRad*>(d)) {
                // The direction is taken towards the text point.
                EXPECT_NEAR(rad->Angle(), std::atan2(5.0, 20.0), 1e-12);
                // The centre is (0, 0) and the radius point (10, 0): the radius is 10 and the
                // diameter 20.
                EXPECT_EQ(rad->Measurement(), code == kEntTypeDimDia ? 20.0 : 10.0);
            } else {
                // The definition point is (0, 0), so the measurement is 0 whichever coordinate is
                // shown.
                EXPECT_EQ(d->Measurement(), 0.0);
            }
            // Each proper prefix must be refused, the empty one included; the full length is left
            // out because it loads.
            for (size_t n = 0; n < bytes.size(); ++n)
                EXPECT_FALSE(EntLoad(*Blank(code), EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                                     version))
                    << n;
            // Only the first x is infinite and the record is otherwise well formed, so the refusal
            // comes from that value.
            EXPECT_FALSE(EntLoad(*Blank(code), Record(code, version, elevation, std::numeric_limits<double>::infinity()),
                                 version));
        }
}

TEST_F(DimRadialFile, ARecordWithALieInAnyFieldFailsOrReadsBackAsItSaves)
{
    for (ZvDbDim* d : Samples()) {
        const EntBytes bytes = EntSave(*d);
        // The window moves one byte at a time, so it also straddles neighbouring fields: a record
        // of 100 bytes gets 97 lies.
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            SCOPED_TRACE(testing::Message() << d->TypeCode() << " at " << at);
            EntBytes lie = bytes;
            // Four 0xFF bytes read as the largest unsigned count or id, and in the upper half of a
            // double they make a NaN.
            for (size_t i = 0; i < 4; ++i)
                lie[at + i] = 0xFF;
            ZvDbDim* read = Blank(d->TypeCode());
            // Refusing the lie is a valid outcome; the checks below apply only to a lie that was
            // accepted.
            if (!EntLoad(*read, lie, kZvdVersion))
                continue;
            EXPECT_TRUE(std::isfinite(read->Measurement()));
            const EntBytes saved = EntSave(*read);
            ZvDbDim* again = Blank(d->TypeCode());
            ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
            // The comparison is with the first save and not with the lie, since only a saved
            // record has to be stable.
            EXPECT_EQ(EntSave(*again), saved);
        }
    }
}

TEST_F(DimRadialFile, UndoAndRedoGiveBackEachKindsIds)
{
    const std::vector<ZvDbDim*> dims = Samples();
    auto* ord = static_cast<ZvDbDimOrd*>(dims[0]);
    auto* rad = static_cast<ZvDbDimRad*>(dims[1]);
    auto* dia = static_cast<ZvDbDimDia*>(dims[2]);
    struct Step {
        ZvDbDim* dim;
        std::function<void()> edit;
    };
    // The edits capture the local pointers by reference, so they must run before this function
    // returns. The ordinate's SetTextPos takes its number before the point, the radial kinds'
    // after it.
    const std::vector<Step> steps = {
        {ord, [&] { ord->SetXOrdinate(true); }},
        {ord, [&] { ord->SetDefPoint({3, 4}); }},
        {ord, [&] { ord->SetTextPos(0.0, {70, 80}); }},
        {rad, [&] { rad->SetCenter({1, 2}); }},
        {rad, [&] { rad->SetTextPos({-30, 5}, 0.0); }},
        {rad, [&] { rad->Scale({0, 0}, -1.0, 2.0); }},
        {dia, [&] { dia->SetFarPoint({0, 0}); }},
        {dia, [&] { dia->SetTextPos({40, 40}, 0.0); }},
        {dia, [&] { dia->SetText(u"new"); }},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectEditUndoneExactly(*steps[i].dim, steps[i].edit, false);
    }
}

TEST_F(DimRadialFile, ADrawingWithTheThreeKindsSavesAndReopens)
{
    const std::vector<ZvDbDim*> dims = Samples();
    const EntBytes bytes = ToMemory(drw);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbDim*> read;
    // Only the first block is walked, and entities that are not dimensions are passed over.
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* d = dynamic_cast<const ZvDbDim*>(e))
            read.push_back(d);
    // This has to stop the test on a mismatch, because the loop below indexes both vectors with
    // one counter.
    ASSERT_EQ(read.size(), dims.size());
    for (size_t i = 0; i < dims.size(); ++i) {
        EXPECT_EQ(read[i]->TypeCode(), dims[i]->TypeCode());
        EXPECT_EQ(EntSave(*read[i]), EntSave(*dims[i]));
    }
    // The seed file is written only when the variable is set; an ordinary run leaves the disk
    // alone.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const fs::path folder = fs::path(corpus) / "annotations";
        fs::create_directories(folder);
        std::ofstream(folder / "radial-dimensions.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
