// The plug-in host over a system of fake libraries: which libraries are taken, what is kept of
// their texts, the enable list, the filter lists, extension queries and previews.
#include "engine/api/api_plugins.h"

#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// What the fake plug-ins were asked.
struct PlugCalls {
    // Loads and unloads are counted by the constructor and destructor of FakeLibrary, so their
    // difference is the number of libraries still held.
    int loads = 0;
    int unloads = 0;
    // One entry per call of GoodLoadOptions, in call order. The text is copied because the folder
    // pointer belongs to the caller.
    std::vector<std::u16string> optionFolders;
};
PlugCalls gCalls;

// A well-behaved plug-in: an import interface with two extensions, an export interface and one
// of a kind the host ignores.
int32_t ZVCALL GoodCount() { return 3; }
// GoodCount reports three interfaces: index 0 is an import, index 1 an export, and index 2 answers
// 9, the kind that must not reach the list. One good library therefore yields two list entries.
int32_t ZVCALL GoodType(int32_t i) { return i == 0 ? CAD_PLUG_IMPDRW : i == 1 ? CAD_PLUG_EXPDRW : 9; }
void ZVCALL GoodName(int32_t i, char* name, char* descr, char* author)
{
    std::strcpy(name, i == 0 ? "Reader" : "Writer");
    std::strcpy(descr, "A test plug-in");
    std::strcpy(author, "Tester");
}
void ZVCALL GoodExt(int32_t i, char* ext, char* filter)
{
    std::strcpy(ext, i == 0 ? "svg,svgz" : "svg");
    std::strcpy(filter, "Scalable Vector Graphics file (*.svg)|*.svg|");
}
void ZVCALL GoodLoadOptions(const ZVCHAR* folder)
{
    gCalls.optionFolders.emplace_back(reinterpret_cast<const char16_t*>(folder));
}
void ZVCALL GoodDlgOptions(int32_t, void*, int32_t) {}
int32_t ZVCALL GoodPreview(const ZVCHAR*, void* block, int32_t size)
{
    // The fill stays within the size passed in, but the return value is 100 whatever the size, so
    // the answer is honest only for blocks of at least 100 bytes.
    std::memset(block, 0x5A, static_cast<size_t>(std::min(size, 100)));
    return 100;
}
void ZVCALL GoodGetOption(int32_t key, ZVCHAR* text)
{
    // Writes past the buffer it is told of for key 1, unterminated.
    const size_t n = key == 1 ? ZV_PLUG_OPTION_UNITS + 10 : 3;
    // No terminator is written for any key. A caller that wants a readable string has to provide
    // the zero itself, and for key 1 it also needs room for ten units more than
    // ZV_PLUG_OPTION_UNITS.
    for (size_t i = 0; i < n; ++i)
        text[i] = u'o';
}

// A plug-in that fills every buffer to its end without a terminator.
void ZVCALL FullName(int32_t, char* name, char* descr, char* author)
{
    // Exactly the full buffer size is written, so the host's buffers must be at least this large,
    // and reading them as plain C strings would run past their ends.
    std::memset(name, 'n', ZV_PLUG_NAME_SIZE);
    std::memset(descr, 'd', ZV_PLUG_DESCR_SIZE);
    std::memset(author, 'a', ZV_PLUG_AUTHOR_SIZE);
}
void ZVCALL FullExt(int32_t, char* ext, char* filter)
{
    std::memset(ext, 'e', ZV_PLUG_EXT_SIZE);
    std::memset(filter, 'f', ZV_PLUG_FILTER_SIZE);
}
int32_t ZVCALL OneCount() { return 1; }
int32_t ZVCALL ImportType(int32_t) { return CAD_PLUG_IMPDRW; }
int32_t ZVCALL NoCount() { return 0; }
// Claims one byte more than the block holds, the smallest lie that a size check must catch.
int32_t ZVCALL LyingPreviewBig(const ZVCHAR*, void*, int32_t size) { return size + 1; }
int32_t ZVCALL LyingPreviewNegative(const ZVCHAR*, void*, int32_t) { return -5; }

