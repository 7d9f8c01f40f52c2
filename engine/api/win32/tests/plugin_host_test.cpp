// The plug-in host with real libraries: which of the test plug-in's variants load, what is kept
// of their texts, the enable list across starts, loading and saving through the plug-in, its
// preview and its options.
#include "scratch_folder.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_startup.h"
#include "engine/runtime/api_state.h"
#include "engine/database/db_drawing.h"

#include <algorithm>
#include <fstream>

namespace {

// Runs the engine's start and stop inside the test process against a scratch folder of real
// plug-in libraries, and looks directly at the resulting plug-in list, file filters and error
// texts. SetUp attaches and makes the first start, so a test begins with a count of one, and
// TearDown undoes whatever count the test leaves. Interfaces are found by file name and index. The
// test plug-ins record the calls they receive, and the tests read that record to prove that a
// request really got through.
class PluginHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        apiAttach(nullptr, scratch.Folder(), u"");
        ASSERT_EQ(apiInitialize(), 1);
    }
    void TearDown() override
    {
        // A test may end with the engine stopped or still started, so the count is run down before
        // the detach.
        while (apiEngine().startCount > 0)
            apiUninitialize(false);
        apiDetach();
    }
    std::vector<const ZvPlugin*> Plugins() const
    {
        // The pointers belong to the engine's list and are good until the stop that drops the
        // plug-ins.
        std::vector<const ZvPlugin*> list;
        for (auto* p = static_cast<const ZvPlugin*>(apiEngine().plugins.First()); p; p = p->NextPlugin())
            list.push_back(p);
        return list;
    }
    // The interface of that library and index; the folder listing decides the list's order.
    static ZvPlugin* Find(std::u16string_view file, int32_t index)
    {
        for (auto* p = static_cast<ZvPlugin*>(apiEngine().plugins.First()); p; p = p->NextPlugin())
            if (p->fileName == file && p->index == index)
                return p;
        return nullptr;
    }
    std::u16string Path(const std::wstring& name) const
    {
        // Copies unit by unit, which keeps the text whole because wchar_t has 16 bits on Windows.
        const std::wstring w = scratch.File(name);
        return {w.begin(), w.end()};
    }
    // As a member it lives past TearDown, so the libraries are released before their folder goes.
    ScratchFolder scratch{false};
};

} // namespace

TEST_F(PluginHost, TheTestPluginLoadsAndTheFaultyVariantsDoNot)
{
    EXPECT_TRUE(scratch.Loaded(L"Plugin_Test.dll"));
    EXPECT_TRUE(scratch.Loaded(L"Plugin_Full.dll"));
    for (const wchar_t* variant : {L"plugin_lower.dll", L"Plugin_LongMarker.dll", L"Plugin_Empty.dll"})
        EXPECT_FALSE(scratch.Loaded(variant)) << std::filesystem::path(variant).string();
    const auto plugins = Plugins();
    ASSERT_EQ(plugins.size(), 4u) << "two interfaces of each, the third of an ignored kind";
    ASSERT_TRUE(Find(u"Plugin_Test.dll", 0) && Find(u"Plugin_Test.dll", 1) && Find(u"Plugin_Full.dll", 0));
    // The cast is unchecked and relies on this interface being a file reader or writer, as its
    // type below confirms.
    const auto& reader = static_cast<const ZvPlugFileIO&>(*Find(u"Plugin_Test.dll", 0));
    EXPECT_EQ(reader.fileName, u"Plugin_Test.dll");
    EXPECT_EQ(reader.type, CAD_PLUG_IMPDRW);
    EXPECT_EQ(reader.name, u"Test reader");
    EXPECT_EQ(reader.description, u"Reads and writes test drawings");
    EXPECT_EQ(reader.author, u"Zorvik tests");
    EXPECT_EQ(reader.legal, u"Copyright test");
    EXPECT_EQ(reader.version, (std::array<uint16_t, 4>{2, 5, 7, 11}));
    EXPECT_EQ(reader.extensions, u"tst,tsx");
    EXPECT_EQ(reader.filterText, u"Test drawing (*.tst)|*.tst|");
    EXPECT_TRUE(reader.hasOptions);
    EXPECT_EQ(Find(u"Plugin_Test.dll", 1)->type, CAD_PLUG_EXPDRW);
    // The third interface, of an ignored kind, leaves no entry under its index.
    EXPECT_EQ(Find(u"Plugin_Test.dll", 2), nullptr);
    const auto& full = static_cast<const ZvPlugFileIO&>(*Find(u"Plugin_Full.dll", 0));
    EXPECT_EQ(full.fileName, u"Plugin_Full.dll");
    // These texts fill their limits exactly, so a last unit lost to a terminator would show.
    EXPECT_EQ(full.name, std::u16string(kPlugNameMax, u'n'));
    EXPECT_EQ(full.description, std::u16string(kPlugDescrMax, u'd'));
    EXPECT_EQ(full.extensions, std::u16string(kPlugExtMax, u'e'));
    EXPECT_EQ(full.filterText, std::u16string(kPlugFilterMax, u'f'));
    const std::string calls = TestPluginCalls(scratch, L"Plugin_Test.dll");
    const std::string config = (scratch.path / "Config").string();
    EXPECT_NE(calls.find("LoadOptions:" + config + ";"), std::string::npos) << "the configuration folder reaches it: " << calls;
    EXPECT_NE(calls.find("GetFileExt;"), std::string::npos) << calls;

    std::vector<std::u16string> open;
    for (const ApiFilterEntry& f : apiEngine().openFilters)
        open.push_back(f.extension);
    // The engine's own format leads the list, and the plug-in's "tst,tsx" is split into two
    // entries, each present once.
    EXPECT_EQ(open.front(), u"zvd");
    EXPECT_EQ(std::count(open.begin(), open.end(), u"tst"), 1);
    EXPECT_EQ(std::count(open.begin(), open.end(), u"tsx"), 1);
    EXPECT_TRUE(apiEngine().mru.IsAllowed(u"tsx"));
}

