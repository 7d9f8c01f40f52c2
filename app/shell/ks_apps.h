// The Apps menu's applications: one script project per folder directly under the Applications
// folder (Name\Name.ssproj), listed by folder name and run through a script project; an error of
// opening, compiling or running is shown in a message box.
#pragma once

#include "app/shell/ks_answers.h"

#include <string>
#include <string_view>
#include <vector>

struct KsAppItem {
    std::u16string caption;       // the menu item's text: the folder name
    std::u16string folder;        // the folder name the project path is built from
    std::u16string componentName; // "mi" + folder name; empty when that is no component name
};

// A folder name that may go into a project path: not empty, no "." or "..", no path or drive
// separators, no wildcard.
bool ksIsAppFolderName(std::u16string_view name);
// The folders directly under the Applications folder (a path ending with a separator), in the order
// the file system lists them, each with a name fit for a path.
std::vector<KsAppItem> ksListApps(std::u16string_view applicationsPath);
// applicationsPath + folder + separator + folder + ".ssproj".
std::u16string ksAppProjectFile(std::u16string_view applicationsPath, std::u16string_view folder);

// Opens, compiles and runs the project in the script IDE's engine (frmScripterMain); a failure is shown with its file, line, column and text
// (caption "Kelvaro") and gives false. The scripts' ShowMessage goes through the answer seam while
// it runs, unless the program has a message seam of its own.
bool ksExecScriptApp(std::u16string_view projectFile, KsWindowRef owner);
// The text of that message box.
std::u16string ksScriptAppErrorText(std::u16string_view projectFile, std::u16string_view unit, int line, int col,
                                    std::u16string_view message);
