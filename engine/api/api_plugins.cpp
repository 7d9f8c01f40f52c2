// The plug-in scan, the enable list, filter lists, extension queries, previews and options.
#include "engine/api/api_plugins.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcodepage.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Only the letters A to Z change. Accented and other non-ASCII letters come back as they are, so
// comparisons built on this do not depend on the locale, and two names that differ only in the
// case of such a letter count as different.
char16_t PlugLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The sizes are compared first because std::equal is given no end for b and reads as many units
// from it as a holds.
bool PlugEqualNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return PlugLower(x) == PlugLower(y); });
}

// A zeroed buffer kPlugBufferSlack times the size the plug-in is told.
struct PlugBuffer {
    // The plug-in is told the nominal size but writes into a larger block, so a text that runs
    // somewhat over still lands inside the allocation. Text() looks at the nominal part alone, and
    // the zero fill ends a text the plug-in did not terminate.
    explicit PlugBuffer(size_t told) : nominal(told), bytes(told * kPlugBufferSlack, '\0') {}
    char* Data() { return bytes.data(); }
    std::u16string Text(size_t max) const { return apiPlugBufferText({bytes.data(), nominal}, max); }
    size_t nominal;
    std::vector<char> bytes;
};

// A folder that already ends in either slash gets no second one, and an empty folder gives the
// bare name instead of a path from the root.
std::u16string PlugJoin(std::u16string_view folder, std::u16string_view name)
{
#ifdef _WIN32
    constexpr char16_t sep = u'\\';
#else
    constexpr char16_t sep = u'/';
#endif
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
        path += sep;
    return path + std::u16string(name);
}

// An unknown kind gives null, which the scan skips. The scan casts whatever comes back to
// ZvPlugFileIO, so a class added here must derive from it.
std::unique_ptr<ZvPlugin> PlugMake(int32_t kind, uint64_t number, int32_t index)
{
    switch (kind) {
    case CAD_PLUG_IMPDRW: return std::make_unique<ZvPlugImport>(number, kind, index);
    case CAD_PLUG_EXPDRW: return std::make_unique<ZvPlugExport>(number, kind, index);
    case CAD_PLUG_IMGDIB: return std::make_unique<ZvPlugLoadImage>(number, kind, index);
    default: return nullptr;
    }
}

// Reads a decimal number that ends at end (exclusive), going backwards over digits and a sign;
// start receives where it begins. False when there are no digits.
bool PlugNumberBefore(std::string_view line, size_t end, size_t& start, int32_t& value)
{
    size_t i = end;
    while (i > 0 && line[i - 1] >= '0' && line[i - 1] <= '9')
        --i;
    // Nine digits at most: 999999999 fits an int32_t, so the sum below cannot overflow.
    if (i == end || end - i > 9)
        return false;
    int32_t v = 0;
    for (size_t k = i; k < end; ++k)
        v = v * 10 + (line[k] - '0');
    // The minus sign belongs to the number, so start moves onto it and the caller's check for a
    // space looks at the character before the sign.
    if (i > 0 && line[i - 1] == '-') {
        --i;
        v = -v;
    }
    start = i;
    value = v;
    return true;
}

} // namespace

// The text ends at the first zero byte, or at the end of the span if there is none. The cut to max
// comes after the conversion, so it counts UTF-16 units and not code page bytes.
std::u16string apiPlugBufferText(std::span<const char> buffer, size_t max)
{
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    const std::string_view text(buffer.data(), static_cast<size_t>(end - buffer.begin()));
    if (text.empty())
        return {};
    std::vector<char16_t> wide(text.size() + 1);
    const size_t n = yqAnsiToWide(text, wide);
    return std::u16string(wide.data(), std::min(n, max));
}