// Turns a function pointer into the untyped pointer that a symbol lookup returns. The bytes are
// copied because standard C++ does not guarantee a cast between function and object pointers. F
// must be a pointer as wide as void*, as it is on the usual desktop platforms.
template <class F>
void* Sym(F f)
{
    void* p = nullptr;
    std::memcpy(&p, &f, sizeof(p));
    return p;
}

// Stands in for a loaded library. It owns its copy of the export table, so it stays usable after
// the FakeSystem that made it is gone. The tests rely on this: their system is a local variable,
// while the list is cleared later, in TearDown.
class FakeLibrary final : public ApiPlugLibrary {
public:
    explicit FakeLibrary(std::map<std::string, void*> exports) : symbols(std::move(exports)) { ++gCalls.loads; }
    ~FakeLibrary() override { ++gCalls.unloads; }
    void* Symbol(const char* name) const override
    {
        const auto it = symbols.find(name);
        // A missing export gives null, which is how the incomplete plug-ins below show the host
        // that they lack a function.
        return it == symbols.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, void*> symbols;
};

// One library on the fake disk: its file name, the marker text reported from its resources, and
// the functions it exports. Changing one of these at a time gives the different reasons for
// refusal.
struct FakeFile {
    std::u16string name;
    std::u16string marker;
    std::map<std::string, void*> exports;
};

class FakeSystem final : public ApiPlugSystem {
public:
    // Tests may add or change entries before a scan. The order matters, because the expected lists
    // follow it.
    std::vector<FakeFile> files;
    std::vector<ApiPlugFile> ListLibraries(std::u16string_view) override
    {
        std::vector<ApiPlugFile> list;
        for (const FakeFile& f : files)
            list.push_back({f.name, 7, 1234});
        return list;
    }
    // Finds the entry whose name ends the path. The path must be longer than the name, so a bare
    // "Plugin_Good.dll" finds nothing while "/engine/Plugin_Good.dll" does; the host has to put a
    // folder in front. The result points into files and is invalid once that vector changes.
    const FakeFile* ByPath(std::u16string_view path) const
    {
        for (const FakeFile& f : files)
            if (path.ends_with(f.name) && path.size() > f.name.size())
                return &f;
        return nullptr;
    }
    std::optional<ApiPlugResources> ReadResources(std::u16string_view path) override
    {
        const FakeFile* f = ByPath(path);
        if (!f)
            return std::nullopt;
        // Apart from the marker, the resources are the same for every file, so a library refused
        // at this stage is refused for its marker and not for its other texts.
        ApiPlugResources r;
        r.marker = f->marker;
        r.version = {1, 2, 3, 4};
        r.legal = u"(c) us";
        r.company = u"Company";
        return r;
    }
    std::unique_ptr<ApiPlugLibrary> Load(std::u16string_view path) override
    {
        const FakeFile* f = ByPath(path);
        return f ? std::make_unique<FakeLibrary>(f->exports) : nullptr;
    }
};

std::map<std::string, void*> GoodExports()
{
    return {{"ZvPlug_CountIfaces", Sym(GoodCount)},   {"ZvPlug_GetIType", Sym(GoodType)},
            {"ZvPlug_GetIName", Sym(GoodName)},       {"ZvPlug_GetFileExt", Sym(GoodExt)},
            {"ZvPlug_LoadOptions", Sym(GoodLoadOptions)}, {"ZvPlug_DlgOptions", Sym(GoodDlgOptions)},
            {"ZvPlug_GetPreview", Sym(GoodPreview)},  {"ZvPlug_GetOption", Sym(GoodGetOption)}};
}

// The first entry and the last are meant to be taken. The others each break one condition, in
// name, marker or exports, so that a scan which drops a single check shows an extra entry.
FakeSystem StandardSystem()
{
    FakeSystem s;
    s.files.push_back({u"Plugin_Good.dll", u"ZORVIK_PLUGIN", GoodExports()});
    // Differs from the accepted name in the case of its prefix alone, so the scan's name test has
    // to be case sensitive here, unlike the later lookups by file name.
    s.files.push_back({u"plugin_lower.dll", u"ZORVIK_PLUGIN", GoodExports()});
    // The marker begins with the right text but has one letter more, so a comparison of prefixes
    // would wrongly accept it.
    s.files.push_back({u"Plugin_Marker.dll", u"ZORVIK_PLUGINX", GoodExports()});
    s.files.push_back({u"Plugin_NoMarker.dll", u"", GoodExports()});
    s.files.push_back({u"Plugin_Renamed.dll_old", u"ZORVIK_PLUGIN", GoodExports()});
    // Prefix, suffix and marker are all right; the path separator inside the name is what must
    // keep it out.
    s.files.push_back({u"Plugin_..\\Escape.dll", u"ZORVIK_PLUGIN", GoodExports()});
    // Has both required exports but reports no interfaces, so it adds nothing to the list and must
    // not stay loaded.
    s.files.push_back({u"Plugin_None.dll", u"ZORVIK_PLUGIN",
                       {{"ZvPlug_CountIfaces", Sym(NoCount)}, {"ZvPlug_GetIType", Sym(GoodType)}}});
    s.files.push_back({u"Plugin_NoCount.dll", u"ZORVIK_PLUGIN", {{"ZvPlug_GetIType", Sym(GoodType)}}});
    s.files.push_back({u"Plugin_NoType.dll", u"ZORVIK_PLUGIN", {{"ZvPlug_CountIfaces", Sym(OneCount)}}});
    // Exports no option or preview functions, which makes it the plug-in for testing calls that
    // are not supported. Its long name checks that file names are not shortened as the other texts
    // are.
    s.files.push_back({u"Plugin_Full_With_A_Long_Name.dll", u"ZORVIK_PLUGIN",
                       {{"ZvPlug_CountIfaces", Sym(OneCount)}, {"ZvPlug_GetIType", Sym(ImportType)},
                        {"ZvPlug_GetIName", Sym(FullName)}, {"ZvPlug_GetFileExt", Sym(FullExt)}}});
    return s;
}

std::vector<std::u16string> Files(const CYqList& list)
{
    std::vector<std::u16string> names;
    for (auto* p = static_cast<const ZvPlugin*>(list.First()); p; p = p->NextPlugin())
        names.push_back(p->fileName);
    return names;
}

// Adds no terminator, so the reader under test sees the text end exactly where the string does.
std::vector<uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

class ApiPlugins : public ::testing::Test {
protected:
    void SetUp() override { gCalls = {}; }
    // Clearing here lets go of the libraries before the next SetUp resets gCalls; an unload
    // arriving after the reset would upset the next test's counts.
    void TearDown() override { list.Clear(); }
    CYqList list;
};

} // namespace

