// Drawing files of every version the reader accepts, written field by field as that version holds
// them: each header field is taken from the files that hold it, and files without it get the
// value the older files stand for (or keep the drawing's present value). Brush fillings that a
// file does not allow give way to the solid filling.
#include "engine/base/yqstream.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_page.h"
#include "engine/database/tests/db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Values the drawing holds before a file is read, for the fields older files leave unchanged.
constexpr uint32_t kPresentFurtherColour = 0x010203;
constexpr uint32_t kPresentClipColour = 0x040506;
// Written by files from version 108 on. Before 47 the reader puts 0.2 here, so 0.75 must survive
// only in files from 47 up to the last one below 108.
constexpr double kPresentFurtherReal = 0.75;
constexpr int32_t kPresentFurtherUnitInt = 0;
constexpr double kPresentFurtherUnitReal = 9.0;
constexpr int32_t kPresentTextResolution = 7;
constexpr int32_t kPresentGripsLimit = 33;
// No loaded file may leave this value standing: the lineweight check expects 25 for every version,
// so finding 40 after a load means the field was not read.
constexpr int32_t kPresentLwDefault = 40;

// One entry serves both directions: FileOfVersion writes it when the version is at least `from`,
// and CheckFields passes the outcome of the same comparison as `held`. Keeping both in one place
// stops the written file and the expected values from drifting apart.
struct Field {
    int32_t from; // first version whose files hold the field
    // May be empty when the bytes belong to another entry. Otherwise it must write the exact
    // widths the reader takes, since the format has no tags and one byte too many shifts
    // everything after it.
    std::function<void(CYqStream&)> write;
    // Checks the drawing after reading a file of the version; `held` tells whether it held the field.
    std::function<void(const ZvDbDrawing&, bool held)> check;
};

void Write8(CYqStream& s, bool on) { s.WriteU8(on ? 1 : 0); }

