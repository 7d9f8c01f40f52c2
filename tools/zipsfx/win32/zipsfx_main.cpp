// The self-extracting program's stub: finds the archive appended to itself and extracts it.
//   <program> [folder]    extracts into the folder, silently; the exit code is 0 when every
//                         entry was extracted and checked
//   <program>             asks for the folder and says how it went; Cancel extracts nothing
//                         (exit code 2)
#include "platform/zip/zip_extract.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace {

std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

std::wstring OwnPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The folder the user picks; nothing when the question is cancelled.
std::optional<std::wstring> AskFolder()
{
    // The dialog's new style needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BROWSEINFOW info{};
    info.lpszTitle = L"Entpacken nach:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    std::optional<std::wstring> folder;
    if (list) {
        std::wstring path(MAX_PATH, L'\0');
        if (SHGetPathFromIDListW(list, path.data())) {
            path.resize(wcslen(path.c_str()));
            folder = path;
        }
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return folder;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring self = OwnPath();
    const std::filesystem::path own(self);
    const bool quiet = args && count > 1;
    const std::optional<std::wstring> folder = quiet ? std::optional<std::wstring>(args[1]) : AskFolder();
    if (args)
        LocalFree(args);
    // Cancelled: nothing is extracted anywhere.
    if (!folder)
        return 2;

    TZipExtractOptions options;
    options.overwrite = TZipOverwrite::Always;
    // An archive whose files would not fit the target's drive is refused before it starts.
    std::error_code unknown;
    const std::filesystem::space_info room = std::filesystem::space(std::filesystem::path(*folder), unknown);
    if (!unknown && room.available != static_cast<uintmax_t>(-1)) {
        options.sizeLimit = room.available;
        options.sizeLimitName = u"the free space of the target folder";
    }
    const TZipExtractReport report = zipExtractAll(own, std::filesystem::path(*folder), options);
    if (!quiet) {
        // A damaged archive or a failed write (a full disk) says so with its reason.
        const std::u16string& failure = !report.error.empty() ? report.error : report.writeError;
        std::wstring text = failure.empty() ? std::to_wstring(report.extracted) + L" Dateien entpackt." : Wide(failure);
        for (const std::u16string& refused : report.refused)
            text += L"\n" + Wide(refused);
        MessageBoxW(nullptr, text.c_str(), own.filename().wstring().c_str(),
                    report.Complete() ? MB_ICONINFORMATION : MB_ICONWARNING);
    }
    return report.Complete() ? 0 : 1;
}
