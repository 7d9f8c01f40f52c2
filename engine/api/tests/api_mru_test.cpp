// The recent-files list: its operations, its file byte for byte, and what damaged, foreign and
// older files give.
#include "engine/api/api_mru.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds list files field by field, independently of the writer.
struct MruFile {
    // The file so far. The methods append to it and return the builder, so a chain reads in the
    // order of the bytes in the file.
    std::vector<uint8_t> bytes;
    MruFile& Raw(std::string_view s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Appends the lowest n bytes of v, low byte first: Le(0x0102, 2) gives 02 01. Higher bytes are
    // dropped, and n may be at most 8.
    MruFile& Le(uint64_t v, size_t n)
    {
        for (size_t i = 0; i < n; ++i, v >>= 8)
            bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    MruFile& Name(std::u16string_view name)
    {
        // The count is in UTF-16 units, not bytes: "a" becomes 01 00 61 00.
        Le(name.size(), 2);
        for (const char16_t c : name)
            Le(c, 2);
        return *this;
    }
    MruFile& Real(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }
    // One entry of the version's form.
    MruFile& Entry(int version, std::u16string_view name, uint64_t time, std::string_view preview = {},
                   std::array<double, 4> view = {}, bool flag = false)
    {
        // The view exists from version 2 and the flag from version 3; for older versions the
        // arguments are silently left out. An 8-unit name without a preview takes 2 + 16 + 8 + 4 =
        // 30 bytes in version 1 and 30 + 32 + 1 = 63 in version 3.
        Name(name).Le(time, 8).Le(preview.size(), 4).Raw(preview);
        if (version >= 2)
            for (const double v : view)
                Real(v);
        if (version >= 3)
            Le(flag ? 1 : 0, 1);
        return *this;
    }
};

// The file names from the head of the list to its end.
std::vector<std::u16string> Names(const CMruList& list)
{
    std::vector<std::u16string> names;
    for (const CItemFile* item = list.First(); item; item = item->NextItem())
        names.push_back(item->fileName);
    return names;
}

} // namespace

TEST(ApiMru, AddingAListedFileMovesItToTheHead)
{
    CMruList list;
    list.AddFile(u"C:\\a.zvd", false);
    list.AddFile(u"C:\\b.zvd", false);
    list.AddFile(u"C:\\c.zvd", true);
    // The list stands at c, b, a. This path matches the first one in spite of its case and
    // slashes, so a moves to the head under its old spelling, and its view flag changes from false
    // to true.
    CItemFile* again = list.AddFile(u"c:/A.ZVD", true);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"C:\\a.zvd", u"C:\\c.zvd", u"C:\\b.zvd"}));
    EXPECT_EQ(again, list.First());
    EXPECT_TRUE(again->useView);
    uint64_t n = 1;
    for (const CItemFile* item = list.First(); item; item = item->NextItem())
        EXPECT_EQ(item->id, n++) << "renumbered from 1";
    EXPECT_EQ(list.Find(u"C:/B.zvd"), list.First()->NextItem()->NextItem());
    EXPECT_EQ(list.Find(u"C:\\d.zvd"), nullptr);
}

TEST(ApiMru, TheWriterWritesTheVersionThreeFormByteForByte)
{
    CMruList list;
    CItemFile* item = list.AddFile(u"D:\\x.zvd", true);
    // Eight different bytes, so a wrong byte order shows; the file has to start the field with 08.
    item->fileTime = 0x0102030405060708ull;
    item->preview = {9, 8, 7};
    // The corners (4, 3) and (1, 2) come in the wrong order and have to be written as left 1,
    // bottom 2, right 4, top 3.
    ASSERT_TRUE(list.SetView(u"D:\\x.zvd", 4.0, 3.0, 1.0, 2.0));
    const std::vector<uint8_t> expected =
        MruFile{}.Raw("ZVMRU003").Le(1, 2).Entry(3, u"D:\\x.zvd", 0x0102030405060708ull, "\x09\x08\x07", {1.0, 2.0, 4.0, 3.0}, true).bytes;
    EXPECT_EQ(list.SaveBytes(), expected);
}

