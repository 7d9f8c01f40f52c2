// The paint images a host keeps in the process-wide list: deleted, loaded, copied, made anew,
// written pixel by pixel, walked, found by identifier, mirrored, turned, greyed, resampled, and
// the clip outline of a turned image as a new point buffer. None needs a paint.
#include "engine/api/api_guard.h"
#include "engine/api/api_ptbuf.h"
#include "engine/api/api_text.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The image of a handle when it is one of the list.
CPaintImage* ListedImage(ZVHANDLE hImage)
{
    // An image outside the process-wide list is refused just like a handle that resolves to no
    // image, so the exports below need only one null test.
    CPaintImage* image = apiHandleGet<CPaintImage>(hImage);
    return wndPaintImageListed(image) ? image : nullptr;
}

CYqList& Images()
{
    return wndState().paintImages;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageDelete(ZVHANDLE hImage)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        // A host that deletes while walking the list must fetch the next handle first, because
        // zvPaint_ImageGetNext gives 0 for an image that is no longer listed.
        return image && Images().Delete(image) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageLoad(ZVHANDLE hImage, const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image)
            return 0;
        // An empty name means loading again from the image's own file name. The text is copied
        // into a string of its own, so it does not depend on the stored name that SetFileName
        // replaces below.
        const std::u16string name(apiText(szFileName).empty() ? std::u16string_view(image->FileName())
                                                              : apiText(szFileName));
        // Loading goes into a temporary, so a missing or unreadable file leaves the image's
        // present picture and name as they were.
        CYqDib loaded;
        if (name.empty() || !loaded.Load(name) || !image->dib.Copy(loaded))
            return 0;
        image->SetFileName(name);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageCopy(ZVHANDLE hImage, ZVHANDLE hImageDest)
{
    return apiGuard(0, [&] {
        const CPaintImage* source = ListedImage(hImage);
        CPaintImage* dest = ListedImage(hImageDest);
        if (!source || !dest)
            return 0;
        // Copying an image onto itself counts as success and never reaches Copy with the same
        // object on both sides.
        if (source == dest)
            return 1;
        if (!dest->dib.Copy(source->dib))
            return 0;
        // The name goes along with the pixels, so a later zvPaint_ImageLoad without a name reads
        // the source's file for the copy too.
        dest->SetFileName(source->FileName());
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageCreate(ZVHANDLE hImage, int32_t Width, int32_t Height)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image)
            return 0;
        // The old picture is dropped before the size is checked, so a refused size still costs the
        // image its pixels. The file name stays.
        image->dib.Free();
        // The comparison is signed, so negative sides are refused here, before the casts to
        // unsigned would make them huge.
        if (Width < static_cast<int32_t>(kDibMinSide) || Height < static_cast<int32_t>(kDibMinSide))
            return 0;
        // Rows of 24 bits padded to 4 bytes must fit in 32 bits altogether.
        const uint64_t stride = (static_cast<uint64_t>(Width) * 3 + 3) / 4 * 4;
        // A width of 5 takes 15 bytes, padded to 16. At 40000 x 40000 the rows take 120000 bytes
        // each, 4.8 billion in all, which is refused. The 64-bit product cannot overflow for any
        // two int32_t sides.
        if (stride * static_cast<uint64_t>(Height) > std::numeric_limits<uint32_t>::max())
            return 0;
        // Create takes the height before the width. The depth of 24 is the one
        // zvPaint_ImageSetPixel accepts.
        if (!image->dib.Create(static_cast<uint32_t>(Height), static_cast<uint32_t>(Width), 24, {}, false))
            return 0;
        image->dib.header.biXPelsPerMeter = kDibPelsPerMeter;
        image->dib.header.biYPelsPerMeter = kDibPelsPerMeter;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageSetPixel(ZVHANDLE hImage, int32_t X, int32_t Y, int32_t R, int32_t G,
                                                      int32_t B)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image || image->dib.Bits() != 24 || X < 0 || Y < 0)
            return 0;
        // The casts keep the low 8 bits of each colour part: 256 becomes 0 and -1 becomes 255.
        return image->dib.SetPixelRgb(static_cast<uint32_t>(X), static_cast<uint32_t>(Y), static_cast<uint8_t>(R),
                                      static_cast<uint8_t>(G), static_cast<uint8_t>(B))
                   ? 1
                   : 0;
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetFirst()
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const auto* first = static_cast<const CPaintImage*>(Images().First());
        return first ? first->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetNext(ZVHANDLE hImage)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const CPaintImage* image = ListedImage(hImage);
        const auto* next = image ? static_cast<const CPaintImage*>(image->Next()) : nullptr;
        return next ? next->Handle() : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetByID(int32_t Id)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // When several images share an identifier, the first in list order is returned.
        for (const CYqObject* o = Images().First(); o; o = o->Next()) {
            if (o->id == wndPaintId(Id))
                return static_cast<const CPaintImage*>(o)->Handle();
        }
        return ZVHANDLE{0};
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageFlip(ZVHANDLE hImage, int32_t bHor, int32_t bVert)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image)
            return 0;
        // Both flags together amount to a half turn; with neither, the call changes nothing and
        // still returns 1.
        if (bHor != 0)
            image->dib.FlipHorizontal();
        if (bVert != 0)
            image->dib.FlipVertical();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageRotate(ZVHANDLE hImage, double Angle)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        // A zero angle returns 0 just as a bad handle does, with the picture untouched.
        if (!image || Angle == 0.0 || !std::isfinite(Angle))
            return 0;
        image->dib.Rotate(Angle);
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageGray(ZVHANDLE hImage)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image)
            return 0;
        // An 8-bit image is left as it is, and the call still reports success.
        if (image->dib.Bits() != 8)
            image->dib.ConvertToGray();
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvPaint_ImageResize(ZVHANDLE hImage, int32_t NewWidth, int32_t NewHeight,
                                                    int32_t ResizeFilter)
{
    return apiGuard(0, [&] {
        CPaintImage* image = ListedImage(hImage);
        if (!image || NewWidth <= 1 || NewHeight <= 1)
            return 0;
        return image->dib.Resize(static_cast<uint32_t>(NewWidth), static_cast<uint32_t>(NewHeight), ResizeFilter)
                   ? 1
                   : 0;
    });
}

