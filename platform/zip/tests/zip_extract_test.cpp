// Extraction into a folder that already holds files: the overwrite modes, read-only files,
// folders recreated or flattened, and cancelling.
#include "platform/zip/zip_extract.h"
#include "platform/zip/tests/zip_test_support.h"

namespace {

using ZipExtract = ZipScratch;

// Each case extracts into a folder of its own holding an x.txt of known age, then checks the
// file's text, the report's counts and the number of questions asked.
TEST_F(ZipExtract, OverwriteModesDecideByTheModeAndTheDates)
{
    // The entry is dated 1 January 2025 (0x5A21), 12:00.
    zipTestArchive(root / "a.zip", {{u"x.txt", "from archive"}});
    // The time word holds the hour in its top five bits: 0x6000 >> 11 is 12, with minutes and
    // seconds zero.
    const auto stored = zipFileTime(0x5A21, 0x6000);
    struct Case {
        TZipOverwrite mode;
        int existingAge;  // -1 older than the entry, +1 newer
        // What the ask callback returns; it matters only under Prompt.
        bool answer;
        bool replaced;
    };
    // IfOlder and IfNewer speak of the existing file: at age -1 IfOlder replaces it and IfNewer
    // skips it. The Never row answers true, so an unwanted question could not pass as a refusal.
    const Case cases[] = {
        {TZipOverwrite::Always, -1, false, true},  {TZipOverwrite::Always, 1, false, true},
        {TZipOverwrite::Prompt, -1, true, true},   {TZipOverwrite::Prompt, -1, false, false},
        {TZipOverwrite::IfOlder, -1, false, true}, {TZipOverwrite::IfOlder, 1, false, false},
        {TZipOverwrite::IfNewer, 1, false, true},  {TZipOverwrite::IfNewer, -1, false, false},
        {TZipOverwrite::Never, -1, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The index moves on here, so a failure message shows one more than the folder's number:
        // case0 reports 1.
        const fs::path folder = root / ("case" + std::to_string(index++));
        zipTestWrite(folder / "x.txt", "mine");
        // Set after the write, which would itself renew the time. A whole day either way is far
        // beyond the two-second steps of a stored time.
        fs::last_write_time(folder / "x.txt", stored + std::chrono::hours(24 * c.existingAge));
        TZipExtractOptions options;
        options.overwrite = c.mode;
        int asked = 0;
        options.ask = [&](const fs::path& file) {
            ++asked;
            EXPECT_EQ(file, folder / "x.txt");
            return c.answer;
        };
        const TZipExtractReport report = zipExtractAll(root / "a.zip", folder, options);
        EXPECT_EQ(zipTestRead(folder / "x.txt"), c.replaced ? "from archive" : "mine") << index;
        EXPECT_EQ(report.extracted, c.replaced ? 1 : 0) << index;
        EXPECT_EQ(report.skipped, c.replaced ? 0 : 1) << index;
        EXPECT_EQ(asked, c.mode == TZipOverwrite::Prompt ? 1 : 0) << index;
    }
}

TEST_F(ZipExtract, ReadOnlyFilesFollowTheirSwitch)
{
    zipTestArchive(root / "a.zip", {{u"x.txt", "from archive"}});
    for (const bool replace : {false, true}) {
        const fs::path folder = root / (replace ? "replace" : "keep");
        zipTestWrite(folder / "x.txt", "mine");
        // The bits go only after the text is written, as the write needs them.
        fs::permissions(folder / "x.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        TZipExtractOptions options;
        // Always would replace a writable file, so the outcome rests on replaceReadOnly alone.
        options.overwrite = TZipOverwrite::Always;
        options.replaceReadOnly = replace;
        zipExtractAll(root / "a.zip", folder, options);
        EXPECT_EQ(zipTestRead(folder / "x.txt"), replace ? "from archive" : "mine");
    }
}

TEST_F(ZipExtract, FoldersAreFlattenedOnRequestAndCancelStops)
{
    zipTestArchive(root / "a.zip", {{u"d/", ""}, {u"d/e/x.txt", "x"}, {u"y.txt", std::string(300000, 'y')}});
    TZipExtractOptions flat;
    flat.recreateFolders = false;
    // The two are x.txt and y.txt; the folder entry d/ is not counted.
    EXPECT_EQ(zipExtractAll(root / "a.zip", root / "flat", flat).extracted, 2);
    EXPECT_TRUE(fs::exists(root / "flat/x.txt"));
    EXPECT_FALSE(fs::exists(root / "flat/d"));

    TZipExtractOptions cancel;
    // The single byte of x.txt stays under the limit, so the stop falls within the 300000 bytes of
    // y.txt.
    cancel.progress = [](uint64_t done) { return done < 100000; };
    const TZipExtractReport report = zipExtractAll(root / "a.zip", root / "cancel", cancel);
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.Complete());
    EXPECT_FALSE(fs::exists(root / "cancel/y.txt"));
    // A cancelled entry leaves neither the finished file nor its partial one.
    EXPECT_FALSE(fs::exists(root / "cancel/y.txt.part"));
}

// Two entries that land on one file: folders flattened everywhere, letter case where the file
// system folds it (Windows). The later one is refused, the first kept, and the run is never
// complete; where the file system keeps both names, both files are there.
TEST_F(ZipExtract, EntriesLandingOnOneFileAreNeverMerged)
{
    // The x.nc pair meets only when flattened, the plan pair only where letter case is folded.
    zipTestArchive(root / "a.zip", {{u"a/x.nc", "first"}, {u"b/x.nc", "second"}, {u"Plan.nc", "upper"}, {u"plan.nc", "lower"}});
    zipTestSeed("one-file-twice", root / "a.zip");
    for (const bool recreate : {true, false}) {
        const fs::path folder = root / (recreate ? "tree" : "flat");
        for (const TZipOverwrite mode : {TZipOverwrite::Always, TZipOverwrite::Prompt, TZipOverwrite::Never}) {
            // Files left by the previous mode would count as existing ones and change what Never
            // and Prompt do.
            fs::remove_all(folder);
            TZipExtractOptions options;
            options.recreateFolders = recreate;
            options.overwrite = mode;
            // Even a yes to every question must not let a later entry replace an earlier one.
            options.ask = [](const fs::path&) { return true; };
            const TZipExtractReport report = zipExtractAll(root / "a.zip", folder, options);
            // Two separate files would read "upper" and "lower"; equal text means both names reach
            // one file.
            const bool folded = zipTestRead(folder / "Plan.nc") == zipTestRead(folder / "plan.nc");
            // Flattened on a folding file system gives 1 + 1 = 2 refusals; a recreated tree on one
            // that keeps case gives none.
            EXPECT_EQ(report.refused.size(), (recreate ? 0u : 1u) + (folded ? 1u : 0u)) << recreate;
            EXPECT_EQ(report.Complete(), report.refused.empty());
            // A clash counts as refused, not skipped, even under Never.
            EXPECT_EQ(report.skipped, 0);
            EXPECT_EQ(zipTestRead(folder / "Plan.nc"), "upper");
            if (!folded) {
                EXPECT_EQ(zipTestRead(folder / "plan.nc"), "lower");
            }
            EXPECT_EQ(zipTestRead(folder / (recreate ? "a/x.nc" : "x.nc")), "first");
            if (recreate) {
                EXPECT_EQ(zipTestRead(folder / "b/x.nc"), "second");
            } else {
                // b/x.nc comes before plan.nc in the archive, so its refusal is first even when
                // both are refused.
                EXPECT_NE(report.refused.front().find(u"b/x.nc: another entry"), std::u16string::npos);
            }
        }
    }
}

} // namespace