TEST_F(ApiPlugins, TheScanTakesMarkedLibrariesOfTheRightNameOnly)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/engine/Config");
    // Plugin_Good.dll appears twice because entries stand for interfaces, not files: its reader
    // and its writer.
    EXPECT_EQ(Files(list), (std::vector<std::u16string>{u"Plugin_Good.dll", u"Plugin_Good.dll",
                                                        u"Plugin_Full_With_A_Long_Name.dll"}));
    const auto* reader = static_cast<const ZvPlugFileIO*>(list.First());
    EXPECT_EQ(reader->id, 1u);
    EXPECT_EQ(reader->type, CAD_PLUG_IMPDRW);
    EXPECT_EQ(reader->index, 0);
    EXPECT_EQ(reader->name, u"Reader");
    EXPECT_EQ(reader->description, u"A test plug-in");
    EXPECT_EQ(reader->author, u"Tester");
    EXPECT_EQ(reader->legal, u"(c) us");
    EXPECT_EQ(reader->version, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(reader->fileSize, 1234u);
    EXPECT_EQ(reader->extensions, u"svg,svgz");
    EXPECT_TRUE(reader->hasOptions);
    EXPECT_TRUE(reader->enabled);
    const auto* writer = static_cast<const ZvPlugFileIO*>(reader->NextPlugin());
    // The id counts entries through the whole list from 1, while the index is the interface's
    // number within its library, from 0. The writer thus has id 2 and index 1.
    EXPECT_EQ(writer->id, 2u);
    EXPECT_EQ(writer->type, CAD_PLUG_EXPDRW);
    EXPECT_EQ(writer->index, 1);
    // Two entries for the two listed interfaces of Plugin_Good.dll. The long-named library is
    // listed too but has no function for loading options.
    EXPECT_EQ(gCalls.optionFolders, (std::vector<std::u16string>{u"/engine/Config", u"/engine/Config"}));
    // Libraries that failed a test are unloaded; the taken ones stay loaded while listed.
    const int taken = 2;
    // Three entries but two libraries: the reader and writer share one load, so the library must
    // stay until both are gone.
    EXPECT_EQ(gCalls.loads - gCalls.unloads, taken);
    list.Clear();
    EXPECT_EQ(gCalls.loads, gCalls.unloads);
}

