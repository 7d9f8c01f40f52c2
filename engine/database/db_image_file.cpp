// ZvDbImage's record in the drawing file, the writer and the reader side by side: the file name,
// the size, then the blank depth or the embedded picture packed by zlib, and the trailer of
// versions 61 to 64.
#include "engine/database/db_image.h"

#include "engine/base/yqcompress.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// The packed block's lead: unpacked size, packed size.
inline constexpr uint32_t kImagePackLead = 8;

std::unique_ptr<uint8_t[]> Buffer(size_t size)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[std::max<size_t>(size, 1)]);
}

} // namespace

bool ZvDbImage::SaveEmbedded(CYqStream& stream) const
{
    const uint32_t size = dib->SaveToMemory({}, false);
    std::unique_ptr<uint8_t[]> image = size > 0 && size <= kImagePictureBytesMax ? Buffer(size) : nullptr;
    // zlib's own bound, so that the packed form always fits, however little the picture packs.
    const uint64_t bound = yqCompressBound(size);
    std::unique_ptr<uint8_t[]> packed = image && bound > 0 ? Buffer(static_cast<size_t>(bound)) : nullptr;
    if (!packed || dib->SaveToMemory({image.get(), size}, false) != size) {
        stream.SetError();
        return false;
    }
    const int64_t length =
        yqCompress({image.get(), size}, {packed.get(), static_cast<size_t>(bound)}, kImagePackLevel);
    if (length <= 0 || length > INT32_MAX) {
        stream.SetError();
        return false;
    }
    stream.WriteI32(static_cast<int32_t>(size));
    stream.WriteI32(static_cast<int32_t>(length));
    stream.Write(packed.get(), static_cast<size_t>(length));
    return !stream.Error();
}

bool ZvDbImage::Save(CYqStream& stream) const
{
    // An embedded record always holds its picture (Unload refuses it); one without would write a
    // form no reader takes.
    const bool embedded = (flags & kImageFlagBlank) == 0 && (flags & kImageFlagEmbedded) != 0;
    const bool has = dib && !dib->Empty();
    if (embedded && !has) {
        stream.SetError();
        return false;
    }
    if (!SaveCommon(stream))
        return false;
    stream.WriteString(fileName);
    stream.WriteU16(has ? static_cast<uint16_t>(std::min<uint32_t>(dib->Width(), UINT16_MAX)) : 0);
    stream.WriteU16(has ? static_cast<uint16_t>(std::min<uint32_t>(dib->Height(), UINT16_MAX)) : 0);
    if (flags & kImageFlagBlank)
        stream.WriteU8(has ? static_cast<uint8_t>(dib->Bits()) : 0);
    else if (embedded)
        SaveEmbedded(stream);
    return !stream.Error();
}

bool ZvDbImage::LoadEmbedded(CYqStream& stream)
{
    const int32_t size = stream.ReadI32();
    const int32_t length = stream.ReadI32();
    // Sizes are checked before anything is made: the packed bytes must be there, the picture
    // within the cap.
    if (stream.Error() || size <= 0 || length <= 0 || static_cast<uint32_t>(size) > kImagePictureBytesMax ||
        static_cast<uint32_t>(length) > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    std::vector<uint8_t> packed;
    packed.resize(kImagePackLead + static_cast<size_t>(length));
    for (uint32_t i = 0; i < 4; ++i) {
        packed[i] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i));
        packed[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
    }
    if (!stream.Read(packed.data() + kImagePackLead, static_cast<size_t>(length)))
        return false;
    auto made = std::make_unique<CYqDib>();
    if (!yqLoadPackedDib(packed, *made) || made->Empty()) {
        FreeDib();
        return false;
    }
    dib = std::move(made);
    flags |= kImageFlagFound | kImageFlagLoaded;
    return true;
}

bool ZvDbImage::Load(CYqStream& stream)
{
    fileName.clear();
    FreeDib();
    width = height = 0;
    flags &= ~(kImageFlagLoaded | kImageFlagBlank | kImageFlagChanged);
    if (!LoadCommon(stream))
        return false;
    flags &= ~kImageFlagChanged;
    ZvDbDrawing& drw = Drawing();
    drw.readCounter = std::max(drw.readCounter, id);
    // A file name the setter takes is one the reader takes.
    if (!stream.ReadString(fileName, kImageFileNameMax + 1))
        return false;
    width = stream.ReadI16();
    height = stream.ReadI16();
    if (stream.Error())
        return false;
    if (flags & kImageFlagBlank) {
        const int32_t bits = stream.ReadU8();
        if (stream.Error())
            return false;
        const bool none = width == 0 && height == 0 && bits == 0;
        if (!none) {
            const int32_t w = width;
            const int32_t h = height;
            // A blank record keeps only its size and depth; the sides and the pixel block are
            // checked against the cap before the bitmap is made.
            const std::u16string stored = fileName;
            if (!InitBlank(w, h, bits)) {
                stream.SetError();
                return false;
            }
            fileName = stored;
        }
    } else if (flags & kImageFlagEmbedded) {
        if (!LoadEmbedded(stream))
            return false;
    } else {
        flags &= ~(kImageFlagFound | kImageFlagLoaded);
    }
    const int32_t version = stream.FileVersion();
    if (version >= kImageTrailerFirstVersion && version <= kImageTrailerLastVersion) {
        stream.ReadU8();
        stream.ReadI32();
    }
    return !stream.Error();
}