// Every interface of a library becomes its own list entry, and these entries share the library
// through a shared_ptr, so it stays loaded until the last of them is gone. Name, marker and
// required exports are checked in that order, and a library that fails one adds nothing.
void apiPlugScan(CYqList& list, ApiPlugSystem& system, std::u16string_view engineFolder,
                 std::u16string_view configFolder)
{
    // Each start scans into an empty list, so a second start after a stop adds nothing twice.
    list.Clear();
    // Counts the kept interfaces over all libraries, while index is the position inside one
    // library and is what its functions expect back. If the first library reports three interfaces
    // and the second is of an unknown kind, the entries get numbers 1 and 2 but indexes 0 and 2.
    uint64_t number = 1;
    const std::u16string config(configFolder);
    for (const ApiPlugFile& file : system.ListLibraries(engineFolder)) {
        // The length test must stand before the substr, since size() - 4 would wrap round for a
        // shorter name. Names with a separator, a colon or ".." are refused so that the joined
        // path stays in the engine folder. The prefix is matched by exact case, the ending in
        // either case.
        if (!file.name.starts_with(kPlugFilePrefix) || file.name.size() < 4 ||
            !PlugEqualNoCase(std::u16string_view(file.name).substr(file.name.size() - 4), u".dll") ||
            file.name.find_first_of(u"\\/:") != std::u16string::npos || file.name.find(u"..") != std::u16string::npos)
            continue;
        const std::u16string path = PlugJoin(engineFolder, file.name);
        // The marker is read with the file mapped as data, before any of its code runs.
        const std::optional<ApiPlugResources> resources = system.ReadResources(path);
        if (!resources || resources->marker != u"ZORVIK_PLUGIN")
            continue;
        std::shared_ptr<ApiPlugLibrary> library = system.Load(path);
        if (!library)
            continue;
        const auto countIfaces = library->Function<ZvPlug_CountIfacesFn>("ZvPlug_CountIfaces");
        const auto getType = library->Function<ZvPlug_GetITypeFn>("ZvPlug_GetIType");
        const int32_t count = countIfaces ? countIfaces() : 0;
        if (count < 1 || !getType)
            continue; // the library is unloaded as it goes out of scope
        // The count and type exports are required; the ones looked up from here on are optional,
        // and a missing one leaves its fields at their defaults.
        const bool hasOptions = library->Function<ZvPlug_DlgOptionsFn>("ZvPlug_DlgOptions") != nullptr;
        const auto getName = library->Function<ZvPlug_GetINameFn>("ZvPlug_GetIName");
        const auto loadOptions = library->Function<ZvPlug_LoadOptionsFn>("ZvPlug_LoadOptions");
        const auto getExt = library->Function<ZvPlug_GetFileExtFn>("ZvPlug_GetFileExt");
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<ZvPlugin> plugin = PlugMake(getType(i), number, i);
            if (!plugin)
                continue;
            plugin->fileName = file.name;
            plugin->fileTime = file.time;
            plugin->fileSize = file.size;
            plugin->version = resources->version;
            plugin->legal = resources->legal.substr(0, kPlugLegalMax);
            plugin->author = resources->company.substr(0, kPlugAuthorMax);
            plugin->library = library;
            plugin->hasOptions = hasOptions;
            if (getName) {
                PlugBuffer name(ZV_PLUG_NAME_SIZE), descr(ZV_PLUG_DESCR_SIZE), author(ZV_PLUG_AUTHOR_SIZE);
                getName(i, name.Data(), descr.Data(), author.Data());
                plugin->name = name.Text(kPlugNameMax);
                plugin->description = descr.Text(kPlugDescrMax);
                // The plug-in's own author replaces the company name from the resources only when
                // it is not empty.
                if (std::u16string a = author.Text(kPlugAuthorMax); !a.empty())
                    plugin->author = std::move(a);
            }
            auto* io = static_cast<ZvPlugFileIO*>(plugin.get());
            // The options are handed over before the extensions are asked for. The call takes no
            // interface index, so it repeats with the same folder for each interface kept.
            if (loadOptions)
                loadOptions(reinterpret_cast<const ZVCHAR*>(config.c_str()));
            if (getExt) {
                PlugBuffer ext(ZV_PLUG_EXT_SIZE), filter(ZV_PLUG_FILTER_SIZE);
                getExt(i, ext.Data(), filter.Data());
                io->extensions = ext.Text(kPlugExtMax);
                io->filterText = filter.Text(kPlugFilterMax);
            }
            static_cast<void>(list.Append(std::move(plugin)));
            ++number;
        }
    }
}

