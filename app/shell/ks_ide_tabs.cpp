// The IDE's editor tabs and the file commands of units and projects.
#include "app/shell/ks_ide_tabs.h"

#include "app/shell/ks_texts.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_answers.h"
#include "platform/scripter/scerror.h"

#include <utility>

namespace {

namespace fs = std::filesystem;

// Carries out the IDE's tab and file commands as calls on the project, with the dialogs and
// questions they need asked first. The tab shown is not stored here: it is the unit whose text the
// project has lent to the editor buffer, so changing tabs swaps texts. New and Open pass through
// QueryClose, and saving in a project without a file becomes a Save As of the whole project. The
// commands clear the error text first, so false with no text means cancelled or nothing to do.
std::u16string_view KsIdeUnitFilter(TScDialect dialect)
{
    return dialect == TScDialect::Basic ? u"Basic units (*.bsc)|*.bsc|Pascal units (*.psc)|*.psc"
                                        : u"Pascal units (*.psc)|*.psc|Basic units (*.bsc)|*.bsc";
}

bool KsIdeMayReplace(const fs::path& file)
{
    return ksMessageBox(0, ksTextWith(u"KS_IDE_REPLACE_FILE", {file.u16string()}), kKsIdeQuestionCaption,
                        kKsMbYesNo | kKsMbIconQuestion) == kKsIdYes;
}

}  // namespace

TKsIdeTabs::TKsIdeTabs(TKsIdeProject& aProject, TEdBuffer& aEditor, std::u16string source)
    : project(aProject), editor(aEditor), newProjectSource(std::move(source))
{
}

// An index past the end, npos among them, is ignored, so a caller may pass back a remembered
// Shown() without checking it.
void TKsIdeTabs::Show(size_t index)
{
    if (index < project.Units().size() && index != Shown())
        project.LendText(index, editor);
}

std::u16string TKsIdeTabs::Caption(size_t index) const
{
    const TKsIdeUnit& u = project.Units().at(index);
    std::u16string caption = fs::path(u.file).filename().u16string();
    if (!u.isForm && project.UnitModified(index))
        caption += u" *";
    return caption;
}

std::vector<std::u16string> TKsIdeTabs::Captions() const
{
    std::vector<std::u16string> captions;
    for (size_t i = 0; i < project.Units().size(); ++i)
        captions.push_back(Caption(i));
    return captions;
}

bool TKsIdeTabs::ShowUnitFile(std::u16string_view fileName)
{
    const size_t i = project.IndexOf(fileName);
    if (i == TKsIdeProject::npos)
        return false;
    Show(i);
    return true;
}

bool TKsIdeTabs::Fail(std::u16string reason)
{
    error = std::move(reason);
    return false;
}

bool TKsIdeTabs::NewProject()
{
    error.clear();
    if (!QueryClose())
        return false;
    // Runs after the user has let the project go and while its units still exist, since New
    // replaces them.
    if (beforeClose)
        beforeClose();
    project.New(newProjectSource);
    Show(0);
    return true;
}

bool TKsIdeTabs::NewUnit(TScDialect dialect)
{
    error.clear();
    if (!project.IsOpen())
        return NewProject();
    Show(project.NewUnit(dialect, u""));
    return true;
}

bool TKsIdeTabs::OpenProject(const fs::path& projectFile)
{
    error.clear();
    if (!QueryClose())
        return false;
    if (beforeClose)
        beforeClose();
    // A failed Open leaves the previous project in place with the reason in error, though the
    // handler has run by then.
    if (!project.Open(projectFile, error))
        return false;
    Show(0);
    return true;
}

fs::path TKsIdeTabs::AskUnitFile(size_t index, const fs::path& folder)
{
    Show(index);  // the user sees which unit the dialog names
    return fs::path(cuSaveFileDialog(KsIdeUnitFilter(project.Units()[index].dialect), folder.u16string()));
}

bool TKsIdeTabs::Save()
{
    error.clear();
    const size_t i = Shown();
    if (i == TKsIdeProject::npos)
        return false;
    // Checked before the unit, because units go to the project's folder and a project without a
    // file has none yet.
    if (project.Untitled())
        return SaveProjectAs();
    if (project.Units()[i].Untitled())
        return SaveAs();
    return project.SaveUnit(i, error);
}

bool TKsIdeTabs::SaveAs()
{
    error.clear();
    const size_t i = Shown();
    if (i == TKsIdeProject::npos || project.Units()[i].isForm)
        return false;
    if (project.Untitled())
        return SaveProjectAs();
    const fs::path file = AskUnitFile(i, project.Folder());
    return !file.empty() && project.SaveUnitAs(i, file, KsIdeMayReplace, error);
}

bool TKsIdeTabs::SaveProjectAs()
{
    error.clear();
    if (!project.IsOpen())
        return false;
    const size_t shown = Shown();
    const fs::path file(cuSaveFileDialog(kKsIdeProjectFilter, project.Folder().u16string()));
    if (file.empty())
        return false;
    // One entry per unit, by index, left empty for a unit that has a file. All names are gathered
    // before anything is written, so cancelling any dialog leaves the files and the project as
    // they were.
    std::vector<fs::path> unitFiles(project.Units().size());
    for (size_t i = 0; i < unitFiles.size(); ++i)
        if (project.Units()[i].Untitled() && (unitFiles[i] = AskUnitFile(i, file.parent_path())).empty()) {
            Show(shown);
            return false;
        }
    Show(shown);
    return project.SaveProjectAs(file, unitFiles, KsIdeMayReplace, error);
}

bool TKsIdeTabs::SaveAll()
{
    error.clear();
    if (!project.IsOpen())
        return false;
    if (project.Untitled())
        return SaveProjectAs();
    const size_t shown = Shown();
    // Units are named and written one at a time, so cancelling the second dialog leaves the first
    // unit saved. Once the loop is through, every unit has the file that the project's SaveAll
    // requires.
    for (size_t i = 0; i < project.Units().size(); ++i)
        if (project.Units()[i].Untitled()) {
            const fs::path file = AskUnitFile(i, project.Folder());
            if (file.empty() || !project.SaveUnitAs(i, file, KsIdeMayReplace, error)) {
                Show(shown);
                return false;
            }
        }
    Show(shown);
    return project.SaveAll(error);
}

bool TKsIdeTabs::QueryClose()
{
    error.clear();
    if (!project.IsOpen() || !project.Modified())
        return true;
    const int32_t answer = ksMessageBox(0, ksTextWith(u"KS_IDE_SAVE_PROJECT", {project.Name()}), kKsIdeQuestionCaption,
                                        kKsMbYesNoCancel | kKsMbIconQuestion);
    // A save that fails or is cancelled partway gives false too, so the project stays open.
    if (answer == kKsIdYes)
        return SaveAll();
    return answer == kKsIdNo;
}
