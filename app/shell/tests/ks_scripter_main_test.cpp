// The script IDE's host after its creation: the settings of its three components, the palette's
// tabs in order with their classes and unit lists, the last three classes of "Additional", each
// registration in its own bracket, and a project run through the IDE engine.
#include "app/shell/ks_scripter_main.h"

#include "app/shell/ks_apps.h"
#include "ks_test_folder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds a TfrmScripterMain and checks what its constructor alone leaves behind, since no test
// calls a separate creation step. The first tests read the linked dialog, engine and scripter and
// then the palette, whose entries keep their order of registration and carry page, class, units
// and bracket. Later tests turn a palette into text lines and drive the engine through opening and
// running a project. Text8 makes UTF-16 text comparable with plain literals; it narrows unit by
// unit, so it is faithful only for ASCII.
std::string Text8(std::u16string_view s)
{
    return std::string(s.begin(), s.end());
}

TEST(KsScripterMain, ComponentsCarryTheirSettings)
{
    const TfrmScripterMain host;
    EXPECT_EQ(Text8(host.Caption), "frmScripterMain");
    // The links are compared by address: the dialog must point at this host's own engine, and the
    // engine at this host's own scripter, not at equal objects elsewhere.
    EXPECT_EQ(host.IDEDialog1.Engine, &host.IDEEngine1);
    EXPECT_EQ(Text8(host.IDEDialog1.Title), "Kelvaro/CAM - Integrated Development Environment");
    EXPECT_EQ(host.IDEDialog1.CloseAction, icaCloseAll);
    EXPECT_FALSE(host.IDEDialog1.ShowInTaskBar);
    EXPECT_EQ(host.IDEEngine1.Scripter, &host.IDEScripter1);
    EXPECT_EQ(host.IDEScripter1.DefaultLanguage, TScDialect::Pascal);
    EXPECT_TRUE(host.IDEScripter1.ShortBooleanEval);
    EXPECT_FALSE(host.IDEScripter1.SaveCompiledCode);
    EXPECT_FALSE(host.IDEScripter1.ScriptFilesAsLibraries);
    EXPECT_FALSE(host.IDEScripter1.ExecutionHooks);
    ASSERT_EQ(host.IDEScripter1.SearchPath.size(), 2u);
    EXPECT_EQ(Text8(host.IDEScripter1.SearchPath[0]), "$(CURDIR)");
    EXPECT_EQ(Text8(host.IDEScripter1.SearchPath[1]), "$(APPDIR)");
    // The order is Pascal unit, Basic unit, form, project; one comparison of the whole list shows
    // a swapped pair at once.
    const std::vector<std::string> extensions = {Text8(host.IDEEngine1.FileExtPascalUnit), Text8(host.IDEEngine1.FileExtBasicUnit),
                                                 Text8(host.IDEEngine1.FileExtForm), Text8(host.IDEEngine1.FileExtProject)};
    EXPECT_EQ(extensions, (std::vector<std::string>{".psc", ".bsc", ".sfm", ".ssproj"}));
    EXPECT_TRUE(host.IDEEngine1.AutoStyler);
    // Read without the host, so this is a setting outside the form that must hold once a host
    // exists.
    EXPECT_TRUE(ForceCurrentDirectory);
}

TEST(KsScripterMain, FormCreateFillsThePaletteTabsInOrder)
{
    const TfrmScripterMain host;
    std::vector<std::string> tabs;
    for (const std::u16string& t : host.IDEEngine1.PaletteTabs())
        tabs.push_back(Text8(t));
    // The spelling "Zeos Acces" is part of the expected data, and the probes below select their
    // tab by exactly the same text.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Win 3.1", "System", "Data Access", "Data Controls", "ADO", "Zeos Acces", "VCLZip",
                                              "Dialogs", "Standard", "Additional"}));

    struct Probe {
        const char* page;
        size_t index;  // within the tab
        const char* componentClass;
        const char* units;
    };
    // An empty unit text expects a class registered with no units, as for TZReadOnlyQuery; several
    // units stand in one string, separated by commas without spaces.
    const std::vector<Probe> probes = {
        {"Win 3.1", 0, "TOutline", "outline"},        {"Win 3.1", 7, "TFilterComboBox", "FileCtrl"},
        {"System", 2, "TMediaPlayer", "MPlayer"},      {"Data Controls", 1, "TDBNavigator", "ExtCtrls,DBCtrls"},
        {"Data Controls", 12, "TDBRichEdit", "ComCtrls,DBCtrls"}, {"ADO", 5, "TADOStoredProc", "DB,ADODB"},
        {"Zeos Acces", 1, "TZReadOnlyQuery", ""},      {"Zeos Acces", 3, "TZTable", "ZDataset"},
        {"Zeos Acces", 13, "TZPgEventAlerter", ""},    {"VCLZip", 0, "TSFXConfig", "kpSFXCfg"},
        {"Dialogs", 7, "TPageSetupDialog", "Dialogs"}, {"Standard", 1, "TActionList", "ActnList"},
        {"Additional", 0, "TMaskEdit", "Mask"},        {"Additional", 17, "TCategoryPanelGroup", "ExtCtrls"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.page) + " " + std::to_string(p.index));
        // Entries are copied in palette order, so index 7 of "Win 3.1" means the eighth class
        // registered for that tab, wherever other tabs' entries lie.
        std::vector<TIDEPaletteEntry> onTab;
        for (const TIDEPaletteEntry& e : host.IDEEngine1.Palette())
            if (Text8(e.page) == p.page)
                onTab.push_back(e);
        // Guards the indexing below; a failure leaves the whole test, so later probes are not
        // tried.
        ASSERT_LT(p.index, onTab.size());
        EXPECT_EQ(Text8(onTab[p.index].componentClass), p.componentClass);
        EXPECT_EQ(Text8(onTab[p.index].usedUnits), p.units);
    }
}

