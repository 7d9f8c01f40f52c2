// The Select Font picker's list, order and size texts, and its entry.
#include "engine/dialogs/dlg_fontlist.h"

#include "engine/base/yqprintf.h"
#include "engine/base/yqutf8.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_frame.h"

#include <algorithm>
#include <optional>

namespace {

// Gathers the fonts of two sources into one flat list, the font manager's slots first and then the
// linked chain of available fonts, and supplies the order, size text and starting row for showing
// it. One case-blind comparison serves both the sorting and the search for the starting row. The
// separate-kinds switch and the window layout are function statics handed out by reference, so a
// change lasts for the rest of the process. The entry point runs the picker through dlgRun, which
// works on a copy of the record.
std::u16string FontListCut(std::u16string_view text, size_t max)
{
    return std::u16string(yqCutUnits(text, max));
}

// Folding to upper case affects the order too: "_" lies between "Z" and "a", so it sorts after the
// letters here.
char16_t FontListFold(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

int32_t FontListCompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = FontListFold(a[i]);
        const char16_t y = FontListFold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text begins the other, the shorter comes first: "Arial" before "Arial Narrow".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::vector<DlgFontEntry> dlgFontList()
{
    std::vector<DlgFontEntry> entries;
    entries.reserve(kDlgFontListMax);
    const DbFontManager& fonts = dbState().fonts;
    // The index is held within both slotCount and the real size of slots. Empty slots are skipped
    // and do not count towards the maximum.
    for (size_t i = 0; i < fonts.slotCount && i < fonts.slots.size() && entries.size() < kDlgFontListMax; ++i) {
        const CYqFont* font = fonts.slots[i].get();
        if (!font)
            continue;
        entries.push_back({true, font->IsTrueType(), FontListCut(font->Name(), kDlgFontNameMax),
                           std::u16string(kDlgFontEmbedded), 0});
    }
    // This loop goes on filling the same vector, so built-in fonts use up part of the maximum. A
    // negative file size is raised to 0, as the conversion to unsigned would make it huge.
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f && entries.size() < kDlgFontListMax; f = f->NextFont())
        entries.push_back({false, f->trueType, FontListCut(f->faceName, kDlgFontNameMax),
                           FontListCut(f->fileName, kDlgFontFileMax),
                           static_cast<uint32_t>(std::max(f->fileSize, 0))});
    return entries;
}

std::u16string dlgFontSizeText(uint32_t bytes)
{
    // Widening to 64 bits first keeps the added 512 from wrapping for sizes near the 32-bit limit.
    // 511 bytes give 0 and 512 give 1.
    const uint64_t kilobytes = (uint64_t{bytes} + 512) / 1024;
    return yqFormatPrintf(u"%dK", {static_cast<int64_t>(kilobytes)});
}

int32_t dlgFontCompare(const DlgFontEntry& a, const DlgFontEntry& b, int32_t column, bool separateKinds)
{
    // The two kind tests come before the column, so negating the result for a descending sort
    // would also move the built-in fonts to the end.
    if (a.builtIn != b.builtIn)
        return a.builtIn ? -1 : 1;
    if (separateKinds && a.trueType != b.trueType)
        return a.trueType ? 1 : -1;
    switch (column) {
    case kDlgFontColFile:
        // Built-in fonts share one file text and so compare equal here; the size column falls back
        // to the name instead.
        return FontListCompareNoCase(a.file, b.file);
    case kDlgFontColSize:
        if (a.fileSize != b.fileSize)
            return a.fileSize < b.fileSize ? -1 : 1;
        return FontListCompareNoCase(a.name, b.name);
    default:
        return FontListCompareNoCase(a.name, b.name);
    }
}

size_t dlgFontInitialEntry(std::span<const DlgFontEntry> entries, std::u16string_view name, bool trueType)
{
    std::optional<size_t> sameName;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (FontListCompareNoCase(entries[i].name, name) != 0)
            continue;
        // When TrueType is not asked for, the first entry of the name is taken whatever its kind.
        // Otherwise the search goes on and the first entry of the wrong kind is only remembered.
        if (!trueType || entries[i].trueType)
            return i;
        if (!sameName)
            sameName = i;
    }
    return sameName.value_or(0);
}

bool& dlgFontSeparateKinds()
{
    static bool separate = true;
    return separate;
}

DlgKeptLayout& dlgSelectFontKept()
{
    static DlgKeptLayout kept{-1, -1, kDlgFontWidth, kDlgFontHeight, 0, {}};
    return kept;
}

intptr_t dlgSelectFont(CBaseWnd& window, DlgSelectFontRecord& record)
{
    const intptr_t result = dlgRun<DlgSelectFontRecord>({kDlgSelectFontName, kDlgIdGridOk}, window, record,
                                                        dlgShowSelectFont);
    // Any other ending becomes 0. This code must stay the same as the one in the plan above, since
    // dlgRun writes the record back only for that code.
    return result == kDlgIdGridOk ? result : 0;
}
