// The Apps menu's applications.
#include "app/shell/ks_apps.h"

#include "app/shell/ks_texts.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"
#include "app/shell/ks_script_run.h"
#include "app/shell/ks_scripter_main.h"
#include "platform/scripter/scproject.h"
#include "platform/scripter/scstate.h"

#include <exception>
#include <filesystem>

namespace {

// Turns folder names into menu items and runs a chosen project. ksListApps reads the folders,
// drops names unfit for a path and fills in the items. ksExecScriptApp opens and runs a project
// file, and brings the engine's last error or a caught exception into one text for a box. While it
// works, a local object routes the scripts' messages to message boxes.
bool IsAppComponentName(std::u16string_view name)
{
    if (name.empty() || (name[0] >= u'0' && name[0] <= u'9'))
        return false;
    for (const char16_t c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

std::u16string AppErrorNumber(int value)
{
    std::u16string text;
    const bool negative = value < 0;
    // Subtracting as unsigned also gives the magnitude of the smallest int, whose plain negation
    // would overflow: with 32 bits, -2147483648 gives 2147483648.
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The body runs at least once so that 0 gives "0". Digits come out last first, hence the
    // insertion at the front: 305 yields 5, then 05, then 305.
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    return negative ? u"-" + text : text;
}

// Scripts' messages as plain message boxes over the owner.
class KsScriptMessages final : public TScMessageSeam {
public:
    explicit KsScriptMessages(KsWindowRef window) : owner(window)
    {
        if (!scripterState().messages) {
            ScSetMessageSeam(this);
            installed = true;
        }
    }
    ~KsScriptMessages() override
    {
        // Clears the seam only if this object set it, so one that was there before stays in place.
        if (installed)
            ScSetMessageSeam(nullptr);
    }
    KsScriptMessages(const KsScriptMessages&) = delete;
    KsScriptMessages& operator=(const KsScriptMessages&) = delete;
    void ShowMessage(std::u16string_view text) override { ksMessageBox(owner, text, ksText(u"KS_CAPTION"), kKsMbOk); }

private:
    KsWindowRef owner;
    bool installed = false;
};

} // namespace

bool ksIsAppFolderName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (const char16_t c : name)
        if (c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c < 0x20)
            return false;
    // Two dots in a row are refused anywhere in the name, so "a..b" is dropped while "v1.2"
    // passes.
    return name.find(u"..") == std::u16string_view::npos;
}

std::vector<KsAppItem> ksListApps(std::u16string_view applicationsPath)
{
    std::vector<std::u16string> folders;
    cuGetDirList(std::u16string(applicationsPath) + u"*.*", folders);
    std::vector<KsAppItem> items;
    for (const std::u16string& folder : folders) {
        if (!ksIsAppFolderName(folder))
            continue;
        KsAppItem item;
        item.caption = folder;
        item.folder = folder;
        // A folder such as "3D Parts" is still listed, but the leading digit leaves its component
        // name empty.
        if (IsAppComponentName(folder))
            item.componentName = u"mi" + folder;
        items.push_back(std::move(item));
    }
    return items;
}

std::u16string ksAppProjectFile(std::u16string_view applicationsPath, std::u16string_view folder)
{
    std::u16string file(applicationsPath);
    file += folder;
    file += kKsPathSep;
    file += folder;
    file += u".ssproj";
    return file;
}

std::u16string ksScriptAppErrorText(std::u16string_view projectFile, std::u16string_view unit, int line, int col,
                                    std::u16string_view message)
{
    std::u16string text(unit.empty() ? projectFile : unit);
    text += u"(" + AppErrorNumber(line) + u", " + AppErrorNumber(col) + u"): ";
    text += message;
    return text;
}

bool ksExecScriptApp(std::u16string_view projectFile, KsWindowRef owner)
{
    const std::u16string path(projectFile);
    const KsScriptMessages messages(owner);
    TIDEEngine& engine = frmScripterMain().IDEEngine1;
    std::u16string failure;
    try {
        if (engine.OpenProject(std::filesystem::path(path))) {
            // This object lives only to the end of the enclosing block, so it is gone before the
            // failure box below is asked.
            const TKsScriptRun run(engine.Project()->Scripter(), std::filesystem::path(path).stem().u16string());
            if (engine.RunProject())
                return true;
        }
        // Reached when opening fails as well as when running does; the engine's last error serves
        // both.
        const TScErrorInfo& error = engine.LastError();
        failure = ksScriptAppErrorText(projectFile, error.unit, error.line, error.col, error.message);
    } catch (const std::exception& error) {
        const std::string what = error.what();
        // An exception brings no unit or position, so the text names the project file with (0, 0).
        failure = ksScriptAppErrorText(projectFile, {}, 0, 0, std::u16string(what.begin(), what.end()));
    }
    ksMessageBox(owner, failure, ksText(u"KS_CAPTION"), kKsMbOk | kKsMbIconError);
    return false;
}