TEST(KsScripterMain, AdditionalEndsWithTheThreeExtraClassesAndEachTabHasItsBracket)
{
    const TfrmScripterMain host;
    const std::vector<TIDEPaletteEntry>& palette = host.IDEEngine1.Palette();
    // The subtractions below are unsigned: with fewer than three entries, size() - 3 would wrap to
    // a huge index.
    ASSERT_GE(palette.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> last = {
        {Text8(palette[palette.size() - 3].componentClass), Text8(palette[palette.size() - 3].usedUnits)},
        {Text8(palette[palette.size() - 2].componentClass), Text8(palette[palette.size() - 2].usedUnits)},
        {Text8(palette[palette.size() - 1].componentClass), Text8(palette[palette.size() - 1].usedUnits)}};
    EXPECT_EQ(last, (std::vector<std::pair<std::string, std::string>>{{"TStringGrid", "Grids"}, {"TDrawGrid", "Grids"}, {"TScrollBox", "Forms"}}));
    for (size_t i = palette.size() - 3; i < palette.size(); ++i)
        EXPECT_EQ(Text8(palette[i].page), "Additional");
    // Ten registrations, ten brackets: the two database tabs of one unit each bracket their own.
    int dataAccess = 0, dataControls = 0;
    // Each match overwrites the number, so the value checked is that of the tab's last entry. A
    // tab without entries leaves 0, which fails against 3 or 4.
    for (const TIDEPaletteEntry& e : palette) {
        if (e.page == u"Data Access")
            dataAccess = e.bracket;
        if (e.page == u"Data Controls")
            dataControls = e.bracket;
    }
    EXPECT_EQ(dataAccess, 3);
    EXPECT_EQ(dataControls, 4);
    // The three extra classes carry bracket 0, while the entry just before them still belongs to
    // bracket 10, that of the tenth tab.
    EXPECT_EQ(palette.back().bracket, 0);
    EXPECT_EQ(palette[palette.size() - 4].bracket, 10);
}

TEST(KsScripterMain, ThePaletteViewListsEachTabOnceWithItsClassesAndUnitLists)
{
    // A bare engine holds only the three registrations made here, so the complete view can be
    // written out.
    TIDEEngine engine;
    engine.RegisterComponent(u"Data Controls", u"TDBGrid", u"Grids,DBGrids");
    engine.RegisterComponent(u"Zeos Acces", u"TZConnection", u"");
    engine.RegisterComponent(u"Data Controls", u"TDBText", u"DBCtrls");
    // A tab gives an unindented line and a class a line indented by two spaces. "Grids,DBGrids"
    // gains a space after its comma, and an empty unit list drops the parentheses altogether.
    const std::vector<std::u16string> lines = ksPaletteViewLines(engine);
    std::vector<std::string> plain;
    for (const std::u16string& l : lines)
        plain.push_back(Text8(l));
    // A tab fed again later keeps its first place and gathers its classes.
    EXPECT_EQ(plain, (std::vector<std::string>{"Data Controls", "  TDBGrid (Grids, DBGrids)", "  TDBText (DBCtrls)",
                                               "Zeos Acces", "  TZConnection"}));

    const TfrmScripterMain host;
    const std::vector<std::u16string> all = ksPaletteViewLines(host.IDEEngine1);
    const std::vector<std::u16string> tabs = host.IDEEngine1.PaletteTabs();
    // One line for each tab plus one for each class; a tab listed twice would break the sum.
    ASSERT_EQ(all.size(), tabs.size() + host.IDEEngine1.Palette().size());
    EXPECT_EQ(Text8(all.front()), "Win 3.1");
    EXPECT_EQ(Text8(all[1]), "  TOutline (outline)");
    EXPECT_EQ(Text8(all.back()), "  TScrollBox (Forms)");
    size_t headers = 0;
    for (const std::u16string& l : all) {
        // rfind with position 0 tests only the start of the line, so the two-space indent is what
        // tells a class from a tab heading.
        if (l.rfind(u"  ", 0) == 0)
            continue;
        ASSERT_LT(headers, tabs.size());
        EXPECT_EQ(l, tabs[headers++]);
    }
    // The assertion in the loop stops surplus headings; this one catches missing ones.
    EXPECT_EQ(headers, tabs.size());
}

TEST(KsScripterMain, TheIdeEngineRunsAProjectAndRefusesAMissingOne)
{
    const KsTestFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the engine opens it.
    std::ofstream(folder.Path() / "Main.psc") << "var X: Integer;\nbegin\n  X := 2;\nend.\n";
    std::ofstream(folder.Path() / "App.ssproj") << "Name=App\nUnit=Main.psc\n";
    TfrmScripterMain host;
    ASSERT_TRUE(host.IDEEngine1.OpenProject(folder.Path() / "App.ssproj"));
    EXPECT_TRUE(host.IDEEngine1.RunProject());
    // The failed open comes after a project that ran, so the refusal of RunProject below also
    // shows that the earlier project is no longer there to run.
    EXPECT_FALSE(host.IDEEngine1.OpenProject(folder.Path() / "Missing.ssproj"));
    EXPECT_FALSE(host.IDEEngine1.LastError().message.empty());
    EXPECT_FALSE(host.IDEEngine1.RunProject());
}

}  // namespace
