// The window classes the engine registered, unregistered together at its last stop.
#include "engine/base/win32/window_class.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps one process-wide list of window classes with the module each belongs to. yqNoteWindowClass
// adds entries, and yqUnregisterWindowClasses works through them all, keeping those whose windows
// still exist for a later call.
std::vector<std::pair<HINSTANCE, std::wstring>>& NotedClasses()
{
    static std::vector<std::pair<HINSTANCE, std::wstring>> classes;
    return classes;
}

} // namespace

void yqNoteWindowClass(HINSTANCE instance, const wchar_t* className)
{
    NotedClasses().emplace_back(instance, className);
}

void yqUnregisterWindowClasses()
{
    std::vector<std::pair<HINSTANCE, std::wstring>> kept;
    for (auto& noted : NotedClasses()) {
        // Failure for another reason, such as a class already gone, drops the entry.
        if (!UnregisterClassW(noted.second.c_str(), noted.first) && GetLastError() == ERROR_CLASS_HAS_WINDOWS)
            kept.push_back(std::move(noted));
    }
    NotedClasses() = std::move(kept);
}
