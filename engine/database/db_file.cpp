// The drawing stream in file order: signature, preview, header, tables, blocks, current layout,
// reserved word, fixed section and needle plan; the writer and the reader side by side.
#include "engine/database/db_file.h"

#include "engine/base/yqcompress.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_custom.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file_parts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
inline constexpr int zPreviewLevel = 6;
// Last version whose files hold an obsolete section right after the reserved word.
inline constexpr int32_t kObsoleteLastVersion = 132;
inline constexpr int32_t kReservedWordVersion = 101;
inline constexpr int32_t kFixedSectionVersion = 129;
inline constexpr int32_t kNeedlePlanVersion = 136;
inline constexpr size_t kSkipChunk = 4096;

// The version fills bytes 3 to 6 as four decimal digits, set from the right: 147 gives '7', '4',
// '1' and a leading '0', so the eight bytes are "ZVD0147" and a closing zero.
void WriteSignature(CYqStream& stream)
{
    char bytes[kZvdSignatureBytes] = {'Z', 'V', 'D', 0, 0, 0, 0, 0};
    int32_t v = kZvdVersion;
    for (size_t i = 6; i >= 3; --i) {
        bytes[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    stream.Write(bytes, sizeof bytes);
}

// The length word decides what follows: 0 for no preview and -1 for one that could not be packed,
// both without data, else the count of packed bytes. ReadStream skips bytes only for a positive
// length, so after either marker it goes straight on to the header.
void WritePreview(CYqStream& stream, std::span<const uint8_t> preview)
{
    if (preview.empty()) {
        stream.WriteI32(0);
        return;
    }
    std::vector<uint8_t> packed(preview.size());
    const int64_t n = yqCompress(preview, packed, zPreviewLevel);
    if (n < 0 || n > INT32_MAX) {
        stream.WriteI32(-1);
        return;
    }
    stream.WriteI32(static_cast<int32_t>(n));
    stream.Write(packed.data(), static_cast<size_t>(n));
}

// Reads and drops n bytes, never holding more than a chunk.
bool SkipBytes(CYqStream& stream, uint32_t n)
{
    // 10000 bytes go in pieces of 4096, 4096 and 1808. A stream error ends the loop, so a length
    // beyond the end of the file does not keep it running.
    std::array<uint8_t, kSkipChunk> chunk{};
    while (n > 0 && !stream.Error()) {
        const size_t piece = std::min<size_t>(n, chunk.size());
        stream.Read(chunk.data(), piece);
        n -= static_cast<uint32_t>(piece);
    }
    return !stream.Error();
}

void WriteBlocks(CYqStream& stream, ZvDbDrawing& drw)
{
    const ZvDbBlockTable& blocks = drw.Blocks();
    const int32_t entities = blocks.CountLiveEntities();
    stream.WriteI32(entities);
    dbProgressCallback(2, drw, entities, {});
    stream.WriteI32(blocks.CountLive());
    // The blocks saved here must be the ones CountLive counted, since ReadBlocks loads exactly
    // that many. A failed Save becomes a stream error, which ends the loop and makes WriteStream
    // return false.
    for (const ZvDbBlock* b = blocks.FirstBlock(); b && !stream.Error(); b = b->NextBlock())
        if (!b->IsDeleted() && !b->Save(stream))
            stream.SetError();
}

bool ReadBlocks(CYqStream& stream, ZvDbDrawing& drw)
{
    const int32_t entities = stream.ReadI32();
    const int32_t count = stream.ReadI32();
    // A block count above the number of bytes left cannot be true, so it is refused before the
    // loop creates a single block.
    if (stream.Error() || entities < 0 || count < 0 || static_cast<uint32_t>(count) > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    dbProgressCallback(2, drw, entities, {});
    const DbReadIndexScope index{&drw.Layers(), &drw.Linetypes(), &drw.Fillings()};
    for (int32_t i = 0; i < count; ++i) {
        ZvDbBlock* block = drw.Blocks().ReadBlock();
        if (!block || !block->Load(stream) || stream.Error()) {
            stream.SetError();
            return false;
        }
    }
    return true;
}

void WriteLayout(CYqStream& stream, const ZvDbDrawing& drw)
{
    const ZvDbBlock* visible = drw.VisibleBlock();
    if (!visible) {
        stream.WriteU64(0);
        return;
    }
    stream.WriteObjectId(visible);
    for (const double v : {visible->view.left, visible->view.bottom, visible->view.right, visible->view.top})
        stream.WriteFloat(static_cast<float>(v));
}

// Has to run after ReadBlocks, because the stored id is looked up among the loaded blocks. The
// visible block is cleared first, so a zero or unknown id leaves the drawing without one.
bool ReadLayout(CYqStream& stream, ZvDbDrawing& drw)
{
    drw.SetVisibleBlock(nullptr, false);
    uint64_t id = 0;
    stream.ReadId64(id);
    if (stream.Error() || id == 0)
        return !stream.Error();
    // The rectangle is read before the lookup, so an id that matches no block still leaves the
    // stream at the next section.
    std::array<double, 4> r{};
    for (double& v : r)
        v = stream.ReadFloat();
    if (stream.Error())
        return false;
    if (auto* block = static_cast<ZvDbBlock*>(drw.Blocks().FindById(id))) {
        drw.SetVisibleBlock(block, false);
        // The sides are put in order: a stored left of 10 and right of 2 become left 2 and right
        // 10.
        block->view = {std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]), std::max(r[1], r[3])};
    }
    return true;
}
} // namespace