TEST(ApiMru, OlderVersionsLoadWithTheirDefaults)
{
    struct Case {
        int version;
        std::array<double, 4> view;
        bool flag;
    };
    // All versions are offered the same view and flag, but Entry writes only what the version has.
    // The rest has to load as zeros and false.
    for (const Case& c : {Case{1, {}, false}, Case{2, {5, 6, 7, 8}, false}, Case{3, {5, 6, 7, 8}, true}}) {
        SCOPED_TRACE(c.version);
        MruFile f;
        f.Raw("ZVMRU00" + std::to_string(c.version)).Le(2, 2);
        f.Entry(c.version, u"C:\\one.zvd", 11, "pv", {5, 6, 7, 8}, true);
        // Found only if the first entry was read at exactly its version's length.
        f.Entry(c.version, u"C:\\two.zvd", 22);
        CMruList list;
        ASSERT_TRUE(list.LoadBytes(f.bytes));
        ASSERT_EQ(Names(list), (std::vector<std::u16string>{u"C:\\one.zvd", u"C:\\two.zvd"}));
        const CItemFile& one = *list.First();
        EXPECT_EQ(one.fileTime, 11u);
        EXPECT_EQ(one.preview, (std::vector<uint8_t>{'p', 'v'}));
        EXPECT_EQ((std::array<double, 4>{one.left, one.bottom, one.right, one.top}), c.view);
        EXPECT_EQ(one.useView, c.flag);
    }
}

TEST(ApiMru, ForeignAndNewerFilesLoadNothing)
{
    // The signature is case sensitive and the version must be 1 to 3. The last head has seven
    // characters, so the low byte of the count slides into the place of the version digit.
    for (const char* head : {"ZVMRU004", "ZVMRU000", "ZVMRU999", "ZVMRUabc", "zvmru003", "XXXXXXXX", "ZVMRU00"}) {
        CMruList list;
        // Put in beforehand to show that a refused load also empties the list.
        list.AddFile(u"C:\\old.zvd", false);
        std::vector<uint8_t> bytes = MruFile{}.Raw(head).Le(1, 2).Entry(3, u"C:\\a.zvd", 1).bytes;
        EXPECT_FALSE(list.LoadBytes(bytes)) << head;
        EXPECT_EQ(list.Count(), 0u) << head;
    }
}

