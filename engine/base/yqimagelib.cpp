// The binding of the image library: functions looked up by the names the library exports, the
// handing over of images in both directions, and the image dialogs' filter texts.
#include "engine/base/yqimagelib.h"

#include "engine/base/base_state.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqdynlib.h"
#include "engine/base/yqutf8.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the image library at run time and lets bitmaps be read, saved, resized, rotated and
// flipped through it. yqLoadImageLibrary builds the path, Open binds the functions, and Install
// hands the object to the base state, which owns it, and registers it for the bitmap class. An
// operation on a bitmap copies it into a library image with ToLibrary, calls the library and takes
// the result back with FromLibrary; loading needs only the second half and saving only the first.
// The dialogs' filter texts share one buffer in the base state.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int32_t kLibImageTypeBitmap = 1; // the library's plain bitmap; others hold no DIB rows
constexpr int32_t kQuantizeWu = 0;
constexpr size_t kLibFolderUnits = 230; // the engine's folder is cut to this before the file name

struct LibImage; // the library's own bitmap, opaque

// The library's file functions take wide names on Windows and narrow (UTF-8) names elsewhere.
#if defined(_WIN32)
using LibChar = wchar_t;
constexpr const char* kGetFileType = "FreeImage_GetFileTypeU";
constexpr const char* kGetFifFromFilename = "FreeImage_GetFIFFromFilenameU";
constexpr const char* kLoad = "FreeImage_LoadU";
constexpr const char* kSave = "FreeImage_SaveU";
std::wstring LibName(std::u16string_view name)
{
    return std::wstring(name.begin(), name.end());
}
#else
using LibChar = char;
constexpr const char* kGetFileType = "FreeImage_GetFileType";
constexpr const char* kGetFifFromFilename = "FreeImage_GetFIFFromFilename";
constexpr const char* kLoad = "FreeImage_Load";
constexpr const char* kSave = "FreeImage_Save";
std::string LibName(std::u16string_view name)
{
    return yqWideToUtf8(name);
}
#endif

// The bitmap class reaches this object through IYqImageLibrary; Open and Close are not used
// through that interface, so the unload code casts back to this type. An operation whose main
// library function was not found returns false.
class CYqImageLib final : public IYqImageLibrary {
public:
    bool Open(std::u16string_view path);
    void Close();

    bool LoadViaLibrary(CYqDib& image, std::u16string_view fileName) override;
    bool SaveViaLibrary(const CYqDib& image, std::u16string_view fileName) override;
    bool ResizeViaLibrary(const CYqDib& source, int32_t filter, CYqDib& dest, uint32_t width,
                          uint32_t height) override;
    bool RotateViaLibrary(const CYqDib& source, CYqDib& dest, double angle) override;
    bool FlipViaLibrary(CYqDib& image, bool vertical) override;

private:
    // Releases a library image when it goes, also on every failure path.
    struct Held {
        const CYqImageLib* lib = nullptr;
        LibImage* image = nullptr;
        Held(const CYqImageLib& owner, LibImage* made) : lib(&owner), image(made) {}
        // A null image is accepted, so the result of a library call can be wrapped at once and
        // tested afterwards.
        ~Held()
        {
            if (image && lib->unload)
                lib->unload(image);
        }
        // A copy would unload the same image a second time.
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };

    // A new library image holding the bitmap's rows (bottom row first) and, with the palette
    // flag, its palette; null when that cannot be made.
    LibImage* ToLibrary(const CYqDib& source, bool withPalette) const;
    // The library image's header, palette and rows as a bitmap; false for a depth or layout
    // that the bitmap does not take.
    bool FromLibrary(LibImage* image, CYqDib& dest) const;

