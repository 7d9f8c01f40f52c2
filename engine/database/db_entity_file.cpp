// The common header of every entity record in the drawing file: writer and reader side by side,
// with the fields that older file versions carry or lack.
#include "engine/database/db_entity.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_kinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
inline constexpr int32_t kVersionWideFlags = 41;      // flags int32 from here, int16 before
inline constexpr int32_t kVersionOldDoublesFirst = 41; // three dropped doubles, up to 53
inline constexpr int32_t kVersionOldDoublesLast = 53;
inline constexpr int32_t kVersionOldXData = 51;        // raw extended data from here
inline constexpr int32_t kVersionOld16Bytes = 51;      // 16 dropped bytes in this version only
inline constexpr int32_t kVersionElevation = 54;
inline constexpr int32_t kVersionBit17Kept = 58;
inline constexpr int32_t kVersionOldByteFirst = 63;    // one dropped byte, up to 99
inline constexpr int32_t kVersionOldByteLast = 99;
inline constexpr int32_t kVersionEndMark = 100;        // no dropped int32 from here
inline constexpr int32_t kVersionResolution = 104;
inline constexpr int32_t kVersionFilling = 106;
inline constexpr int32_t kVersionXDataKinds = 131;
inline constexpr size_t kOld16Bytes = 16;
inline constexpr size_t kOldDoubles = 3;
// Extended data is read in pieces, so that a size that the file does not hold never allocates.
inline constexpr size_t kXDataReadChunk = 65536;

// Reads count bytes into out, growing it only as the bytes arrive.
bool ReadBytes(CYqStream& stream, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    while (out.size() < count) {
        const size_t piece = std::min(kXDataReadChunk, count - out.size());
        const size_t at = out.size();
        out.resize(at + piece);
        if (!stream.Read(out.data() + at, piece))
            return false;
    }
    return true;
}

void Skip(CYqStream& stream, size_t count)
{
    uint8_t scratch[kOld16Bytes];
    while (count > 0 && !stream.Error()) {
        const size_t piece = std::min(count, sizeof scratch);
        stream.Read(scratch, piece);
        count -= piece;
    }
}
} // namespace

bool ZvDbEntity::SaveCommon(CYqStream& stream) const
{
    const bool inDrawing = block != nullptr;
    static const DbEntitySide defaults;
    const DbEntitySide* found = FindSide();
    const DbEntitySide& side = found ? *found : defaults;
    const ZvXData* xdata = side.xdata.get();
    const ZvDbFilling* filling = side.ownFilling ? side.filling : DefaultFilling();
    // The flag tells the reader whether extended data follows, so it follows the data itself.
    const uint32_t written = (flags & ~(kEntFlagSelected | kEntFlagXData)) | (xdata ? kEntFlagXData : 0);
    stream.WriteU64(id);
    stream.WriteU64(inDrawing && layer ? layer->id : 0);
    stream.WriteU64(inDrawing && linetype ? linetype->id : 0);
    stream.WriteU32(color);
    stream.WriteFloat(side.ltScale);
    stream.WriteU32(written);
    stream.WriteI16(side.lineweight);
    stream.WriteDouble(side.elevation);
    stream.WriteI16(side.curveResolution);
    stream.WriteU64(filling ? filling->id : 0);
    stream.WriteU32(fillColor);
    stream.WriteU8(side.fillAlpha);
    stream.WriteI32(side.key);
    if (xdata) {
        stream.WriteU16(xdata->Kind());
        stream.WriteU16(xdata->SubKind());
        stream.WriteI32(xdata->Size());
        stream.Write(xdata->Data(), static_cast<size_t>(xdata->Size()));
    }
    if (!stream.Error())
        stream.WriteI32(kEntEndMark);
    return !stream.Error();
}

