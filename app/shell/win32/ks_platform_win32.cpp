// The Win32 services of the portable code: the program file, the ANSI code page, folder
// listings, the common file dialogs, version blocks and the real message boxes.
#include "app/shell/ks_platform.h"

#include "app/shell/win32/ks_win32.h"

#include <commdlg.h>

#include <vector>

namespace {

// Carries out the portable code's system requests with Win32 calls. Text views are copied into
// strings of their own where a call needs a closing zero, and results come back as owned strings
// or vectors. A failed call shows as an empty result, false or zero. Nothing is kept between
// calls, so the functions can be called in any order.
class CKsWin32Answers final : public IKsAnswers {
public:
    int32_t AskMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        // A view need not end in a zero, so both texts are copied first. The copies live until the
        // whole expression ends, which covers the time the box is open.
        return MessageBoxW(ksModalOwner(reinterpret_cast<HWND>(owner)), ksW(std::u16string(text)),
                           ksW(std::u16string(caption)), style);
    }
    std::optional<int32_t> AskDialog(std::u16string_view, void*) override { return std::nullopt; }
};

} // namespace

std::u16string ksSystemProgramFileName()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A name that does not fit is cut and the buffer's full size returned, so only a smaller
        // length proves it whole. Otherwise the buffer doubles, 260 to 520 and so on.
        if (length < buffer.size())
            return ksU(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

std::string ksToAnsi(std::u16string_view text)
{
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // The first call only measures. With the length given, no closing zero is needed in the input
    // or counted in the result.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::u16string ksFromAnsi(std::string_view bytes)
{
    // The conversion call treats a length of zero as an error, so empty input is answered here.
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::u16string text(static_cast<size_t>(size > 0 ? size : 0), u'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

std::vector<KsDirEntry> ksFindEntries(std::u16string_view pattern)
{
    std::vector<KsDirEntry> entries;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(ksW(std::u16string(pattern)), &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    // FindFirstFileW has already filled in the first entry, so it is stored before the next is
    // asked for.
    do {
        entries.push_back({ksU(data.cFileName), data.dwFileAttributes});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

bool ksShowFileDialog(bool save, KsFileDialogData& data)
{
    // The filter's "|" separators become the zeros the dialog expects, ended by two zeros.
    std::u16string filter = data.filter;
    for (char16_t& c : filter)
        if (c == u'|')
            c = 0;
    filter.push_back(0);
    filter.push_back(0);
    // The leading zero also tells the dialog that no file name is proposed.
    std::vector<wchar_t> name(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ksModalOwner();
    ofn.lpstrFilter = reinterpret_cast<const wchar_t*>(filter.c_str());
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = data.initialDir.empty() ? nullptr : ksW(data.initialDir);
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancelling and failing both end here, with data.fileName left as it was.
    if (!ok)
        return false;
    data.fileName = ksU(name.data());
    return true;
}

uint32_t ksVersionBlockSize(std::u16string_view fileName)
{
    DWORD handle = 0;
    return GetFileVersionInfoSizeW(ksW(std::u16string(fileName)), &handle);
}

bool ksReadVersionBlock(std::u16string_view fileName, std::vector<uint8_t>& block)
{
    const uint32_t size = ksVersionBlockSize(fileName);
    // Zero means the file has no version block that can be read.
    if (size == 0)
        return false;
    block.assign(size, 0);
    return GetFileVersionInfoW(ksW(std::u16string(fileName)), 0, size, block.data()) != 0;
}

std::unique_ptr<IKsAnswers> ksMakePlatformAnswers()
{
    return std::make_unique<CKsWin32Answers>();
}
