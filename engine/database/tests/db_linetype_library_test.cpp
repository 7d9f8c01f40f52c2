// Linetype files read as zvDrwAddLinetypeF reads them: headers, definitions, line limits, line
// ends and the system code page; and listed whole as the Load Linetypes dialog lists them. Every
// case is also a seed of the linetype fuzz targets.
#include "engine/database/db_linetype.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/scratch_folder.h"
#include "engine/database/db_linetype_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One lookup in a file's text. A null description beside a definition means that the text is too
// long to spell out and is checked only by its length and its first letters.
struct LtFileCase {
    const char* what;
    std::string file;
    const char16_t* name;
    const char16_t* definition; // null: not found
    const char16_t* description;
};

// Does nothing unless ZV_FUZZ_CORPUS is set, so normal runs leave no files. Binary mode keeps
// carriage returns, zero bytes and code page bytes as they are.
void WriteLinetypeSeed(const std::string& name, const std::string& bytes)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const std::filesystem::path dir = std::filesystem::path(corpus) / "linetype";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

TEST(DbLinetypeLibrary, FindsTheDefinitionAfterItsHeaderOrNothing)
{
    // 600 characters are more than the 509 bytes a line counts with, so the cut is sure to fall
    // inside this text.
    const std::string longLine(600, 'x');
    // In the row with two headers, X matches, the header of Y then replaces the description, and
    // the next line supplies the definition: X gets "A,2,-2" with "two". The row with the zero
    // byte passes its length of 17, since a string built from the bare literal would stop at that
    // byte.
    const LtFileCase cases[] = {
        {"a plain entry", "*DASHED,Dashed __ __\nA,.5,-.25\n", u"dashed", u"A,.5,-.25", u"Dashed __ __"},
        {"carriage returns are line ends", "*DOT,Dots\r\nA,0,-.25\r\n", u"DOT", u"A,0,-.25", u"Dots"},
        {"the header on the last line", "*A,first\nA,1,-1\n*LAST,last one", u"LAST", nullptr, nullptr},
        {"a header without a comma is skipped", "*NOCOMMA\nA,1,-1\n", u"NOCOMMA", nullptr, nullptr},
        {"the last header's description is used", "*X,one\n*Y,two\nA,2,-2\n", u"X", u"A,2,-2", u"two"},
        {"a short definition", "*S,short\nA,\n*T,t\nA,1,-1\n", u"S", nullptr, nullptr},
        {"a later entry", "*A,a\nA,1,-1\n*B,b\nA,3,-3\n", u"b", u"A,3,-3", u"b"},
        {"no line end at the end", "*E,end\nA,4,-4", u"E", u"A,4,-4", u"end"},
        {"code page text", "*CP,Caf\xe9\nA,1,-1\n", u"CP", u"A,1,-1", u"Caf\u00e9"},
        {"a zero byte ends a line", std::string("*Z,z\nA,5,-5\0junk\n", 17), u"Z", u"A,5,-5", u"z"},
        // A long line counts with its first 509 bytes; its rest is no line of its own.
        {"a long header", "*L,long" + longLine + "\nA,6,-6\n", u"L", u"A,6,-6", nullptr},
        {"an empty file", "", u"A", nullptr, nullptr},
        // Comments after a header are no definition, long or short.
        {"a comment after a header", "*C,commented\n;; drawn with dashes\n;;\nA,7,-7\n", u"C", u"A,7,-7",
         u"commented"},
    };
    int index = 0;
    for (const LtFileCase& c : cases) {
        // The seed is written before the lookup, so a case that fails or crashes still leaves its
        // input in the corpus.
        WriteLinetypeSeed("case" + std::to_string(index++), c.file);
        DbLtFileEntry entry;
        const bool found = dbLtFindInText(c.file, c.name, entry);
        // The rest of the loop reads the entry, so a wrong result ends the test here instead of
        // comparing fields that were never filled.
        ASSERT_EQ(found, c.definition != nullptr) << c.what;
        if (!found)
            continue;
        EXPECT_EQ(entry.definition, c.definition) << c.what;
        if (c.description) {
            EXPECT_EQ(entry.description, c.description) << c.what;
        } else {
            // The header line is cut at the line limit, so the description can be no longer than
            // that, and it must still begin right after the comma.
            EXPECT_LE(entry.description.size(), kLtFileLineChars) << c.what;
            EXPECT_EQ(entry.description.substr(0, 4), u"long") << c.what;
        }
        std::array<ZvLtElem, kLtElemMax> elements;
        size_t count = 0;
        // Whatever the lookup returns must also be readable by the definition parser, including
        // text that came from a file with odd line ends.
        EXPECT_TRUE(dbLtParseDefinition(entry.definition, elements, count)) << c.what;
    }
}

TEST(DbLinetypeLibrary, AFileIsLookedForAndAMissingOneGivesNothing)
{
    const ScratchFolder scratch("zv_lt_library");
    const std::filesystem::path file = scratch.Path() / "test.lin";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the lookup opens it.
    std::ofstream(file, std::ios::binary) << "*DASHED,Dashed\nA,.5,-.25\n";
    DbLtFileEntry entry;
    EXPECT_TRUE(dbLtFindInFile(file.u16string(), u"DASHED", entry));
    EXPECT_EQ(entry.definition, u"A,.5,-.25");
    // The folder exists and only the file is missing; the empty path after it covers the case of
    // no name at all.
    EXPECT_FALSE(dbLtFindInFile((file.parent_path() / "zv_no_such_file.lin").u16string(), u"DASHED", entry));
    EXPECT_FALSE(dbLtFindInFile(u"", u"DASHED", entry));
}

} // namespace

