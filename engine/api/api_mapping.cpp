// Quad mappings and correction grids through the interface: objects the host creates and deletes,
// reached by handle (a deleted one is refused), a grid's read-only properties 1862 to 1869, and
// the grid a drawing window shows. None of these changes the error code, but for the window
// check of zvGridSetView.
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_paint.h"
#include "engine/api/api_props.h"
#include "engine/api/api_window.h"
#include "engine/geometry/ge_grid.h"
#include "engine/geometry/ge_quad.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_window.h"

#include <memory>
#include <unordered_map>

namespace {

// The interface's own holders, so that the kernel's objects stay plain values.
class ApiQuad {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::Quad;
    using HandleClass = ApiQuad;
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    CGeQuad quad;

private:
    mutable ApiHandleReg handleReg;
};

class ApiGrid {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::CorrectionGrid;
    using HandleClass = ApiGrid;
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    CGeGrid grid;

private:
    mutable ApiHandleReg handleReg;
};

template <class T> std::unordered_map<const T*, std::unique_ptr<T>>& Live()
{
    static std::unordered_map<const T*, std::unique_ptr<T>> objects;
    return objects;
}

template <class T> ZVHANDLE Create()
{
    auto made = std::make_unique<T>();
    const ZVHANDLE handle = made->Handle();
    if (handle == 0)
        return 0;
    const T* key = made.get();
    Live<T>().emplace(key, std::move(made));
    return handle;
}

template <class T> bool Delete(ZVHANDLE handle)
{
    T* found = apiHandleGet<T>(handle);
    return found && Live<T>().erase(found) == 1;
}

CGeQuad* FindQuad(ZVHANDLE hQuad)
{
    ApiQuad* q = apiHandleGet<ApiQuad>(hQuad);
    return q ? &q->quad : nullptr;
}

CGeGrid* FindGrid(ZVHANDLE hGrid)
{
    ApiGrid* g = apiHandleGet<ApiGrid>(hGrid);
    return g ? &g->grid : nullptr;
}

// Takes the grid away from every window that shows it.
void DetachFromWindows(const CGeGrid* grid)
{
    apiForEachWindow([grid](ZvWindow& window) {
        if (window.nodeGrid == grid) {
            window.nodeGrid = nullptr;
            window.nodeGridMode = 0;
        }
    });
}

void SetOut(double* p, double value)
{
    if (p)
        *p = value;
}

constexpr int32_t kGridXMin = 1862;
constexpr int32_t kGridXMax = 1863;
constexpr int32_t kGridYMin = 1864;
constexpr int32_t kGridYMax = 1865;
constexpr int32_t kGridW = 1866;
constexpr int32_t kGridH = 1867;
constexpr int32_t kGridCellsX = 1868;
constexpr int32_t kGridCellsY = 1869;

} // namespace

CGeGrid* apiFindGrid(ZVHANDLE hGrid)
{
    return FindGrid(hGrid);
}

