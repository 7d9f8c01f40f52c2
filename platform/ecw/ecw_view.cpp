// The image layer's five functions over EcwRaster: views are objects of the layer, known by the
// addresses handed out, so an address the layer did not hand out is refused rather than used.
#include "platform/ecw/ecw_view.h"

#include "platform/ecw/ecw_raster.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The layer names no datum or projection of its own.
constexpr const char* kEcwRawText = "RAW";

// One open view, whose address is the handle given to the caller. Until NCSSetFileView succeeds
// rows is empty, so reading a line gives kEcwErrRead.
struct EcwView {
    EcwRaster raster;
    EcwLayerFileInfo info{};
    // The view set last: the world rows and columns each delivered line and pixel comes from.
    std::vector<uint32_t> rows;
    std::vector<uint32_t> columns;
    size_t nextLine = 0;
};

// Owns every open view through the raw pointers in live. The lock guards the set alone, not the
// views in it.
struct EcwViews {
    EcwViews() = default;
    EcwViews(const EcwViews&) = delete;
    EcwViews& operator=(const EcwViews&) = delete;
    // Views a program left open go with it.
    ~EcwViews()
    {
        for (EcwView* v : live)
            delete v;
    }
    std::mutex lock;
    std::set<EcwView*> live;
};

EcwViews& EcwLiveViews()
{
    static EcwViews views;
    return views;
}

// Compares addresses without following the handle, so null or a foreign pointer is simply not
// found. The lock ends on return, so a view must not be closed while another call still uses it.
EcwView* EcwFind(void* handle)
{
    EcwViews& views = EcwLiveViews();
    const std::lock_guard<std::mutex> held(views.lock);
    const auto it = views.live.find(static_cast<EcwView*>(handle));
    return it == views.live.end() ? nullptr : *it;
}

// Nearest pixel: the centre of each of `count` delivered pixels over `first` .. `last`.
std::vector<uint32_t> EcwSamples(uint32_t first, uint32_t last, uint32_t count)
{
    std::vector<uint32_t> out(count);
    const uint64_t span = uint64_t(last) - first + 1;
    // For 0 .. 9 and a count of 4 this gives 1, 3, 6 and 8; for 0 .. 1 and 4 it repeats pixels as
    // 0, 0, 1, 1. The product needs 64 bits: 2^17 times a span of 2^24 is 2^41.
    for (uint32_t i = 0; i < count; ++i)
        out[i] = first + uint32_t(std::min<uint64_t>((2 * uint64_t(i) + 1) * span / (2 * uint64_t(count)), span - 1));
    return out;
}

} // namespace

extern "C" int32_t NCSOpenFileViewW(const char16_t* fileName, void** view, void*)
{
    if (!fileName || !view)
        return kEcwErrArgument;
    *view = nullptr;
    auto made = std::make_unique<EcwView>();
    // On failure the half-made view is freed on return and the caller's handle stays null.
    const int32_t status = made->raster.Open(std::u16string(fileName));
    if (status != kEcwOk)
        return status;
    const EcwLayout& layout = made->raster.Layout();
    made->info = {layout.columns,         layout.rows,           uint16_t(layout.bands), 1, 0,
                  layout.georef.cellX,    layout.georef.cellY,   layout.georef.originX,
                  layout.georef.originY,  kEcwRawText,           kEcwRawText};
    EcwViews& views = EcwLiveViews();
    const std::lock_guard<std::mutex> held(views.lock);
    *view = made.get();
    // Ownership passes to the set here; NCSCloseFileViewEx or the end of the program deletes the
    // view.
    views.live.insert(made.release());
    return kEcwOk;
}

