// The recent-files exports over the engine's one list: no handles, and the error code is left as
// it was.
#include "engine/api/api_drawing.h"
#include "engine/api/api_engine.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_files.h"

#include <algorithm>
#include <span>

namespace {

CMruList& Mru()
{
    // The list lives in the engine object, so the exports here share one state: what zvMru_Load
    // reads is what later calls look up and what zvMru_Save writes.
    return apiEngine().mru;
}

void PutReal(double* out, double value)
{
    // A null pointer skips just that one value, so a host may ask zvMru_GetViewRect for only some
    // of the edges.
    if (out)
        *out = value;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvMru_EnableFileExt(const ZVCHAR* szFileExt)
{
    return apiGuard(0, [&] {
        const std::u16string_view extension = apiText(szFileExt);
        // An empty extension is not an entry of its own: it empties the set of allowed extensions
        // and counts as success.
        if (extension.empty()) {
            Mru().ClearAllowed();
            return 1;
        }
        return Mru().AllowExtension(extension) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_Load(const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        // The name is tested first, so an empty one never reaches Load and the current list stays
        // as it was.
        return !name.empty() && Mru().Load(name) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_Save(void)
{
    return apiGuard(0, [&] { return Mru().Save() ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_AddFile(const ZVCHAR* szFileName, int32_t bFileHasView)
{
    return apiGuard(0, [&] {
        const std::u16string_view name = apiText(szFileName);
        if (name.empty())
            return 0;
        Mru().AddFile(name, bFileHasView != 0);
        // The answer comes from a fresh lookup under the host's own name, not from the pointer
        // AddFile returns, so 1 means that this name finds an entry.
        return Mru().Find(name) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_SetImage(const ZVCHAR* szFileName, const void* pImage, intptr_t ImageSize)
{
    return apiGuard(0, [&] {
        // The size is signed. Zero and negative values must be refused before the cast to size_t,
        // which would turn -1 into a huge length.
        if (!pImage || ImageSize <= 0)
            return 0;
        const std::span<const uint8_t> image(static_cast<const uint8_t*>(pImage), static_cast<size_t>(ImageSize));
        return Mru().SetPreview(apiText(szFileName), image) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_HasImage(const ZVCHAR* szFileName)
{
    return apiGuard(0, [&] { return Mru().HasPreview(apiText(szFileName)) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_SetViewRect(const ZVCHAR* szFileName, double Xmin, double Ymin, double Xmax,
                                                  double Ymax)
{
    return apiGuard(0, [&] { return Mru().SetView(apiText(szFileName), Xmin, Ymin, Xmax, Ymax) ? 1 : 0; });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_GetViewRect(const ZVCHAR* szFileName, double* pXmin, double* pYmin,
                                                  double* pXmax, double* pYmax)
{
    return apiGuard(0, [&] {
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
        double top = 0.0;
        // A listed file without a view holds the empty rectangle.
        const bool stored = Mru().GetView(apiText(szFileName), left, bottom, right, top) &&
                            (left != 0.0 || bottom != 0.0 || right != 0.0 || top != 0.0);
        // All four outputs are written even on failure, as zeros. One edge other than 0 is enough
        // to count as a view: 0, 0, 10, 0 answers 1.
        if (!stored)
            left = bottom = right = top = 0.0;
        PutReal(pXmin, left);
        PutReal(pYmin, bottom);
        PutReal(pXmax, right);
        PutReal(pYmax, top);
        return stored ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvMru_Dialog(uintptr_t hWndOwner, uintptr_t /*hSmallIcon*/, ZVCHAR* szFileName,
                                             int32_t BufSize)
{
    return apiGuard(0, [&] {
        // Emptied before the dialog opens, so a cancelled dialog or a name that does not fit
        // leaves an empty string and not the host's old text.
        if (szFileName && BufSize > 0)
            szFileName[0] = 0;
        std::u16string chosen;
        const YqWindowRef owner = hWndOwner ? static_cast<YqWindowRef>(hWndOwner) : apiActiveWindow();
        if (dlgRecentFiles(chosen, 0, kApiRecentIcon, owner) != kIdOk)
            return 0;
        // The name and its terminator must fit: a cut name would open another file.
        if (!szFileName || BufSize <= 0 || chosen.size() >= static_cast<size_t>(BufSize))
            return 0;
        // The test above leaves room for the terminator, which the copy does not include: a
        // BufSize of 10 takes names of up to 9 units.
        std::copy(chosen.begin(), chosen.end(), reinterpret_cast<char16_t*>(szFileName));
        szFileName[chosen.size()] = 0;
        return 1;
    });
}
