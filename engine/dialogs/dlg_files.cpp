// The drawing-file dialogs: asked through the answer seam, else shown by the common dialogs.
#include "engine/dialogs/dlg_files.h"

#include "engine/base/yqdialogs.h"

#include <optional>
#include <utility>

namespace {

bool TakeChosen(std::optional<intptr_t> answer, const DlgDrawingFileData& data, std::u16string& fileName)
{
    if (!answer || *answer == 0 || data.fileName.empty())
        return false;
    fileName = data.fileName;
    return true;
}

} // namespace

bool dlgOpenDrawing(YqWindowRef owner, std::u16string_view filter, std::u16string& fileName)
{
    DlgDrawingFileData data{owner, std::u16string(filter), {}};
    std::optional<intptr_t> answer = yqDialogAnswer(kDlgOpenDrawingName, &data, 0);
    if (!answer) {
        std::u16string folder;
        int32_t index = 1;
        answer = yqOpenFileDialog(folder, owner, filter, dlgDrawingExtension(), data.fileName, index) ? 1 : 0;
    }
    return TakeChosen(answer, data, fileName);
}

bool dlgSaveDrawing(std::u16string_view current, YqWindowRef owner, std::u16string_view filter,
                    std::u16string& fileName)
{
    DlgDrawingFileData data{owner, std::u16string(filter), std::u16string(current)};
    std::optional<intptr_t> answer = yqDialogAnswer(kDlgSaveDrawingName, &data, 0);
    if (!answer) {
        std::u16string folder;
        answer = yqSaveFileDialog(filter, folder, owner, dlgDrawingExtension(), data.fileName, nullptr) ? 1 : 0;
    }
    return TakeChosen(answer, data, fileName);
}

intptr_t dlgRecentFiles(std::u16string& fileName, int32_t flag, int32_t smallIcon, YqWindowRef owner)
{
    DlgRecentFilesData data{owner, flag, smallIcon, {}};
    // The list's own window comes with the dialogs; until then nobody but the seam answers it.
    const intptr_t result = yqDialogAnswer(kDlgRecentFilesName, &data, kIdCancel).value_or(kIdCancel);
    if (result != kIdOk || data.fileName.empty())
        return result == kIdOk ? kIdCancel : result;
    fileName = std::move(data.fileName);
    return kIdOk;
}

std::u16string& dlgDrawingExtension()
{
    static std::u16string extension(kDlgDrawingExtensionDefault);
    return extension;
}