    CYqDynLib library;
    // The pointers start null, are filled by Open and are tested before each call. They point into
    // the loaded library and must not be used after it is closed.
    void (*initialise)(int32_t) = nullptr;
    void (*deinitialise)() = nullptr;
    int32_t (*getFileType)(const LibChar*, int32_t) = nullptr;
    int32_t (*getFifFromFilename)(const LibChar*) = nullptr;
    int32_t (*supportsReading)(int32_t) = nullptr;
    LibImage* (*load)(int32_t, const LibChar*, int32_t) = nullptr;
    int32_t (*save)(int32_t, LibImage*, const LibChar*, int32_t) = nullptr;
    void* (*getInfoHeader)(LibImage*) = nullptr;
    uint8_t* (*getBits)(LibImage*) = nullptr;
    void* (*getPalette)(LibImage*) = nullptr;
    uint32_t (*getPitch)(LibImage*) = nullptr;
    int32_t (*getImageType)(LibImage*) = nullptr;
    void (*unload)(LibImage*) = nullptr;
    LibImage* (*allocate)(int32_t, int32_t, int32_t, uint32_t, uint32_t, uint32_t) = nullptr;
    uint32_t (*getColorsUsed)(LibImage*) = nullptr;
    LibImage* (*colorQuantize)(LibImage*, int32_t) = nullptr;
    LibImage* (*rescale)(LibImage*, int32_t, int32_t, int32_t) = nullptr;
    LibImage* (*rotate)(LibImage*, double, const void*) = nullptr;
    int32_t (*flipHorizontal)(LibImage*) = nullptr;
    int32_t (*flipVertical)(LibImage*) = nullptr;
};

// F is deduced from the member passed in, so the member's declaration alone decides the type the
// exported function is called with; nothing checks it against the library.
template <class F>
void Find(const CYqDynLib& library, F& function, const char* name)
{
    function = yqDynLibFunction<F>(library, name);
}

// Fails only when the library itself cannot be opened. A function that is not found does not stop
// the loading; the operations test for it later.
bool CYqImageLib::Open(std::u16string_view path)
{
    if (!library.Open(path))
        return false;
    Find(library, initialise, "FreeImage_Initialise");
    Find(library, deinitialise, "FreeImage_DeInitialise");
    Find(library, getFileType, kGetFileType);
    Find(library, getFifFromFilename, kGetFifFromFilename);
    Find(library, supportsReading, "FreeImage_FIFSupportsReading");
    Find(library, load, kLoad);
    Find(library, save, kSave);
    Find(library, getInfoHeader, "FreeImage_GetInfoHeader");
    Find(library, getBits, "FreeImage_GetBits");
    Find(library, getPalette, "FreeImage_GetPalette");
    Find(library, getPitch, "FreeImage_GetPitch");
    Find(library, getImageType, "FreeImage_GetImageType");
    Find(library, unload, "FreeImage_Unload");
    Find(library, allocate, "FreeImage_Allocate");
    Find(library, getColorsUsed, "FreeImage_GetColorsUsed");
    Find(library, colorQuantize, "FreeImage_ColorQuantize");
    Find(library, rescale, "FreeImage_Rescale");
    Find(library, rotate, "FreeImage_Rotate");
    Find(library, flipHorizontal, "FreeImage_FlipHorizontal");
    Find(library, flipVertical, "FreeImage_FlipVertical");
    // Runs before the object is installed, so no bitmap operation reaches the library earlier.
    if (initialise)
        initialise(1);
    return true;
}

void CYqImageLib::Close()
{
    // The library's own clean-up is code inside the library, so it has to run before the library
    // is closed.
    if (library.Loaded() && deinitialise)
        deinitialise();
    library.Close();
}

// The caller owns the returned image and wraps it in Held.
LibImage* CYqImageLib::ToLibrary(const CYqDib& source, bool withPalette) const
{
    // unload is required here too, because the image must be released again when its rows do not
    // fit.
    if (source.Empty() || !allocate || !getBits || !unload)
        return nullptr;
    const uint32_t bits = source.Bits();
    const uint32_t h = source.Height();
    LibImage* made = allocate(int32_t(source.Width()), int32_t(h), int32_t(bits), 0, 0, 0);
    if (!made)
        return nullptr;
    uint8_t* rows = getBits(made);
    // The library's rows must have the bitmap's own padding, or the copy would run past them.
    if (!rows || (getPitch && getPitch(made) != source.Stride())) {
        unload(made);
        return nullptr;
    }
    for (uint32_t r = 0; r < h; ++r) {
        // Library row 0 is the bottom row. For a top-down bitmap of 3 rows, library rows 0, 1 and
        // 2 take bitmap rows 2, 1 and 0; otherwise the order is the same.
        const uint32_t from = source.TopDown() ? h - 1 - r : r;
        std::memcpy(rows + size_t(r) * source.Stride(), source.Row(from), source.Stride());
    }
    if (withPalette && bits <= 8 && getPalette && getColorsUsed) {
        // The count is limited by the library image's table, by the depth and by the bitmap's own
        // table: a 4-bit image copies at most 16 entries.
        const uint32_t n = std::min({getColorsUsed(made), uint32_t{1} << bits, kDibPaletteMax});
        if (void* palette = getPalette(made))
            std::memcpy(palette, source.palette.data(), size_t(n) * sizeof(YqRgbQuad));
    }
    return made;
}

