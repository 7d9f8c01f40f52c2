// Sections of old drawing files that the reader skips, and the layouts of files up to version 64,
// which were kept apart from their blocks.
#include "engine/database/db_file.h"
#include "engine/database/db_file_parts.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_page.h"

#include <algorithm>
#include <string>

namespace {
// Moves the stream through sections that only old files have, and turns their separate layout
// records into settings of the drawing's blocks. The skipping functions keep nothing; their worth
// lies in consuming exactly the right bytes, so that the section after them is read from its true
// start. Counts taken from the file are checked before use, and a bad one fails the stream. For
// layouts, dbReadOldLayouts first marks the layout blocks deleted, ReadOldLayout takes the mark
// off each block that a record names, and the purge at the end removes the rest.
inline constexpr size_t kIdListNameCapacity = 63;
inline constexpr int32_t kIdListMax = 1000;
inline constexpr size_t kLayerGroupTextCapacity = 500;
inline constexpr size_t kOldNameCapacity = 160;
inline constexpr size_t kOldDescriptionCapacity = 1024;
inline constexpr uint32_t kOldTextFlagOne = 0x1000;
inline constexpr uint32_t kOldTextFlagTwo = 0x2000;
inline constexpr int32_t kObsoleteSecondByteVersion = 103;
inline constexpr int32_t kObsoleteSixthRealVersion = 105;
inline constexpr int32_t kOldLayoutExtraVersion = 45;
inline constexpr uint32_t kOldLayoutBytesFlag = 0x40000000;
inline constexpr int32_t kOldPlacementVersion = 54;
inline constexpr int32_t kOldViewVersion = 36;
inline constexpr int32_t kOldPageVersion = 33;

void SkipDoubles(CYqStream& stream, int32_t n)
{
    // Stops at the first error, so a large count in a damaged file does not keep the loop running;
    // a count of 0 or less reads nothing.
    for (int32_t i = 0; i < n && !stream.Error(); ++i)
        stream.ReadDouble();
}

void OldFileSkipBytes(CYqStream& stream, int32_t n)
{
    for (int32_t i = 0; i < n && !stream.Error(); ++i)
        stream.ReadU8();
}

uint64_t ReadId(CYqStream& stream)
{
    // Starts at 0 so that the result is defined even if the read stores nothing. How an id is laid
    // out in the file is left to the stream.
    uint64_t id = 0;
    stream.ReadId64(id);
    return id;
}

bool IsLayoutKind(const ZvDbBlock& block)
{
    return block.IsModelSpace() || block.IsPaperLayout();
}

// One layout record; false (with the stream failed) when its block is missing. A paper layout
// takes the next of the layout numbers counted in `layoutNumber`.
bool ReadOldLayout(CYqStream& stream, ZvDbDrawing& drw, int32_t& layoutNumber)
{
    const int32_t version = stream.FileVersion();
    const uint64_t layoutId = ReadId(stream);
    std::u16string text;
    std::u16string name;
    stream.ReadString(name, kOldNameCapacity);
    stream.ReadString(text, kOldDescriptionCapacity);
    const uint32_t flags = stream.ReadU32();
    // Files from version 45 carry five integers and five doubles more, and after them a counted
    // run of bytes if the flag bit is set.
    if (version >= kOldLayoutExtraVersion) {
        for (int i = 0; i < 5; ++i)
            stream.ReadI32();
        SkipDoubles(stream, 5);
        if (flags & kOldLayoutBytesFlag) {
            const int32_t n = stream.ReadI32();
            if (n < 0 || static_cast<uint32_t>(n) > stream.Remaining()) {
                stream.SetError();
                return false;
            }
            OldFileSkipBytes(stream, n);
        }
    }
    const uint64_t blockId = ReadId(stream);
    if (stream.Error())
        return false;
    auto* block = static_cast<ZvDbBlock*>(drw.Blocks().FindById(blockId));
    if (!block) {
        stream.SetError();
        return false;
    }
    // A record that names an ordinary block is applied to the table's first block instead. That
    // block was never marked deleted, so it needs no reviving.
    if (block->IsOrdinary()) {
        block = drw.Blocks().FirstBlock();
    } else {
        block->flags &= ~kRecFlagDeleted;
        block->priority = 0;
    }
    block->layoutHandle = layoutId;
    if (version < kOldPlacementVersion)
        dbSkipOldPlacement(stream);
    CGeRect view;
    view.left = stream.ReadDouble();
    view.bottom = stream.ReadDouble();
    view.right = stream.ReadDouble();
    view.top = stream.ReadDouble();
    // The file may hold the corners in either order, so each side is sorted here before it is
    // stored.
    block->view = {std::min(view.left, view.right), std::min(view.bottom, view.top), std::max(view.left, view.right),
                   std::max(view.bottom, view.top)};
    stream.ReadU8();
    SkipDoubles(stream, 4);
    // Three layouts of the same stretch: two single bytes and seven doubles before version 36, two
    // bytes and nine doubles up to 53, two bytes and six doubles from 54.
    if (version < kOldViewVersion) {
        stream.ReadU8();
        SkipDoubles(stream, 2);
        stream.ReadU8();
        SkipDoubles(stream, 5);
    } else {
        OldFileSkipBytes(stream, 2);
        for (int i = 0; i < 3; ++i)
            SkipDoubles(stream, version < kOldPlacementVersion ? 3 : 2);
    }
    OldFileSkipBytes(stream, 2);
    stream.ReadI32();
    OldFileSkipBytes(stream, 4);
    stream.ReadDouble();
    stream.ReadU8();
    // One byte gives the number of doubles that follow, so at most 255 are skipped.
    const uint8_t reals = stream.ReadU8();
    SkipDoubles(stream, reals);
    if (version >= kOldPageVersion && block->IsPaperLayout()) {
        // The layout's own page record: its paper, origin and print parameters, with the
        // layout's name as caption and the units the new pages know.
        ZvDbPage old(true);
        // Loaded into a page of its own, so a failed read leaves the block's page as it was. The
        // load also has to happen when the block has no page, to get past the record.
        if (!old.Load(stream))
            return false;
        old.SetCaption(name);
        old.SetUnits(old.Units() == kPageUnitsInches ? kPageUnitsInches : kPageUnitsMillimetres);
        // The number moves on even if the block has no page to take it: the first paper layout
        // with a page record gets 1, the next 2.
        old.SetLayoutNumber(layoutNumber++);
        if (ZvDbPage* page = block->Page())
            *page = old;
    }
    return !stream.Error();
}
} // namespace