// Each line is a file name, an interface index and a flag, parsed from the right because the name
// may itself contain spaces. "abc.dll 2 1" gives flag 1, then index 2, and the rest is the name.
// Lines that do not fit are skipped, interfaces without a line keep their state, and of two lines
// for one interface the later wins.
void apiPlugReadEnableList(std::span<const uint8_t> bytes, CYqList& list)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!text.empty()) {
        // Without a newline find gives npos, which min turns into the rest of the text, so an
        // unterminated last line is read too.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.size() > kPlugListLineBytes)
            continue;
        size_t flagStart = 0, indexStart = 0;
        int32_t flag = 0, index = 0;
        if (!PlugNumberBefore(line, line.size(), flagStart, flag) || flagStart == 0 || line[flagStart - 1] != ' ')
            continue;
        // The index must start at 2 or later, which leaves room for one character of name and the
        // space after it.
        if (!PlugNumberBefore(line, flagStart - 1, indexStart, index) || indexStart < 2 || line[indexStart - 1] != ' ')
            continue;
        const std::string_view name = line.substr(0, indexStart - 1);
        std::vector<char16_t> wide(name.size() + 1);
        const std::u16string fileName(wide.data(), yqAnsiToWide(name, wide));
        for (auto* p = static_cast<ZvPlugin*>(list.First()); p; p = p->NextPlugin())
            if (p->index == index && PlugEqualNoCase(p->fileName, fileName))
                p->enabled = flag != 0;
    }
}

// Writes the lines apiPlugReadEnableList reads. The 16 bytes held back from the name cover the
// space, up to ten digits of index and the three characters of flag and newline, 14 in all, so the
// reader does not drop the line as too long.
std::string apiPlugWriteEnableList(const CYqList& list)
{
    std::string out;
    for (auto* p = static_cast<const ZvPlugin*>(list.First()); p; p = p->NextPlugin()) {
        std::string line = yqWideToAnsi(p->fileName, kPlugListLineBytes - 16);
        line += ' ';
        std::string digits;
        uint32_t v = static_cast<uint32_t>(std::max(p->index, 0));
        // The loop body runs at least once, so index 0 is written as "0" and not as nothing.
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + v % 10));
            v /= 10;
        } while (v);
        line += digits;
        line += p->enabled ? " 1\n" : " 0\n";
        out += line;
    }
    return out;
}

// False means only that the file did not open. An empty file, or one without a usable line,
// returns true and changes no flag.
bool apiPlugLoadEnableList(std::u16string_view path, CYqList& list)
{
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    // A list of a few lines per interface; anything beyond this is no list of ours.
    std::vector<uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    apiPlugReadEnableList(bytes, list);
    return true;
}

bool apiPlugSaveEnableList(std::u16string_view path, const CYqList& list)
{
    YqCFile file = yqOpenCFile(path, true);
    if (!file)
        return false;
    const std::string bytes = apiPlugWriteEnableList(list);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The close comes first so that it happens even after a short write, and its result counts
    // because buffered bytes may reach the disk only then.
    return yqCloseCFile(file) && written;
}

// Commas plus one, so "abc,def" gives 2 and "abc," also gives 2, the second item being empty.
int32_t apiPlugExtCount(std::u16string_view extensions)
{
    if (extensions.empty())
        return 0;
    return 1 + static_cast<int32_t>(std::count(extensions.begin(), extensions.end(), u','));
}

std::u16string apiPlugExtAt(std::u16string_view extensions, int32_t i)
{
    if (i < 0 || i >= apiPlugExtCount(extensions))
        return {};
    // The range check above guarantees a comma for each step, so find cannot return npos here. For
    // the last item the find below does, and substr then takes everything left.
    for (int32_t k = 0; k < i; ++k)
        extensions.remove_prefix(extensions.find(u',') + 1);
    return std::u16string(extensions.substr(0, extensions.find(u',')));
}

bool apiPlugHasExt(std::u16string_view extensions, std::u16string_view extension)
{
    const int32_t n = apiPlugExtCount(extensions);
    for (int32_t i = 0; i < n; ++i)
        if (PlugEqualNoCase(apiPlugExtAt(extensions, i), extension))
            return true;
    return false;
}

