// ZvDbImage: making the picture (blank, from a bitmap, from memory, from the file), unloading and
// embedding it, pixel and palette access by depth, and the image record properties 4401 to 4413.
#include "engine/database/db_image.h"

#include "engine/base/yqfileutil.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <cstring>

namespace {

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast would wrap 300 to
// 44.
uint8_t Channel(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

ZvDbImage::ZvDbImage(ZvDbDrawing& drw, std::u16string_view file) : ZvDbTableRecord(drw, kDbKindImage)
{
    SetFileName(file);
}

ZvDbImage::~ZvDbImage() = default;

CYqDib& ZvDbImage::MakeDib()
{
    if (!dib)
        dib = std::make_unique<CYqDib>();
    return *dib;
}

// Touches no flags, so the caller has to bring Found and Loaded in line; IsLoaded also tests the
// bitmap itself.
void ZvDbImage::FreeDib()
{
    dib.reset();
}

// Changes the name only: the bitmap and the flags stay, and the new name counts from the next
// Load().
void ZvDbImage::SetFileName(std::u16string_view text)
{
    fileName.assign(text.substr(0, kImageFileNameMax));
}

bool ZvDbImage::InitBlank(int32_t w, int32_t h, int32_t bits)
{
    // The name and the old bitmap go before the arguments are checked, so a refused call loses
    // them too. The stream reader therefore keeps a copy of the name and puts it back afterwards.
    fileName.clear();
    FreeDib();
    // The product is taken in 64 bits so that it cannot wrap before the comparison. At 24 bits,
    // 10,000 x 10,000 needs 300,000,000 bytes and passes the cap of 335,544,320; 12,000 x 12,000
    // needs 432,000,000 and fails.
    if (w <= 0 || h <= 0 || w > kImageBlankSideMax || h > kImageBlankSideMax || bits <= 0 ||
        uint64_t{yqDibStride(static_cast<uint32_t>(bits), static_cast<uint64_t>(w))} * static_cast<uint64_t>(h) >
            kImagePictureBytesMax)
        return false;
    auto made = std::make_unique<CYqDib>();
    // Create takes the height before the width.
    if (!made->Create(static_cast<uint32_t>(h), static_cast<uint32_t>(w), static_cast<uint32_t>(bits), {}, false))
        return false;
    dib = std::move(made);
    width = w;
    height = h;
    // The blank flag makes Load() return at once, so no file is ever searched for this picture.
    flags |= kImageFlagBlank;
    return true;
}

bool ZvDbImage::InitFromDib(const CYqDib* source)
{
    // No source counts as success, but the bitmap and the flags stay as they were.
    if (!source)
        return true;
    auto made = std::make_unique<CYqDib>();
    if (!made->Copy(*source))
        return false;
    dib = std::move(made);
    flags |= kImageFlagFound | kImageFlagLoaded;
    return true;
}

bool ZvDbImage::InitFromData(std::span<const uint8_t> data)
{
    auto made = std::make_unique<CYqDib>();
    // The size is tested first, so a block above the cap is never parsed. The record takes the new
    // bitmap only after a good read; a failure leaves the old one and its flags.
    if (data.size() > kImagePictureBytesMax || !made->LoadFromMemory(data, true, false))
        return false;
    dib = std::move(made);
    flags |= kImageFlagFound | kImageFlagLoaded;
    return true;
}

bool ZvDbImage::Load()
{
    // These pictures live in the drawing, not in a file, so the bitmap must not be dropped here.
    if (flags & (kImageFlagBlank | kImageFlagEmbedded))
        return true;
    if (flags & kImageFlagExternal)
        return false;
    // Cleared before the search, so that each failure below leaves a record that is not loaded and
    // has no bitmap.
    flags &= ~(kImageFlagFound | kImageFlagLoaded);
    FreeDib();
    const ZvDbDrawing& drw = Drawing();
    // The search gets the drawing's folder as its extra place, or the engine folder while the
    // drawing has no file name yet.
    const std::u16string extra = drw.FileName().empty() ? std::u16string(apiState().apiEngineFolder.data())
                                                        : yqFileDir(drw.FileName(), false);
    std::u16string found;
    // A path longer than the record keeps could not be found again from the drawing file.
    if (fileName.empty() || yqSearchFile(fileName, &found, extra) == kSearchNotFound ||
        found.size() > kImageFileNameMax)
        return false;
    // Found is set before the file is read: a file that exists but cannot be read leaves the
    // record found, not loaded, and with the name the search gave.
    flags |= kImageFlagFound;
    fileName = found;
    auto made = std::make_unique<CYqDib>();
    if (!made->Load(fileName) || made->Empty())
        return false;
    dib = std::move(made);
    flags |= kImageFlagLoaded | kImageFlagChanged;
    return true;
}

bool ZvDbImage::Unload()
{
    // Found is required because the picture must be readable again from its file.
    if ((flags & kImageFlagExternal) || !(flags & kImageFlagFound) || (flags & kImageFlagEmbedded))
        return false;
    // Already unloaded is a success and does not mark the record as changed.
    if (!(flags & kImageFlagLoaded))
        return true;
    FreeDib();
    // Found stays set, so a later Load() can bring the picture back and a second Unload succeeds.
    flags = (flags & ~kImageFlagLoaded) | kImageFlagChanged;
    return true;
}

// Does nothing without a loaded picture, since Save puts the stream in error for an embedded
// record that has none.
void ZvDbImage::MarkKeepInMemory()
{
    if (IsLoaded())
        flags |= kImageFlagEmbedded;
}

bool ZvDbImage::LoadDib(const CYqDib& source)
{
    // Into a bitmap of its own first: a failed copy leaves the pixels held so far.
    auto made = std::make_unique<CYqDib>();
    if (source.Empty() || !made->Copy(source))
        return false;
    dib = std::move(made);
    // Found, Loaded and the stored width and height are not updated here.
    flags |= kImageFlagChanged;
    return true;
}

bool ZvDbImage::MakeCurrent()
{
    ZvDbImageTable& table = Drawing().Images();
    table.SetCurrentById(id);
    // Reads the current record back, so the result tells whether the table really took this one.
    return table.CurrentRecord() == this;
}

bool ZvDbImage::CopyFrom(const ZvDbImage& other)
{
    ZvDbTableRecord::CopyFrom(other);
    fileName = other.fileName;
    width = other.width;
    height = other.height;
    // Without a bitmap in the other record the copy ends here as a success, and this record's own
    // bitmap is not touched.
    if (!other.dib)
        return true;
    auto made = std::make_unique<CYqDib>();
    // A failed copy keeps the old bitmap, though the common part, name and size are already the
    // other's.
    if (!made->Copy(*other.dib))
        return false;
    dib = std::move(made);
    return true;
}

bool ZvDbImage::IsRgb() const
{
    return !dib || dib->Empty() || dib->Bits() > 8;
}

// Guards the palette access of the other methods: above 0 it also proves that there is a bitmap,
// so they use dib without a test of their own.
uint32_t ZvDbImage::PaletteEntries() const
{
    if (!dib || dib->Empty())
        return 0;
    switch (dib->Bits()) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

// The pointer leads into the bitmap's own palette and ends with that bitmap, for example at Unload
// or a new Load().
YqRgbQuad* ZvDbImage::GetPalette()
{
    return PaletteEntries() > 0 ? dib->palette.data() : nullptr;
}

bool ZvDbImage::SetPixelRGB(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue)
{
    if (!dib || dib->Bits() != 24)
        return false;
    return dib->SetPixelRgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), Channel(red), Channel(green),
                            Channel(blue));
}

bool ZvDbImage::GetPixelRGB(int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue) const
{
    // Read into locals first, so the caller's values stay unchanged on failure.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    if (!dib || dib->Bits() != 24 || !dib->GetPixelRgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), r, g, b))
        return false;
    red = r;
    green = g;
    blue = b;
    return true;
}

bool ZvDbImage::SetPixelIndex(int32_t x, int32_t y, uint8_t index)
{
    // The casts let one comparison catch both ends: -1 becomes 4,294,967,295 and fails the width
    // test. Row is then indexed directly, so this test must come first.
    if (!dib || dib->Empty() || dib->Bits() != 8 || static_cast<uint32_t>(x) >= dib->Width() ||
        static_cast<uint32_t>(y) >= dib->Height())
        return false;
    dib->Row(static_cast<uint32_t>(y))[x] = index;
    return true;
}

bool ZvDbImage::GetPixelIndex(int32_t x, int32_t y, uint8_t& index) const
{
    if (!dib || dib->Empty() || dib->Bits() != 8 || static_cast<uint32_t>(x) >= dib->Width() ||
        static_cast<uint32_t>(y) >= dib->Height())
        return false;
    index = dib->Row(static_cast<uint32_t>(y))[x];
    return true;
}

bool ZvDbImage::GetPalColor(int32_t index, int32_t& red, int32_t& green, int32_t& blue) const
{
    // One unsigned comparison refuses negative indexes, those past the end and bitmaps without a
    // palette: at 4 bits 15 is the last index taken, and with 0 entries none is.
    if (static_cast<uint32_t>(index) >= PaletteEntries())
        return false;
    const YqRgbQuad& q = dib->palette[static_cast<size_t>(index)];
    red = q.red;
    green = q.green;
    blue = q.blue;
    return true;
}

bool ZvDbImage::SetPalColor(int32_t index, int32_t red, int32_t green, int32_t blue)
{
    if (static_cast<uint32_t>(index) >= PaletteEntries())
        return false;
    return dib->SetPalColor(static_cast<uint32_t>(index), Channel(red), Channel(green), Channel(blue));
}

// Properties.

bool ZvDbImage::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    const bool has = dib && !dib->Empty();
    // Addresses go to the host through the 64-bit register, null as 0. They point into what the
    // record owns, so they hold only until the bitmap is replaced or freed.
    const auto address = [&regs](const void* p) {
        regs.integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
    };
    switch (propId) {
    case kImagePropFileName:
        apiSetResultText(fileName);
        return true;
    case kImagePropSize:
        regs.integer = has ? static_cast<int32_t>(dib->Pixels().size()) : 0;
        return true;
    case kImagePropWPix:
        regs.integer = has ? static_cast<int32_t>(dib->Width()) : 0;
        return true;
    case kImagePropHPix:
        regs.integer = has ? static_cast<int32_t>(dib->Height()) : 0;
        return true;
    case kImagePropCBit:
        regs.integer = has ? static_cast<int32_t>(dib->Bits()) : 0;
        return true;
    case kImagePropRgb:
        apiSetBoolRegisters(IsRgb());
        return true;
    case kImagePropEmbedded:
        apiSetBoolRegisters((flags & kImageFlagEmbedded) != 0);
        return true;
    case kImagePropCreated:
        apiSetBoolRegisters((flags & kImageFlagBlank) != 0);
        return true;
    case kImagePropColors:
        address(GetPalette());
        return true;
    case kImagePropBits:
        address(has ? dib->Pixels().data() : nullptr);
        return true;
    case kImagePropDib:
        address(dib.get());
        return true;
    default:
        return false;
    }
}