// The header fields in file order. Entries with an empty check are written only.
std::vector<Field> HeaderFields(int32_t version)
{
    // Some places in the header hold a different layout on each side of this boundary, so the list
    // itself is built per version and `from` alone does not describe it.
    const bool modern = version >= kZvdNewFirstVersion;
    std::vector<Field> f;
    // The identifier travels as hexadecimal text, so "5EED" comes back as 0x5EED. Files from 34 up
    // to the last old version hold the text too, yet the drawing must end with another identifier
    // that is not zero, which is why the check looks at the version and not at `held`.
    f.push_back({34, [](CYqStream& s) { s.WriteString(u"5EED"); },
                 [version](const ZvDbDrawing& d, bool) {
                     // Only files from version 100 on keep the drawing's identifier.
                     EXPECT_EQ(d.Id() == 0x5EED, version >= kZvdNewFirstVersion);
                     EXPECT_NE(d.Id(), 0u);
                 }});
    // value_or makes a missing description and an empty one compare alike, so the check does not
    // depend on which of the two an older file leaves behind.
    f.push_back({46, [](CYqStream& s) { s.WriteString(u"described"); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.Description().value_or(u""), held ? u"described" : u""); }});
    // Two layouts share this place in the file: from 46 ten integers, ten reals and ten strings,
    // before that a single integer.
    if (version >= 46) {
        f.push_back({46,
                     [](CYqStream& s) {
                         for (int i = 0; i < 10; ++i)
                             s.WriteI32(100 + i);
                         for (int i = 0; i < 10; ++i)
                             s.WriteDouble(i + 0.5);
                         for (int i = 0; i < 10; ++i)
                             s.WriteString(i == 9 ? u"last" : u"");
                     },
                     [](const ZvDbDrawing& d, bool) {
                         // Only the last of each ten is checked: 100 + 9 = 109, 9 + 0.5 = 9.5 and
                         // "last". A reader that took one value too few or too many would miss
                         // these.
                         EXPECT_EQ(d.userInts[9], 109);
                         EXPECT_EQ(d.userReals[9], 9.5);
                         EXPECT_EQ(d.UserString(9).value_or(u""), u"last");
                     }});
    } else {
        // The single integer of the older files lands in slot 0, and the other slots are expected
        // to be zero rather than left over.
        f.push_back({31, [](CYqStream& s) { s.WriteI32(55); },
                     [](const ZvDbDrawing& d, bool) {
                         EXPECT_EQ(d.userInts[0], 55);
                         EXPECT_EQ(d.userInts[1], 0);
                         EXPECT_EQ(d.userReals[0], 0.0);
                     }});
    }
    f.push_back({31,
                 [](CYqStream& s) {
                     s.WriteI32(3);
                     s.Write("xyz", 3);
                 },
                 [](const ZvDbDrawing& d, bool) {
                     // The assertion leaves this lambda when the size is wrong, so the index 2
                     // below is not reached with fewer than three bytes.
                     ASSERT_EQ(d.XDataSize(), 3);
                     EXPECT_EQ(d.XData()[2], 'z');
                 }});
    f.push_back({47,
                 [](CYqStream& s) {
                     // Each colour tells its position: the first is 0x100, the third 0x300, the
                     // sixth 0x600 and the eighth 0x800, which are the four looked up in the
                     // check.
                     for (uint32_t c = 1; c <= 8; ++c)
                         s.WriteU32(0x100 * c);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.cursorColorModel, held ? 0x100u : 0xFFFFFFu);
                     EXPECT_EQ(d.settings.backColorModel, held ? 0x300u : 0u);
                     EXPECT_EQ(d.settings.paperColor, held ? 0x600u : 0xFFFFFFu);
                     EXPECT_EQ(d.settings.backColorPaper, held ? 0x800u : 0xA9A9A9u);
                 }});
    f.push_back({102,
                 [](CYqStream& s) {
                     s.WriteU32(0x123);
                     s.WriteU32(0x456);
                 },
                 [version](const ZvDbDrawing& d, bool held) {
                     // There are three outcomes, not two. Version 102 reads 0x123, version 64
                     // leaves the present 0x010203, and version 46 resets the colour to 0 and the
                     // clip colour to 255. The reset hangs on 47, where the eight model and paper
                     // colours begin, not on 102.
                     const bool reset = version < 47;
                     EXPECT_EQ(d.settings.furtherColor, held ? 0x123u : reset ? 0u : kPresentFurtherColour);
                     EXPECT_EQ(d.settings.clipRectColor, held ? 0x456u : reset ? 255u : kPresentClipColour);
                 }});
    // 0.5 has an exact float form, so the value can be compared for equality after it widens to
    // double. The other floats in this list are chosen the same way.
    f.push_back({108, [](CYqStream& s) { s.WriteFloat(0.5f); },
                 [version](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.furtherReal, held ? 0.5 : version < 47 ? 0.2 : kPresentFurtherReal);
                 }});
    f.push_back({48,
                 [](CYqStream& s) {
                     // The point mode and size open this group, but they are checked in the later
                     // entry for version 48 that has no write function.
                     s.WriteI16(34);
                     s.WriteFloat(2.5f);
                     s.WriteU8(3);
                     s.WriteDouble(7.0); // normalised below 2 pi
                     s.WriteU8(5);       // any non-zero is clockwise
                     s.WriteU8(6);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.angleUnit, held ? 3 : 0);
                     // 7.0 less one full turn is about 0.7168. The tolerance covers the rounding
                     // of that subtraction.
                     EXPECT_NEAR(d.settings.baseAngle, held ? 7.0 - 2.0 * 3.141592653589793 : 0.0, 1e-12);
                     EXPECT_EQ(d.settings.clockwise, held ? 1 : 0);
                     EXPECT_EQ(d.settings.anglePrecision, held ? 6 : 2);
                 }});
    f.push_back({31,
                 [](CYqStream& s) {
                     s.WriteU32(0x00ABCDEF);
                     s.WriteU32(0x80000003);
                     s.WriteI16(50);
                     s.WriteI16(25);
                 },
                 [](const ZvDbDrawing& d, bool) {
                     EXPECT_EQ(d.color, 0x00ABCDEFu);
                     EXPECT_EQ(d.fillColor, 0x80000003u);
                     EXPECT_EQ(d.Lineweight(), 50);
                     EXPECT_EQ(d.LwDefault(), 25);
                 }});
    // The newer files hold a real scale and a mode byte here, the older ones a 16-bit number and a
    // mode byte. The 77 has no check of its own, but it must take its two bytes.
    if (modern) {
        f.push_back({100,
                     [](CYqStream& s) {
                         s.WriteDouble(0.25);
                         s.WriteU8(1);
                     },
                     [](const ZvDbDrawing& d, bool) {
                         EXPECT_EQ(d.LwScale(), 0.25);
                         EXPECT_EQ(d.LwMode(), 1);
                     }});
    } else {
        f.push_back({31,
                     [](CYqStream& s) {
                         s.WriteI16(77);
                         s.WriteU8(1);
                     },
                     [](const ZvDbDrawing& d, bool) { EXPECT_EQ(d.LwMode(), kLwModePixels); }});
    }
    f.push_back({31, [](CYqStream& s) { s.WriteFloat(4.0f); },
                 [](const ZvDbDrawing& d, bool) { EXPECT_EQ(d.LtScale(), 4.0); }});
    f.push_back({100, [](CYqStream& s) { s.WriteI8(0); }, {}});
    // The value written is the opposite of what older files get. Were it the same, a reader that
    // skipped the byte's meaning would still pass; many of the flags below are picked on this
    // principle.
    f.push_back({132, [](CYqStream& s) { s.WriteU8(0); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.BarcodeSolid(), !held); }});
    // Off in both cases: the files that hold the byte hold 0, and older files are expected to come
    // out the same. `held` therefore plays no part.
    f.push_back({110, [](CYqStream& s) { s.WriteU8(0); },
                 [](const ZvDbDrawing& d, bool) { EXPECT_FALSE(d.brushFillsAllowed); }});
    f.push_back({31, [](CYqStream& s) { s.WriteI8(6); },
                 [](const ZvDbDrawing& d, bool) { EXPECT_EQ(d.settings.insertionUnits, 6); }});
    f.push_back({50,
                 [](CYqStream& s) {
                     s.WriteU8(4);
                     s.WriteU8(7);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.linearUnit, held ? 4 : 2);
                     EXPECT_EQ(d.settings.linearPrecision, held ? 7 : 3);
                 }});
    // 35 and 1.5 differ from the 34 and 2.5 of the group for version 48, so a mix-up between the
    // two places would show.
    if (version < 48) {
        // The point mode and size of the oldest files sit here; a size of 0 would leave them.
        f.push_back({31,
                     [](CYqStream& s) {
                         s.WriteI16(35);
                         s.WriteFloat(1.5f);
                     },
                     [](const ZvDbDrawing& d, bool) {
                         EXPECT_EQ(d.settings.newPointMode, 35);
                         EXPECT_EQ(d.settings.newPointSize, 1.5);
                     }});
    } else {
        // Check only. The bytes were already written with the angle settings above, and writing
        // them again here would push every later field out of place.
        f.push_back({48, {}, [](const ZvDbDrawing& d, bool) {
                         EXPECT_EQ(d.settings.newPointMode, 34);
                         EXPECT_EQ(d.settings.newPointSize, 2.5);
                     }});
    }
    // Files before 47 carry 230 bytes here, and none of the later header fields, so the table
    // counts follow at once. A reader that skipped at least four bytes too few would take
    // 0x7F7F7F7F, over two thousand million, as the count of linetypes.
    if (version < 47)
        f.push_back({31, [](CYqStream& s) { s.Write(std::string(230, '\x7F').data(), 230); }, {}});
    f.push_back({56, [](CYqStream& s) { s.WriteU8(1); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.settings.syncZoom, held); }});
    f.push_back({57,
                 [](CYqStream& s) {
                     s.WriteI8(2);
                     s.WriteFloat(3.0f);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.furtherUnitInt, held ? 2 : kPresentFurtherUnitInt);
                     EXPECT_EQ(d.settings.furtherUnitReal, held ? 3.0 : kPresentFurtherUnitReal);
                 }});
    // The fields of this group fall back by different rules: without them the text resolution
    // keeps the drawing's 7, while the arc resolution becomes 128. The third number is written
    // without a check.
    f.push_back({104,
                 [](CYqStream& s) {
                     s.WriteI16(4);
                     s.WriteI16(64);
                     s.WriteI16(10);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.textResolution, held ? 4 : kPresentTextResolution);
                     EXPECT_EQ(d.settings.arcResolution, held ? 64 : 128);
                 }});
    f.push_back({116,
                 [](CYqStream& s) {
                     s.WriteU8(0);
                     s.WriteU8(0);
                 },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.settings.explodeArcs, !held); }});
    f.push_back({120, [](CYqStream& s) { s.WriteU8(1); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.settings.explodeToSimplePlines, held); }});
    f.push_back({121, [](CYqStream& s) { s.WriteU8(1); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.settings.explodeTextToSplines, held); }});
    // The list follows the order in the file, not the order of versions: 117 comes after 120 and
    // 121, and 115 after 119. Sorting the entries by `from` would produce files the reader cannot
    // follow.
    f.push_back({117,
                 [](CYqStream& s) {
                     s.WriteU8(0);
                     // Negative on purpose: read as an unsigned byte it would come back as 252
                     // instead of -4.
                     s.WriteI8(-4);
                     s.WriteU32(1);
                     s.WriteU32(2);
                     s.WriteI8(1);
                     s.WriteU32(3);
                     // The last of four colours with a byte between the pairs, so finding 4 in
                     // selectionColor2 also shows that this byte was taken.
                     s.WriteU32(4);
                     s.WriteU8(1);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.settings.gripsLimit, held ? -4 : kPresentGripsLimit);
                     EXPECT_EQ(d.settings.selectionColor2, held ? 4u : 0x78F0F0u);
                     EXPECT_EQ(d.settings.selectByLayer, held);
                 }});
    f.push_back({119,
                 [](CYqStream& s) {
                     // Exactly the reverse of the older files' false, true, true, so each of the
                     // three options proves that it was read.
                     s.WriteU8(1);
                     s.WriteU8(0);
                     s.WriteU8(0);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     // Older files set the three options to false, true, true.
                     EXPECT_EQ(d.settings.selectInsidePolygons, held);
                     EXPECT_EQ(d.settings.selectInsideFilledPolygons, !held);
                     EXPECT_EQ(d.settings.selectInsideImages, !held);
                 }});
    // Nothing here is checked directly, but the size counts: 2 + 32 + 4 + 8 + 2 = 48 bytes. A
    // wrong width would show in the fields that follow.
    f.push_back({115,
                 [](CYqStream& s) {
                     Write8(s, true);
                     Write8(s, true);
                     for (const double v : {1.0, 2.0, 5.0, 5.0})
                         s.WriteDouble(v);
                     s.WriteI16(20);
                     s.WriteI16(20);
                     s.WriteU32(0x111111);
                     s.WriteU32(0x222222);
                     Write8(s, true);
                     Write8(s, false);
                 },
                 {}});
    // Takes 4 + 2 + 8 + 2 + 8 + 1 + 1 + 16 = 42 bytes, and like the group above it is only guarded
    // by what comes after it.
    f.push_back({137,
                 [](CYqStream& s) {
                     s.WriteI32(6);
                     Write8(s, true);
                     Write8(s, true);
                     s.WriteDouble(0.5235987755982988);
                     Write8(s, false);
                     Write8(s, true);
                     s.WriteDouble(2.5);
                     Write8(s, true);
                     s.WriteI8(2);
                     s.WriteDouble(0.1);
                     s.WriteDouble(0.2);
                 },
                 {}});
    // Also without a check. Though it belongs to version 142, it stands before the group of 122.
    f.push_back({142,
                 [](CYqStream& s) {
                     Write8(s, true);
                     Write8(s, false);
                     for (const double v : {50.0, 40.0, 10.0, 20.0})
                         s.WriteDouble(v);
                     s.WriteU32(0x333333);
                     s.WriteU32(0x444444);
                 },
                 {}});
    f.push_back({122,
                 [](CYqStream& s) {
                     s.WriteDouble(0.01);
                     // The file holds the pair 30, 40 before the pair 10, 20, while maxView is
                     // expected as 10, 20, 30, 40, so the reader has to swap the pairs.
                     for (const double v : {30.0, 40.0, 10.0, 20.0})
                         s.WriteDouble(v);
                     Write8(s, true);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.minPixelSize, held ? 0.01 : 0.001);
                     const std::array<double, 4> view = held ? std::array<double, 4>{10.0, 20.0, 30.0, 40.0}
                                                             : std::array<double, 4>{};
                     EXPECT_EQ(d.maxView, view);
                     EXPECT_EQ(d.maxViewOn, held);
                 }});
    f.push_back({125,
                 [](CYqStream& s) {
                     Write8(s, false);
                     Write8(s, true);
                     Write8(s, false);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.markersShown, !held);
                     // True with or without the field, as the file holds true here. Only the two
                     // options around it tell a read value from a default.
                     EXPECT_TRUE(d.markersAdd);
                     EXPECT_EQ(d.markersEdit, !held);
                 }});
    f.push_back({130, [](CYqStream& s) { s.WriteDouble(12.5); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.emulatorSpeed, held ? 12.5 : 50.0); }});
    // A signed byte: -2 would turn into 254 if the sign were lost.
    f.push_back({134, [](CYqStream& s) { s.WriteI8(-2); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.blockRefGrips, held ? -2 : 0); }});
    f.push_back({141,
                 [](CYqStream& s) {
                     Write8(s, true);
                     s.WriteDouble(3.0);
                     // Only this second number is compared. The 3.0 before it keeps its place in
                     // the file.
                     s.WriteDouble(-4.0);
                 },
                 [](const ZvDbDrawing& d, bool held) {
                     EXPECT_EQ(d.jumpLineUseBase, held);
                     EXPECT_EQ(d.jumpLineBaseY, held ? -4.0 : 0.0);
                 }});
    f.push_back({143, [](CYqStream& s) { s.WriteU8(1); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.jumpLinePerLayer, held); }});
    f.push_back({145, [](CYqStream& s) { s.WriteU8(0); },
                 [](const ZvDbDrawing& d, bool held) { EXPECT_EQ(d.extentsIncludeOffLayers, !held); }});
    return f;
}

