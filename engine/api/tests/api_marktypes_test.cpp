// The marker types read from MarkType.xml, their defaults, the lookup and the "#key" rule.
#include "engine/api/api_marktypes.h"

#include "engine/api/api_folders.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_marker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Checks what apiLoadMarkTypes leaves in the list behind dbMarkTypes() for different contents of
// MarkType.xml, and what apiLangText makes of a text with and without a leading '#'. Each fixture
// test writes its XML into a scratch folder, loads it through Folder() and reads the entries back
// with Types(). That list is shared and outlives a test, so TearDown empties it. The last test
// needs no folder and works on the language table alone.
class ApiMarkTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so no two tests of this fixture share a MarkType.xml.
        folder = std::filesystem::path(::testing::TempDir()) / (std::string("marktypes_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // A file left by an interrupted run would spoil the first pass of the defaults test, which
        // counts on there being none.
        std::filesystem::remove(folder / "MarkType.xml");
    }
    void TearDown() override
    {
        dbMarkTypes().Clear();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& xml)
    {
        std::FILE* f = std::fopen((folder / "MarkType.xml").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
    }
    std::u16string Folder() const
    {
        const std::string s = folder.string();
        // Widens char by char, which gives the same path as long as it is plain ASCII.
        return {s.begin(), s.end()};
    }
    static std::vector<ZvMarkType*> Types()
    {
        // The entries stay owned by the list; the pointers are good only until the next load or
        // Clear().
        std::vector<ZvMarkType*> types;
        for (auto* t = static_cast<ZvMarkType*>(dbMarkTypes().First()); t; t = static_cast<ZvMarkType*>(t->Next()))
            types.push_back(t);
        return types;
    }
    std::filesystem::path folder;
};

} // namespace

TEST_F(ApiMarkTypes, WithoutAFileOrATypeTheDefaultsAreMade)
{
    // The empty string stands for no file and has to come first, since each later pass leaves its
    // file in the folder.
    for (const std::string& xml : {std::string(), std::string("<marktypes imgdir=\".\"></marktypes>"),
                                   std::string("<other><type id=\"5\" name=\"X\"/></other>"), std::string("<marktypes")}) {
        if (!xml.empty())
            Write(xml);
        EXPECT_TRUE(apiLoadMarkTypes(Folder()));
        const auto types = Types();
        // Two after each of the four loads also shows that a load replaces the list instead of
        // adding to it.
        ASSERT_EQ(types.size(), 2u) << xml;
        EXPECT_EQ(types[0]->name, u"Start");
        EXPECT_EQ(types[0]->id, 1u);
        EXPECT_EQ(types[1]->name, u"End");
        EXPECT_EQ(types[1]->id, 2u);
        EXPECT_TRUE(types[0]->imageFile.empty());
    }
}

TEST_F(ApiMarkTypes, TypesTakeTheirFieldsFromTheFile)
{
    // f2 is left out so that f3 has to move up into labels[1], and the element that is not a type
    // has to be passed over.
    Write("<?xml version=\"1.0\"?>\n<marktypes>\n"
          " <type id=\"7\" name=\"Hole\" img=\"hole.bmp\" offset=\"4,-2\" f1=\"Depth\" f3=\"Tool\"/>\n"
          " <type id=\"8\" name=\"Bare\"/>\n"
          " <other id=\"9\" name=\"Skipped\"/>\n"
          "</marktypes>\n");
    ASSERT_TRUE(apiLoadMarkTypes(Folder()));
    const auto types = Types();
    ASSERT_EQ(types.size(), 2u);
    const ZvMarkType& hole = *types[0];
    EXPECT_EQ(hole.id, 7u);
    EXPECT_EQ(hole.name, u"Hole");
    EXPECT_EQ(hole.imageFile, Folder() + kApiPathSep + u"hole.bmp") << "without imgdir the pictures lie in the engine folder";
    EXPECT_EQ(hole.offX, 4);
    EXPECT_EQ(hole.offY, -2);
    EXPECT_EQ(hole.labels[0], u"Depth");
    EXPECT_EQ(hole.labels[1], u"Tool") << "a missing f2 is skipped";
    EXPECT_EQ(hole.labels[2], u"");
    EXPECT_TRUE(hole.image.Empty()) << "a picture that cannot be loaded leaves none";
    const ZvMarkType& bare = *types[1];
    EXPECT_EQ(bare.id, 8u);
    EXPECT_EQ(bare.offX, 0);
    EXPECT_EQ(bare.offY, 0);
    EXPECT_TRUE(bare.imageFile.empty());
    // Compares addresses: the lookup hands out the list's own entry, not a copy.
    EXPECT_EQ(apiFindMarkType(u"Bare"), types[1]);
    EXPECT_EQ(apiFindMarkType(u"Nothing"), nullptr);
}

TEST_F(ApiMarkTypes, ThePictureFolderFollowsADottedImgdirOnly)
{
    struct Case {
        std::string imgdir;
        std::u16string folderTail;
    };
    const std::u16string sep(1, kApiPathSep);
    // Only a value starting with "./" adds a folder: "./pics" gives Folder() + "/pics" + separator
    // + "a.bmp", while "pics" and "/abs/pics" are ignored and leave the engine folder.
    for (const Case& c : {Case{"./pics", u"/pics"}, Case{".", u""}, Case{"pics", u""}, Case{"/abs/pics", u""}}) {
        Write("<marktypes imgdir=\"" + c.imgdir + "\"><type id=\"1\" name=\"A\" img=\"a.bmp\"/></marktypes>");
        ASSERT_TRUE(apiLoadMarkTypes(Folder()));
        ASSERT_EQ(Types().size(), 1u);
        EXPECT_EQ(Types()[0]->imageFile, Folder() + c.folderTail + sep + u"a.bmp") << c.imgdir;
    }
}

TEST(ApiLangText, AHashNamesALanguageKey)
{
    yqLangInit();
    yqLangAdd(u"MSG_KNOWN", u"Known text");
    struct Case {
        std::u16string in;
        std::u16string out;
    };
    // The '#' is dropped and the rest looked up; a key that is not in the table comes back as its
    // own name, so "#" alone gives an empty text. Without the '#' even a known key stays as it is.
    for (const Case& c : {Case{u"#MSG_KNOWN", u"Known text"}, Case{u"#MSG_MISSING", u"MSG_MISSING"}, Case{u"plain", u"plain"},
                          Case{u"MSG_KNOWN", u"MSG_KNOWN"}, Case{u"#", u""}, Case{u"", u""}})
        EXPECT_EQ(apiLangText(c.in), c.out);
    yqLangInit();
}