bool ZvDbImage::PutProp(int32_t propId, int32_t valueType)
{
    // Tested ahead of the common range, because a new name has to go through the image table.
    if (propId == kRecPropName) {
        if (valueType != kApiTypeText)
            return false;
        const std::u16string text(apiResultText());
        return Drawing().Images().RenameRecord(text, *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    // For the palette and pixel properties the register holds the address of the host's block; the
    // other properties do not use it.
    const auto* source = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(regs.integer64));
    switch (propId) {
    case kImagePropFileName:
        if (valueType != kApiTypeText)
            return false;
        SetFileName(apiResultText());
        return true;
    case kImagePropEmbedded:
        if (!apiIsIntType(valueType))
            return false;
        if (regs.integer == 0) {
            // The bitmap stays, but from now on Load() reads the file again and Save no longer
            // writes the picture.
            flags &= ~kImageFlagEmbedded;
            return true;
        }
        // A record without its picture has nothing to keep: a refusal, not a success.
        MarkKeepInMemory();
        return IsLoaded();
    case kImagePropColors: {
        const uint32_t entries = PaletteEntries();
        if (entries == 0 || !source)
            return false;
        // The length comes from the depth, not from the host: its block must hold 2, 16 or 256
        // entries for 1, 4 or 8 bits.
        std::memcpy(dib->palette.data(), source, size_t{entries} * sizeof(YqRgbQuad));
        return true;
    }
    case kImagePropBits: {
        if (!dib || dib->Empty() || !source)
            return false;
        const std::span<uint8_t> pixels = dib->Pixels();
        // Copies the whole pixel block, as many bytes as kImagePropSize reports, so the host's
        // block must be at least that long and laid out in the same rows.
        std::memcpy(pixels.data(), source, pixels.size());
        return true;
    }
    default:
        return false;
    }
}