// Identifiers as the file version stores them: before 40 four bytes, from 40 to 48 four bytes and
// four dropped ones, from 49 eight bytes. Memory streams always read eight.
void WriteId(CYqStream& s, uint64_t id, int32_t version, bool oldWidths)
{
    // Pass false for bytes meant for LoadFromMemory and true for bytes that go to disk and through
    // Load.
    if (!oldWidths || version >= 49) {
        s.WriteU64(id);
        return;
    }
    // Only the low 32 bits are kept, so an identifier written in the old widths has to fit in
    // them.
    s.WriteI32(static_cast<int32_t>(id));
    // The dropped half is all ones rather than zero. A reader that joined it to the low half would
    // get a huge identifier in place of 0.
    if (version >= 40)
        s.WriteI32(-1);
}

// An empty drawing file of the version: the header with every field the version holds, empty
// tables, no blocks (or what `blocks` writes in place of the blocks and layouts), and the closing
// sections of that version.
Bytes FileOfVersion(int32_t version, bool oldWidths, const std::function<void(CYqStream&)>& blocks = {})
{
    // 16384 bytes are the ceiling for a file built here, the text and records of `blocks`
    // included. The vector keeps its size until the stream is closed, as the stream writes
    // straight into it.
    Bytes bytes(1 << 14);
    CYqStream s;
    s.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    // Pads the version to four digits: 64 gives "ZVD0064" and 100 gives "ZVD0100". Both have seven
    // characters, and the zero byte written next makes eight.
    std::string signature = "ZVD" + std::string(version < 100 ? "00" : "0") + std::to_string(version);
    s.Write(signature.data(), 7);
    s.WriteU8(0);
    s.WriteI32(0);
    for (const Field& field : HeaderFields(version))
        if (version >= field.from && field.write)
            field.write(s);

    // An empty table is a count of zero followed by one identifier. The identifier is written even
    // without records, and its width depends on the version, so these few bytes are what sets
    // narrow files apart.
    const auto emptyTable = [&] {
        s.WriteI32(0);
        WriteId(s, 0, version, oldWidths);
    };
    emptyTable(); // linetypes
    emptyTable(); // layers
    // The layer groups and the layer states are plain counts without the identifier that ends a
    // table.
    if (version < kZvdNewFirstVersion)
        s.WriteI32(0); // old layer groups
    s.WriteI32(0);     // layer states
    emptyTable();      // text styles
    if (version < 41) {
        s.WriteI32(0);
        WriteId(s, 0, version, oldWidths);
    }
    // The versions at which these tables appear must agree with the record counts expected in the
    // first test, which tells an empty table in the file from a table the file lacks.
    if (version >= kZvdNewFirstVersion)
        emptyTable(); // point styles
    if (version >= 42)
        emptyTable(); // dimension styles
    if (version >= 57)
        emptyTable(); // multiline styles
    s.WriteI32(0);    // images
    if (version >= 106)
        emptyTable(); // fillings

    // The callback takes over the whole stretch: count of entities, count of blocks with their
    // records, then the layouts and the identifier of the visible one. Leaving out a part makes
    // the closing sections start too early.
    if (blocks) {
        blocks(s);
    } else {
        s.WriteI32(0); // entities
        s.WriteI32(0); // blocks
        if (version >= kZvdNewFirstVersion) {
            WriteId(s, 0, version, oldWidths); // no current layout
        } else {
            s.WriteI32(0); // no old layouts
            WriteId(s, 0, version, oldWidths);
        }
    }
    if (version >= 101) {
        s.WriteI32(0);
        // This block exists from 101 to 132 only; later files keep just the count before it. With
        // that count the section is 93 bytes in version 101, 94 in 103 with the extra byte, and
        // 102 from 105 with the sixth real.
        if (version <= 132) {
            s.WriteU8(1);
            if (version >= 103)
                s.WriteU8(2);
            for (int i = 0; i < (version >= 105 ? 6 : 5); ++i)
                s.WriteDouble(i);
            s.WriteI32(1);
            s.WriteI32(9);
            for (int i = 0; i < 5; ++i)
                s.WriteDouble(i);
        }
    }
    if (version >= 129) {
        s.WriteU8(0);
        s.WriteU16(1);
        s.WriteDouble(1.0);
        s.WriteI32(0xFF00);
        // Nested, because the later pair follows directly on the part that began with 129.
        if (version >= 135) {
            s.WriteU16(1);
            s.WriteDouble(10.0);
        }
    }
    if (version >= 136) {
        s.WriteString(u"");
        s.WriteString(u"");
        s.WriteU16(0);
        s.WriteU16(0);
        s.WriteU16(0);
        if (version >= 147)
            s.WriteDouble(1.0);
    }
    EXPECT_FALSE(s.Error());
    // Close gives the number of bytes written, and cutting to it matters:
    // EveryShorterFileOfASampleOfVersionsFails needs a file that ends with its last used byte.
    bytes.resize(s.Close());
    return bytes;
}