TEST_F(ApiPlugins, TextsFilledToTheEndOfTheirBuffersAreCutToTheirFields)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    const auto* full = static_cast<const ZvPlugFileIO*>(list.Last());
    ASSERT_EQ(full->fileName, u"Plugin_Full_With_A_Long_Name.dll") << "the whole file name is kept";
    // The plug-in supplies no terminator, so a result of exactly the field's maximum shows that
    // the length was limited by the host.
    EXPECT_EQ(full->name, std::u16string(kPlugNameMax, u'n'));
    EXPECT_EQ(full->description, std::u16string(kPlugDescrMax, u'd'));
    EXPECT_EQ(full->author, std::u16string(kPlugAuthorMax, u'a'));
    EXPECT_EQ(full->extensions, std::u16string(kPlugExtMax, u'e'));
    EXPECT_EQ(full->filterText, std::u16string(kPlugFilterMax, u'f'));
}

TEST_F(ApiPlugins, EachScanStartsFromAnEmptyList)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    const size_t first = list.Count();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    EXPECT_EQ(list.Count(), first);
    // Ids start again at 1 with the new scan instead of continuing from the old list.
    EXPECT_EQ(static_cast<const ZvPlugin*>(list.First())->id, 1u);
}

TEST_F(ApiPlugins, TheEnableListSwitchesInterfacesByFileNameAndIndex)
{
    FakeSystem system = StandardSystem();
    // Files added here come after the standard ones, so their interfaces take the last four places
    // in the expected flags.
    system.files.push_back({u"Plugin_With Blank.dll", u"ZORVIK_PLUGIN", GoodExports()});
    system.files.push_back({u"Plugin_Good.dll.bak.dll", u"ZORVIK_PLUGIN", GoodExports()});
    struct Case {
        const char* name;
        std::string text;
        std::vector<bool> enabled; // Good 0, Good 1, Full 0, Blank 0, Blank 1, Bak 0, Bak 1
    };
    // A line holds a file name, an interface index and a flag, where 0 switches off. The name may
    // itself contain blanks, so the two numbers have to be taken from the end: "Plugin_With
    // Blank.dll 1 0" is index 1, off. Later lines override earlier ones, and a bad line is skipped
    // without stopping the lines after it.
    const std::vector<Case> cases{
        {"no lines", "", {1, 1, 1, 1, 1, 1, 1}},
        {"one interface off", "Plugin_Good.dll 0 0\n", {0, 1, 1, 1, 1, 1, 1}},
        {"names ignore case", "PLUGIN_GOOD.DLL 1 0\r\n", {1, 0, 1, 1, 1, 1, 1}},
        {"a name with a blank", "Plugin_With Blank.dll 1 0\n", {1, 1, 1, 1, 0, 1, 1}},
        {"a name sharing a prefix is another library", "Plugin_Good.dll.bak.dll 0 0\n", {1, 1, 1, 1, 1, 0, 1}},
        {"unknown interfaces are ignored", "Plugin_Other.dll 0 0\nPlugin_Good.dll 7 0\n", {1, 1, 1, 1, 1, 1, 1}},
        {"a line turned back on", "Plugin_Good.dll 0 0\nPlugin_Good.dll 0 1\n", {1, 1, 1, 1, 1, 1, 1}},
        {"damaged lines are ignored", "Plugin_Good.dll 0\n0 0\nPlugin_Good.dll x 0\n 0 0\nPlugin_Good.dll 0 0 junk\n",
         {1, 1, 1, 1, 1, 1, 1}},
        {"an over-long line is ignored", "Plugin_Good.dll" + std::string(400, ' ') + " 0 0\nPlugin_Good.dll 1 0\n",
         {1, 0, 1, 1, 1, 1, 1}},
        {"a last line without a line break counts", "Plugin_Good.dll 0 0", {0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scan puts every interface back to enabled, so no case inherits flags from the
        // one before.
        apiPlugScan(list, system, u"/engine", u"/cfg");
        apiPlugReadEnableList(Bytes(c.text), list);
        std::vector<bool> got;
        for (auto* p = static_cast<const ZvPlugin*>(list.First()); p; p = p->NextPlugin())
            got.push_back(p->enabled);
        EXPECT_EQ(got, c.enabled);
    }
}

TEST_F(ApiPlugins, TheEnableListReadsBackWhatItWrites)
{
    FakeSystem system = StandardSystem();
    system.files.push_back({u"Plugin_With Blank.dll", u"ZORVIK_PLUGIN", GoodExports()});
    apiPlugScan(list, system, u"/engine", u"/cfg");
    // The fixed seed makes each run use the same flags, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<bool> flags;
        for (auto* p = static_cast<ZvPlugin*>(list.First()); p; p = p->NextPlugin())
            flags.push_back(p->enabled = random() % 2 == 0);
        const std::string text = apiPlugWriteEnableList(list);
        // Every flag is inverted before reading back. An interface missing from the text would
        // keep the wrong value, so the text has to name enabled and disabled interfaces alike.
        for (auto* p = static_cast<ZvPlugin*>(list.First()); p; p = p->NextPlugin())
            p->enabled = !p->enabled;
        apiPlugReadEnableList(Bytes(text), list);
        std::vector<bool> got;
        for (auto* p = static_cast<const ZvPlugin*>(list.First()); p; p = p->NextPlugin())
            got.push_back(p->enabled);
        EXPECT_EQ(got, flags) << text;
    }
    // The search stops before the flag because its last value was random. The 1 is the interface
    // index.
    EXPECT_NE(apiPlugWriteEnableList(list).find("Plugin_Good.dll 1 "), std::string::npos);
}

TEST_F(ApiPlugins, FilterListsHoldTheNativeFormatAndOneEntryPerExtension)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    const std::u16string svgFilter = u"Scalable Vector Graphics file (*.svg)|*.svg|";
    const auto open = apiPlugBuildFilters(list, CAD_PLUG_IMPDRW);
    // The native format comes first, then svg and svgz from the reader, then the one long
    // extension of the other import plug-in: 1 + 2 + 1 = 4.
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0].extension, u"zvd");
    EXPECT_EQ(open[0].filter, u"Zorvik drawing  (*.zvd)|*.zvd|");
    EXPECT_EQ(open[1].extension, u"svg");
    EXPECT_EQ(open[2].extension, u"svgz");
    // An interface has one filter text, which is repeated for each of its extensions; the svgz
    // entry therefore carries the *.svg filter.
    EXPECT_EQ(open[2].filter, svgFilter);
    const auto save = apiPlugBuildFilters(list, CAD_PLUG_EXPDRW);
    ASSERT_EQ(save.size(), 2u);
    EXPECT_EQ(save[1].extension, u"svg");

    apiPlugReadEnableList(Bytes("Plugin_Good.dll 0 0\n"), list);
    const auto fewer = apiPlugBuildFilters(list, CAD_PLUG_IMPDRW);
    // Switching off the reader removes both svg and svgz, so 4 entries become 2.
    ASSERT_EQ(fewer.size(), 2u) << "a disabled interface's extensions leave the list";
    EXPECT_EQ(fewer[1].extension, std::u16string(kPlugExtMax, u'e'));
    EXPECT_EQ(apiPlugFindByExt(list, CAD_PLUG_IMPDRW, u"svg"), nullptr);
    // The writer has its own flag and still answers for svg, and the lookup ignores case.
    EXPECT_NE(apiPlugFindByExt(list, CAD_PLUG_EXPDRW, u"SVG"), nullptr);
    EXPECT_NE(apiPlugFindByFile(list, u"plugin_good.DLL"), nullptr);
    EXPECT_EQ(apiPlugFindByFile(list, u"Plugin_Good"), nullptr);
}

