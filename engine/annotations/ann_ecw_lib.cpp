// The ECW library's binding: the library loaded by full path from a folder, its five functions
// looked up by name on first use, the view operations and the reading of a rectangle.
#include "engine/annotations/ann_ecw_lib.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqdynlib.h"
#include "engine/base/yqenglish.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// The library's information block, as it lays it out.
struct EcwLibInfoBlock {
    // The order and types follow the library's memory layout, so no field may be moved, widened or
    // added here. The five fields ahead of the doubles fill 4 + 4 + 2 + 2 + 4 = 16 bytes, so the
    // first double needs no padding.
    uint32_t sizeX;
    uint32_t sizeY;
    uint16_t bands;
    uint16_t compressionRate;
    int32_t cellUnits;
    double cellIncrementX;
    double cellIncrementY;
    double originX;
    double originY;
    const char* datum;
    const char* projection;
};

using EcwOpenFn = int32_t (*)(const char16_t*, void**, void*);
using EcwCloseFn = int32_t (*)(void*, int32_t);
using EcwInfoFn = int32_t (*)(void*, EcwLibInfoBlock**);
using EcwSetViewFn = int32_t (*)(void*, uint32_t, const uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                 uint32_t);
using EcwReadLineFn = int32_t (*)(void*, uint8_t*);

// The most bands a view lists.
constexpr int32_t kEcwMaxBands = 256;

// Two switches make three states: nothing loaded, loaded but a function missing, and loaded and
// ready. The middle one lasts until entEcwFreeLibrary, since the load calls return early once
// loaded is set.
struct EcwBinding {
    CYqDynLib library;
    // A library is loaded (or symbols were bound): the next load answers at once.
    bool loaded = false;
    bool ready = false;
    EcwOpenFn open = nullptr;
    EcwCloseFn close = nullptr;
    EcwInfoFn info = nullptr;
    EcwSetViewFn setView = nullptr;
    EcwReadLineFn readLine = nullptr;
    // Null until entEcwSetCaptionSource sets it. Letting go of the library keeps it, so a later
    // binding still has its caption.
    std::u16string (*caption)() = nullptr;
};

EcwBinding& EcwBound()
{
    static EcwBinding binding;
    return binding;
}

// The address is copied byte by byte because an object pointer does not convert portably to a
// function pointer. A symbol not found stays null, which EcwBind tests.
template <class F>
F EcwSymbol(const EcwSymbolLookup& lookup, const char* name)
{
    void* const address = lookup(name);
    F function = nullptr;
    static_assert(sizeof(function) == sizeof(address));
    if (address)
        __builtin_memcpy(&function, &address, sizeof function);
    return function;
}

// Looks the five functions up in their order; the first one missing is told, once, and leaves
// the library unusable.
bool EcwBind(const EcwSymbolLookup& lookup)
{
    EcwBinding& b = EcwBound();
    // Set before the lookups, so a library with a missing function also counts as loaded and its
    // message is not shown again at the next use.
    b.loaded = true;
    b.ready = false;
    b.open = EcwSymbol<EcwOpenFn>(lookup, "NCSOpenFileViewW");
    b.close = EcwSymbol<EcwCloseFn>(lookup, "NCSCloseFileViewEx");
    b.info = EcwSymbol<EcwInfoFn>(lookup, "NCSGetViewFileInfo");
    b.setView = EcwSymbol<EcwSetViewFn>(lookup, "NCSSetFileView");
    b.readLine = EcwSymbol<EcwReadLineFn>(lookup, "NCSReadViewLineBGR");
    const std::array<std::pair<bool, std::u16string_view>, 5> found{{
        {b.open != nullptr, u"NCSOpenFileView"},
        {b.close != nullptr, u"NCSCloseFileViewEx"},
        {b.info != nullptr, u"NCSGetViewFileInfo"},
        {b.setView != nullptr, u"NCSSetFileView"},
        {b.readLine != nullptr, u"NCSReadViewLineBGR"},
    }};
    for (const auto& [present, function] : found)
        if (!present) {
            const std::u16string caption = b.caption ? b.caption() : std::u16string(u"Zorvik");
            yqMessageBox(0, yqLangFormat(u"LIB_NOFUNC", {u"s"}, {function}), caption, kMbOk | kMbIconError);
            return false;
        }
    b.ready = true;
    return true;
}

void EcwInfoText(const char* text, std::array<char16_t, kEcwInfoTextUnits>& out)
{
    // Cleared first, so a null text gives an all-zero array and nothing of an earlier text
    // remains.
    out.fill(0);
    if (!text)
        return;
    // The library's texts end at their first zero; a longer one is cut.
    const std::string_view s(text, std::find(text, text + kEcwInfoTextUnits * 4, '\0') - text);
    yqAnsiToWide(s, out);
}

} // namespace

bool entEcwLoadLibrary()
{
    return entEcwLoadLibraryFrom(apiState().apiEngineFolder.data());
}

