// Whole drawings with shapes beside points and construction lines: saved, read and saved again
// to the same bytes, cut short anywhere without loading; also a seed of the drawing reader's
// fuzz target.
#include "ent_test_support.h"

#include "engine/database/db_file.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_xline.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// Saves a drawing that holds a shape, reads it back and checks that saving what was read gives
// stable bytes. The helper calls MeasureStream twice, first without a buffer to learn the length
// and then to write, and both calls must agree on it. It cuts kZvdSignatureBytes off the end, and
// LoadFromMemory takes the bytes in that form. The same bytes serve as a fuzz seed on request and
// are then loaded at many shorter lengths, each of which must fail.
EntBytes ShapeDrawingBytes(ZvDbDrawing& drw)
{
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

class ShapeDrawing : public EntDrawingTest {};

TEST_F(ShapeDrawing, ShapesSaveReadAndSaveTheSameBytes)
{
    ZvDbPoint* point = entAddPoint(*model, {1, 2});
    ASSERT_NE(point, nullptr);
    // Room for the head and exactly two places, matching the two pairs parsed next.
    ASSERT_TRUE(point->AllocXData(static_cast<int32_t>(kPointPlacesHead + 2 * kPointPlaceSize), kXDataKindPointBlocks, 0));
    ASSERT_TRUE(point->ParseNamedPairs(u"<North;1;2><South;-3.5;4>"));
    ASSERT_NE(entAddXline(*model, {5, 5}, true, 1.0), nullptr);
    // The second entity is the construction line, so the shape takes the six entities added after
    // it and leaves the point and the line beside it.
    const ZvDbEntity* mark = model->FirstEntity()->NextEntity();
    // Three lines and a half circle from (10, 10) to (0, 10) close one path, with the second line
    // drawn against its direction; the ellipse and the rectangle are closed by themselves.
    entAddLine(*model, {0, 0}, {10, 0});
    entAddLine(*model, {10, 10}, {10, 0});
    entAddArc(*model, {5, 10}, 5, 0, std::numbers::pi);
    entAddLine(*model, {0, 10}, {0, 0});
    entAddEllipse(*model, {5, 5}, 2, 1, 0.3, 0, 2 * std::numbers::pi);
    entAddRect(*model, {30, 0}, 4, 2, 0.5, 0.2, false);
    ZvDbShape* shape = entAddShape(*model, mark);
    ASSERT_NE(shape, nullptr);
    shape->SetSolidFill();
    ASSERT_EQ(shape->MemberCount(), 6);
    const EntBytes bytes = ShapeDrawingBytes(drw);

    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    const ZvDbShape* read = nullptr;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* s = dynamic_cast<const ZvDbShape*>(e))
            read = s;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->MemberCount(), 6);
    EXPECT_EQ(read->BasePoint(), shape->BasePoint());
    // The bytes compared come from two drawings that were both read from memory, so the form must
    // be stable once loaded.
    const EntBytes again = ShapeDrawingBytes(back);
    ZvDbDrawing third;
    ASSERT_TRUE(third.LoadFromMemory(again.data(), static_cast<uint32_t>(again.size())));
    EXPECT_EQ(ShapeDrawingBytes(third), again);

    // Without the variable nothing is written to disk.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "shapes.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Tries about 211 lengths however large the drawing is: 5000 bytes give a step of 23. The
    // lower bound of 1 keeps the loop moving for fewer than 211 bytes, and the full length is left
    // out since it loads.
    const size_t step = std::max<size_t>(1, bytes.size() / 211);
    for (size_t length = 0; length < bytes.size(); length += step) {
        ZvDbDrawing cut;
        EXPECT_FALSE(cut.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
    }
}

} // namespace