TEST(ApiPlugExtensions, CountsAndPicksCommaSeparatedExtensions)
{
    struct Case {
        std::u16string list;
        std::vector<std::u16string> parts;
    };
    const std::vector<Case> cases{
        {u"", {}},
        {u"svg", {u"svg"}},
        {u"svg,svgz", {u"svg", u"svgz"}},
        {u"a,,b", {u"a", u"", u"b"}},
        {u",", {u"", u""}},
    };
    for (const Case& c : cases) {
        // The count is the number of commas plus one, except that an empty list has none: "a,,b"
        // gives 3 and "," gives 2.
        ASSERT_EQ(apiPlugExtCount(c.list), static_cast<int32_t>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(apiPlugExtAt(c.list, static_cast<int32_t>(i)), c.parts[i]);
        // Out-of-range indexes give the same empty text as an empty part does, so callers must go
        // by the count to tell the two apart.
        EXPECT_EQ(apiPlugExtAt(c.list, -1), u"");
        EXPECT_EQ(apiPlugExtAt(c.list, static_cast<int32_t>(c.parts.size())), u"");
    }
    EXPECT_TRUE(apiPlugHasExt(u"svg,SVGZ", u"svgz"));
    EXPECT_FALSE(apiPlugHasExt(u"svg,svgz", u"sv"));
}

namespace {
// Builds a native file: the version text with a zero byte, a four-byte length of the packed image
// with the low byte first, the packed image, then filler. With the seven-letter versions used here
// the length lies at offset 8 and the packed data at offset 12.
std::vector<uint8_t> NativeFile(std::string_view version, std::span<const uint8_t> image)
{
    std::vector<uint8_t> packed(image.size() + 64);
    // The buffer starts larger than the image, leaving room for data that does not shrink, and is
    // then cut to the size the compressor returned.
    packed.resize(static_cast<size_t>(yqCompress(image, packed, 6)));
    std::vector<uint8_t> file(version.begin(), version.end());
    file.push_back(0);
    const uint32_t n = static_cast<uint32_t>(packed.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(n >> (8 * i)));
    file.insert(file.end(), packed.begin(), packed.end());
    file.insert(file.end(), 20, 0xEE); // the drawing that follows
    return file;
}
} // namespace

TEST(ApiPlugPreview, NativeFilesOfAcceptedVersionsGiveTheirPreview)
{
    std::vector<uint8_t> image(3000);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        const char* head;
        bool accepted;
    };
    // The pairs 0000/0001 and 0147/0148 sit on either side of the accepted range. The remaining
    // cases are a number far too high, a letter among the digits and a wrong prefix.
    for (const Case& c : {Case{"ZVD0001", true}, Case{"ZVD0147", true}, Case{"ZVD0148", false}, Case{"ZVD0000", false},
                          Case{"ZVD9999", false}, Case{"ZVDx123", false}, Case{"ZVE0100", false}}) {
        std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
        const int32_t n = apiPlugNativePreview(NativeFile(c.head, image), block);
        EXPECT_EQ(n, c.accepted ? 3000 : 0) << c.head;
        if (c.accepted) {
            EXPECT_TRUE(std::equal(image.begin(), image.end(), block.begin()));
        }
    }
}

