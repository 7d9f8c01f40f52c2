// The self-extracting program's stub: finds the archive appended to itself and extracts it.
//   <program> [folder]    extracts into the folder, silently; the exit code is 0 when every
//                         entry was extracted and checked
//   <program>             asks for the folder (its own folder when the question is cancelled)
//                         and says how it went
#include "platform/zip/zip_extract.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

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

std::wstring AskFolder(const std::wstring& fallback)
{
    BROWSEINFOW info{};
    info.lpszTitle = L"Entpacken nach:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list)
        return fallback;
    std::wstring folder(MAX_PATH, L'\0');
    const bool ok = SHGetPathFromIDListW(list, folder.data());
    CoTaskMemFree(list);
    if (!ok)
        return fallback;
    folder.resize(wcslen(folder.c_str()));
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
    const std::wstring folder = quiet ? std::wstring(args[1]) : AskFolder(own.parent_path().wstring());
    if (args)
        LocalFree(args);

    TZipExtractOptions options;
    options.overwrite = TZipOverwrite::Always;
    const TZipExtractReport report = zipExtractAll(own, std::filesystem::path(folder), options);
    if (!quiet) {
        std::wstring text = report.error.empty() ? std::to_wstring(report.extracted) + L" Dateien entpackt."
                                                 : Wide(report.error);
        for (const std::u16string& refused : report.refused)
            text += L"\n" + Wide(refused);
        MessageBoxW(nullptr, text.c_str(), own.filename().wstring().c_str(),
                    report.Complete() ? MB_ICONINFORMATION : MB_ICONWARNING);
    }
    return report.Complete() ? 0 : 1;
}
