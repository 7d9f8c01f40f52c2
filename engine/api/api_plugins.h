// The plug-in host: the interfaces found in plug-in libraries, their enable list, the filter
// lists of the open and save dialogs, the extension queries, file previews and the options call.
#pragma once

#include "engine/api/api_plug_platform.h"
#include "engine/base/yqobject.h"
#include "include/zorvik_plug.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CYqList;

// Field capacities, in characters.
inline constexpr size_t kPlugNameMax = 63;
inline constexpr size_t kPlugDescrMax = 255;
inline constexpr size_t kPlugAuthorMax = 63;
inline constexpr size_t kPlugLegalMax = 63;
inline constexpr size_t kPlugExtMax = 15;
inline constexpr size_t kPlugFilterMax = 63;
inline constexpr size_t kPlugMarkerMax = 32;
// The host hands every buffer this many times the size a plug-in is told, zeroed, so that a
// plug-in writing a little past its end harms nothing; texts are read within the nominal size.
inline constexpr size_t kPlugBufferSlack = 4;
// A line of the enable list holds at most this many bytes.
inline constexpr size_t kPlugListLineBytes = 310;
// The native drawing files whose previews are read: versions 1 to this.
inline constexpr int32_t kPlugPreviewMaxVersion = 147;
inline constexpr char16_t kPlugNativeExt[] = u"zvd";
inline constexpr char16_t kPlugNativeFilter[] = u"Zorvik drawing  (*.zvd)|*.zvd|";
inline constexpr char16_t kPlugFilePrefix[] = u"Plugin_";

// One interface of a plug-in library; its id is the running interface number from 1.
class ZvPlugin : public CYqObject {
public:
    ZvPlugin(uint64_t number, int32_t ifaceKind, int32_t ifaceIndex) : CYqObject(number, 0, 0), type(ifaceKind), index(ifaceIndex) {}
    ZvPlugin* NextPlugin() const { return static_cast<ZvPlugin*>(Next()); }

    int32_t type;
    int32_t index;
    std::u16string fileName; // the whole name, without the folder
    uint64_t fileTime = 0;
    std::array<uint16_t, 4> version{};
    uint32_t fileSize = 0;
    std::u16string legal;
    std::u16string name;
    std::u16string description;
    std::u16string author;
    std::shared_ptr<ApiPlugLibrary> library;
    bool enabled = true;
    bool hasOptions = false;
};

class ZvPlugFileIO : public ZvPlugin {
public:
    using ZvPlugin::ZvPlugin;
    std::u16string extensions; // comma-separated, without dots
    std::u16string filterText;
};

class ZvPlugImport : public ZvPlugFileIO {
public:
    using ZvPlugFileIO::ZvPlugFileIO;
};
class ZvPlugExport : public ZvPlugFileIO {
public:
    using ZvPlugFileIO::ZvPlugFileIO;
};
class ZvPlugLoadImage : public ZvPlugFileIO {
public:
    using ZvPlugFileIO::ZvPlugFileIO;
};

// One entry of a dialog filter list.
struct ApiFilterEntry {
    std::u16string extension;
    std::u16string filter;
};

// Empties the list (of ZvPlugin) and fills it from the plug-in libraries of the folder; each
// interface's LoadOptions is given configFolder. Every function looked up is checked for null;
// a library that fails a test is unloaded and skipped.
void apiPlugScan(CYqList& list, ApiPlugSystem& system, std::u16string_view engineFolder,
                 std::u16string_view configFolder);

// The enable list: each line "name index flag", the name being everything before the last two
// numbers. Lines for interfaces not in the list are ignored.
void apiPlugReadEnableList(std::span<const uint8_t> bytes, CYqList& list);
std::string apiPlugWriteEnableList(const CYqList& list);
bool apiPlugLoadEnableList(std::u16string_view path, CYqList& list);
bool apiPlugSaveEnableList(std::u16string_view path, const CYqList& list);

// The native format, then one entry per extension of every enabled interface of the kind.
std::vector<ApiFilterEntry> apiPlugBuildFilters(const CYqList& list, int32_t kind);

// The number of comma-separated extensions (0 for an empty text) and extension i.
int32_t apiPlugExtCount(std::u16string_view extensions);
std::u16string apiPlugExtAt(std::u16string_view extensions, int32_t i);
// True when the list holds the extension, ignoring case.
bool apiPlugHasExt(std::u16string_view extensions, std::u16string_view extension);

// The first enabled interface of the kind that serves the extension, or null.
ZvPlugFileIO* apiPlugFindByExt(const CYqList& list, int32_t kind, std::u16string_view extension);
// The first interface of the library of that file name (ignoring case), or null.
ZvPlugin* apiPlugFindByFile(const CYqList& list, std::u16string_view fileName);

// The preview of a native drawing file held in bytes, inflated into block; its size, 0 when the
// file is not a native file of a version from 1 to 147 or its preview is damaged.
int32_t apiPlugNativePreview(std::span<const uint8_t> file, std::span<uint8_t> block);
// The preview of a file: native files by their header, others through the first enabled import
// interface that serves their extension. 0 for none; a plug-in's answer above the block's size
// or below 0 is 0.
int32_t apiPlugFilePreview(const CYqList& list, std::u16string_view fileName, std::span<uint8_t> block);

// Calls the interface's options dialog when it has one; false when it has none.
bool apiPlugShowOptions(const ZvPlugin& plugin, void* parent, bool saveAllowed);
// An option key as a host hands it: a decimal number of at most nine digits with an optional sign
// and surrounding blanks; none for any other text.
std::optional<int32_t> apiPlugOptionKey(std::u16string_view text);
// The option's text from the interface's library, terminated within the buffer; false when the
// library has no such call.
bool apiPlugGetOption(const ZvPlugin& plugin, int32_t key, std::span<char16_t> text);
int32_t apiPlugSetOption(const ZvPlugin& plugin, int32_t key, std::u16string_view value, bool save);

// The drawing file's import and export through the plug-ins (installed at start-up).
void apiPlugInstallFileHooks();

// A text a plug-in wrote into a buffer of bytes: read within the buffer only, up to its first
// zero byte, in the system code page, cut to max characters.
std::u16string apiPlugBufferText(std::span<const char> buffer, size_t max);