bool dbSkipIdList(CYqStream& stream)
{
    std::u16string text;
    stream.ReadString(text, kIdListNameCapacity);
    // Only kind 3 is followed by a count and ids; for another kind the list ends with this
    // integer.
    if (stream.ReadI32() == 3) {
        const int32_t n = stream.ReadI32();
        if (n < 0 || n > kIdListMax) {
            stream.SetError();
            return false;
        }
        for (int32_t i = 0; i < n && !stream.Error(); ++i)
            ReadId(stream);
    }
    return !stream.Error();
}

// Returns false without failing the stream when the section does not open as expected, after one
// integer if the first is 1 or less, otherwise after two. Callers must not take false for a read
// error.
bool dbSkipOldLayerGroups(CYqStream& stream)
{
    const int32_t a = stream.ReadI32();
    if (a <= 1 || stream.ReadI32() != 1)
        return false;
    dbSkipIdList(stream);
    // Counting starts at 1 because the first list is already skipped. With a = 3, two more entries
    // follow, each an integer that has a list behind it only when it is 2.
    for (int32_t i = 1; i < a && !stream.Error(); ++i)
        if (stream.ReadI32() == 2)
            dbSkipIdList(stream);
    std::u16string text;
    stream.ReadString(text, kLayerGroupTextCapacity);
    OldFileSkipBytes(stream, 2);
    return !stream.Error();
}