TEST(ApiMru, ADamagedEntryEndsTheLoadAndKeepsTheEntriesBefore)
{
    struct Case {
        const char* name;
        // Appends whatever follows the two good entries.
        std::function<void(MruFile&)> third;
        size_t kept;
    };
    // As a signed 32-bit number 0xFFFFFFFF is -1. 0x7FFFFFFF is the largest positive one, with two
    // bytes behind it, and 40000 units would need 80000 bytes where two are left.
    const std::vector<Case> cases{
        {"a negative preview length", [](MruFile& f) { f.Name(u"C:\\c.zvd").Le(3, 8).Le(0xFFFFFFFFu, 4); }, 2},
        {"a preview length beyond the file", [](MruFile& f) { f.Name(u"C:\\c.zvd").Le(3, 8).Le(0x7FFFFFFFu, 4).Raw("xy"); }, 2},
        {"a name count beyond the file", [](MruFile& f) { f.Le(40000, 2).Raw("ab"); }, 2},
        {"a whole third entry", [](MruFile& f) { f.Entry(3, u"C:\\c.zvd", 3); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MruFile f;
        // The count promises five entries and at most three follow, so even the undamaged case
        // ends early and still has to load with success.
        f.Raw("ZVMRU003").Le(5, 2).Entry(3, u"C:\\a.zvd", 1).Entry(3, u"C:\\b.zvd", 2);
        c.third(f);
        CMruList list;
        EXPECT_TRUE(list.LoadBytes(f.bytes));
        EXPECT_EQ(list.Count(), c.kept);
    }
}

TEST(ApiMru, EveryCutOfAFileKeepsTheCompleteEntriesBeforeIt)
{
    CMruList full;
    for (int i = 0; i < 4; ++i) {
        CItemFile* item = full.AddFile(u"C:\\f" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".zvd", i % 2 == 0);
        // Preview lengths 0, 3, 6 and 9 give the entries different sizes.
        item->preview = std::vector<uint8_t>(static_cast<size_t>(i) * 3, 0xAB);
    }
    const std::vector<uint8_t> bytes = full.SaveBytes();
    std::vector<size_t> ends; // where each entry ends
    // The 8 bytes of signature and version plus the 2 of the count.
    size_t at = 10;
    for (const CItemFile* item = full.First(); item; item = item->NextItem()) {
        // The last file added comes first: 9 name units and 9 preview bytes make 2 + 18 + 8 + 4 +
        // 9 + 32 + 1 = 74, so it ends at 84.
        at += 2 + 2 * item->fileName.size() + 8 + 4 + item->preview.size() + 32 + 1;
        ends.push_back(at);
    }
    // Checks the sizes worked out here against the writer before the cuts rely on them.
    ASSERT_EQ(ends.back(), bytes.size());
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        CMruList list;
        const bool ok = list.LoadBytes(std::span(bytes).first(cut));
        // The first 8 bytes are enough for success; a file cut inside the count loads as an empty
        // list.
        EXPECT_EQ(ok, cut >= 8) << cut;
        // A cut at 84 keeps one entry, a cut at 83 none.
        const size_t complete = static_cast<size_t>(std::count_if(ends.begin(), ends.end(), [&](size_t e) { return e <= cut; }));
        EXPECT_EQ(list.Count(), complete) << cut;
    }
}

TEST(ApiMru, LyingInAnyFourByteFieldNeverReadsOutsideTheFile)
{
    CMruList full;
    for (int i = 0; i < 3; ++i)
        full.AddFile(u"C:\\g" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u".zvd", true)->preview = {1, 2, 3, 4};
    const std::vector<uint8_t> bytes = full.SaveBytes();
    // Goes through every offset, not just the real length fields, so names, counts and the
    // signature are overwritten as well.
    for (size_t at = 0; at + 4 <= bytes.size(); ++at)
        for (const uint32_t lie : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x0000FFFFu}) {
            std::vector<uint8_t> bad = bytes;
            std::memcpy(bad.data() + at, &lie, 4);
            CMruList list;
            // The result is left open: a changed signature is refused, while other changes may
            // still load.
            list.LoadBytes(bad);
            // The most a two-byte count can announce.
            EXPECT_LE(list.Count(), 65535u);
        }
}

TEST(ApiMru, AListOfSixtyIsWrittenAsFifty)
{
    CMruList list;
    // Two digits keep the 60 names distinct; n59 is added last and stands at the head.
    for (int i = 0; i < 60; ++i)
        list.AddFile(u"C:\\n" + std::u16string{static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)} + u".zvd", false);
    const std::vector<uint8_t> bytes = list.SaveBytes();
    // The count follows the 8-byte head, low byte first.
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 50);
    CMruList back;
    ASSERT_TRUE(back.LoadBytes(bytes));
    EXPECT_EQ(back.Count(), 50u);
    // The newest file survives, so the cut does not fall on the head of the list.
    EXPECT_EQ(back.First()->fileName, list.First()->fileName);
}

TEST(ApiMru, LongNamesAreKeptToOneBoundOnBothSides)
{
    // 403 units. The reader has to step over all 806 bytes though it keeps only kMruNameMax units,
    // or the second entry would be read from the middle of the name.
    const std::u16string longName = u"C:\\" + std::u16string(400, u'n');
    MruFile f;
    f.Raw("ZVMRU003").Le(2, 2).Entry(3, longName, 1).Entry(3, u"C:\\after.zvd", 2);
    CMruList list;
    ASSERT_TRUE(list.LoadBytes(f.bytes));
    ASSERT_EQ(list.Count(), 2u) << "the long name is consumed whole";
    EXPECT_EQ(list.First()->fileName, longName.substr(0, kMruNameMax));
    EXPECT_EQ(list.First()->NextItem()->fileName, u"C:\\after.zvd");

    CMruList written;
    written.AddFile(longName, false);
    CMruList back;
    ASSERT_TRUE(back.LoadBytes(written.SaveBytes()));
    // Shows the bound after adding, writing and reading together, not which of the three steps
    // cuts the name.
    EXPECT_EQ(back.First()->fileName.size(), kMruNameMax);
}

