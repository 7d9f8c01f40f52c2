// The IDE's project: units of both kinds read whole, a form listed but not run, changed units
// saved whole with their own line breaks, and a project that cannot be read leaving the open one.
#include "app/shell/ks_ide_project.h"

#include "ks_test_folder.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KsIdeProject, OpensEditsSavesAndRunsAProjectWithAFormListed)
{
    const KsTestFolder folder;
    std::ofstream(folder.Path() / "Main.psc", std::ios::binary) << "uses Helper;\r\nbegin\r\n  ShowMessage(Twice(2));\r\nend.\r\n";
    std::ofstream(folder.Path() / "Helper.bsc", std::ios::binary) << "Function Twice(N)\n  Twice = N * 2\nEnd Function\n";
    std::ofstream(folder.Path() / "Form1.sfm", std::ios::binary) << "object Form1 end";
    std::ofstream(folder.Path() / "App.ssproj", std::ios::binary) << "Name=App\nUnit=Main.psc\nUnit=Helper.bsc\nUnit=Form1.sfm\n";
    TKsIdeProject project;
    std::u16string error;
    ASSERT_TRUE(project.Open(folder.Path() / "App.ssproj", error)) << std::string(error.begin(), error.end());
    ASSERT_EQ(project.Units().size(), 3u);
    EXPECT_EQ(project.Units()[1].dialect, TScDialect::Basic);
    EXPECT_TRUE(project.Units()[2].isForm);
    EXPECT_EQ(project.FormNotes().size(), 1u);
    EXPECT_EQ(project.Units()[0].text.LineCount(), 5u);

    TKsIdeUnit* helper = project.FindUnit(u"helper.BSC");
    ASSERT_NE(helper, nullptr);
    helper->text.SetSelection({1, 14}, {1, 15});
    helper->text.ReplaceSelection(u"3");
    ASSERT_TRUE(project.SaveAll(error));
    EXPECT_EQ(ReadAll(folder.Path() / "Helper.bsc"), "Function Twice(N)\n  Twice = N * 3\nEnd Function\n");
    EXPECT_EQ(ReadAll(folder.Path() / "Main.psc"), "uses Helper;\r\nbegin\r\n  ShowMessage(Twice(2));\r\nend.\r\n");
    EXPECT_FALSE(helper->text.Modified());
    ASSERT_NE(project.Engine(), nullptr);
    EXPECT_TRUE(project.Engine()->Compile()) << std::string(project.Engine()->LastError().message.begin(), project.Engine()->LastError().message.end());

    // A project whose unit is missing is refused and the open one stays.
    std::ofstream(folder.Path() / "Bad.ssproj", std::ios::binary) << "Name=Bad\nUnit=Missing.psc\n";
    EXPECT_FALSE(project.Open(folder.Path() / "Bad.ssproj", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(project.Units().size(), 3u);
}

}  // namespace
