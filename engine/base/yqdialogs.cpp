// The common dialogs: asked through the answer seam, else run by the platform; what either
// answers is checked before it reaches the caller's buffers.
#include "engine/base/yqdialogs.h"

#include "engine/base/base_state.h"

namespace {

// Runs the dialog through the answerer or, when it lets the dialog show, the platform.
template <class Data> bool AskOrRun(std::u16string_view name, Data& data, bool (*run)(Data&))
{
    const std::optional<intptr_t> answer = yqDialogAnswer(name, &data, 0);
    if (answer)
        return *answer != 0;
    return run(data);
}

bool IsPathSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// A chosen path the caller's buffer takes: not empty, no zero unit, shorter than the buffer.
bool FitsBuffer(std::u16string_view path, size_t units)
{
    return !path.empty() && path.size() < units && path.find(u'\0') == std::u16string_view::npos;
}

bool RunFile(YqFileDialogData& data, std::u16string& folder, std::u16string& fileName)
{
    const std::u16string_view name = data.save ? kDlgSaveFileName : kDlgOpenFileName;
    if (!AskOrRun(name, data, &yqRunFileDialog) || !FitsBuffer(data.fileName, kFileDialogNameUnits))
        return false;
    const size_t slash = data.fileName.find_last_of(u"\\/");
    // A chosen name without a folder keeps the folder the dialog showed.
    if (slash != std::u16string::npos)
        folder = data.fileName.substr(0, slash + 1);
    else if (!folder.empty() && !IsPathSeparator(folder.back()))
        folder.push_back(u'\\');
    fileName = data.fileName;
    return true;
}

} // namespace

YqCustomColors& yqCustomColors()
{
    return baseState().customColors;
}

bool yqSaveFileDialog(std::u16string_view filter, std::u16string& folder, YqWindowRef owner,
                      std::u16string_view defaultExt, std::u16string& fileName, int32_t* filterIndex)
{
    YqFileDialogData data{owner, true, std::u16string(filter), folder, std::u16string(defaultExt), fileName, 1, {}, nullptr};
    if (!RunFile(data, folder, fileName))
        return false;
    if (filterIndex)
        *filterIndex = data.filterIndex < 1 ? 1 : data.filterIndex;
    return true;
}

bool yqOpenFileDialog(std::u16string& folder, YqWindowRef owner, std::u16string_view filter,
                      std::u16string_view defaultExt, std::u16string& fileName, int32_t& filterIndex,
                      std::u16string_view title, IYqFileDialogHook* hook)
{
    YqFileDialogData data{owner,    false, std::u16string(filter), folder, std::u16string(defaultExt),
                          fileName, filterIndex < 1 ? 1 : filterIndex, std::u16string(title), hook};
    if (!RunFile(data, folder, fileName))
        return false;
    filterIndex = data.filterIndex < 1 ? 1 : data.filterIndex;
    return true;
}

bool yqBrowseFolder(std::u16string& folder, YqWindowRef owner, std::u16string_view title)
{
    YqFolderDialogData data{owner, std::u16string(title), folder};
    if (!AskOrRun(kDlgBrowseFolderName, data, &yqRunFolderDialog) || !FitsBuffer(data.folder, kFolderUnits))
        return false;
    folder = data.folder;
    return true;
}

bool yqChooseColor(const YqScreenPoint* position, YqWindowRef owner, uint32_t& color)
{
    YqColorDialogData data{owner, position != nullptr, position ? *position : YqScreenPoint{}, color,
                           &yqCustomColors()};
    if (!AskOrRun(kDlgChooseColorName, data, &yqRunColorDialog))
        return false;
    for (uint32_t& custom : yqCustomColors())
        custom &= 0x00FFFFFFu;
    color = data.color & 0x00FFFFFFu;
    return true;
}