// The corners of the image about the origin, turned, as fractions of their turned box.
extern "C" ZVAPI ZVHANDLE ZVCALL zvPaint_ImageGetPtbuf(ZVHANDLE hImage, double RotAngle)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const CPaintImage* image = ListedImage(hImage);
        if (!image || RotAngle == 0.0 || !std::isfinite(RotAngle))
            return ZVHANDLE{0};
        const double w = image->dib.Width() / 2.0;
        const double h = image->dib.Height() / 2.0;
        // The corners go round the outline in order, so joining the points one after the other
        // never crosses the image.
        std::array<CGePoint, 4> corners{CGePoint{-w, -h}, CGePoint{-w, h}, CGePoint{w, h}, CGePoint{w, -h}};
        const double c = std::cos(RotAngle);
        const double s = std::sin(RotAngle);
        // The box starts inside out, so the first corner replaces all four limits.
        CGeRect box{1e300, 1e300, -1e300, -1e300};
        for (CGePoint& p : corners) {
            // Both coordinates are computed before p is assigned; setting p.x first would spoil
            // p.y.
            p = {p.x * c - p.y * s, p.x * s + p.y * c};
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.bottom = std::min(box.bottom, p.y);
            box.top = std::max(box.top, p.y);
        }
        CPtsBuffer* buffer = apiPtbufNew();
        if (!buffer)
            return ZVHANDLE{0};
        const double bw = box.right - box.left;
        const double bh = box.top - box.bottom;
        CGePolyline& points = buffer->Edit();
        for (const CGePoint& p : corners) {
            // A square image turned by a quarter of pi gives about (0.5, 0), (0, 0.5), (0.5, 1)
            // and (1, 0.5). The clamp removes rounding beyond 0 to 1, and a box without extent
            // gives 0 instead of a division by zero.
            const double fx = bw > 0.0 ? std::clamp((p.x - box.left) / bw, 0.0, 1.0) : 0.0;
            const double fy = bh > 0.0 ? std::clamp((p.y - box.bottom) / bh, 0.0, 1.0) : 0.0;
            points.AddVertex(CGePoint{fx, fy}, 0, 0.0, 0.0);
        }
        return buffer->Handle();
    });
}
