// The font manager's slots of built-in fonts, its list of available fonts and opening a font.
#include "engine/database/db_fonts.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqstr.h"
#include "engine/database/db_fonts_platform.h"
#include "engine/database/db_names.h"
#include "engine/database/db_state.h"
#include "engine/fonts/fonts_state.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Loads vector fonts into a fixed set of slots, lists the fonts that can be opened by name, and
// turns a name into a ready font object. All of it works on the one manager inside dbState(). The
// loaders differ in where their bytes come from and share one routine that picks the slot and
// swaps the font in. Building the list reads the fonts folder first and then lets the platform
// part call back with the system's faces, so the folder must be set beforehand. Opening looks the
// name up before it settles for a fallback.
DbFontManager& Fonts()
{
    return dbState().fonts;
}

std::u16string Lower(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        c = yqLowerUnit(c);
    return out;
}

// The extension of the last component, in lower case; empty when there is none.
std::u16string ExtensionOf(std::u16string_view name)
{
    const size_t dot = name.find_last_of(u'.');
    // A dot inside a folder name must not count: "fonts.d/romans" has its last dot before the
    // separator and so has no extension.
    const size_t separator = name.find_last_of(u"\\/:");
    if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && dot < separator))
        return {};
    return Lower(name.substr(dot + 1));
}

