// The Apps menu: the folders under the Applications folder become items, each runs its own project,
// a failing project shows its error, and "Tangential Line..." runs the program's TanLine.
#include "app/shell/ks_apps.h"
#include "app/shell/tests/ks_engine_fixture.h"
#include "app/shell/tests/ks_test_folder.h"

#include "zv_test_paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes small script projects below a test folder and checks how the shell lists them, runs them
// and reports their failures. The first tests call the free functions; the others use a fixture
// that writes four application folders, which the form then offers as four items. An item's
// identifier is a fixed first number plus its place in the list, so tests look it up by folder
// name. What a script did is read from the message boxes recorded by the scripted answers.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

fs::path Applications(const KsTestFolder& folder)
{
    // Only builds the path and creates nothing, which lets a case run without an Applications
    // folder.
    return folder.Path() / "data" / "Applications";
}

// A project that shows one message.
void WriteApp(const KsTestFolder& folder, const std::string& name, const std::string& body)
{
    // Folder, project file and unit share one name: "Alpha" gives Alpha/Alpha.ssproj, which names
    // Alpha.psc as its unit.
    Write(Applications(folder) / name / (name + ".ssproj"), "Name=" + name + "\nUnit=" + name + ".psc\n");
    Write(Applications(folder) / name / (name + ".psc"), body);
}

TEST(KsApps, FolderNamesThatMayGoIntoAPath)
{
    for (const std::u16string_view good : {u"Alpha", u"My App", u"TanLine", u"v1.2"})
        EXPECT_TRUE(ksIsAppFolderName(good));
    // Separators, colons, wildcards and dot names would lead the path elsewhere. A dot inside is
    // fine, as in "v1.2", but "up.." is refused for its ending.
    for (const std::u16string_view bad : {u"", u".", u"..", u"a/b", u"a\\b", u"C:x", u"up..", u"*", u"a?"})
        EXPECT_FALSE(ksIsAppFolderName(bad));
}

TEST(KsApps, TheListHoldsTheFoldersDirectlyUnderTheApplicationsFolder)
{
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        std::vector<std::u16string> captions;
        std::vector<std::u16string> components;
    };
    // The empty name in "none" creates the Applications folder itself with nothing in it. "My App"
    // gets no component name because a blank cannot stand in an identifier.
    const Case cases[] = {
        {"no Applications folder", {}, {}, {}, {}},
        {"none", {""}, {}, {}, {}},
        {"two", {"Alpha", "Beta"}, {}, {u"Alpha", u"Beta"}, {u"miAlpha", u"miBeta"}},
        {"a blank in a name: listed, without a component name", {"My App"}, {}, {u"My App"}, {u""}},
        {"a file instead of a folder", {"Alpha"}, {"Gamma", "Delta.ssproj"}, {u"Alpha"}, {u"miAlpha"}},
        {"folders below a folder are not listed", {"Alpha", "Alpha/Inner"}, {}, {u"Alpha"}, {u"miAlpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so nothing left from the previous one is listed.
        const KsTestFolder folder;
        for (const std::string& name : c.folders)
            fs::create_directories(Applications(folder) / name);
        for (const std::string& name : c.files)
            Write(Applications(folder) / name, "x");
        std::vector<KsAppItem> items = ksListApps(ApplicationsPath());
        // Sorted because the file system does not promise an order.
        std::sort(items.begin(), items.end(), [](const KsAppItem& a, const KsAppItem& b) { return a.folder < b.folder; });
        std::vector<std::u16string> captions;
        std::vector<std::u16string> components;
        for (const KsAppItem& item : items) {
            EXPECT_EQ(item.folder, item.caption);
            captions.push_back(item.caption);
            components.push_back(item.componentName);
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(components, c.components);
    }
}

class KsAppsFormTest : public KsEngineFormTest {
protected:
    KsAppsFormTest()
    {
        WriteApp(folder, "Alpha", "begin\n  ShowMessage('alpha ran');\nend.\n");
        // The plus sign lacks its right operand, so this unit fails to compile, on its second
        // line.
        WriteApp(folder, "Beta", "begin\n  ShowMessage('beta' +);\nend.\n");
        fs::create_directories(Applications(folder) / "Gamma");
        WriteApp(folder, "TanLine", "begin\n  ShowMessage('Tangential Line ran');\nend.\n");
    }
    ~KsAppsFormTest() override
    {
        // Runs before the folder member is destroyed, so the process is no longer inside it by
        // then. The error_code form keeps a failure from throwing out of the destructor.
        std::error_code error;
        fs::current_path(startFolder, error);
    }
    int32_t IdOf(std::u16string_view folderName) const
    {
        const std::vector<KsAppItem>& items = form->AppItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].folder == folderName)
                return kKsActAppsFirst + static_cast<int32_t>(i);
        // Zero stands for "not listed"; the test asserts against it before running Alpha.
        return 0;
    }
    std::vector<KsQuestion> Boxes() const
    {
        std::vector<KsQuestion> boxes;
        // File dialogs are recorded in the same list and are left out here.
        for (const KsQuestion& q : answers.Questions())
            if (!q.dialog)
                boxes.push_back(q);
        return boxes;
    }

    fs::path startFolder = fs::current_path();
    KsTestFolder folder;
};

TEST_F(KsAppsFormTest, AnItemRunsItsFoldersProjectAndAFailureShowsWhereAndWhy)
{
    ASSERT_EQ(form->AppItems().size(), 4u);
    ASSERT_NE(IdOf(u"Alpha"), 0);
    EXPECT_TRUE(form->RunAppMenuItem(IdOf(u"Alpha")));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, u"alpha ran");
    // The current folder is the Applications folder while and after it runs.
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(Applications(folder)));

    // A compile error: the unit, line and column with the text, in an error box.
    form->RunAppMenuItem(IdOf(u"Beta"));
    ASSERT_EQ(Boxes().size(), 2u);
    // A copy, because Boxes() returns a temporary vector and a reference into it would dangle.
    const KsQuestion beta = Boxes()[1];
    EXPECT_EQ(beta.style, kKsMbOk | kKsMbIconError);
    // Only the line is fixed, 2 for the faulty ShowMessage; the column is left open.
    EXPECT_NE(beta.text.find(u"Beta.psc(2, "), std::u16string::npos);

    // A folder without its project: the project file is named.
    form->RunAppMenuItem(IdOf(u"Gamma"));
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_NE(Boxes()[2].text.find(u"Gamma.ssproj"), std::u16string::npos);
    EXPECT_EQ(Boxes()[2].style, kKsMbOk | kKsMbIconError);

    // Identifiers outside the list run nothing.
    EXPECT_FALSE(form->RunAppMenuItem(kKsActAppsFirst + 4));
    // Four items take the offsets 0 to 3, so +4 and -1 are the nearest identifiers outside on
    // either side.
    EXPECT_FALSE(form->RunAppMenuItem(kKsActAppsFirst - 1));
    EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(KsAppsFormTest, TangentialLineRunsTheTanLineApplication)
{
    ASSERT_TRUE(form->Actions().Execute(u"acDrawTangentLine"));
    ASSERT_EQ(Boxes().size(), 1u);
    // The plain style, without the error icon, tells a script's own message from a failure report.
    EXPECT_EQ(Boxes()[0].style, kKsMbOk);
    EXPECT_EQ(Boxes()[0].text, u"Tangential Line ran");
}

} // namespace