TEST(ApiMru, RepeatedPathsInAFileAreDropped)
{
    MruFile f;
    // The second path equals the first but for case and slash. The first spelling stays, and the
    // order is that of the file, unlike AddFile, which moves a repeated path to the head.
    f.Raw("ZVMRU002").Le(3, 2).Entry(2, u"C:\\a.zvd", 1).Entry(2, u"c:/A.zvd", 2).Entry(2, u"C:\\b.zvd", 3);
    CMruList list;
    ASSERT_TRUE(list.LoadBytes(f.bytes));
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"C:\\a.zvd", u"C:\\b.zvd"}));
}

TEST(ApiMru, PreviewsArePackedAndUnpacked)
{
    CMruList list;
    list.AddFile(u"C:\\p.zvd", false);
    std::vector<uint8_t> image(246 * 190 * 3);
    // A fixed seed gives the same image on each run. Only the values 0 to 3 occur, which leaves
    // the packer something to gain in the size check below.
    std::mt19937 random(3);
    for (uint8_t& b : image)
        b = static_cast<uint8_t>(random() % 4);
    EXPECT_FALSE(list.HasPreview(u"C:\\p.zvd"));
    // A path that is not in the list is refused.
    EXPECT_FALSE(list.SetPreview(u"C:\\q.zvd", image));
    ASSERT_TRUE(list.SetPreview(u"C:\\p.zvd", image));
    EXPECT_TRUE(list.HasPreview(u"C:\\p.zvd"));
    EXPECT_LT(list.First()->preview.size(), image.size());
    std::vector<uint8_t> back(image.size());
    EXPECT_EQ(list.GetPreview(u"C:\\p.zvd", back), static_cast<int64_t>(image.size()));
    EXPECT_EQ(back, image);
}