// The numbers between the last old version and the first new one belong to no format, so they are
// left out. Both ends of each range are included.
std::vector<int32_t> AcceptedVersions()
{
    std::vector<int32_t> versions;
    for (int32_t v = kZvdOldestVersion; v <= kZvdVersion; ++v)
        if (v <= kZvdOldLastVersion || v >= kZvdNewFirstVersion)
            versions.push_back(v);
    return versions;
}

void SetPresentValues(ZvDbDrawing& drw)
{
    // Must come first, so that the values below are what stands in the drawing when the load
    // begins.
    drw.InitNew();
    drw.settings.furtherColor = kPresentFurtherColour;
    drw.settings.clipRectColor = kPresentClipColour;
    drw.settings.furtherReal = kPresentFurtherReal;
    drw.settings.furtherUnitInt = kPresentFurtherUnitInt;
    drw.settings.furtherUnitReal = kPresentFurtherUnitReal;
    drw.settings.textResolution = kPresentTextResolution;
    drw.settings.gripsLimit = kPresentGripsLimit;
    drw.SetLwDefault(kPresentLwDefault);
}

// Builds the list anew for the version, since several checks capture it, and also runs the checks
// of fields the file lacks; that is how the defaults are tested.
void CheckFields(const ZvDbDrawing& drw, int32_t version)
{
    for (const Field& field : HeaderFields(version))
        if (field.check)
            field.check(drw, version >= field.from);
}

} // namespace