TEST(ApiPlugPreview, CutsAndLyingLengthsGiveNothing)
{
    std::vector<uint8_t> image(500, 3);
    const std::vector<uint8_t> file = NativeFile("ZVD0120", image);
    // Removes the 20 filler bytes added by NativeFile, which leaves the offset just after the
    // packed image.
    const size_t packedEnd = file.size() - 20;
    std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
    for (size_t cut = 0; cut < file.size(); ++cut) {
        const int32_t n = apiPlugNativePreview(std::span(file).first(cut), block);
        // A cut inside the header or packed data gives 0, while one at packedEnd or later still
        // gives all 500 bytes: the preview does not depend on the drawing behind it.
        EXPECT_EQ(n, cut >= packedEnd ? 500 : 0) << cut;
    }
    // The last value is one too many: after the 12 header bytes, file.size() - 12 bytes remain.
    // The two large values would turn negative or wrap if the length were handled as signed or
    // added to an offset without care.
    for (const uint32_t lie : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, static_cast<uint32_t>(file.size() - 11)}) {
        std::vector<uint8_t> bad = file;
        std::memcpy(bad.data() + 8, &lie, 4);
        EXPECT_EQ(apiPlugNativePreview(bad, block), 0) << lie;
    }
    // An image larger than the block gives nothing rather than a cut preview.
    std::vector<uint8_t> small(100);
    EXPECT_EQ(apiPlugNativePreview(file, small), 0);
}