// Checks the library's header, then builds one block of header, palette and rows and lets
// LoadFromInfoBlock read it. The library image stays with the caller.
bool CYqImageLib::FromLibrary(LibImage* image, CYqDib& dest) const
{
    if (!image || !getInfoHeader || !getBits)
        return false;
    if (getImageType && getImageType(image) != kLibImageTypeBitmap)
        return false;
    const void* info = getInfoHeader(image);
    const uint8_t* rows = getBits(image);
    if (!info || !rows)
        return false;
    YqBitmapInfoHeader header;
    // Copied out, because the fields are corrected below and the library's own header must stay as
    // it is.
    std::memcpy(&header, info, kDibInfoHeaderSize);
    const uint32_t bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // The lowest 32-bit height is refused because std::abs has no positive value for it.
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
        return false;
    const uint32_t w = uint32_t(header.biWidth);
    const uint32_t h = uint32_t(std::abs(header.biHeight));
    const uint32_t stride = yqDibStride(bits, w);
    // All rows are copied in one piece further down, so the library's pitch must equal the
    // bitmap's stride exactly.
    if (stride == 0 || (getPitch && getPitch(image) != stride))
        return false;
    // Multiplied in 64 bits so that a large width and height cannot wrap round and slip under the
    // limit.
    const uint64_t size = uint64_t{stride} * h;
    if (size > kDibMaxPixelBytes)
        return false;
    // The palette is capped as in the BMP readers: the depth's entries at most, whatever
    // biClrUsed claims.
    uint32_t entries = 0;
    if (bits <= 8) {
        const uint32_t full = uint32_t{1} << bits;
        // A biClrUsed of 0 stands for the full table. At 8 bits, 0 gives 256 entries, 16 gives 16
        // and 300 is cut to 256.
        entries = std::min(header.biClrUsed ? header.biClrUsed : full, full);
    }
    const void* palette = entries ? (getPalette ? getPalette(image) : nullptr) : nullptr;
    if (entries && !palette)
        return false;
    // These fields must describe the block built here and not the library's memory, since
    // LoadFromInfoBlock gets nothing else to go by. Width, height and depth stay as the library
    // gave them.
    header.biSize = kDibInfoHeaderSize;
    header.biCompression = kDibCompressionNone;
    header.biSizeImage = uint32_t(size);
    header.biClrUsed = entries;
    header.biClrImportant = std::min(header.biClrImportant, entries);
    std::vector<uint8_t> block(kDibInfoHeaderSize + size_t(entries) * 4 + size_t(size));
    std::memcpy(block.data(), &header, kDibInfoHeaderSize);
    if (entries)
        std::memcpy(block.data() + kDibInfoHeaderSize, palette, size_t(entries) * 4);
    // The rows follow the palette directly: with 256 entries they start 1024 bytes after the
    // header, and without a palette right after it.
    std::memcpy(block.data() + kDibInfoHeaderSize + size_t(entries) * 4, rows, size_t(size));
    return dest.LoadFromInfoBlock(block);
}

bool CYqImageLib::LoadViaLibrary(CYqDib& image, std::u16string_view fileName)
{
    // Emptied before any check, so an early refusal does not leave the previous picture in place.
    image.Free();
    if (!load || !supportsReading)
        return false;
    const auto name = LibName(fileName);
    // The file's content is asked first and its name only when the content tells nothing, so a PNG
    // file named with a jpg extension is still read as PNG.
    int32_t format = getFileType ? getFileType(name.c_str(), 0) : kImageFormatNone;
    if (format == kImageFormatNone && getFifFromFilename)
        format = getFifFromFilename(name.c_str());
    if (format == kImageFormatNone || !supportsReading(format))
        return false;
    // A failed load gives null, which FromLibrary refuses.
    const Held loaded(*this, load(format, name.c_str(), 0));
    return FromLibrary(loaded.image, image);
}

