// Colour texts and the index palette: no handles, and the error code is left as it was; palette
// files saved and loaded, named or asked for.
#include "engine/api/api_drawing.h"
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/database/db_color.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_color.h"
#include "engine/runtime/api_state.h"

#include <optional>
#include <string>

namespace {

// A text that does not parse counts as the foreground.
uint32_t ColorOfText(const ZVCHAR* text)
{
    // Set before parsing so that a failed parse leaves a usable colour; the result of
    // dbColorFromText is not looked at here.
    uint32_t color = kDbColorSpecial | CAD_COLOR_FOREGROUND;
    dbColorFromText(color, apiText(text), true);
    return color;
}

// The component at shift of an RGB colour; 0 for references.
int32_t RgbComponent(const ZVCHAR* text, int shift)
{
    const uint32_t color = ColorOfText(text);
    // Red sits in the lowest byte, then green, then blue: 0x332211 with a shift of 8 becomes
    // 0x3322, and the mask leaves 0x22, the green part.
    return dbColorIsSpecial(color) ? 0 : static_cast<int32_t>(color >> shift & 0xFF);
}

// Index 0, negative indices, the foreground's index and anything from kDbPaletteSize up are
// refused, so an accepted index can be used on the palette array without another test.
bool PaletteEntryChangeable(int32_t index)
{
    return index >= 1 && index < static_cast<int32_t>(kDbPaletteSize) && index != CAD_COLOR_FOREGROUND;
}

bool IsComponent(int32_t value)
{
    return value >= 0 && value <= 255;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvColorIsRGB(const ZVCHAR* szColor)
{
    return apiGuard(0, [&] {
        uint32_t color = 0;
        // Unlike in ColorOfText, a text that does not parse answers 0 here rather than counting as
        // the foreground.
        return dbColorFromText(color, apiText(szColor), true) && !dbColorIsSpecial(color) ? 1 : 0;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvColorGetRed(const ZVCHAR* szColor)
{
    return apiGuard(0, [&] { return RgbComponent(szColor, 0); });
}

extern "C" ZVAPI int32_t ZVCALL zvColorGetGreen(const ZVCHAR* szColor)
{
    return apiGuard(0, [&] { return RgbComponent(szColor, 8); });
}

extern "C" ZVAPI int32_t ZVCALL zvColorGetBlue(const ZVCHAR* szColor)
{
    return apiGuard(0, [&] { return RgbComponent(szColor, 16); });
}

extern "C" ZVAPI int32_t ZVCALL zvColorGetIndex(const ZVCHAR* szColor)
{
    // A text that does not parse gets the index found for the foreground, which ColorOfText puts
    // in its place.
    return apiGuard(0, [&] { return dbColorNearestIndex(ColorOfText(szColor)); });
}

extern "C" ZVAPI int32_t ZVCALL zvColorToVal(const ZVCHAR* szColor, int32_t* pKind, int32_t* pIndex, int32_t* pR,
                                             int32_t* pG, int32_t* pB)
{
    return apiGuard(0, [&] {
        uint32_t color = 0;
        // Leaves before any output is written, so on a 0 the host's variables keep their old
        // values.
        if (!dbColorFromText(color, apiText(szColor), true))
            return 0;
        const bool rgb = !dbColorIsSpecial(color);
        // References are resolved to RGB too, so pR, pG and pB are filled for both kinds, while
        // pIndex is 0 for an RGB colour.
        const uint32_t shown = dbColorToRgb(color, nullptr);
        const auto put = [](int32_t* out, int32_t value) {
            if (out)
                *out = value;
        };
        put(pKind, rgb ? 1 : 0);
        put(pIndex, rgb ? 0 : dbColorGetIndex(color));
        put(pR, static_cast<int32_t>(shown & 0xFF));
        put(pG, static_cast<int32_t>(shown >> 8 & 0xFF));
        put(pB, static_cast<int32_t>(shown >> 16 & 0xFF));
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvColorSetPalette(int32_t Index, int32_t R, int32_t G, int32_t B)
{
    return apiGuard(0, [&] {
        // Everything is checked before the store, so a refused call leaves the palette as it was.
        // A component of 256 is refused, not cut to 0.
        if (!PaletteEntryChangeable(Index) || !IsComponent(R) || !IsComponent(G) || !IsComponent(B))
            return 0;
        dbState().palette[static_cast<size_t>(Index)] =
            dbRgb(static_cast<uint32_t>(R), static_cast<uint32_t>(G), static_cast<uint32_t>(B));
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvColorGetPalette(int32_t Index, int32_t* pR, int32_t* pG, int32_t* pB)
{
    return apiGuard(0, [&] {
        const bool listed = PaletteEntryChangeable(Index);
        // An index that may not be changed reads as black with a result of 0. Index 0, for
        // example, writes 0, 0, 0: the outputs are written even on this failure, unlike in
        // zvColorToVal.
        const uint32_t rgb = listed ? dbState().palette[static_cast<size_t>(Index)] : 0;
        if (pR)
            *pR = static_cast<int32_t>(rgb & 0xFF);
        if (pG)
            *pG = static_cast<int32_t>(rgb >> 8 & 0xFF);
        if (pB)
            *pB = static_cast<int32_t>(rgb >> 16 & 0xFF);
        return listed ? 1 : 0;
    });
}

namespace {

// A palette file named, or asked for over the host's window; the file's name in the result buffer
// when done.
int32_t PaletteFileExport(const ZVCHAR* szFileName, uintptr_t hWnd, bool save)
{
    // Emptied first, so that a cancelled or failed call does not leave the text of an earlier one
    // in the buffer.
    apiSetResultText(u"");
    std::u16string path(apiText(szFileName));
    YqWindowRef owner = 0;
    // hWnd matters only for an empty name; with a name given it is not looked at and owner stays
    // 0.
    if (path.empty()) {
        const std::optional<YqWindowRef> asked = apiHostDialogOwner(hWnd);
        if (!asked)
            return 0;
        owner = *asked;
    }
    const DlgPaletteFile done = save ? dlgSavePaletteFile(owner, path) : dlgLoadPaletteFile(owner, path);
    if (done != DlgPaletteFile::Done) {
        // Both outcomes answer 0; the error code is what tells a user's cancel from a file that
        // could not be saved or loaded.
        apiState().errorCode = done == DlgPaletteFile::Cancelled ? CAD_ERR_USERCANCEL
                               : save                            ? CAD_ERR_FILESAVE
                                                                 : CAD_ERR_FILELOAD;
        return 0;
    }
    apiSetResultText(path);
    return 1;
}

} // namespace

extern "C" ZVAPI int32_t ZVCALL zvColorSavePalette(const ZVCHAR* szFileName, uintptr_t hWnd)
{
    return apiGuard(0, [&] { return PaletteFileExport(szFileName, hWnd, true); });
}

extern "C" ZVAPI int32_t ZVCALL zvColorLoadPalette(const ZVCHAR* szFileName, uintptr_t hWnd)
{
    return apiGuard(0, [&] { return PaletteFileExport(szFileName, hWnd, false); });
}