// The result is a view into the caller's text and must not outlive it.
std::u16string_view WithoutFolder(std::u16string_view path)
{
    const size_t separator = path.find_last_of(u"\\/:");
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

// Expects a name without a folder, since it cuts at the last dot wherever that stands; callers
// strip or refuse separators first.
std::u16string_view WithoutExtension(std::u16string_view name)
{
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

// The slot a font of that name goes to; kFontSlots when every slot is taken. taken tells whether
// the slot is a new one.
size_t ChooseSlot(std::u16string_view fontName, bool slot0, bool& taken)
{
    DbFontManager& fm = Fonts();
    taken = false;
    // An exact name match wins even when slot0 is set, so loading a name again replaces that font
    // in place.
    for (size_t i = 0; i < fm.slotCount; ++i)
        if (fm.slots[i]->Name() == fontName)
            return i;
    if (slot0) {
        // Slot 0 counts as new only while nothing is loaded. With three slots in use the font in
        // slot 0 is replaced and the count stays three.
        taken = fm.slotCount == 0;
        return 0;
    }
    if (fm.slotCount >= kFontSlots)
        return kFontSlots;
    taken = true;
    return fm.slotCount;
}

// Reads a fresh font with the loader and puts it in the slot only when it loaded, so a failed
// read never leaves a slot (above all slot 0, the fallback) without its font.
template <class Loader> bool AddToSlot(std::u16string_view fontName, bool slot0, Loader load)
{
    bool taken = false;
    const size_t slot = ChooseSlot(fontName, slot0, taken);
    if (slot >= kFontSlots)
        return false;
    auto font = std::make_unique<CYqFont>(0);
    if (!load(*font))
        return false;
    font->SetName(fontName);
    DbFontManager& fm = Fonts();
    // The move destroys the font that was in the slot, so a pointer got earlier from dbFontFind
    // for this slot is dead afterwards.
    fm.slots[slot] = std::move(font);
    if (taken)
        fm.slotCount = slot + 1;
    return true;
}

bool IsDeviceName(std::u16string_view fileName)
{
    // The extension is dropped first because Windows takes "NUL.zvf" for the device too.
    const std::u16string bare = Lower(WithoutExtension(fileName));
    for (const std::u16string_view device : {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"})
        if (bare == device)
            return true;
    // Covers com0 to com9 and lpt0 to lpt9; "com10" has five characters and passes as a plain
    // name.
    return bare.size() == 4 && (bare.starts_with(u"com") || bare.starts_with(u"lpt")) && bare[3] >= u'0' &&
           bare[3] <= u'9';
}

// A glyph a vector font lacks, from the first other vector font of the slots that has it: the
// built-in fonts hold Latin-1 and the engine's signs, which a font of the fonts folder may not.
const CYqGlyph* DbFontFallbackGlyph(const CYqFont& lacking, char16_t code)
{
    DbFontManager& fm = Fonts();
    for (size_t i = 0; i < fm.slotCount; ++i) {
        CYqFont& font = *fm.slots[i];
        // The asking font is told apart by address. A copy made by dbFontOpen has another address,
        // so the slot it was copied from is asked as well.
        if (&font == &lacking || font.IsTrueType())
            continue;
        if (const CYqGlyph* glyph = font.GetGlyph(code, false))
            return glyph;
    }
    return nullptr;
}

} // namespace

DbFontManager::DbFontManager()
{
    // Each slot gets an empty font, so code that walks the slots meets no null pointer. The work
    // is done on the members directly, as dbFontsInit reaches the manager through dbState(), which
    // holds this object.
    for (auto& slot : slots)
        slot = std::make_unique<CYqFont>(0);
    fontState().glyphFallback = DbFontFallbackGlyph;
}

// The fonts folder is kept. The replacement pairs and the map's file name are dropped unsaved, so
// dbFontMapSave has to run before this or dbFontsShutdown; afterwards it finds nothing to write
// and still reports success.
void dbFontsInit()
{
    DbFontManager& fm = Fonts();
    for (auto& slot : fm.slots)
        slot = std::make_unique<CYqFont>(0);
    fm.slotCount = 0;
    fm.defaultTrueType = nullptr;
    fm.available.Clear();
    fm.nextAvailableNumber = 1;
    fm.replacements.Clear();
    fm.mapFile.clear();
}

void dbFontsShutdown()
{
    dbFontsInit();
}

bool dbFontAddResource(const void* module, std::u16string_view fontName, int32_t resourceId, bool slot0)
{
    std::vector<uint8_t> bytes;
    if (!dbFontResourceBytes(module, resourceId, bytes))
        return false;
    return AddToSlot(fontName, slot0, [&](CYqFont& font) { return font.LoadMemory(bytes); });
}

bool dbFontAddFile(std::u16string_view fontName, std::u16string_view path)
{
    return AddToSlot(fontName, false, [&](CYqFont& font) { return font.LoadFile(path, true); });
}

// The name is cut before the slot is chosen, so two names that differ only beyond kFontNameSetMax
// units share one slot, and the later font replaces the earlier.
bool dbFontAddBinary(std::u16string_view fontName, std::span<const uint8_t> block)
{
    return AddToSlot(fontName.substr(0, kFontNameSetMax), false,
                     [&](CYqFont& font) { return font.LoadMemory(block); });
}

// Free slots also hold an empty font, so the search stops at slotCount. The slot keeps ownership
// of the font returned.
CYqFont* dbFontFind(std::u16string_view fontName)
{
    DbFontManager& fm = Fonts();
    for (size_t i = 0; i < fm.slotCount; ++i)
        if (fm.slots[i]->Name() == fontName)
            return fm.slots[i].get();
    return nullptr;
}

ZvAvaFont* dbFontFirstAvailable()
{
    return static_cast<ZvAvaFont*>(Fonts().available.First());
}

void dbFontListBuild()
{
    DbFontManager& fm = Fonts();
    // The default points into the list, so both are reset together. Entries from an earlier build
    // must not be used after this call.
    fm.available.Clear();
    fm.defaultTrueType = nullptr;
    fm.nextAvailableNumber = 1;
    std::error_code ec;
    if (!fm.fontsFolder.empty()) {
        // The folder's order is the system's; sorted by name the list is the same everywhere.
        std::vector<std::filesystem::path> files;
        // The error code keeps a missing or unreadable folder from throwing; the loop then just
        // ends. A failed is_regular_file does not stop the walk, because increment sets the code
        // anew before it is tested.
        for (std::filesystem::directory_iterator it(std::filesystem::path(fm.fontsFolder), ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::u16string name = it->path().filename().u16string();
            if (it->is_regular_file(ec) && ExtensionOf(name) == kFontVectorExt)
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            const std::u16string name = file.filename().u16string();
            std::u16string face;
            // The face name comes from the font file itself. If none can be read, the file name
            // stands in: "romans.zvf" is listed as "romans".
            if (!yqFontFileName(yqOpenCFile(file.u16string(), false), face) || face.empty())
                face = std::u16string(WithoutExtension(name));
            const auto size = std::filesystem::file_size(file, ec);
            // On failure file_size returns the largest value, hence the test of ec first. A size
            // beyond 32 bits is capped: 3 GB is stored as INT32_MAX.
            const int32_t fileSize = ec ? 0 : static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX));
            static_cast<void>(fm.available.Append(
                std::make_unique<ZvAvaFont>(fm.nextAvailableNumber++, false, face, name, fileSize)));
        }
    }
    // Appends through dbFontAddSystemFaces, so it must come before the default is picked below.
    dbFontListSystem();
    // The first TrueType entry is the default until an entry named exactly "Arial" replaces it;
    // with no TrueType font it stays null.
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont()) {
        if (!f->trueType)
            continue;
        if (!fm.defaultTrueType)
            fm.defaultTrueType = f;
        if (f->faceName == u"Arial") {
            fm.defaultTrueType = f;
            break;
        }
    }
}

void dbFontAddSystemFaces(std::u16string_view description, std::u16string_view file, int32_t fileSize)
{
    DbFontManager& fm = Fonts();
    // Traced for "Cambria & Cambria Math (TrueType)": the cut and the trimming leave "Cambria &
    // Cambria Math", and the loop lists "Cambria" and then "Cambria Math".
    if (const size_t cut = description.find(u"(TrueType)"); cut != std::u16string_view::npos)
        description = description.substr(0, cut);
    while (!description.empty() && description.back() == u' ')
        description.remove_suffix(1);
    for (;;) {
        const size_t joint = description.find(u" & ");
        std::u16string face(description.substr(0, joint));
        // A face of a single word is left alone, so a font called just "Bold" keeps its name.
        if (face.find(u' ') != std::u16string::npos) {
            // "Extra Bold" has to come before "Bold", or the word "Extra" would be left behind.
            // Blanks of equal length take the place of each word, and the packing below removes
            // them: "Arial Bold Italic" becomes "Arial".
            for (const std::u16string_view word : {u"Extra Bold", u"Bold", u"Italic"})
                for (size_t at = face.find(word); at != std::u16string::npos; at = face.find(word))
                    face.replace(at, word.size(), std::u16string(word.size(), u' '));
            std::u16string packed;
            for (const char16_t c : face)
                if (c != u' ' || (!packed.empty() && packed.back() != u' '))
                    packed.push_back(c);
            while (!packed.empty() && packed.back() == u' ')
                packed.pop_back();
            face = std::move(packed);
        }
        // A face with nothing left counts as listed and is skipped. Only TrueType entries are
        // compared, so a vector font of the same name does not hide the system's font.
        bool listed = face.empty();
        for (const ZvAvaFont* f = dbFontFirstAvailable(); f && !listed; f = f->NextFont())
            listed = f->trueType && f->faceName == face;
        if (!listed)
            static_cast<void>(fm.available.Append(
                std::make_unique<ZvAvaFont>(fm.nextAvailableNumber++, true, face, file, fileSize)));
        if (joint == std::u16string_view::npos)
            break;
        description = description.substr(joint + 3);
    }
}

const ZvAvaFont* dbFontFindAvailable(int32_t filter, std::u16string_view fontName)
{
    const auto accepts = [filter](const ZvAvaFont& f) {
        // Any filter other than kFontFilterAny and kFontFilterTrueType selects vector fonts.
        return filter == kFontFilterAny || (filter == kFontFilterTrueType) == f.trueType;
    };
    const std::u16string extension = ExtensionOf(fontName);
    if (extension.empty()) {
        for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont())
            if (accepts(*f) && dbNameEqual(f->faceName, fontName))
                return f;
        return nullptr;
    }
    const std::u16string_view bare = WithoutExtension(WithoutFolder(fontName));
    std::u16string wanted(bare);
    // Shape font names are mapped to the engine's own format: "C:\fonts\romans.shx" looks for
    // "romans.zvf" in the list.
    if (extension == u"shx" || extension == u"shp")
        wanted += std::u16string(u".") + kFontVectorExt;
    else if (extension == u"ttf" || extension == u"ttc")
        wanted += u"." + extension;
    for (const ZvAvaFont* f = dbFontFirstAvailable(); f; f = f->NextFont())
        if (accepts(*f) && dbNameEqual(f->fileName, wanted))
            return f;
    return nullptr;
}