bool CYqImageLib::SaveViaLibrary(const CYqDib& image, std::u16string_view fileName)
{
    // The format comes from the extension alone; a name with an unknown one is refused before
    // anything is copied.
    const int32_t format = yqImageSaveFormat(fileName);
    if (format == kImageFormatNone || !save)
        return false;
    const Held made(*this, ToLibrary(image, true));
    if (!made.image)
        return false;
    const auto name = LibName(fileName);
    // GIF stores palette pictures, so an image of another depth is first reduced to a palette
    // copy. If the library returns no copy, the save fails. Both library images are released on
    // return, the reduced one first.
    if (format == kImageFormatGif && image.Bits() != 8) {
        if (!colorQuantize)
            return false;
        const Held quantised(*this, colorQuantize(made.image, kQuantizeWu));
        return quantised.image && save(format, quantised.image, name.c_str(), 0) != 0;
    }
    return save(format, made.image, name.c_str(), 0) != 0;
}

bool CYqImageLib::ResizeViaLibrary(const CYqDib& source, int32_t filter, CYqDib& dest, uint32_t width,
                                   uint32_t height)
{
    const int32_t libFilter = yqImageLibFilter(filter);
    // The library takes signed 32-bit sizes, so a larger width or height would turn negative in
    // the casts below.
    if (libFilter < 0 || !rescale || width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    const Held made(*this, ToLibrary(source, true));
    if (!made.image)
        return false;
    const Held scaled(*this, rescale(made.image, int32_t(width), int32_t(height), libFilter));
    // Collected in a local bitmap, so dest is not touched until the library's result has been
    // accepted.
    CYqDib result;
    return FromLibrary(scaled.image, result) && dest.Copy(result);
}

bool CYqImageLib::RotateViaLibrary(const CYqDib& source, CYqDib& dest, double angle)
{
    // An infinite or not-a-number angle is refused before it reaches the library.
    if (!rotate || !std::isfinite(angle))
        return false;
    const Held made(*this, ToLibrary(source, true));
    if (!made.image)
        return false;
    // The angle arrives in radians and the library wants degrees: 1.5707963 becomes about 90.
    const Held turned(*this, rotate(made.image, angle * kDegreesPerRadian, nullptr));
    CYqDib result;
    return FromLibrary(turned.image, result) && dest.Copy(result);
}

// Unlike resizing and rotating, the library flips its image in place, so the same library image is
// read back. Only rows are written to the bitmap, at the very end; its header and palette stay,
// and a failure before that leaves it unchanged.
bool CYqImageLib::FlipViaLibrary(CYqDib& image, bool vertical)
{
    const auto flip = vertical ? flipVertical : flipHorizontal;
    if (!flip)
        return false;
    const Held made(*this, ToLibrary(image, true));
    if (!made.image || !flip(made.image))
        return false;
    CYqDib result;
    // The rows are copied back by the bitmap's own height and stride, so a result of another size
    // cannot be used.
    if (!FromLibrary(made.image, result) || result.Width() != image.Width() || result.Height() != image.Height())
        return false;
    // Back in the image's own row order.
    for (uint32_t r = 0; r < image.Height(); ++r) {
        // The reverse of the order used in ToLibrary: in a top-down bitmap of 3 rows, row 0 takes
        // result row 2.
        const uint32_t from = image.TopDown() ? image.Height() - 1 - r : r;
        std::memcpy(image.Row(r), result.Row(from), image.Stride());
    }
    return true;
}

// Gives ownership to the base state and registers a plain pointer for the bitmaps. It returns true
// so that the loader can chain it after Open.
bool Install(std::unique_ptr<CYqImageLib> lib)
{
    BaseState& state = baseState();
    // The pointer must be taken before the move, which leaves lib empty.
    yqSetImageLibrary(lib.get());
    state.loadedImageLibrary = std::move(lib);
    return true;
}

const char16_t* SetFilterText(std::u16string_view text)
{
    auto& buffer = baseState().imageFilterBuffer;
    // One unit is kept for the terminating zero; a text that does not fit is cut.
    const size_t n = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = u'\0';
    return buffer.data();
}

constexpr std::u16string_view kBmpFilter = u"Windows bitmap  (*.bmp)|*.bmp";

} // namespace

int32_t yqImageLibFilter(int32_t filterCode)
{
    // The library numbers its filters differently: code 1 (bilinear) becomes 2, code 2 (B-spline)
    // becomes 3 and code 3 (bicubic) becomes 1.
    static constexpr std::array<int32_t, 6> kLibFilters = {0, 2, 3, 1, 4, 5};
    // Must come before the lookup, where a negative code cast to size_t would become a huge index.
    if (filterCode < kImageFilterFirst || filterCode > kImageFilterLast)
        return -1;
    return kLibFilters[size_t(filterCode)];
}