// The native entry comes first even with no plug-ins. An interface with "abc,def" adds two entries
// that carry the same filter text.
std::vector<ApiFilterEntry> apiPlugBuildFilters(const CYqList& list, int32_t kind)
{
    std::vector<ApiFilterEntry> filters{{kPlugNativeExt, kPlugNativeFilter}};
    for (auto* p = static_cast<const ZvPlugin*>(list.First()); p; p = p->NextPlugin()) {
        if (p->type != kind || !p->enabled)
            continue;
        const auto* io = static_cast<const ZvPlugFileIO*>(p);
        const int32_t n = apiPlugExtCount(io->extensions);
        for (int32_t i = 0; i < n; ++i)
            filters.push_back({apiPlugExtAt(io->extensions, i), io->filterText});
    }
    return filters;
}

// When several enabled interfaces of the kind claim the extension, the first in list order wins.
// The list keeps ownership, so the pointer must not be held across a new scan.
ZvPlugFileIO* apiPlugFindByExt(const CYqList& list, int32_t kind, std::u16string_view extension)
{
    for (auto* p = static_cast<ZvPlugin*>(list.First()); p; p = p->NextPlugin()) {
        if (p->type != kind || !p->enabled)
            continue;
        auto* io = static_cast<ZvPlugFileIO*>(p);
        if (apiPlugHasExt(io->extensions, extension))
            return io;
    }
    return nullptr;
}

// Returns the library's first interface, enabled or not; callers that need an enabled one must
// check it themselves.
ZvPlugin* apiPlugFindByFile(const CYqList& list, std::u16string_view fileName)
{
    for (auto* p = static_cast<ZvPlugin*>(list.First()); p; p = p->NextPlugin())
        if (PlugEqualNoCase(p->fileName, fileName))
            return p;
    return nullptr;
}

// Expects "ZVD", four version digits, one byte that is not checked, the packed length in bytes 8
// to 11 and the packed data from byte 12. Returns the number of bytes unpacked into block, or 0
// when there is no usable preview.
int32_t apiPlugNativePreview(std::span<const uint8_t> file, std::span<uint8_t> block)
{
    if (file.size() < 12 || file[0] != 'Z' || file[1] != 'V' || file[2] != 'D')
        return 0;
    int32_t version = 0;
    for (size_t i = 3; i < 7; ++i) {
        if (file[i] < '0' || file[i] > '9')
            return 0;
        version = version * 10 + (file[i] - '0');
    }
    if (version < 1 || version > kPlugPreviewMaxVersion)
        return 0;
    // Lowest byte first: 10 02 00 00 in hex is 528. Each byte is widened before its shift so that
    // a high top byte does not reach the sign bit of an int.
    const uint32_t length = static_cast<uint32_t>(file[8]) | static_cast<uint32_t>(file[9]) << 8 |
                            static_cast<uint32_t>(file[10]) << 16 | static_cast<uint32_t>(file[11]) << 24;
    const std::span<const uint8_t> rest = file.subspan(12);
    if (length == 0 || length > rest.size())
        return 0;
    const int64_t n = yqUncompress(rest.first(length), block);
    return n > 0 && static_cast<uint64_t>(n) <= block.size() ? static_cast<int32_t>(n) : 0;
}