std::u16string dbFontFolderFile(std::u16string_view fileName)
{
    const DbFontManager& fm = Fonts();
    // An unset fonts folder gives an empty result too. Whether the file exists is not checked
    // here.
    if (fm.fontsFolder.empty() || fileName.empty() || fileName.find_first_of(u"\\/:") != std::u16string_view::npos ||
        fileName.find(u"..") != std::u16string_view::npos || fileName.find(char16_t{0}) != std::u16string_view::npos ||
        IsDeviceName(fileName))
        return {};
    return fm.fontsFolder + u'/' + std::u16string(fileName);
}

bool dbFontKnown(std::u16string_view fontName)
{
    const DbFontManager& fm = Fonts();
    for (size_t i = 0; i < fm.slotCount; ++i)
        if (dbNameEqual(fm.slots[i]->Name(), fontName))
            return true;
    return dbFontFindAvailable(kFontFilterVector, fontName) || dbFontFindAvailable(kFontFilterTrueType, fontName);
}

bool dbFontOpen(std::u16string_view fontName, CYqFont& font, bool trueTypeWanted)
{
    DbFontManager& fm = Fonts();
    // Slots hold vector fonts, so they are passed over when a TrueType font is wanted. The caller
    // gets a copy and may change it without touching the slot.
    if (!trueTypeWanted) {
        for (size_t i = 0; i < fm.slotCount; ++i)
            if (dbNameEqual(fm.slots[i]->Name(), fontName)) {
                font.Copy(*fm.slots[i]);
                return true;
            }
    }
    const int32_t first = trueTypeWanted ? kFontFilterTrueType : kFontFilterVector;
    const int32_t second = trueTypeWanted ? kFontFilterVector : kFontFilterTrueType;
    // The wanted kind is tried first, then the other. An entry that is found but does not load is
    // no end either: the search goes on to the next kind and then to the fallbacks.
    for (const int32_t filter : {first, second}) {
        const ZvAvaFont* entry = dbFontFindAvailable(filter, fontName);
        if (!entry)
            continue;
        if (entry->trueType ? font.CreateTrueType(entry->faceName, entry->fileName)
                            : font.LoadFile(dbFontFolderFile(entry->fileName), true))
            return true;
    }
    if (trueTypeWanted && fm.defaultTrueType &&
        font.CreateTrueType(fm.defaultTrueType->faceName, fm.defaultTrueType->fileName))
        return true;
    // Without a slot 0 font the object is cleared, so it does not keep what it held before the
    // call.
    if (fm.slotCount == 0) {
        font.Clear();
        return false;
    }
    // True is returned for the fallback as well, so success does not mean that the name was found;
    // dbFontKnown answers that.
    font.Copy(*fm.slots[0]);
    return true;
}