int32_t yqImageSaveFormat(std::u16string_view fileName)
{
    // The comparisons below are exact, against lower-case extensions without a dot.
    std::u16string ext;
    if (!yqGetFileExt(fileName, &ext))
        return kImageFormatNone;
    if (ext == u"bmp")
        return kImageFormatBmp;
    if (ext == u"png")
        return kImageFormatPng;
    if (ext == u"gif")
        return kImageFormatGif;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jif" || ext == u"jpe")
        return kImageFormatJpeg;
    if (ext == u"tif" || ext == u"tiff")
        return kImageFormatTiff;
    return kImageFormatNone;
}

bool yqLoadImageLibraryFrom(std::u16string_view fullPath)
{
    // The path is not compared: asking for another library while one is loaded still returns true
    // and changes nothing.
    if (baseState().loadedImageLibrary)
        return true;
    auto lib = std::make_unique<CYqImageLib>();
    // When Open fails, Install is skipped and the new object is destroyed on return, so the base
    // state stays as it was.
    return lib->Open(fullPath) && Install(std::move(lib));
}

bool yqLoadImageLibrary()
{
#if defined(_WIN32)
    const auto& folder = apiState().apiEngineFolder;
    // The view runs up to the first zero unit, so the folder must be filled in and terminated
    // before this call.
    const std::u16string_view engineFolder(folder.data());
    // At most 230 units of folder and the 14 of the separator and file name give a path of 244
    // units at most.
    const std::u16string path =
        std::u16string(engineFolder.substr(0, std::min(engineFolder.size(), kLibFolderUnits))) + u"\\FreeImage.dll";
#else
    const std::u16string path = yqSystemLibraryPath(u"libfreeimage.so.3");
#endif
    return yqLoadImageLibraryFrom(path);
}

void yqUnloadImageLibrary()
{
    BaseState& state = baseState();
    if (!state.loadedImageLibrary)
        return;
    // Cleared only if it still points to this object; another library registered in the meantime
    // stays. It is done before closing, so the bitmaps keep no pointer to an object about to be
    // destroyed.
    if (state.imageLibrary == state.loadedImageLibrary.get())
        state.imageLibrary = nullptr;
    // Install stores a CYqImageLib here, which makes the cast valid. Close must be called
    // explicitly before the reset, since the class has no destructor of its own to end the
    // library's use.
    static_cast<CYqImageLib*>(state.loadedImageLibrary.get())->Close();
    state.loadedImageLibrary.reset();
}

bool yqImageLibraryLoaded()
{
    // Asks for the registered interface and not for loadedImageLibrary, so a library registered by
    // other means counts too.
    return yqImageLibrary() != nullptr;
}