TEST_F(ApiPlugins, PluginPreviewsAreCheckedForSize)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    std::vector<uint8_t> block(ZV_PLUG_PREVIEW_SIZE);
    EXPECT_EQ(apiPlugFilePreview(list, u"C:\\pic.SVG", block), 100);
    EXPECT_EQ(block[99], 0x5A);
    EXPECT_EQ(apiPlugFilePreview(list, u"C:\\pic.dxf", block), 0);
    // The dot belongs to a folder, so the extension has to be looked for after the last separator.
    EXPECT_EQ(apiPlugFilePreview(list, u"C:\\dir.svg\\noext", block), 0);
    for (auto* lying : {Sym(LyingPreviewBig), Sym(LyingPreviewNegative)}) {
        FakeSystem liar = StandardSystem();
        // Entry 0 is Plugin_Good.dll, whose reader handles svg. Replacing this one export leaves
        // the rest of the path to the preview unchanged.
        liar.files[0].exports["ZvPlug_GetPreview"] = lying;
        apiPlugScan(list, liar, u"/engine", u"/cfg");
        EXPECT_EQ(apiPlugFilePreview(list, u"pic.svg", block), 0);
    }
}

TEST_F(ApiPlugins, OptionTextsEndWithinTheResultBuffer)
{
    FakeSystem system = StandardSystem();
    apiPlugScan(list, system, u"/engine", u"/cfg");
    const auto* good = static_cast<const ZvPlugin*>(list.First());
    // Filled with a visible character, so a terminator found later must have been written by the
    // call and was not there before.
    std::vector<char16_t> text(ZV_PLUG_OPTION_UNITS, u'?');
    ASSERT_TRUE(apiPlugGetOption(*good, 2, text));
    EXPECT_EQ(std::u16string(text.data()), u"ooo");
    ASSERT_TRUE(apiPlugGetOption(*good, 1, text));
    // The plug-in wrote ten units too many, and the result keeps one unit less than the buffer
    // size to leave room for the terminator.
    EXPECT_EQ(std::u16string(text.data()).size(), ZV_PLUG_OPTION_UNITS - 1);
    const auto* full = static_cast<const ZvPlugin*>(list.Last());
    EXPECT_FALSE(apiPlugGetOption(*full, 1, text));
    // The buffer still held the previous answer; a failed query must empty it so that old text is
    // not taken for a new one.
    EXPECT_EQ(text[0], u'\0');
    EXPECT_EQ(apiPlugSetOption(*full, 1, u"x", false), 0);
    EXPECT_TRUE(apiPlugShowOptions(*good, nullptr, true));
    EXPECT_FALSE(apiPlugShowOptions(*full, nullptr, true));
}

TEST(ApiPlugOptionKeys, OnlyPlainDecimalNumbersOfAtMostNineDigitsAreKeys)
{
    struct Case {
        std::u16string_view text;
        std::optional<int32_t> key;
    };
    // Nine digits is the limit because 999999999 fits in 32 signed bits while some ten-digit
    // numbers do not. Digits are counted before the value is looked at, so 0000000042 is refused
    // though it is only 42. Blanks around the number are accepted, but a tab is not, nor is a
    // digit from outside ASCII.
    const Case cases[] = {
        {u"7", 7},
        {u"  12 ", 12},
        {u"-5", -5},
        {u"+0", 0},
        {u"999999999", 999999999},
        {u"-999999999", -999999999},
        {u"0000000042", std::nullopt},
        {u"1234567890", std::nullopt},
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"-", std::nullopt},
        {u"12a", std::nullopt},
        {u"1 2", std::nullopt},
        {u"--1", std::nullopt},
        {u"\t3", std::nullopt},
        {u"\uFF13", std::nullopt},
    };
    int seed = 0;
    for (const Case& c : cases) {
        // The conversion to std::string narrows each unit and serves the failure message alone;
        // the comparison uses the original text.
        EXPECT_EQ(apiPlugOptionKey(c.text), c.key) << std::string(c.text.begin(), c.text.end());
        // The number rises with every case, so each text is passed on under its own number.
        yqWriteFuzzSeed("optkey", yqSeedBytes(c.text), seed++);
    }
}