namespace {

// One file and all the definitions expected from it, in file order. An empty list means that
// nothing in the file counts as a definition.
struct LtListCase {
    const char* what;
    std::string file;
    std::vector<DbLtFileDefinition> listed;
};

TEST(DbLinetypeLibrary, EveryDefinitionOfAFileIsListedWithItsHeader)
{
    const std::string longText(600, 'x');
    // The header in the matching case has 80 letters, of which 63 are kept.
    const std::u16string name63(63, u'N');
    // A pending header waits for its pattern. An empty or too short line drops it, so the "A,1,-1"
    // after "A," belongs to nothing, while a comment or a header without a comma leaves it
    // waiting, so X still gets "A,3,-3". In the 600-byte definition "A,1,-1," takes 7 characters,
    // and the x's fill the line limit less 7. A description is cut to 255.
    const LtListCase cases[] = {
        {"a header and its pattern", "*DASHED,Dashed __ __\nA,.5,-.25\n", {{u"DASHED", u"Dashed __ __", u"A,.5,-.25"}}},
        {"CR LF line ends", "*DOT,Dots\r\nA,0,-.25\r\n*B,b\r\nA,1,-1\r\n",
         {{u"DOT", u"Dots", u"A,0,-.25"}, {u"B", u"b", u"A,1,-1"}}},
        {"no line feed after the last definition", "*A,a\nA,1,-1\n*E,end\nA,4,-4",
         {{u"A", u"a", u"A,1,-1"}, {u"E", u"end", u"A,4,-4"}}},
        {"a comment after a header is no definition", "*C,commented\n;; drawn with dashes\nA,7,-7\n",
         {{u"C", u"commented", u"A,7,-7"}}},
        {"an empty line drops the header", "*E,empty\n\nA,1,-1\n*F,f\nA,2,-2\n", {{u"F", u"f", u"A,2,-2"}}},
        {"a short line drops the header", "*S,short\nA,\nA,1,-1\n", {}},
        {"a header without a comma changes nothing", "*NOCOMMA\nA,1,-1\n*X,x\n*NOCOMMA\nA,3,-3\n",
         {{u"X", u"x", u"A,3,-3"}}},
        {"lines after a definition are skipped", "*A,a\nA,1,-1\nA,2,-2\ncontinued here\n", {{u"A", u"a", u"A,1,-1"}}},
        {"an empty description", "*A,\nA,1,-1\n", {{u"A", u"", u"A,1,-1"}}},
        {"a long name keeps 63 characters", "*" + std::string(80, 'N') + ",d\nA,1,-1\n", {{name63, u"d", u"A,1,-1"}}},
        // A 600-byte line counts with its first 509 bytes; its rest is no line of its own.
        {"a 600-byte definition", "*L,long\nA,1,-1," + longText + "\n*M,m\nA,2,-2\n",
         {{u"L", u"long", u"A,1,-1," + std::u16string(kLtFileLineChars - 7, u'x')}, {u"M", u"m", u"A,2,-2"}}},
        {"a 600-byte description", "*D," + longText + "\nA,1,-1\n", {{u"D", std::u16string(255, u'x'), u"A,1,-1"}}},
        {"code page text", "*CP,Caf\xe9\nA,1,-1\n", {{u"CP", u"Caf\u00e9", u"A,1,-1"}}},
        {"an empty file", "", {}},
        {"no headers at all", "A,1,-1\n;*X,x\n", {}},
    };
    int index = 0;
    for (const LtListCase& c : cases) {
        yqWriteFuzzSeed("ltfile", c.file, index++);
        const std::vector<DbLtFileDefinition> listed = dbLtReadDefinitions(c.file);
        // Equal sizes are a precondition of the loop below, which uses one index for both lists.
        ASSERT_EQ(listed.size(), c.listed.size()) << c.what;
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].name, c.listed[i].name) << c.what;
            EXPECT_EQ(listed[i].description, c.listed[i].description) << c.what;
            EXPECT_EQ(listed[i].definition, c.listed[i].definition) << c.what;
        }
    }
}

TEST(DbLinetypeLibrary, AFileIsListedWholeAndOneThatCannotBeReadLeavesTheListAsItWas)
{
    const ScratchFolder scratch("zv_lt_list");
    const std::filesystem::path file = scratch.Path() / "list.lin";
    // The last line has no line end and the others have CR LF, so both must work when read from
    // disk.
    std::ofstream(file, std::ios::binary) << "*A,a\r\nA,1,-1\r\n*B,b\r\nA,2,-2";
    std::vector<DbLtFileDefinition> listed;
    ASSERT_TRUE(dbLtReadDefinitionsFile(file.u16string(), listed));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].definition, u"A,2,-2");
    // The list still holds the two definitions read above. A failed read must neither clear nor
    // extend it, which the final size check shows.
    EXPECT_FALSE(dbLtReadDefinitionsFile((scratch.Path() / "none.lin").u16string(), listed));
    EXPECT_FALSE(dbLtReadDefinitionsFile(u"", listed));
    EXPECT_EQ(listed.size(), 2u);
}

} // namespace
