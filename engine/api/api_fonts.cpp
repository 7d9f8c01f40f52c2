// The engine's vector fonts for hosts: added from a file, a module's resource or a memory block,
// walked slot by slot, their glyphs; and the read-only font properties 601 to 607.
#include "engine/api/api_guard.h"
#include "engine/api/api_props.h"
#include "engine/api/api_text.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/runtime/api_state.h"

#include <optional>
#include <span>

namespace {

// Font exports hand out and take handles, while the fonts themselves live in the font slots of the
// shared database state. Each add export passes its input to the database and, when that succeeds,
// looks the font up again by the same name to get the handle it returns. A walk starts at slot 0
// and goes on by finding the slot of the given font and answering for the next one. Property reads
// leave their value in the shared registers or the result text and return only whether the
// identifier was known.
ZVHANDLE FontNamed(std::u16string_view name)
{
    const CYqFont* font = dbFontFind(name);
    return font ? font->Handle() : ZVHANDLE{0};
}

// The slot of a used font; none for a font no slot holds.
std::optional<size_t> SlotOf(const CYqFont* font)
{
    // The test for a null font stands in the loop condition, so a refused handle runs no pass;
    // without it a null font would compare equal to an empty slot and be given its index.
    const DbFontManager& fonts = dbState().fonts;
    for (size_t i = 0; font && i < fonts.slotCount; ++i)
        if (fonts.slots[i].get() == font)
            return i;
    return std::nullopt;
}

ZVHANDLE SlotHandle(size_t slot)
{
    // Answers 0 both for an index past the last slot and for a slot that holds no font, so
    // zvFontGetNext can pass slot + 1 without a range check of its own.
    const DbFontManager& fonts = dbState().fonts;
    return slot < fonts.slotCount && fonts.slots[slot] ? fonts.slots[slot]->Handle() : ZVHANDLE{0};
}

bool EngineFontProp(const CYqFont& font, int32_t id)
{
    ApiValueRegisters& r = apiRegisters();
    switch (id) {
    case CAD_PROP_FONT_FILENAME: apiSetResultText(font.FileName()); return true;
    case CAD_PROP_FONT_NAME: apiSetResultText(font.Name()); return true;
    case CAD_PROP_FONT_ZVF: apiSetBoolRegisters(!font.IsTrueType()); return true;
    case CAD_PROP_FONT_HEIGHT: r.real = font.Height(); return true;
    case CAD_PROP_FONT_FILLED: apiSetBoolRegisters(font.Filled()); return true;
    case CAD_PROP_FONT_TTF: apiSetBoolRegisters(font.IsTrueType()); return true;
    case CAD_PROP_FONT_NCHARS: r.integer = static_cast<int32_t>(font.GlyphCount()); return true;
    default: return false;
    }
}

// An available font is only described here by its names and its kind, so height, filled and glyph
// count fall to the default and are refused, though EngineFontProp answers them.
bool AvailableFontProp(const ZvAvaFont& font, int32_t id)
{
    switch (id) {
    case CAD_PROP_FONT_FILENAME: apiSetResultText(font.fileName); return true;
    case CAD_PROP_FONT_NAME: apiSetResultText(font.faceName); return true;
    case CAD_PROP_FONT_ZVF: apiSetBoolRegisters(!font.trueType); return true;
    case CAD_PROP_FONT_TTF: apiSetBoolRegisters(font.trueType); return true;
    default: return false;
    }
}

} // namespace

bool apiFontProp(ApiHandle handle, int32_t id, int32_t, bool put)
{
    if (put)
        return false;
    // The handle's own type decides which reader serves it: a used font first, then an available
    // one. A handle of neither type ends in false.
    if (const CYqFont* font = apiHandleGet<CYqFont>(handle))
        return EngineFontProp(*font, id);
    if (const ZvAvaFont* font = apiHandleGet<ZvAvaFont>(handle))
        return AvailableFontProp(*font, id);
    return false;
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvFontAddFile(const ZVCHAR* szFontName, const ZVCHAR* szFilename)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const std::u16string_view name = apiText(szFontName);
        return dbFontAddFile(name, apiText(szFilename)) ? FontNamed(name) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvFontAddRes(const ZVCHAR* szFontName, uintptr_t hModule, int32_t idResource)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const std::u16string_view name = apiText(szFontName);
        const bool added = dbFontAddResource(reinterpret_cast<const void*>(hModule), name, idResource, false);
        return added ? FontNamed(name) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvFontAddBin(const ZVCHAR* szFontName, const void* pData, intptr_t DataSize)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        // The size is tested while still signed: a size of -1 cast to size_t would become the
        // largest possible length, and the span would run far past the block.
        if (!pData || DataSize <= 0)
            return ZVHANDLE{0};
        const std::u16string_view name = apiText(szFontName);
        const std::span<const uint8_t> block(static_cast<const uint8_t*>(pData), static_cast<size_t>(DataSize));
        return dbFontAddBinary(name, block) ? FontNamed(name) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvFontGetFirst(void)
{
    return apiGuard(ZVHANDLE{0}, [] { return SlotHandle(0); });
}

extern "C" ZVAPI ZVHANDLE ZVCALL zvFontGetNext(ZVHANDLE hFont)
{
    return apiGuard(ZVHANDLE{0}, [&] {
        const std::optional<size_t> slot = SlotOf(apiHandleGet<CYqFont>(hFont));
        return slot ? SlotHandle(*slot + 1) : ZVHANDLE{0};
    });
}

extern "C" ZVAPI uintptr_t ZVCALL zvFontGetChar(ZVHANDLE hFont, int32_t CharCode)
{
    return apiGuard(uintptr_t{0}, [&] {
        CYqFont* font = apiHandleGet<CYqFont>(hFont);
        // The code must fit one char16_t, 0 to 65535; without the test 65601 would wrap to 65 and
        // give the glyph of another character.
        if (!font || CharCode < 0 || CharCode > 0xFFFF)
            return uintptr_t{0};
        const CYqGlyph* glyph = font->GetGlyph(static_cast<char16_t>(CharCode), false);
        return reinterpret_cast<uintptr_t>(glyph);
    });
}