// Read only.
bool apiGridProp(ApiHandle handle, int32_t id, int32_t, bool put)
{
    const CGeGrid* grid = FindGrid(handle);
    if (!grid || put)
        return false;
    ApiValueRegisters& r = apiRegisters();
    const CGeRect& rect = grid->rect;
    switch (id) {
    case kGridXMin: r.real = rect.left; return true;
    case kGridXMax: r.real = rect.right; return true;
    case kGridYMin: r.real = rect.bottom; return true;
    case kGridYMax: r.real = rect.top; return true;
    case kGridW: r.real = rect.right - rect.left; return true;
    case kGridH: r.real = rect.top - rect.bottom; return true;
    case kGridCellsX:
        r.integer = static_cast<int32_t>(grid->columns);
        r.real = r.integer;
        return true;
    case kGridCellsY:
        r.integer = static_cast<int32_t>(grid->rows);
        r.real = r.integer;
        return true;
    default: return false;
    }
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvQuadCreate(void)
{
    return apiGuard(ZVHANDLE{0}, [] { return Create<ApiQuad>(); });
}

extern "C" ZVAPI int32_t ZVCALL zvQuadDelete(ZVHANDLE hQuad)
{
    return apiGuard(0, [&] { return Delete<ApiQuad>(hQuad) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvQuadSet(ZVHANDLE hQuad, double x0, double y0, double x1, double y1, double x2,
                                          double y2, double x3, double y3)
{
    return apiGuard(0, [&] {
        CGeQuad* quad = FindQuad(hQuad);
        return quad && quad->Set({x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvQuadTransXYtoUV(ZVHANDLE hQuad, double X, double Y, double* pU, double* pV)
{
    return apiGuard(0, [&] {
        const CGeQuad* quad = FindQuad(hQuad);
        double u = 0.0;
        double v = 0.0;
        const bool done = quad && quad->XYtoUV(X, Y, u, v);
        SetOut(pU, u);
        SetOut(pV, v);
        return done ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvQuadTransUVtoXY(ZVHANDLE hQuad, double U, double V, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        const CGeQuad* quad = FindQuad(hQuad);
        double x = 0.0;
        double y = 0.0;
        const bool done = quad && quad->UVtoXY(U, V, x, y);
        SetOut(pX, x);
        SetOut(pY, y);
        return done ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvQuadContains(ZVHANDLE hQuad, double X, double Y)
{
    return apiGuard(0, [&] {
        const CGeQuad* quad = FindQuad(hQuad);
        return quad && quad->Contains(X, Y) ? 1 : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvGridCreate(void)
{
    return apiGuard(ZVHANDLE{0}, [] { return Create<ApiGrid>(); });
}

extern "C" ZVAPI int32_t ZVCALL zvGridDelete(ZVHANDLE hGrid)
{
    return apiGuard(0, [&] {
        const CGeGrid* grid = FindGrid(hGrid);
        if (!grid)
            return 0;
        // A window never keeps a grid that is gone.
        DetachFromWindows(grid);
        return Delete<ApiGrid>(hGrid) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridSet(ZVHANDLE hGrid, double X0, double Y0, double W, double H, int32_t Nx,
                                          int32_t Ny)
{
    return apiGuard(0, [&] {
        CGeGrid* grid = FindGrid(hGrid);
        if (!grid || Nx < 1 || Ny < 1)
            return 0;
        return grid->Set(static_cast<uint32_t>(Nx), X0, Y0, W, H, static_cast<uint32_t>(Ny)) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridSetDest(ZVHANDLE hGrid, int32_t Ix, int32_t Iy, double X, double Y)
{
    return apiGuard(0, [&] {
        CGeGrid* grid = FindGrid(hGrid);
        if (!grid)
            return 0;
        // -1 is the radial test distortion; no fixed file is read (-2 and other negatives fail).
        if (Ix == -1)
            return grid->SetDestRadial() ? 1 : 0;
        return grid->SetDestNode(X, Y, Ix, Iy) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridUpdate(ZVHANDLE hGrid)
{
    return apiGuard(0, [&] {
        CGeGrid* grid = FindGrid(hGrid);
        return grid && grid->Update() ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridTrans(ZVHANDLE hGrid, double X, double Y, double* pX, double* pY)
{
    return apiGuard(0, [&] {
        const CGeGrid* grid = FindGrid(hGrid);
        double x = X;
        double y = Y;
        const bool done = grid && grid->Trans(x, y);
        SetOut(pX, done ? x : 0.0);
        SetOut(pY, done ? y : 0.0);
        return done ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridGetNode(ZVHANDLE hGrid, int32_t bDest, int32_t Ix, int32_t Iy, double* pX,
                                              double* pY)
{
    return apiGuard(0, [&] {
        const CGeGrid* grid = FindGrid(hGrid);
        double x = 0.0;
        double y = 0.0;
        const bool done = grid && grid->GetNode(Ix, Iy, bDest != 0, x, y);
        SetOut(pX, done ? x : 0.0);
        SetOut(pY, done ? y : 0.0);
        return done ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridGetCell(ZVHANDLE hGrid, double X, double Y, int32_t* pIx, int32_t* pIy)
{
    return apiGuard(0, [&] {
        const CGeGrid* grid = FindGrid(hGrid);
        uint32_t column = 0;
        uint32_t row = 0;
        const bool done = grid && grid->GetCell(X, Y, column, row);
        if (pIx)
            *pIx = done ? static_cast<int32_t>(column) : 0;
        if (pIy)
            *pIy = done ? static_cast<int32_t>(row) : 0;
        return done ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvGridSetView(ZVHANDLE hGrid, int32_t Mode, ZVHANDLE hZvWnd, uint32_t ColLine,
                                              uint32_t ColNode)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd, ApiWndTest::Word);
        if (!window)
            return 0;
        window->nodeGrid = nullptr;
        window->nodeGridMode = 0;
        if (hGrid == 0)
            return 1;
        CGeGrid* grid = FindGrid(hGrid);
        if (!grid || Mode <= 0)
            return 0;
        window->nodeGrid = grid;
        window->nodeGridMode = Mode;
        window->nodeGridLine = ColLine;
        window->nodeGridNode = ColNode;
        return 1;
    });
}