bool entEcwLoadLibraryFrom(std::u16string_view folder)
{
    EcwBinding& b = EcwBound();
    if (b.loaded)
        return true;
    b.ready = false;
    std::u16string path(folder);
    // The separator follows the folder's own style: "C:\cad" gets a backslash, "/opt/cad" a slash,
    // and a folder that already ends in one gets none.
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += path.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
    path += kEcwLibraryFile;
    // An empty folder is refused because the path would be the bare file name. After a failure
    // loaded stays false, so the next call tries again.
    if (folder.empty() || !b.library.Open(path))
        return false;
    // The result is dropped on purpose: true from here means loaded, and entEcwReady tells whether
    // all five functions were found.
    EcwBind([&b](const char* name) { return b.library.Symbol(name); });
    return true;
}

bool entEcwBindSymbols(const EcwSymbolLookup& lookup)
{
    EcwBinding& b = EcwBound();
    if (b.loaded)
        return true;
    EcwBind(lookup);
    return true;
}

bool entEcwReady()
{
    return EcwBound().ready;
}

// Views must be closed before this. Afterwards ready is false and entEcwCloseView does nothing
// with them.
void entEcwFreeLibrary()
{
    EcwBinding& b = EcwBound();
    b.library.Close();
    b.loaded = false;
    b.ready = false;
    b.open = nullptr;
    b.close = nullptr;
    b.info = nullptr;
    b.setView = nullptr;
    b.readLine = nullptr;
}

void entEcwSetCaptionSource(std::u16string (*caption)())
{
    EcwBound().caption = caption;
}

void* entEcwOpenView(std::u16string_view fileName)
{
    EcwBinding& b = EcwBound();
    if (!b.ready || fileName.empty())
        return nullptr;
    // A string view need not end in a zero, which the library's function expects, so the name is
    // copied.
    const std::u16string name(fileName);
    void* view = nullptr;
    if (b.open(name.c_str(), &view, nullptr) != 0)
        return nullptr;
    return view;
}

void entEcwCloseView(void* view)
{
    EcwBinding& b = EcwBound();
    if (view && b.ready)
        b.close(view, 0);
}

bool entEcwGetFileInfo(void* view, ZvEcwFileInfo& info)
{
    EcwBinding& b = EcwBound();
    // The library hands back a pointer to its block. The numbers and texts are copied out below,
    // and nothing here frees it.
    EcwLibInfoBlock* block = nullptr;
    if (!b.ready || !view || b.info(view, &block) != 0 || !block)
        return false;
    info = {};
    // Rows come from the vertical size and columns from the horizontal one; swapping them would
    // turn the image's proportions.
    info.rows = block->sizeY;
    info.columns = block->sizeX;
    info.originX = block->originX;
    info.originY = block->originY;
    info.cellSizeX = block->cellIncrementX;
    info.cellSizeY = block->cellIncrementY;
    info.cellUnits = block->cellUnits;
    EcwInfoText(block->datum, info.datum);
    EcwInfoText(block->projection, info.projection);
    info.compressionRate = block->compressionRate;
    info.bands = block->bands;
    return true;
}

bool entEcwReadView(void* view, uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t wantedWidth,
                    uint32_t wantedHeight, uint32_t lineBytes, std::span<uint8_t> buffer, uint32_t& width,
                    uint32_t& height)
{
    EcwBinding& b = EcwBound();
    ZvEcwFileInfo info;
    if (!b.ready || buffer.empty() || !entEcwGetFileInfo(view, info))
        return false;
    if (x1 > x2 || y1 > y2 || info.bands <= 0 || info.bands > kEcwMaxBands)
        return false;
    // The view asks for every band in file order: an image of 3 bands lists 0, 1, 2.
    std::vector<uint32_t> bands(static_cast<size_t>(info.bands));
    std::iota(bands.begin(), bands.end(), 0u);
    // The size is never enlarged here: columns 100 to 299 with 500 wanted give 200. A span over
    // the full 32-bit range wraps to 0 and is refused below.
    width = std::min(wantedWidth, x2 - x1 + 1);
    height = std::min(wantedHeight, y2 - y1 + 1);
    // Counted in 64 bits so that large sizes cannot wrap past the test. A width of 10 needs at
    // least 30 bytes a line.
    if (width == 0 || height == 0 || uint64_t(lineBytes) < uint64_t(width) * 3 ||
        uint64_t(lineBytes) * height > buffer.size())
        return false;
    if (b.setView(view, uint32_t(bands.size()), bands.data(), x1, y1, x2, y2, width, height) != 0)
        return false;
    // The library writes a whole line of the view; a few bytes more are room for its own rounding.
    std::vector<uint8_t> line(size_t(lineBytes) + 8);
    for (uint32_t row = 0; row < height; ++row) {
        if (b.readLine(view, line.data()) != 0)
            return false;
        std::copy_n(line.begin(), lineBytes, buffer.begin() + std::ptrdiff_t(height - 1 - row) * lineBytes);
    }
    return true;
}