extern "C" int32_t NCSCloseFileViewEx(void* view, int32_t)
{
    EcwViews& views = EcwLiveViews();
    // Declared outside the locked block, so the view is destroyed and its file closed after the
    // lock is released, and other calls don't wait for it.
    std::unique_ptr<EcwView> gone;
    {
        const std::lock_guard<std::mutex> held(views.lock);
        const auto it = views.live.find(static_cast<EcwView*>(view));
        if (it == views.live.end())
            return kEcwErrHandle;
        // The pointer is taken before the erase, which invalidates the iterator.
        gone.reset(*it);
        views.live.erase(it);
    }
    return kEcwOk;
}

// The answer points into the view itself, so it is valid only until the view is closed.
extern "C" int32_t NCSGetViewFileInfo(void* view, EcwLayerFileInfo** info)
{
    EcwView* v = EcwFind(view);
    if (!v)
        return kEcwErrHandle;
    if (!info)
        return kEcwErrArgument;
    *info = &v->info;
    return kEcwOk;
}

// The rectangle includes its last column and row. The band list is checked but not kept: lines
// carry three bytes a pixel whatever it names. A refused call leaves the earlier view and its
// position as they were.
extern "C" int32_t NCSSetFileView(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t firstColumn,
                                  uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, uint32_t width,
                                  uint32_t height)
{
    EcwView* v = EcwFind(view);
    if (!v)
        return kEcwErrHandle;
    const EcwLayout& layout = v->raster.Layout();
    if (!bands || bandCount == 0 || bandCount > layout.bands)
        return kEcwErrView;
    for (uint32_t i = 0; i < bandCount; ++i)
        if (bands[i] >= layout.bands)
            return kEcwErrView;
    // These checks keep every sample inside the raster, and a width or height of 0 from becoming a
    // division by zero in EcwSamples.
    if (firstColumn > lastColumn || firstRow > lastRow || lastColumn >= layout.columns || lastRow >= layout.rows ||
        width == 0 || height == 0 || width > kEcwMaxViewSide || height > kEcwMaxViewSide)
        return kEcwErrView;
    v->columns = EcwSamples(firstColumn, lastColumn, width);
    v->rows = EcwSamples(firstRow, lastRow, height);
    // Setting a view, even the same one, starts again at its first line.
    v->nextLine = 0;
    return kEcwOk;
}

// Delivers the next line of the view set last. The buffer must hold 3 bytes for each pixel of the
// view's width; its size can't be checked here.
extern "C" int32_t NCSReadViewLineBGR(void* view, uint8_t* line)
{
    EcwView* v = EcwFind(view);
    if (!v)
        return kEcwErrHandle;
    if (!line)
        return kEcwErrArgument;
    if (v->nextLine >= v->rows.size())
        return kEcwErrRead;
    // The position moves on before the read, so after a failed read the next call takes the
    // following line.
    const uint32_t row = v->rows[v->nextLine++];
    return v->raster.ReadRow(row, v->columns, std::span(line, v->columns.size() * 3)) ? kEcwOk : kEcwErrRead;
}

extern "C" void* EcwLayerSymbol(const char* name)
{
    struct Entry {
        const char* name;
        void* address;
    };
    // Copies the bytes of the function pointer, since C++ does not guarantee a cast from function
    // to object pointer; the assertion makes sure both have the same size.
    const auto address = [](auto function) {
        void* out = nullptr;
        static_assert(sizeof(function) == sizeof(out));
        std::memcpy(&out, &function, sizeof out);
        return out;
    };
    const Entry entries[] = {
        {"NCSOpenFileViewW", address(&NCSOpenFileViewW)},
        {"NCSCloseFileViewEx", address(&NCSCloseFileViewEx)},
        {"NCSGetViewFileInfo", address(&NCSGetViewFileInfo)},
        {"NCSSetFileView", address(&NCSSetFileView)},
        {"NCSReadViewLineBGR", address(&NCSReadViewLineBGR)},
    };
    // Names must match exactly, case included; a null name matches nothing.
    for (const Entry& e : entries)
        if (name && std::strcmp(name, e.name) == 0)
            return e.address;
    return nullptr;
}