TEST_F(PluginHost, PluginsGoWithTheStopThatEndsTheCount)
{
    // The count goes from 1 to 2 and back to 1, both answered with 0, and the libraries stay
    // loaded until the next stop ends it.
    ASSERT_EQ(apiInitialize(), 0);
    ASSERT_EQ(apiUninitialize(false), 0);
    EXPECT_TRUE(scratch.Loaded(L"Plugin_Test.dll"));
    ASSERT_EQ(apiUninitialize(false), 1);
    EXPECT_FALSE(scratch.Loaded(L"Plugin_Test.dll"));
    EXPECT_FALSE(scratch.Loaded(L"Plugin_Full.dll"));
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_EQ(Plugins().size(), 4u) << "a new start lists every interface once";
}

TEST_F(PluginHost, ADisabledInterfaceStaysOffAtTheNextStart)
{
    // The flag sits in an object that goes with the stop. It survives because that stop saves, and
    // the next start reads the choice back.
    Find(u"Plugin_Test.dll", 0)->enabled = false;
    ASSERT_EQ(apiUninitialize(true), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "Config" / "Zorvik.plc"));
    ASSERT_EQ(apiInitialize(), 1);
    EXPECT_FALSE(Find(u"Plugin_Test.dll", 0)->enabled);
    // The choice is kept per interface, not per library: index 1 of the same file stays on.
    EXPECT_TRUE(Find(u"Plugin_Test.dll", 1)->enabled);
    EXPECT_TRUE(Find(u"Plugin_Full.dll", 0)->enabled);
    for (const ApiFilterEntry& f : apiEngine().openFilters)
        EXPECT_NE(f.extension, u"tst");
}

TEST_F(PluginHost, DrawingsLoadAndSaveThroughThePlugin)
{
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // load reads it.
    std::ofstream(scratch.path / "good.tst", std::ios::binary) << "TESTDRW\n";
    std::ofstream(scratch.path / "bad.tst", std::ios::binary) << "something else\n";
    ZvDbDrawing drawing;
    std::u16string message;
    EXPECT_TRUE(drawing.Load(Path(L"good.tst"), message, nullptr)) << std::string(message.begin(), message.end());
    EXPECT_FALSE(drawing.Load(Path(L"bad.tst"), message, nullptr));
    EXPECT_EQ(message, u"Not a test drawing") << "a failing import's text is kept";
    EXPECT_NE(TestPluginCalls(scratch, L"Plugin_Test.dll").find("Import;"), std::string::npos);

    EXPECT_TRUE(drawing.Save(nullptr, Path(L"written.tst"), {}, 0));
    std::ifstream written(scratch.path / "written.tst");
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, "TESTDRW");
    // Cleared first, so that the text found afterwards can come only from the failing save.
    apiState().customErrorText.clear();
    EXPECT_FALSE(drawing.Save(nullptr, Path(L"no\\such\\folder\\x.tst"), {}, 0));
    EXPECT_EQ(apiState().customErrorText, u"Cannot write the test drawing");
    apiState().customErrorText.clear();
}

TEST_F(PluginHost, PreviewsAndOptionsReachThePlugin)
{
    std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
    // The extension is matched without regard to case: TSX finds tsx. The answer 16 is the size of
    // the preview, and the byte at index 15 is its last.
    EXPECT_EQ(apiPlugFilePreview(apiEngine().plugins, Path(L"any.TSX"), block), 16);
    EXPECT_EQ(block[15], 0x42);
    // No plug-in here offers dxf, so the answer is 0.
    EXPECT_EQ(apiPlugFilePreview(apiEngine().plugins, Path(L"any.dxf"), block), 0);
    const ZvPlugin& reader = *Find(u"Plugin_Test.dll", 0);
    EXPECT_TRUE(apiPlugShowOptions(reader, nullptr, true));
    std::vector<char16_t> text(ZV_PLUG_OPTION_UNITS);
    ASSERT_TRUE(apiPlugGetOption(reader, 1, text));
    EXPECT_EQ(std::u16string(text.data()), u"option");
    EXPECT_EQ(apiPlugSetOption(reader, 1, u"v", true), 1);
    const std::string calls = TestPluginCalls(scratch, L"Plugin_Test.dll");
    // The calls must follow one another without a gap, so this also shows that the dxf request
    // never reached the plug-in, and that the save flag was passed on both times.
    EXPECT_NE(calls.find("GetPreview;DlgOptions(save);GetOption;SetOption(save);"), std::string::npos) << calls;
}
