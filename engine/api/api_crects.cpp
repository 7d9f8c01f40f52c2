// The clipping rectangles of a drawing's model space: clearing, adding, dividing, walking,
// finding by number, the active one, deleting, and saving what lies inside the active one as a
// drawing of polylines, and rendering one into a bitmap file from a drawing window. Each export
// checks its drawing or window (error code 1 or 0); the rectangle handles are looked up quietly.
#include "engine/annotations/ann_crect.h"
#include "engine/api/api_block.h"
#include "engine/api/api_frame.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_window.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Manages the clipping rectangles of a drawing for a host and writes what they enclose to files.
// The exports that change or walk the rectangles get the model space from ModelSpace, and those
// given a rectangle's handle look it up in that block with FindClipRect. The active rectangle is
// state of the drawing: zvCRectsActive sets it, and zvCRectsSave needs one set beforehand.
// zvCRectsBitmap starts from a window instead and draws the extents of the rectangle it is given.
ZvDbBlock* ModelSpace(ZVHANDLE hDrw)
{
    ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
    // Relies on the model space being the first block of the table.
    return drawing ? drawing->Blocks().FirstBlock() : nullptr;
}

// A clipping rectangle of the drawing's model space, or null.
ZvDbClipRect* FindClipRect(const ZvDbBlock& model, ZVHANDLE hCRect)
{
    ZvDbClipRect* rect = annAsClipRect(apiFindEntity(hCRect, kEntTypeClipRect));
    // Comparing the block's address turns away a rectangle that is live but belongs to another
    // drawing or block.
    return rect && rect->Block() == &model ? rect : nullptr;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvCRectsClear(ZVHANDLE hDrw)
{
    return apiGuard(0, [&] {
        ZvDbBlock* model = ModelSpace(hDrw);
        if (!model)
            return 0;
        annClearClipRects(*model);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsAdd(ZVHANDLE hDrw, int32_t ID, double Lef, double Bot, double Width,
                                            double Height)
{
    return apiGuard(0, [&] {
        ZvDbBlock* model = ModelSpace(hDrw);
        // A negative ID wraps, -1 to 4294967295. zvCRectsGetWithID casts the same way, so the host
        // finds the rectangle by the ID it gave.
        const auto number = static_cast<uint32_t>(ID);
        // The comparisons are negated so that NaN is refused too; a test for Width <= 0.0 would
        // let it through. A number already in use is refused, so this export never gives two
        // rectangles the same one.
        if (!model || !(Width > 0.0) || !(Height > 0.0) || annFindClipRect(*model, number))
            return 0;
        // annAddClipRect takes the centre while the host gives the lower left corner: Lef 10, Bot
        // 20, Width 40 and Height 30 give the centre (30, 35).
        ZvDbClipRect* rect = annAddClipRect(*model, {Lef + Width / 2.0, Bot + Height / 2.0}, Width, Height, 0.0);
        if (!rect)
            return 0;
        rect->StoreNumber(number);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsDivide(ZVHANDLE hDrw, int32_t NumX, int32_t NumY, int32_t bClearExist)
{
    return apiGuard(0, [&] {
        ZvDbBlock* model = ModelSpace(hDrw);
        // A grid that is refused clears nothing first.
        if (!model || !annClipRectGridFits(NumX, NumY))
            return 0;
        // Without bClearExist the grid joins the rectangles already there.
        if (bClearExist)
            annClearClipRects(*model);
        return annDivideClipRects(*model, NumX, NumY);
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCRectsGetFirst(ZVHANDLE hDrw)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* model = ModelSpace(hDrw);
        return model ? apiEntityHandle(annGetFirstClipRect(*model)) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCRectsGetNext(ZVHANDLE hDrw, ZVHANDLE hCRect)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* model = ModelSpace(hDrw);
        const ZvDbClipRect* rect = model ? FindClipRect(*model, hCRect) : nullptr;
        // Answers 0 at the end of the walk and also for a handle not found in this model space. A
        // host that deletes while walking must therefore fetch the next handle before it deletes
        // the current one.
        return rect ? apiEntityHandle(rect->GetNext()) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCRectsGetWithID(ZVHANDLE hDrw, int32_t ID)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbBlock* model = ModelSpace(hDrw);
        return model ? apiEntityHandle(annFindClipRect(*model, static_cast<uint32_t>(ID))) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvCRectsGetActive(ZVHANDLE hDrw)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const ZvDbDrawing* drawing = apiCheckDrawing(hDrw);
        return drawing ? apiEntityHandle(drawing->ActiveClipRect()) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsActive(ZVHANDLE hDrw, ZVHANDLE hCRect)
{
    return apiGuard(0, [&] {
        ZvDbBlock* model = ModelSpace(hDrw);
        if (!model)
            return 0;
        // Handle 0 means no active rectangle and counts as success. It is caught before the
        // lookup, where a handle that is not found answers 0 and leaves the active one as it was.
        if (hCRect == 0) {
            model->Drawing().SetActiveClipRect(nullptr);
            return 1;
        }
        ZvDbClipRect* rect = FindClipRect(*model, hCRect);
        if (!rect)
            return 0;
        model->Drawing().SetActiveClipRect(rect);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsDelete(ZVHANDLE hDrw, ZVHANDLE hCRect)
{
    return apiGuard(0, [&] {
        ZvDbBlock* model = ModelSpace(hDrw);
        ZvDbClipRect* rect = model ? FindClipRect(*model, hCRect) : nullptr;
        return rect && annDeleteClipRect(*model, *rect) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsSave(ZVHANDLE hDrw, ZVHANDLE, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        const ZvDbBlock* model = ModelSpace(hDrw);
        const ZvDbEntity* active = model ? model->Drawing().ActiveClipRect() : nullptr;
        const std::u16string_view name = apiText(szFileName);
        if (!active || name.empty())
            return 0;
        // A temporary drawing takes the clipped copy and is destroyed on return; the host's model
        // space is only read.
        ZvDbDrawing part;
        part.InitNew();
        if (!annCopyClippedTo(*active, *model, part))
            return 0;
        return part.Save(nullptr, name, {}, 0) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvCRectsBitmap(ZVHANDLE hZvWnd, ZVHANDLE hCRect, const ZVCHAR* szFileName,
                                               double PixelSize)
{
    return apiGuard(0, [&] {
        ZvWindow* window = apiCheckWindow(hZvWnd);
        if (!window)
            return 0;
        const ZvDbClipRect* rect = annAsClipRect(apiFindEntity(hCRect, kEntTypeClipRect));
        const std::u16string fileName(apiText(szFileName));
        // A NaN pixel size already fails the comparison, but infinity is greater than 0 and needs
        // the isfinite test.
        if (!rect || fileName.empty() || !(PixelSize > 0.0) || !std::isfinite(PixelSize))
            return 0;
        return window->RasterizeToFile(rect->Extents(), fileName, true, true, PixelSize) ? 1 : 0;
    });
}