bool ZvDbDrawing::WriteStream(CYqStream& stream, std::span<const uint8_t> preview)
{
    WriteSignature(stream);
    if (stream.Error())
        return false;
    WritePreview(stream, preview);
    dbWriteZvdHeader(stream, *this);
    if (!dbWriteZvdTables(stream, *this))
        return false;
    WriteBlocks(stream, *this);
    WriteLayout(stream, *this);
    stream.WriteI32(0);
    // The section is written from its initial values alone; nothing of the drawing goes into it,
    // and ReadStream drops what it reads there.
    DbFixedSection fixed;
    dbFixedSectionInit(fixed);
    WriteFixedSection(stream, fixed);
    ndlSavePlan(stream, *this);
    return !stream.Error();
}

bool ZvDbDrawing::ReadStream(std::u16string& message, CYqStream& stream)
{
    message.clear();
    if (!dbCheckZvdSignature(stream)) {
        // The signature check is the one failure that sets a message; the later ones return false
        // with the text empty.
        message = dbZvdLoadMessage(stream.LoadResult(), stream.FileVersion());
        return false;
    }
    const DbCustomEntitiesScope customEntities;
    const int32_t version = stream.FileVersion();
    const int32_t previewLength = stream.ReadI32();
    if (previewLength > 0 && !SkipBytes(stream, static_cast<uint32_t>(previewLength)))
        return false;
    dbReadZvdHeader(stream, *this);
    if (stream.Error())
        return false;
    if (!dbReadZvdTables(stream, *this) || !ReadBlocks(stream, *this))
        return false;
    if (version >= kZvdNewFirstVersion && !ReadLayout(stream, *this))
        return false;
    if (version <= kZvdOldLastVersion && !dbReadOldLayouts(stream, *this))
        return false;
    // The sections present depend on the version: 100 has no reserved word, 120 has the word and
    // the obsolete section, 130 adds the fixed section, and 147 has the word, the fixed section
    // and the needle plan.
    if (version >= kReservedWordVersion) {
        stream.ReadI32();
        if (version <= kObsoleteLastVersion)
            dbSkipObsoleteSection(stream);
    }
    if (version >= kFixedSectionVersion) {
        DbFixedSection fixed;
        ReadFixedSection(stream, fixed);
    }
    if (version >= kNeedlePlanVersion && !stream.Error())
        ndlLoadPlan(stream, *this);
    if (stream.Error())
        return false;
    RecomputeIdCounter(readCounter);
    return true;
}

// Runs the whole writer, without a preview, on a memory stream over the given block, or over none
// when block is null. A failure to open or write gives 0.
uint32_t ZvDbDrawing::MeasureStream(void* block, uint32_t size)
{
    CYqStream stream;
    stream.Init();
    if (block ? !stream.OpenMemory(size, block) : !stream.OpenMemory(1, nullptr))
        return 0;
    if (!WriteStream(stream, {}))
        return 0;
    return stream.ByteCount() + kZvdSignatureBytes;
}