TEST(ApiMru, ViewsAreStoredWithSortedCornersAndEmptyOnesRefused)
{
    CMruList list;
    list.AddFile(u"C:\\v.zvd", false);
    struct Case {
        std::array<double, 4> in;
        bool ok;
        std::array<double, 4> stored;
    };
    // The cases run in order on one entry. The last two have no width (x 1 to 1) and no height (y
    // 2 to 2); they are refused and must leave the view stored before them.
    const std::vector<Case> cases{
        {{1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {{3, 4, 1, 2}, true, {1, 2, 3, 4}},
        {{3, 2, 1, 4}, true, {1, 2, 3, 4}},
        {{1, 2, 1, 4}, false, {1, 2, 3, 4}},
        {{1, 2, 3, 2}, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.SetView(u"C:\\v.zvd", c.in[0], c.in[1], c.in[2], c.in[3]), c.ok);
        std::array<double, 4> got{};
        ASSERT_TRUE(list.GetView(u"C:\\v.zvd", got[0], got[1], got[2], got[3]));
        EXPECT_EQ(got, c.stored);
    }
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_FALSE(list.GetView(u"C:\\none.zvd", a, b, c, d));
}

TEST(ApiMru, AllowedExtensionsAndRemoval)
{
    CMruList list;
    EXPECT_TRUE(list.AllowExtension(u"zvd"));
    EXPECT_TRUE(list.AllowExtension(u"svg"));
    EXPECT_TRUE(list.AllowExtension(u"abcdefgh"));
    EXPECT_FALSE(list.AllowExtension(u"abcdefghi")) << "nine characters";
    EXPECT_FALSE(list.AllowExtension(u""));
    // The semicolon ends each extension in the stored string, so it cannot be part of one.
    EXPECT_FALSE(list.AllowExtension(u"a;b"));
    EXPECT_EQ(list.Allowed(), u"zvd;svg;abcdefgh;");
    for (const char16_t* yes : {u"zvd", u"ZVD", u"Svg", u"abcdefgh"})
        EXPECT_TRUE(list.IsAllowed(yes));
    // "zv", "vd" and "abcdefg" are pieces of allowed extensions: only a whole match counts.
    for (const char16_t* no : {u"zv", u"dxf", u"", u"abcdefg", u"vd"})
        EXPECT_FALSE(list.IsAllowed(no));
    // Adds until the call refuses; the loop ends only because of that refusal.
    while (list.AllowExtension(u"ext"))
        ;
    EXPECT_LE(list.Allowed().size(), kMruAllowedMax);

    CMruList files;
    files.AllowExtension(u"zvd");
    // The last name has its dot in the folder, so it counts as having no extension and goes
    // together with b.svg: two removed.
    for (const char16_t* name : {u"C:\\a.zvd", u"C:\\b.svg", u"C:\\c.ZVD", u"C:\\dir.zvd\\noext"})
        files.AddFile(name, false);
    // 7 matches no entry to remove, so the list stays whole.
    EXPECT_EQ(files.Remove(7), 0);
    EXPECT_EQ(files.Remove(kMruRemoveNotAllowed), 2);
    EXPECT_EQ(Names(files), (std::vector<std::u16string>{u"C:\\c.ZVD", u"C:\\a.zvd"}));
    EXPECT_EQ(files.Remove(kMruRemoveMissing), 0) << "added files count as existing";
}

TEST(ApiMru, EntriesOfMissingFilesAreMarkedAndRemoved)
{
    const std::string existing = ::testing::TempDir() + "mru_existing.zvd";
    std::FILE* f = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::u16string present(existing.begin(), existing.end());
    MruFile file;
    // Goes through LoadBytes because loading looks on the disk for each file, while AddFile takes
    // the file as existing.
    file.Raw("ZVMRU003").Le(2, 2).Entry(3, present, 1).Entry(3, u"/no/such/drawing.zvd", 2);
    CMruList list;
    ASSERT_TRUE(list.LoadBytes(file.bytes));
    EXPECT_TRUE(list.First()->exists);
    EXPECT_FALSE(list.First()->NextItem()->exists);
    EXPECT_EQ(list.Remove(kMruRemoveMissing), 1);
    EXPECT_EQ(Names(list), (std::vector<std::u16string>{present}));
}

TEST(ApiMru, ShortNames)
{
    // The name starts after the last backslash if there is one, and only otherwise after the last
    // slash. So "C:\\d\\x/c.zvd" keeps "x/c.zvd".
    const std::vector<std::pair<std::u16string, std::u16string>> cases{
        {u"C:\\dir\\a.zvd", u"a.zvd"}, {u"/dir/b.zvd", u"b.zvd"}, {u"C:\\d/x\\c.zvd", u"c.zvd"},
        {u"C:\\d\\x/c.zvd", u"x/c.zvd"}, {u"plain.zvd", u"plain.zvd"}};
    for (const auto& [path, shortName] : cases) {
        CItemFile item;
        item.fileName = path;
        EXPECT_EQ(apiMruShortName(item), shortName);
    }
}

TEST(ApiMru, SavingAnEmptyListSucceedsAtOnceAndAFullOneReadsBack)
{
    CMruList empty;
    // The folder does not exist, so success shows that an empty list is not written at all.
    empty.SetFileName(u"/no/such/folder/Zorvik.mru");
    EXPECT_TRUE(empty.Save());

    const std::string path = ::testing::TempDir() + "mru_roundtrip.mru";
    CMruList list;
    list.SetFileName(std::u16string(path.begin(), path.end()));
    list.AddFile(u"C:\\r.zvd", true);
    ASSERT_TRUE(list.Save());
    CMruList back;
    ASSERT_TRUE(back.Load(std::u16string(path.begin(), path.end())));
    EXPECT_EQ(back.SaveBytes(), list.SaveBytes());
    // As with LoadBytes, a failed load leaves the list empty and not with its former entries.
    EXPECT_FALSE(back.Load(u"/no/such/file.mru"));
    EXPECT_EQ(back.Count(), 0u);
}