const char16_t* yqImageOpenFilter()
{
    if (!yqImageLibraryLoaded())
        return SetFilterText(kBmpFilter);
    // The blanks stand inside the pattern list of the first entry, between its groups of patterns;
    // that list ends only at the next bar.
    const std::u16string gap(31, u' ');
    std::u16string text = u"All image files|*.bmp;*.cut;*.dds;*.exr;*.g3;*.gif;*.hdr;*.ico;*.iff;*.lbm;" + gap +
                          u"*.j2k;*.j2c;*.jng;*.jp2;*.jpg;*.jpeg;*.jif;*.jpe;*.koa;*.mng;" + gap +
                          u"*.pbm;*.pcd;*.pcx;*.pfm;*.pgm;*.pct;*.pict;*.pic;*.png;*.ppm;*.psd;" + gap +
                          u"*.ras;*.raw;*.sgi;*.tga;*.targa;*.tif;*.tiff;*.wbmp;*.xbm;*.xpm|";
    static constexpr std::array<std::u16string_view, 35> kEntries = {
        u"Windows or OS/2 Bitmap File (*.BMP)|*.bmp|",
        u"Dr. Halo (*.CUT)|*.cut|",
        u"DirectDraw Surface (*.DDS)|*.dds|",
        u"ILM OpenEXR (*.EXR)|*.exr|",
        u"Raw Fax format CCITT G3 (*.G3)|*.g3|",
        u"Graphics Interchange Format (*.GIF)|*.gif|",
        u"High Dynamic Range (*.HDR)|*.hdr|",
        u"Windows Icon (*.ICO)|*.ico|",
        u"Amiga IFF (*.IFF, *.LBM)|*.iff;*.lbm|",
        u"JPEG-2000 codestream (*.J2K, *.J2C)|*.j2k;*.j2c|",
        u"JPEG Network Graphics (*.JNG)|*.jng|",
        u"JPEG-2000 File Format (*.JP2)|*.jp2|",
        u"Independent JPEG Group (*.JPG, *.JIF, *.JPEG, *.JPE)|*.jpg;*.jpeg;*.jif;*.jpe|",
        u"Commodore 64 Koala format (*.KOA)|*.koa|",
        u"Multiple Network Graphics (*.MNG)|*.mng|",
        u"Portable Bitmap (ASCII) (*.PBM)|*.pbm|",
        u"Portable Bitmap (BINARY) (*.PBM)|*.pbm|",
        u"Kodak PhotoCD (*.PCD)|*.pcd|",
        u"Zsoft Paintbrush PCX bitmap format (*.PCX)|*.pcx|",
        u"Portable Floatmap (*.PFM)|*.pfm|",
        u"Portable Graymap (ASCII) (*.PGM)|*.pgm|",
        u"Portable Graymap (BINARY) (*.PGM)|*.pgm|",
        u"Macintosh PICT (*.PCT, *.PICT, *.PIC)|*.pct;*.pict;*.pic|",
        u"Portable Network Graphics (*.PNG)|*.png|",
        u"Portable Pixelmap (ASCII) (*.PPM)|*.ppm|",
        u"Portable Pixelmap (BINARY) (*.PPM)|*.ppm|",
        u"Adobe Photoshop (*.PSD)|*.psd|",
        u"Sun Rasterfile (*.RAS)|*.ras|",
        u"RAW camera image (*.RAW)|*.raw|",
        u"Silicon Graphics SGI image format (*.SGI)|*.sgi|",
        u"Truevision Targa files (*.TGA, *.TARGA)|*.tga;*.targa|",
        u"Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|",
        u"Wireless Bitmap (*.WBMP)|*.wbmp|",
        u"X11 Bitmap Format (*.XBM)|*.xbm|",
        u"X11 Pixmap Format (*.XPM)|*.xpm|",
    };
    // Each entry brings its own closing bar, so they can be joined without a separator.
    for (const std::u16string_view entry : kEntries)
        text += entry;
    return SetFilterText(text);
}

const char16_t* yqImageSaveFilter(bool bmpOnly)
{
    if (bmpOnly || !yqImageLibraryLoaded())
        return SetFilterText(kBmpFilter);
    std::u16string text(kBmpFilter);
    // kBmpFilter has no closing bar, so this text starts with one. The patterns offered here are
    // ones yqImageSaveFormat recognises; a new format has to be added in both places.
    text += u"|Portable Network Graphics (*.PNG)|*.png|Graphics Interchange Format (*.GIF)|*.gif|"
            u"JPEG (*.JPG, *.JIF, *.JPEG, *.JPE)|*.jpg;*.jpeg;*.jif;*.jpe|"
            u"Tagged Image File Format (*.TIF, *.TIFF)|*.tif;*.tiff|";
    return SetFilterText(text);
}

bool CYqDib::RotateViaLibrary(CYqDib& dest, double angle) const
{
    IYqImageLibrary* library = yqImageLibrary();
    // A bitmap cannot be rotated into itself here; Rotate makes a copy for that.
    return library && &dest != this && library->RotateViaLibrary(*this, dest, angle);
}

bool CYqDib::Rotate(double angle)
{
    // No turn needs no library, so this succeeds even when none is installed.
    if (angle == 0.0)
        return true;
    if (!yqImageLibrary())
        return false;
    CYqDib copy;
    // The copy serves as the source and this bitmap as the destination, which keeps the two apart.
    // If the library fails, this bitmap has not been written yet.
    return copy.Copy(*this) && copy.RotateViaLibrary(*this, angle);
}

bool CYqDib::FlipHorizontal()
{
    IYqImageLibrary* library = yqImageLibrary();
    // False without a library or for an empty bitmap; there is no flipping code of the engine's
    // own to fall back on here.
    return library && !Empty() && library->FlipViaLibrary(*this, false);
}

bool CYqDib::FlipVertical()
{
    IYqImageLibrary* library = yqImageLibrary();
    return library && !Empty() && library->FlipViaLibrary(*this, true);
}