// Runs wholly in memory, so identifiers are eight bytes wide for old versions too.
TEST(DbFileVersions, EveryAcceptedVersionReadsTheFieldsItHoldsAndDefaultsTheOthers)
{
    for (const int32_t version : AcceptedVersions()) {
        SCOPED_TRACE(version);
        const Bytes bytes = FileOfVersion(version, false);
        // A new drawing for each version, so that a value left by the previous file cannot pass
        // for a default.
        ZvDbDrawing drw;
        SetPresentValues(drw);
        ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        CheckFields(drw, version);
        // The tables a version lacks are given their standard records.
        EXPECT_EQ(drw.PntStyles().Count(), version >= kZvdNewFirstVersion ? 0u : 1u);
        // A table that is present but empty stays empty, while a missing one is filled. Version
        // 64, for instance, ends with one point style, no dimension or multiline styles and two
        // fillings.
        EXPECT_EQ(drw.DimStyles().Count(), version >= 42 ? 0u : 1u);
        EXPECT_EQ(drw.MlineStyles().Count(), version >= 57 ? 0u : 1u);
        EXPECT_EQ(drw.Fillings().Count(), version >= 106 ? 0u : 2u);
    }
}

// Goes through a real file, as Load honours the narrow widths. The versions stand on both sides of
// the changes at 40 and 49.
TEST(DbFileVersions, FilesBefore49KeepTheirNarrowIdentifiers)
{
    ScratchFolder folder("zvd_versions");
    for (const int32_t version : {31, 39, 40, 48, 49, 64, 100}) {
        SCOPED_TRACE(version);
        const Bytes bytes = FileOfVersion(version, true);
        const std::u16string path = folder.File("old.zvd");
        {
            // The inner scope closes the stream, and so flushes it, before Load opens the file.
            // Truncating matters because the same name is used for every version and the previous
            // file may have been longer.
            std::ofstream out(folder.Path() / "old.zvd", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        ZvDbDrawing drw;
        SetPresentValues(drw);
        std::u16string message;
        ASSERT_TRUE(drw.Load(path, message, nullptr)) << std::string(message.begin(), message.end());
        CheckFields(drw, version);
        // Memory streams read eight bytes for every identifier, which files before 40 do not hold.
        if (version < 40) {
            // Only versions before 40 are tried: there each identifier is four bytes short of what
            // a memory stream takes. From 40 to 48 the four dropped bytes make up the eight.
            ZvDbDrawing memory;
            EXPECT_FALSE(memory.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
    }
}

TEST(DbFileVersions, EveryShorterFileOfASampleOfVersionsFails)
{
    for (const int32_t version : {31, 46, 64, 100, 115, 136, 147}) {
        SCOPED_TRACE(version);
        const Bytes bytes = FileOfVersion(version, false);
        // Each cut from zero bytes to one short of the end must be refused. The buffer behind the
        // pointer still holds the rest, so the load has to go by the length it is given. This also
        // means FileOfVersion may not write a byte that the reader leaves unread.
        for (size_t length = 0; length < bytes.size(); ++length) {
            ZvDbDrawing drw;
            ASSERT_FALSE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(length))) << length;
        }
    }
}

TEST(DbFileVersions, BrushFillingsGiveWayToSolidWhenTheFileDoesNotAllowThem)
{
    // Declared first and so destroyed last, after both drawings that come to hold a test entity.
    TestEntClassScope testClass;
    ZvDbDrawing source;
    source.InitNew();
    // Turned on before the standard fillings are added again, because the brush fillings are
    // wanted among them; the search by name below relies on that.
    source.brushFillsAllowed = true;
    source.Fillings().ClearRecords();
    source.Fillings().AddStandard();
    auto* brush = static_cast<ZvDbFilling*>(source.Fillings().FindByName(u"Brush | Vertical hatch"));
    ASSERT_NE(brush, nullptr);
    source.Fillings().SetCurrent(brush);
    CTestEnt* ent = AddTestEnt(*source.Blocks().FirstBlock(), 1.0, 1.0);
    ASSERT_TRUE(ent->SetFilling(brush));
    // The brush fillings stay in the table while the flag that allows them is off.
    source.brushFillsAllowed = false;
    // Unlike ToMemory, this keeps the full measured size, so the buffer can take a second writing
    // further down.
    Bytes bytes(source.MeasureStream(nullptr, 0));
    ASSERT_EQ(source.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());

    ZvDbDrawing drw;
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ZvDbFillingTable& fills = drw.Fillings();
    ASSERT_EQ(fills.Count(), 2u);
    const ZvDbTableRecord* solid = fills.FirstRecord()->NextRecord();
    EXPECT_EQ(fills.CurrentRecord(), solid);
    // The identifier of the dropped filling is remembered here, although its record is gone from
    // the table.
    EXPECT_EQ(drw.solidFillingIds[5], brush->id);
    const ZvDbEntity* read = drw.Blocks().FirstBlock()->FirstEntity();
    ASSERT_NE(read, nullptr);
    // The entity was saved with the brush filling and must come back with the solid one, not with
    // a null or stale pointer.
    EXPECT_EQ(read->Filling(), solid);

    // Allowed, they stay and the current one stays current.
    source.brushFillsAllowed = true;
    // The buffer is not resized, so this also requires that the flag leaves the size of the file
    // unchanged.
    ASSERT_EQ(source.MeasureStream(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Loading into the same drawing replaces its content: eight fillings, not the two from before
    // plus eight.
    EXPECT_EQ(drw.Fillings().Count(), 8u);
    EXPECT_EQ(drw.Fillings().CurrentRecord()->Name(), u"Brush | Vertical hatch");
}

namespace {

// A block record of a version-64 file, without entities.
void WriteOldBlock(CYqStream& s, uint64_t id, std::u16string_view name, uint8_t kind)
{
    // Written directly in eight bytes, which fits version 64 with either setting of WriteId's
    // widths, as 49 and later have just one.
    s.WriteU64(id);
    s.WriteString(name);
    s.WriteString(u"");
    s.WriteU32(0);
    for (int i = 0; i < 5; ++i)
        s.WriteI32(0);
    for (int i = 0; i < 5; ++i)
        s.WriteDouble(0.0);
    s.WriteU8(kind);
    s.WriteDouble(0.0);
    s.WriteDouble(0.0);
    s.WriteDouble(0.0);
    s.WriteU8(4);
    s.WriteI32(0);
}

// A layout record of a version-64 file for the block, with its view; a paper layout's record
// ends with its page.
void WriteOldLayout(CYqStream& s, uint64_t id, std::u16string_view name, uint64_t blockId, bool paper)
{
    s.WriteU64(id);
    s.WriteString(name);
    s.WriteString(u"about it");
    s.WriteU32(0);
    for (int i = 0; i < 5; ++i)
        s.WriteI32(i);
    for (int i = 0; i < 5; ++i)
        s.WriteDouble(i);
    // The link the reader must resolve: the layout's view, and for paper its page, go to the block
    // with this identifier.
    s.WriteU64(blockId);
    // The upper right corner comes first: right 400, top 300, then left -10 and the lower edge
    // -20.
    for (const double v : {400.0, 300.0, -10.0, -20.0})
        s.WriteDouble(v);
    s.WriteU8(0);
    for (int i = 0; i < 4; ++i)
        s.WriteDouble(0.0);
    s.WriteU8(0);
    s.WriteU8(0);
    for (int i = 0; i < 6; ++i)
        s.WriteDouble(0.0);
    s.WriteU8(0);
    s.WriteU8(0);
    s.WriteI32(0);
    for (int i = 0; i < 4; ++i)
        s.WriteU8(0);
    s.WriteDouble(0.0);
    s.WriteU8(0);
    // The byte gives the number of reals that follow, so it has to change together with the two
    // lines below.
    s.WriteU8(2); // two dropped reals
    s.WriteDouble(1.0);
    s.WriteDouble(2.0);
    // A model layout's record ends here; a single byte of page data after it would be taken for
    // the next record.
    if (!paper)
        return;
    s.WriteU8(1); // inches
    s.WriteU16(1);
    s.WriteDouble(297.0);
    s.WriteDouble(420.0);
    s.WriteU8(CAD_PAPER_LANDSCAPE);
    s.WriteDouble(5.0); // origin
    s.WriteDouble(6.0);
    s.WriteU8(0);
    for (int i = 0; i < 4; ++i)
        s.WriteDouble(0.0);
    s.WriteDouble(0.0);
    s.WriteDouble(0.0);
    s.WriteDouble(1.0);
    s.WriteU8(0);
    s.WriteU16(3); // copies
}

} // namespace

TEST(DbFileVersions, OldLayoutsGiveTheirBlocksViewsAndPaperLayoutsTheirPages)
{
    // Long enough to be cut: the caption is expected to keep kPageCaptionUnits - 1 units of it.
    const std::u16string longName(70, u'L');
    const Bytes bytes = FileOfVersion(64, false, [&](CYqStream& s) {
        s.WriteI32(0);
        s.WriteI32(3);
        WriteOldBlock(s, 1, u"*Model", 1);
        WriteOldBlock(s, 2, u"*Paper", 2);
        WriteOldBlock(s, 3, u"*Unused", 2); // no layout names it: it goes
        s.WriteI32(2);
        WriteOldLayout(s, 100, u"Model", 1, false);
        WriteOldLayout(s, 200, longName, 2, true);
        // Names the layout, not the block. Layout 200 points to block 2, which is why VisibleBlock
        // gives the paper block.
        s.WriteU64(200); // the visible layout
    });
    ZvDbDrawing drw;
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // Three blocks were written and two remain, one for each layout.
    ASSERT_EQ(drw.Blocks().Count(), 2u);
    ZvDbBlock* paper = drw.VisibleBlock();
    ASSERT_NE(paper, nullptr);
    EXPECT_TRUE(paper->IsPaperLayout());
    EXPECT_EQ(paper->view.left, -10.0);
    EXPECT_EQ(paper->view.top, 300.0);
    const ZvDbPage* page = paper->Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption(), longName.substr(0, kPageCaptionUnits - 1));
    EXPECT_EQ(page->Units(), kPageUnitsInches);
    EXPECT_EQ(page->Paper().width, 297.0);
    EXPECT_EQ(page->Paper().orientation, CAD_PAPER_LANDSCAPE);
    EXPECT_EQ(page->OriginX(), 5.0);
    EXPECT_EQ(page->PrintParams().copies, 3);
    // Numbers start from zero, so the second layout of the file has number 1.
    EXPECT_EQ(page->LayoutNumber(), 1);
    // The model block takes its view from its own layout record, even though that layout is not
    // the visible one.
    EXPECT_EQ(drw.Blocks().FirstBlock()->view.right, 400.0);

    // A layout naming a block the file lacks fails the load.
    const Bytes missing = FileOfVersion(64, false, [&](CYqStream& s) {
        s.WriteI32(0);
        s.WriteI32(1);
        WriteOldBlock(s, 1, u"*Model", 1);
        s.WriteI32(1);
        // Block 9 does not exist, as only block 1 was written. The visible layout named next is
        // this one, so the block reference is the part that cannot be resolved.
        WriteOldLayout(s, 100, u"Model", 9, false);
        s.WriteU64(100);
    });
    ZvDbDrawing failed;
    EXPECT_FALSE(failed.LoadFromMemory(missing.data(), static_cast<uint32_t>(missing.size())));
}
