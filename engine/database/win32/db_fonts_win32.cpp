// The Windows part of the font manager: font resources of a module, and the installed TrueType
// fonts listed under the registry's Fonts key and found in the system's fonts folder.
#include "engine/base/win32/wide_cast.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_fonts_platform.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kFontsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr DWORD kValueNameMax = 512;
constexpr DWORD kValueDataMax = 1024;

class RegKey {
public:
    RegKey() = default;
    ~RegKey()
    {
        if (key)
            RegCloseKey(key);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    bool Open(HKEY root, const wchar_t* path)
    {
        return RegOpenKeyExW(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS;
    }
    HKEY Get() const { return key; }

private:
    HKEY key = nullptr;
};

bool EndsWithTrueType(std::u16string file)
{
    for (char16_t& c : file)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return file.ends_with(u"ttf") || file.ends_with(u"ttc");
}

// The size of the file, or -1 when it does not exist.
int32_t FileSize(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(yqW(path.c_str()), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    return data.nFileSizeHigh != 0 || data.nFileSizeLow > 0x7FFFFFFF ? 0x7FFFFFFF
                                                                     : static_cast<int32_t>(data.nFileSizeLow);
}

} // namespace

bool dbFontResourceBytes(const void* module, int32_t resourceId, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (resourceId <= 0 || resourceId > 0xFFFF)
        return false;
    const HMODULE mod = static_cast<HMODULE>(const_cast<void*>(module));
    HRSRC found = FindResourceW(mod, MAKEINTRESOURCEW(resourceId), L"BINARY");
    if (!found)
        return false;
    const DWORD size = SizeofResource(mod, found);
    HGLOBAL loaded = LoadResource(mod, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0)
        return false;
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.assign(first, first + size);
    return true;
}

void dbFontListSystem()
{
    std::array<wchar_t, MAX_PATH> folder{};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, folder.data())))
        return;
    const std::u16string fontsFolder(yqU(folder.data()));
    RegKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, kFontsKey))
        return;
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, kValueNameMax> name{};
        std::array<BYTE, kValueDataMax + sizeof(wchar_t)> data{};
        DWORD nameLength = kValueNameMax - 1;
        DWORD dataSize = kValueDataMax;
        DWORD type = 0;
        const LONG result =
            RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            continue;
        // The value need not end with a terminator: the buffer has room for one after it.
        std::array<wchar_t, kValueDataMax / sizeof(wchar_t) + 1> fileUnits{};
        std::memcpy(fileUnits.data(), data.data(), std::min<DWORD>(dataSize, kValueDataMax));
        const std::u16string value(yqU(fileUnits.data()));
        if (value.empty() || !EndsWithTrueType(value))
            continue;
        // Most values name a file of the fonts folder; fonts installed elsewhere (and every font
        // under Wine) are listed with their whole path.
        const size_t separator = value.find_last_of(u"\\/");
        const bool wholePath = separator != std::u16string::npos;
        const std::u16string file = wholePath ? value.substr(separator + 1) : value;
        const int32_t size = FileSize(wholePath ? value : fontsFolder + u"\\" + value);
        if (size < 0 || file.empty())
            continue;
        dbFontAddSystemFaces(std::u16string(yqU(name.data()), nameLength), file, size);
    }
}