int32_t apiPlugFilePreview(const CYqList& list, std::u16string_view fileName, std::span<uint8_t> block)
{
    // A dot counts only after the last separator: "a.b\plan" has its dot at 1 and its separator at
    // 3, so it has no extension.
    const size_t dot = fileName.find_last_of(u'.');
    const size_t sep = fileName.find_last_of(u"\\/");
    const std::u16string_view ext =
        dot == std::u16string_view::npos || (sep != std::u16string_view::npos && sep > dot) ? std::u16string_view()
                                                                                             : fileName.substr(dot + 1);
    if (PlugEqualNoCase(ext, kPlugNativeExt)) {
        YqCFile file = yqOpenCFile(fileName, false);
        if (!file)
            return 0;
        // Reads the header, then just the packed preview, never the whole drawing. The signature
        // and version are left to apiPlugNativePreview, which gets both parts joined.
        std::array<uint8_t, 12> head{};
        if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
            return 0;
        const uint32_t length = static_cast<uint32_t>(head[8]) | static_cast<uint32_t>(head[9]) << 8 |
                                static_cast<uint32_t>(head[10]) << 16 | static_cast<uint32_t>(head[11]) << 24;
        const int64_t size = yqCFileSize(file.get());
        // The stated length is bounded by the bytes the file still holds.
        if (size < 12 || length > static_cast<uint64_t>(size - 12))
            return 0;
        std::vector<uint8_t> bytes(head.begin(), head.end());
        bytes.resize(12 + static_cast<size_t>(length));
        if (std::fread(bytes.data() + 12, 1, length, file.get()) != length)
            return 0;
        return apiPlugNativePreview(bytes, block);
    }
    const ZvPlugFileIO* io = apiPlugFindByExt(list, CAD_PLUG_IMPDRW, ext);
    if (!io || !io->library || block.empty())
        return 0;
    const auto getPreview = io->library->Function<ZvPlug_GetPreviewFn>("ZvPlug_GetPreview");
    if (!getPreview)
        return 0;
    const std::u16string name(fileName);
    const size_t told = std::min<size_t>(block.size(), ZV_PLUG_PREVIEW_SIZE);
    const int32_t n = getPreview(reinterpret_cast<const ZVCHAR*>(name.c_str()), block.data(), static_cast<int32_t>(told));
    // A negative count, or one above the size the plug-in was told, is treated as no preview.
    return n < 0 || static_cast<size_t>(n) > told ? 0 : n;
}

// True means the dialog was called, not that the user changed or accepted anything.
bool apiPlugShowOptions(const ZvPlugin& plugin, void* parent, bool saveAllowed)
{
    if (!plugin.hasOptions || !plugin.library)
        return false;
    const auto dlg = plugin.library->Function<ZvPlug_DlgOptionsFn>("ZvPlug_DlgOptions");
    if (!dlg)
        return false;
    dlg(plugin.index, parent, saveAllowed ? 1 : 0);
    return true;
}

bool apiPlugGetOption(const ZvPlugin& plugin, int32_t key, std::span<char16_t> text)
{
    if (text.empty())
        return false;
    text[0] = 0;
    const auto get = plugin.library ? plugin.library->Function<ZvPlug_GetOptionFn>("ZvPlug_GetOption") : nullptr;
    if (!get)
        return false;
    // The plug-in is told of a buffer of the result buffer's size; it writes into a larger
    // zeroed one, and the text is taken within the told size.
    std::vector<char16_t> scratch(ZV_PLUG_OPTION_UNITS * kPlugBufferSlack, u'\0');
    get(key, reinterpret_cast<ZVCHAR*>(scratch.data()));
    // The search stops one unit short of the told size to keep room for the terminator. With a
    // told size of 5 and "abcdef" from the plug-in, n is 4 and text receives "abcd" and a zero.
    // The empty check at the top keeps told - 1 from wrapping.
    const size_t told = std::min<size_t>(ZV_PLUG_OPTION_UNITS, text.size());
    const size_t n = static_cast<size_t>(std::find(scratch.begin(), scratch.begin() + static_cast<ptrdiff_t>(told - 1), u'\0') -
                                         scratch.begin());
    std::copy_n(scratch.begin(), n, text.begin());
    text[n] = 0;
    return true;
}

int32_t apiPlugSetOption(const ZvPlugin& plugin, int32_t key, std::u16string_view value, bool save)
{
    const auto set = plugin.library ? plugin.library->Function<ZvPlug_SetOptionFn>("ZvPlug_SetOption") : nullptr;
    if (!set)
        return 0;
    // The copy supplies the terminating zero, which a string_view does not promise. The result is
    // the plug-in's own, and 0 also stands for a library without the export.
    const std::u16string text(value);
    return set(key, reinterpret_cast<const ZVCHAR*>(text.c_str()), save ? 1 : 0);
}