// The leading byte tells how many doubles follow: three for 10, twelve for 11, one for 0 and none
// for others. False marks kind 11, not a failure.
bool dbSkipOldPlacement(CYqStream& stream)
{
    switch (stream.ReadU8()) {
    case 10:
        SkipDoubles(stream, 3);
        return true;
    case 11:
        SkipDoubles(stream, 12);
        return false;
    case 0:
        stream.ReadDouble();
        return true;
    default:
        return true;
    }
}

void dbSkipObsoleteSection(CYqStream& stream)
{
    const int32_t version = stream.FileVersion();
    stream.ReadU8();
    if (version >= kObsoleteSecondByteVersion)
        stream.ReadU8();
    SkipDoubles(stream, version >= kObsoleteSixthRealVersion ? 6 : 5);
    const int32_t n = stream.ReadI32();
    // A record takes more than one byte, so a count above the bytes left cannot be true and is
    // refused before the loop.
    if (n < 0 || static_cast<uint32_t>(n) > stream.Remaining()) {
        stream.SetError();
        return;
    }
    for (int32_t i = 0; i < n && !stream.Error(); ++i) {
        stream.ReadI32();
        SkipDoubles(stream, 5);
    }
}

void dbSkipOldTextSection(CYqStream& stream)
{
    const int32_t n = stream.ReadI32();
    if (n < 0 || static_cast<uint32_t>(n) > stream.Remaining()) {
        stream.SetError();
        return;
    }
    std::u16string text;
    for (int32_t i = 0; i < n && !stream.Error(); ++i) {
        ReadId(stream);
        stream.ReadString(text, kOldNameCapacity);
        stream.ReadString(text, kOldDescriptionCapacity);
        const uint32_t flags = stream.ReadU32();
        // The two bits are independent: flags of 0x3000 bring both extra parts, in this order.
        if (flags & kOldTextFlagOne) {
            ReadId(stream);
            stream.ReadDouble();
        }
        if (flags & kOldTextFlagTwo) {
            ReadId(stream);
            SkipDoubles(stream, 2);
        }
        stream.ReadI16();
        stream.ReadDouble();
    }
    ReadId(stream);
}

bool dbReadOldLayouts(CYqStream& stream, ZvDbDrawing& drw)
{
    ZvDbBlockTable& blocks = drw.Blocks();
    // The first block is left out, so it survives the purge even if no record names it.
    for (ZvDbBlock* b = blocks.FirstBlock(); b; b = static_cast<ZvDbBlock*>(b->NextRecord()))
        if (b != blocks.FirstBlock() && IsLayoutKind(*b)) {
            b->flags |= kRecFlagDeleted;
            b->priority = 0;
        }
    const int32_t n = stream.ReadI32();
    if (n < 0 || static_cast<uint32_t>(n) > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    int32_t layoutNumber = 1;
    // A failed record returns before the purge, leaving blocks marked deleted; the drawing is then
    // not fit for further use.
    for (int32_t i = 0; i < n; ++i)
        if (!ReadOldLayout(stream, drw, layoutNumber))
            return false;
    const uint64_t visible = ReadId(stream);
    if (stream.Error())
        return false;
    // Must follow the records, which give the blocks their layout handles. An id that matches no
    // block leaves the visible one unchanged, and that is not treated as an error.
    drw.SetVisibleLayoutById(visible);
    blocks.PurgeDeleted();
    return true;
}

bool ZvDbDrawing::SetVisibleLayoutById(uint64_t layoutId)
{
    ZvDbBlockTable& table = Blocks();
    // The first block qualifies whatever its kind, others only as layouts; the first match in
    // table order wins.
    for (ZvDbBlock* b = table.FirstBlock(); b; b = b->NextBlock())
        if ((b == table.FirstBlock() || IsLayoutKind(*b)) && b->layoutHandle == layoutId) {
            SetVisibleBlock(b, false);
            return true;
        }
    return false;
}