bool ZvDbEntity::LoadCommon(CYqStream& stream)
{
    const int32_t version = stream.FileVersion();
    ZvDbDrawing* drw = GetDrawing();

    uint64_t readId = 0;
    uint64_t layerId = 0;
    uint64_t linetypeId = 0;
    stream.ReadId64(readId);
    stream.ReadId64(layerId);
    stream.ReadId64(linetypeId);
    id = readId;
    layer = nullptr;
    linetype = nullptr;
    if (drw) {
        drw->readCounter = std::max(drw->readCounter, readId);
        layer = static_cast<ZvDbLayer*>(drw->Layers().FindById(layerId));
        if (!layer)
            layer = static_cast<ZvDbLayer*>(drw->Layers().FirstRecord());
        linetype = static_cast<ZvDbLinetype*>(drw->Linetypes().FindById(linetypeId));
        if (!linetype)
            linetype = drw->Linetypes().FindContinuous();
    }

    color = stream.ReadU32();
    float ltScale = stream.ReadFloat();
    // A scale that is no number draws nothing sensible: the default stands for it.
    if (!std::isfinite(ltScale))
        ltScale = 1.0f;
    StoreLtScale(ltScale);
    flags = version >= kVersionWideFlags ? stream.ReadU32() : stream.ReadU16();
    StoreLineweight(stream.ReadI16());
    if (version < kVersionEndMark && (flags & kEntFlagOldDropped))
        stream.ReadI32();
    StoreElevation(version >= kVersionElevation ? stream.ReadFinite() : 0.0);
    StoreCurveResolution(version >= kVersionResolution ? stream.ReadI16() : 0);
    if (version < kVersionBit17Kept)
        flags &= ~kEntFlagOldBit17;

    ZvDbFillingTable* fillings = drw ? &drw->Fillings() : nullptr;
    ZvDbFilling* firstFilling = fillings ? static_cast<ZvDbFilling*>(fillings->FirstRecord()) : nullptr;
    if (version >= kVersionFilling) {
        const uint64_t fillingId = stream.ReadU64();
        fillColor = stream.ReadU32();
        const uint8_t fillAlpha = stream.ReadU8();
        StoreFillAlpha(fillAlpha);
        ZvDbFilling* filling = nullptr;
        if (fillings) {
            filling = static_cast<ZvDbFilling*>(fillings->FindById(fillingId));
            if (!filling) {
                const auto& solid = drw->solidFillingIds;
                const bool wasSolid =
                    fillingId != 0 && std::find(solid.begin(), solid.end(), fillingId) != solid.end();
                filling = firstFilling;
                if (wasSolid && firstFilling && firstFilling->NextRecord())
                    filling = static_cast<ZvDbFilling*>(firstFilling->NextRecord());
            }
        }
        StoreFilling(filling);
        if (fillAlpha != 0 && block)
            block->alphaSwitch = true;
    } else {
        StoreFilling(firstFilling);
        fillColor = color;
        StoreFillAlpha(255);
    }
    if (version >= kVersionOldByteFirst && version <= kVersionOldByteLast)
        stream.ReadU8();
    StoreKey(stream.ReadI32());
    if (version == kVersionOld16Bytes && (flags & kEntFlagOld16Bytes))
        Skip(stream, kOld16Bytes);

    StoreXData(nullptr);
    bool hasXData = false;
    if ((flags & kEntFlagXData) && version >= kVersionOldXData && !stream.Error()) {
        uint16_t dataKind = kXDataKindOldRaw;
        uint16_t subKind = 0;
        if (version >= kVersionXDataKinds) {
            dataKind = stream.ReadU16();
            subKind = stream.ReadU16();
        }
        const int32_t size = stream.ReadI32();
        // The old form carries two bytes in front of the data that mean nothing.
        const size_t dropped = version >= kVersionXDataKinds ? 0 : 2;
        std::unique_ptr<ZvXData> xdata;
        if (stream.Error() || size < 1 || size > kXDataMaxBytes) {
            stream.SetError();
        } else if (static_cast<size_t>(size) + dropped <= stream.Remaining()) {
            // The stream holds them all: read straight into the entity's block.
            xdata = ZvXData::Make(size, dataKind, subKind);
            Skip(stream, dropped);
            if (!xdata || !stream.Read(xdata->Data(), static_cast<size_t>(size)))
                stream.SetError();
        } else {
            // A size the stream may not hold is read in pieces, so that it never allocates more
            // than the stream gives.
            std::vector<uint8_t> bytes;
            if (!ReadBytes(stream, static_cast<size_t>(size) + dropped, bytes))
                stream.SetError();
            xdata = ZvXData::Make(size, dataKind, subKind);
            if (xdata && !stream.Error())
                std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(dropped), bytes.end(), xdata->Data());
        }
        if (!stream.Error() && xdata) {
            const uint8_t* data = xdata->Data();
            if (version < kVersionXDataKinds && kind == kEntTypePoint && size >= 2 &&
                (data[0] | data[1] << 8) == kXDataOldPointMark)
                xdata->SetKind(kXDataKindPointBlocks);
            StoreXData(std::move(xdata));
            hasXData = true;
        } else {
            stream.SetError();
        }
    }
    if (hasXData)
        flags |= kEntFlagXData;
    else
        flags &= ~kEntFlagXData;

    if (version >= kVersionOldDoublesFirst && version <= kVersionOldDoublesLast)
        Skip(stream, kOldDoubles * sizeof(double));
    if (version >= kVersionEndMark)
        stream.ReadI32();

    flags &= ~(kEntFlagWork1 | kEntFlagSelected | kEntFlagMarked | kEntFlagWork2);
    return !stream.Error();
}
