// The file dialogs' host over the engine's own lists: the type lists, the recent files with their
// state and packed previews, removal through the list, and the plug-ins switched by identifier.
#include "engine/api/api_engine.h"
#include "engine/api/api_file_dialog_host.h"
#include "engine/api/api_settings.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_preview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test runs against the one shared engine state, so this fixture copies what it replaces and
// puts it back. The constructor installs the engine's file host and empties the recent files. The
// tests then change engine lists directly and read them through dlgFileHost(), or write through
// the host and look at the engine.
class FileDialogHost : public ::testing::Test {
protected:
    FileDialogHost()
    {
        // The members are initialised before this body runs, so kept holds the host that was in
        // place before the install.
        apiInstallFileDialogHost();
        engine.mru.Clear();
        engine.mru.ClearAllowed();
    }
    ~FileDialogHost() override
    {
        engine.mru.Clear();
        engine.mru.ClearAllowed();
        // The constructor does not empty the plug-in list, so this clearing keeps a plug-in added
        // by one test out of the counts of the next.
        engine.plugins.Clear();
        engine.openFilters = openBefore;
        engine.saveFilters = saveBefore;
        dlgFileHost() = kept;
    }

    // Must stay the first member: members are initialised in declaration order, and openBefore and
    // saveBefore read through it.
    ApiEngineState& engine = apiEngine();
    const DlgFileHost kept = dlgFileHost();
    const std::vector<ApiFilterEntry> openBefore = engine.openFilters;
    const std::vector<ApiFilterEntry> saveBefore = engine.saveFilters;
};

TEST_F(FileDialogHost, TheDialogsReadTheEnginesListsAsTheyAreNow)
{
    // The lists are replaced after the host was installed, so the counts below hold only when the
    // host reads the engine at the call.
    engine.openFilters = {{u"zvd", u"Zorvik drawing  (*.zvd)|*.zvd|"}, {u"svg", u"SVG (*.svg)|*.svg|"}};
    engine.saveFilters = {{u"zvd", u"Zorvik drawing  (*.zvd)|*.zvd|"}};
    const DlgFileHost& host = dlgFileHost();
    ASSERT_EQ(host.openTypes().size(), 2u);
    EXPECT_EQ(host.openTypes()[1].extension, u"svg");
    EXPECT_EQ(host.saveTypes().size(), 1u);

    engine.mru.AllowExtension(u"zvd");
    // The exists flag is set by hand, so the result does not hang on what the disk holds.
    engine.mru.AddFile(u"C:\\nowhere\\a.zvd", false)->exists = false;
    engine.mru.AddFile(u"C:\\nowhere\\b.txt", false);
    CItemFile* here = engine.mru.AddFile(u"C:\\nowhere\\c.zvd", false);
    here->exists = true;
    here->preview = {1, 2, 3};
    // The newest file comes first: c.zvd is entry 0 and b.txt, whose extension was not allowed, is
    // entry 1.
    std::vector<DlgRecentFile> files = host.recentFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].fileName, u"C:\\nowhere\\c.zvd");
    EXPECT_TRUE(files[0].exists);
    EXPECT_TRUE(files[0].allowed);
    EXPECT_FALSE(files[1].allowed);
    EXPECT_EQ(host.recentPreview(files[0].id), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(host.recentPreview(files[1].id).empty());
    EXPECT_TRUE(host.recentPreview(999999).empty());
    // A stored preview that is no packed bitmap draws none.
    CYqDib dib;
    // Three bytes are far fewer than a bitmap header needs, so unpacking has to fail.
    EXPECT_FALSE(dlgPreviewFromPacked(host.recentPreview(files[0].id), dib));

    // The order matters for the counts: b.txt goes first as not allowed, which leaves a.zvd as the
    // one missing file.
    EXPECT_EQ(host.removeRecent(kDlgRecentRemoveNotAllowed), 1);
    EXPECT_EQ(host.removeRecent(kDlgRecentRemoveMissing), 1);
    // A command that is neither of the two removes nothing and answers 0.
    EXPECT_EQ(host.removeRecent(7), 0);
    files = host.recentFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].fileName, u"C:\\nowhere\\c.zvd");
}

TEST_F(FileDialogHost, PluginsAreSwitchedByTheirIdentifierAndTheTypesFollow)
{
    auto reader = std::make_unique<ZvPlugImport>(1, CAD_PLUG_IMPDRW, 0);
    reader->name = u"Reader";
    reader->fileName = u"Plugin_Svg.dll";
    reader->extensions = u"svg";
    reader->filterText = u"SVG (*.svg)|*.svg|";
    reader->version = {1, 2, 3, 4};
    reader->hasOptions = true;
    // The list takes ownership here; the plain pointer stays usable until the list is cleared in
    // the destructor.
    ZvPlugImport* added = engine.plugins.Append(std::move(reader));
    ASSERT_NE(added, nullptr);
    const DlgFileHost& host = dlgFileHost();
    const std::vector<DlgPlugin> plugins = host.plugins();
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins[0].library, u"Plugin_Svg");
    EXPECT_TRUE(plugins[0].hasOptions);
    host.pluginsChanged();
    EXPECT_EQ(engine.openFilters.size(), 2u);
    // Switching alone sets the flag; the type list is checked after pluginsChanged, where it drops
    // from two entries to one.
    host.enablePlugin(plugins[0].id, false);
    EXPECT_FALSE(added->enabled);
    // An unknown identifier is passed over, and the reader stays off.
    host.enablePlugin(424242, true);
    host.pluginsChanged();
    EXPECT_EQ(engine.openFilters.size(), 1u);
}

TEST_F(FileDialogHost, ThePluginsColumnWidthsAreTheSettingsFilesOwn)
{
    const DlgFileHost& host = dlgFileHost();
    int32_t* width = host.pluginColumnWidth(3);
    ASSERT_NE(width, nullptr);
    // The fixture does not keep the settings, so the test saves this width and writes it back
    // itself.
    const int32_t before = *width;
    *width = 123;
    // The host hands out a pointer to the setting's own storage, so the 123 written through it
    // shows up here without a store call.
    EXPECT_EQ(*apiSettingsDialogValue(engine.settings, u"DGPLUG_COLW3"), 123);
    EXPECT_NE(apiSettingsWrite(engine.settings).find("DGPLUG_COLW3=123"), std::string::npos);
    *width = before;
    EXPECT_EQ(host.pluginColumnWidth(4), nullptr);
    EXPECT_EQ(host.pluginColumnWidth(-1), nullptr);
}

TEST_F(FileDialogHost, TheLastFileFolderIsTheSettingsFilesOwn)
{
    const std::u16string before = engine.settings.lastDir;
    engine.settings.lastDir = u"C:\\work";
    EXPECT_EQ(dlgLastFileFolder(), u"C:\\work");
    dlgStoreLastFileFolder(u"D:\\plans\\");
    EXPECT_EQ(engine.settings.lastDir, u"D:\\plans\\");
    // The folder is written as given, with its closing backslash, and the line ends in CR LF.
    EXPECT_NE(apiSettingsWrite(engine.settings).find("LASTDIR=D:\\plans\\\r\n"), std::string::npos);
    engine.settings.lastDir = before;
}

} // namespace
