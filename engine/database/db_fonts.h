// The font manager: the built-in vector fonts held in memory, the fonts available in the engine's
// fonts folder and in the system, the font map of replacement names, and opening a font by name.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/base/yqlist.h"
#include "engine/base/yqobject.h"
#include "engine/fonts/yqfont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

inline constexpr size_t kFontSlots = 15;
inline constexpr uint16_t kAvaFontFamily = 11277;
inline constexpr size_t kFontMapFileMax = 255;
// A line of the font map holds at most this many bytes.
inline constexpr size_t kFontMapLineMax = 249;
// The extension of the engine's vector font files.
inline constexpr char16_t kFontVectorExt[] = u"zvf";

// Filters of dbFontFindAvailable.
inline constexpr int32_t kFontFilterAny = 0;
inline constexpr int32_t kFontFilterTrueType = 1;
inline constexpr int32_t kFontFilterVector = 2;

// One font that text styles may name: a vector font file of the fonts folder or an installed
// TrueType font. Its identifier is the running number of the list.
class ZvAvaFont : public CYqObject {
public:
    ZvAvaFont(uint64_t number, bool isTrueType, std::u16string_view face, std::u16string_view file, int32_t size)
        : CYqObject(number, 0, kAvaFontFamily), trueType(isTrueType), faceName(face), fileName(file), fileSize(size)
    {
    }
    ZvAvaFont* NextFont() const { return static_cast<ZvAvaFont*>(Next()); }

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::AvailableFont;
    using HandleClass = ZvAvaFont;
    ApiHandle Handle() const { return handleReg.Acquire(this); }

    bool trueType;
    std::u16string faceName;
    std::u16string fileName; // with extension, without folder
    int32_t fileSize;

private:
    mutable ApiHandleReg handleReg;
};

// One pair of the font map: the font name that is replaced and the one to use instead.
class ZvRepFont : public CYqObject {
public:
    ZvRepFont(std::u16string_view from, std::u16string_view to) : name(from), replacement(to) {}
    ZvRepFont* NextPair() const { return static_cast<ZvRepFont*>(Next()); }
    std::u16string name;
    std::u16string replacement;
};

// The process-wide state of the font manager (held by dbState()).
struct DbFontManager {
    DbFontManager();
    // Slots 0 .. slotCount - 1 are used; slot 0 is the fallback of every font and is never given
    // to another name.
    std::array<std::unique_ptr<CYqFont>, kFontSlots> slots;
    size_t slotCount = 0;
    CYqList available;
    const ZvAvaFont* defaultTrueType = nullptr;
    uint64_t nextAvailableNumber = 1;
    CYqList replacements;
    std::u16string mapFile;
    // The engine's fonts folder, without a trailing separator.
    std::u16string fontsFolder;
};

// Empties the lists and closes every slot.
void dbFontsInit();
void dbFontsShutdown();

// Loads a vector font from the module's resource of type "BINARY" with that id into the slot of
// that name, slot 0 when slot0 is set, or the next free slot. False when the resource or the font
// cannot be read, or every slot is taken; a slot keeps its font unless the new one loaded.
bool dbFontAddResource(const void* module, std::u16string_view fontName, int32_t resourceId, bool slot0);
bool dbFontAddFile(std::u16string_view fontName, std::u16string_view path);
bool dbFontAddBinary(std::u16string_view fontName, std::span<const uint8_t> block);
// The used slot whose name equals the name exactly; null when none.
CYqFont* dbFontFind(std::u16string_view fontName);

bool dbFontMapLoad(std::u16string_view path);
// Writes the pairs to the remembered file; nothing when there are none. False when writing failed.
bool dbFontMapSave();
ZvRepFont* dbFontFirstReplacement();

// The vector fonts of the fonts folder, then the system's TrueType fonts.
void dbFontListBuild();
ZvAvaFont* dbFontFirstAvailable();
// Appends the faces of one system font entry: a description that may join several faces with
// " & ", each reduced to its family name; names already listed as TrueType are skipped.
void dbFontAddSystemFaces(std::u16string_view description, std::u16string_view file, int32_t fileSize);
// The available font for a name (see kFontFilter*): by face name without an extension, by file
// name with one.
const ZvAvaFont* dbFontFindAvailable(int32_t filter, std::u16string_view fontName);
// Opens the font of that name into the object, falling back to the default TrueType font (when a
// TrueType font is wanted) or to slot 0. False only when not even slot 0 is there.
bool dbFontOpen(std::u16string_view fontName, CYqFont& font, bool trueTypeWanted);
// Whether dbFontOpen would find a font of that name itself (a loaded slot or an available font),
// rather than fall back to another.
bool dbFontKnown(std::u16string_view fontName);

// The fonts folder's file of that name, for reading: only a plain file name (no folder, no "..",
// no drive and no device name) is accepted; empty otherwise.
std::u16string dbFontFolderFile(std::u16string_view fileName);
