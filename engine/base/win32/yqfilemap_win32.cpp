// Reading a whole file through a read-only mapping; a mapping that fails is reported through
// the answer seam.
#include "engine/base/yqfilemap.h"

#include "engine/base/win32/wide_cast.h"
#include "engine/base/yqanswer.h"

#include <windows.h>

#include <string>

namespace {

// Hands a file's whole content to a callback as one read-only span, without reading it into a
// buffer. yqUseFileBytes opens the file, maps it and calls use while the view exists; the closers
// then release view, mapping and file in that order, so the span must not be kept after the
// callback. Failure to open or measure the file is silent, while a failed mapping also shows a
// message box.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser()
    {
        // CreateFileW fails with INVALID_HANDLE_VALUE but CreateFileMappingW with null, so both
        // are checked.
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

struct ViewCloser {
    const void* view;
    ~ViewCloser()
    {
        if (view)
            UnmapViewOfFile(view);
    }
};

void Report(std::u16string_view text, std::u16string_view caption)
{
    yqMessageBox(reinterpret_cast<YqWindowRef>(GetActiveWindow()), text, caption, kMbOk);
}

} // namespace

bool yqUseFileBytes(std::u16string_view fileName, std::u16string_view caption,
                    const std::function<bool(std::span<const uint8_t>)>& use)
{
    const std::u16string name(fileName);
    const HandleCloser file{CreateFileW(yqW(name.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.handle, &size) || size.QuadPart < 0)
        return false;
    // A file of no bytes cannot be mapped and holds nothing to read.
    if (size.QuadPart == 0)
        return use({});
    if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX)
        return false;
    const HandleCloser mapping{CreateFileMappingW(file.handle, nullptr, PAGE_READONLY, 0, 0, nullptr)};
    if (!mapping.handle) {
        Report(u"CreateFileMapping() error", caption);
        return false;
    }
    const ViewCloser view{MapViewOfFile(mapping.handle, FILE_MAP_READ, 0, 0, 0)};
    if (!view.view) {
        Report(u"MapViewOfFile() error", caption);
        return false;
    }
    // The length comes from the file, since a view covers whole pages. A false result can also be
    // the callback's own.
    return use({static_cast<const uint8_t*>(view.view), static_cast<size_t>(size.QuadPart)});
}
