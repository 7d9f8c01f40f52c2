// Units and projects: the project file, units found in the project and in the search folders,
// cycles, unsafe names and paths, and errors that name their unit.
#include "sctest_util.h"

#include "platform/scripter/scproject.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// When the test command names a seeds folder (ZV_FUZZ_CORPUS), a project file becomes a seed of
// the project file reader's fuzz target.
void WriteProjectSeed(const std::string& bytes)
{
    // Numbers the seeds across all tests of one run, giving seed0, seed1 and so on. A later run
    // starts at 0 again and overwrites files of the same name.
    static int index = 0;
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    const fs::path folder = fs::path(corpus) / "ssproj";
    // Errors go into ec and are ignored, so an unwritable seeds folder does not fail the tests.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Binary mode keeps line ends and a leading byte order mark exactly as the test gave them.
    std::ofstream(folder / ("seed" + std::to_string(index++)), std::ios::binary) << bytes;
}

// Gives each test its own folder tree on disk: proj for the project, cur as the process's current
// folder and app as the program's folder. Tests fill it with Write and then call Run, which opens,
// compiles and executes proj/main.ssproj. The current folder is state of the whole process, so it
// is changed in SetUp and put back in TearDown, and tests of this fixture cannot share a process
// in parallel threads.
class ScriptProject : public ::testing::Test {
protected:
    fs::path root;
    fs::path savedCurrent;

    void SetUp() override
    {
        ResetTestOut();
        // The clock's tick count keeps the folder apart from those of earlier tests.
        root = fs::temp_directory_path() /
               ("scripter_project_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root / "app");
        fs::create_directories(root / "cur");
        fs::create_directories(root / "proj" / "lib");
        // Has to be read before the next line changes it, or TearDown could not go back.
        savedCurrent = fs::current_path();
        fs::current_path(root / "cur");
    }
    void TearDown() override
    {
        // Comes before the removal, because Windows does not delete a folder that is a process's
        // current one.
        fs::current_path(savedCurrent);
        std::error_code ec;
        // Takes the error code form so that a file still in use does not throw out of TearDown.
        // Symbolic links are removed as links, without following them, which matters for the test
        // that links back to root.
        fs::remove_all(root, ec);
    }
    // Replaces a file that already exists, which lets a test change one unit and run again. The
    // parent folder must exist, since a stream does not create it.
    void Write(const fs::path& p, const std::string& text)
    {
        std::ofstream(p, std::ios::binary) << text;
        if (p.extension() == ".ssproj")
            WriteProjectSeed(text);
    }
    // Opens, compiles and runs proj/main.ssproj; returns what was printed.
    std::string Run(TatScriptProject& project, bool expectOk = true)
    {
        project.SetAppDir(root / "app");
        // Each step runs only if the one before it succeeded, so LastError still describes the
        // first failure when it is read below.
        const bool ok = project.Open(root / "proj" / "main.ssproj") && project.Compile() && project.Execute();
        // Must be an EXPECT: the ASSERT forms return without a value and do not compile in a
        // function that returns a string.
        EXPECT_EQ(ok, expectOk) << Utf8(project.LastError().message) << " in " << Utf8(project.LastError().unit)
                                << " at " << project.LastError().line << ":" << project.LastError().col;
        // The text gathers until ResetTestOut is called, so a test that runs a second project
        // resets it in between if it looks at the output.
        return PrintedText();
    }
};

TEST_F(ScriptProject, MainUnitCallsTwoUnitsAndTheirGlobalsTypesAndConstants)
{
    Write(root / "proj" / "main.ssproj", "; a project\nName=Demo\nUnit=Main.psc\nUnit=lib/Geometry.psc\nUnit=Texts.psc\n");
    // The point (3, 4) has length 5, which Len multiplies by Scale to 10 and Describe divides by
    // Scale again, so both units must see the same constant. Count is Geometry's global, raised
    // once by Len before Main reads it.
    Write(root / "proj" / "Main.psc", "program Main;\nuses TestOut, Geometry, Texts;\nvar P: TPoint;\n"
                                      "begin\n  P.X := 3; P.Y := 4;\n  Print(Describe(Len(P)) + ' ' + IntToStr(Count));\nend.\n");
    Write(root / "proj" / "lib" / "Geometry.psc",
          "unit Geometry;\ninterface\ntype TPoint = record X, Y: Double; end;\nconst Scale = 2;\n"
          "function Len(const P: TPoint): Double;\nvar Count: Integer;\nimplementation\n"
          "function Len(const P: TPoint): Double;\nbegin\n  Inc(Count);\n  Result := Sqrt(P.X * P.X + P.Y * P.Y) * Scale;\nend;\nend.\n");
    Write(root / "proj" / "Texts.psc", "uses Geometry;\nfunction Describe(V: Double): string;\nbegin\n"
                                       "  Result := 'length ' + FloatToStr(V / Scale);\nend;\n");
    TatScriptProject project;
    EXPECT_EQ(Run(project), "length 5 1\n");
    EXPECT_EQ(Utf8(project.Name()), "Demo");
    ASSERT_EQ(project.Scripter().Units().size(), 3u);
    // Units keep the order of the project file, and the file name comes without its lib folder.
    EXPECT_EQ(Utf8(project.Scripter().Units()[1].fileName), "Geometry.psc");
}

TEST_F(ScriptProject, PascalAndBasicUnitsCallEachOther)
{
    // Main (Pascal) calls Shapes (Basic), which calls Maths (Pascal) and uses its record type;
    // a by-reference argument crosses both ways and the main unit's own routine is called back.
    Write(root / "proj" / "main.ssproj", "Name=Mixed\nUnit=Main.psc\nUnit=Shapes.bsc\nUnit=Maths.psc\n");
    // Area(3, 4) fills a TPair and returns 12. Grow doubles its argument and adds one, so two
    // calls take Steps from 0 to 1 to 3, provided that each by-reference hop writes back. Describe
    // calls Note while Main is still building its last line, so the note is printed before "3
    // n=2".
    Write(root / "proj" / "Main.psc", "uses TestOut, Shapes;\nvar Steps: Integer;\n"
                                      "procedure Note(const S: string);\nbegin\n  Print('note ' + S);\nend;\n"
                                      "begin\n  Steps := 0;\n  Print(FloatToStr(Area(3, 4)));\n  Grow(Steps);\n  Grow(Steps);\n"
                                      "  Print(IntToStr(Steps) + ' ' + Describe(2));\nend.\n");
    Write(root / "proj" / "Shapes.bsc", "Imports Maths\n"
                                        "Function Area(W As Double, H As Double) As Double\n"
                                        "  Dim P As TPair\n  P.A = W\n  P.B = H\n  Area = Product(P)\nEnd Function\n"
                                        "Sub Grow(ByRef N As Integer)\n  Twice(N)\n  N = N + 1\nEnd Sub\n"
                                        "Function Describe(N As Integer) As String\n  Note(\"from Basic\")\n"
                                        "  Describe = \"n=\" & N\nEnd Function\n");
    Write(root / "proj" / "Maths.psc", "unit Maths;\ninterface\ntype TPair = record A, B: Double; end;\n"
                                       "function Product(const P: TPair): Double;\nprocedure Twice(var N: Integer);\n"
                                       "implementation\nfunction Product(const P: TPair): Double;\nbegin\n  Result := P.A * P.B;\nend;\n"
                                       "procedure Twice(var N: Integer);\nbegin\n  N := N * 2;\nend;\nend.\n");
    TatScriptProject project;
    EXPECT_EQ(Run(project), "12\nnote from Basic\n3 n=2\n");

    // An error in the Basic unit names it.
    Write(root / "proj" / "Shapes.bsc", "Imports Maths\nSub Grow(ByRef N As Integer)\n  N = N \\ 0\nEnd Sub\n"
                                        "Function Area(W As Double, H As Double) As Double\nEnd Function\n"
                                        "Function Describe(N As Integer) As String\nEnd Function\n");
    ResetTestOut();
    TatScriptProject failing;
    Run(failing, false);
    EXPECT_EQ(Utf8(failing.LastError().message), "Division by zero");
    EXPECT_EQ(Utf8(failing.LastError().unit), "Shapes.bsc");
    EXPECT_EQ(failing.LastError().line, 3);
}

TEST_F(ScriptProject, UnitUsesALibraryAndRunsItsOwnBlockFirst)
{
    Write(root / "proj" / "main.ssproj", "Name=Demo\nUnit=Main.psc\nUnit=Logger.psc\n");
    Write(root / "proj" / "Main.psc", "uses Logger;\nbegin\n  Log('main');\nend.\n");
    // The unit's own block prints 'unit start' before Main's first statement, although Main.psc is
    // listed first.
    Write(root / "proj" / "Logger.psc", "uses TestOut;\nprocedure Log(S: string);\nbegin\n  Print('log: ' + S);\nend;\n"
                                        "begin\n  Log('unit start');\nend.\n");
    TatScriptProject project;
    EXPECT_EQ(Run(project), "log: unit start\nlog: main\n");
}

TEST_F(ScriptProject, RegisteredLibraryWinsOverAUnitOfTheSameName)
{
    Write(root / "proj" / "main.ssproj", "Name=Demo\nUnit=Main.psc\nUnit=TestOut.psc\n");
    Write(root / "proj" / "Main.psc", "uses TestOut;\nbegin\n  Print('library');\nend.\n");
    // This Print does nothing, so the output would be empty if the unit were chosen over the
    // library.
    Write(root / "proj" / "TestOut.psc", "procedure Print(S: string);\nbegin\nend;\n");
    TatScriptProject project;
    EXPECT_EQ(Run(project), "library\n");
}

TEST_F(ScriptProject, UnitNotInTheProjectIsFoundInTheCurrentFolderThenTheProgramFolder)
{
    Write(root / "proj" / "main.ssproj", "Name=Demo\nUnit=Main.psc\n");
    Write(root / "proj" / "Main.psc", "uses TestOut, Near, Far;\nbegin\n  Print(Where + ' ' + FarWhere);\nend.\n");
    // Near exists in both folders with different results, which shows the search order; Far exists
    // only in the program's folder, which shows that the search goes on.
    Write(root / "cur" / "Near.psc", "function Where: string; begin Result := 'current'; end;\n");
    Write(root / "app" / "Near.psc", "function Where: string; begin Result := 'program'; end;\n");
    Write(root / "app" / "Far.psc", "function FarWhere: string; begin Result := 'program'; end;\n");
    TatScriptProject project;
    EXPECT_EQ(Run(project), "current program\n");

    // Without the program's folder in the search path the second unit is missing.
    ResetTestOut();
    TatScriptProject onlyCurrent;
    // Replaces the default search path. Near is still found in the current folder, so the error
    // names Far.
    onlyCurrent.SetSearchPath({u"$(CURDIR)"});
    Run(onlyCurrent, false);
    EXPECT_EQ(Utf8(onlyCurrent.LastError().message), "Library 'Far' not found");
}

// One broken project: the files to write, with the main unit first, and the error expected from
// it. The unit named in the error is the one that holds the fault, often not the main unit, and
// line and col count from 1 within that unit.
struct FailingProject {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // under proj/
    const char* message;
    const char* unit;
    int line;
    int col;
};

TEST_F(ScriptProject, FaultsAreReportedWithTheirUnitLineAndColumn)
{
    // Positions point at the exact token: in "uses TestOut, A;" the name that closes the cycle is
    // at column 15, and the division by zero is reported at div, column 11, not at the statement's
    // start. A name declared twice is reported in Main.psc, because the used unit's declarations
    // are already in place. The literal before "Evil" is split because E is a hexadecimal digit
    // and would otherwise be read as part of the escape.
    const FailingProject cases[] = {
        {"a unit missing", {{"Main.psc", "uses TestOut,\n  Nowhere;\nbegin end.\n"}},
         "Library 'Nowhere' not found", "Main.psc", 2, 3},
        {"an unsafe unit name (a division slash is a letter to the lexer)",
         {{"Main.psc", "uses TestOut,\n  Lib\xE2\x88\x95" "Evil;\nbegin end.\n"}},
         "Unit name is not a plain name: 'Lib\xE2\x88\x95" "Evil'", "Main.psc", 2, 3},
        {"a cycle of units", {{"Main.psc", "uses A;\nbegin end.\n"}, {"A.psc", "uses B;\n"}, {"B.psc", "\nuses TestOut, A;\n"}},
         "Circular unit reference: A -> B -> A", "B.psc", 2, 15},
        {"a unit that uses itself", {{"Main.psc", "uses A;\nbegin end.\n"}, {"A.psc", "uses A;\n"}},
         "Circular unit reference: A -> A", "A.psc", 1, 6},
        {"a compile error inside a unit", {{"Main.psc", "uses A;\nbegin end.\n"}, {"A.psc", "procedure P;\nbegin\n  Q;\nend;\n"}},
         "Undeclared identifier: 'Q'", "A.psc", 3, 3},
        {"a syntax error inside a unit", {{"Main.psc", "uses A;\nbegin end.\n"}, {"A.psc", "var X: Integer\nbegin end.\n"}},
         "';' expected but begin found", "A.psc", 2, 1},
        {"a run-time error inside a unit", {{"Main.psc", "uses A;\nbegin\n  P(0);\nend.\n"},
                                            {"A.psc", "procedure P(N: Integer);\nvar X: Integer;\nbegin\n  X := 10 div N;\nend;\n"}},
         "Division by zero", "A.psc", 4, 11},
        {"a routine declared in two units", {{"Main.psc", "uses A;\nprocedure P; begin end;\nbegin end.\n"}, {"A.psc", "\nprocedure P; begin end;\n"}},
         "Identifier redeclared: 'P'", "Main.psc", 2, 11},
        {"a global declared in two units", {{"Main.psc", "uses A;\nvar Total: Integer;\nbegin end.\n"}, {"A.psc", "var Total: Integer;\n"}},
         "Identifier redeclared: 'Total'", "Main.psc", 2, 5},
        {"an interface routine never implemented", {{"Main.psc", "uses A;\nbegin end.\n"},
                                                    {"A.psc", "unit A;\ninterface\nprocedure P;\nimplementation\nend.\n"}},
         "Unsatisfied forward or external declaration: 'P'", "A.psc", 3, 11},
    };
    for (const FailingProject& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestOut();
        std::string listing = "Name=Demo\n";
        for (const auto& [file, text] : c.files) {
            Write(root / "proj" / file, text);
            // Lists the units in the order of the table, so Main.psc is the first Unit line in
            // each case.
            listing += std::string("Unit=") + file + "\n";
        }
        Write(root / "proj" / "main.ssproj", listing);
        TatScriptProject project;
        Run(project, false);
        EXPECT_EQ(Utf8(project.LastError().message), c.message);
        EXPECT_EQ(Utf8(project.LastError().unit), c.unit);
        EXPECT_EQ(project.LastError().line, c.line);
        EXPECT_EQ(project.LastError().col, c.col);
        // The cases reuse names such as Main.psc and A.psc, so their files are removed before the
        // next case writes its own.
        for (const auto& f : c.files)
            fs::remove(root / "proj" / f.first);
    }
}

TEST_F(ScriptProject, UnitLinesThatLeaveTheProjectFolderAreRefused)
{
    // This file really exists one level above proj, so refusing ../secret.psc cannot be put down
    // to a missing file.
    Write(root / "secret.psc", "begin end.\n");
    // Drive letters, backslashes and stream names are refused on every platform, not just on
    // Windows. "./secret.psc" and "lib//x.psc" would stay inside the folder, but their empty or
    // dot parts are refused as well.
    const char* const unsafe[] = {"../secret.psc", "lib/../../secret.psc", "/etc/secret.psc", "\\secret.psc",
                                  "C:secret.psc", "C:\\secret.psc", "./secret.psc", "lib//x.psc", "x.psc:stream"};
    for (const char* line : unsafe) {
        SCOPED_TRACE(line);
        Write(root / "proj" / "main.ssproj", std::string("Name=Demo\n\nUnit=") + line + "\n");
        TatScriptProject project;
        EXPECT_FALSE(project.Open(root / "proj" / "main.ssproj"));
        EXPECT_EQ(Utf8(project.LastError().message), std::string("Unit file outside the project's folder: '") + line + "'");
        EXPECT_EQ(Utf8(project.LastError().unit), "main.ssproj");
        EXPECT_EQ(project.LastError().line, 3);
        // A project that failed to open must not compile either.
        EXPECT_FALSE(project.Compile());
    }
#ifndef _WIN32
    // A link inside the project that leads out of it.
    std::error_code ec;
    // The text up/secret.psc has nothing suspicious in it, so it can be refused only by resolving
    // the link, which leads to root. Where the link cannot be created, this part is skipped.
    fs::create_symlink(root, root / "proj" / "up", ec);
    if (!ec) {
        Write(root / "proj" / "main.ssproj", "Name=Demo\nUnit=up/secret.psc\n");
        TatScriptProject project;
        EXPECT_FALSE(project.Open(root / "proj" / "main.ssproj"));
        EXPECT_EQ(Utf8(project.LastError().message), "Unit file outside the project's folder: 'up/secret.psc'");
    }
#endif
}

TEST(ScriptUnitNames, OnlyPlainNamesBecomeFileNames)
{
    for (const char16_t* good : {u"Geometry", u"_x", u"Unit2", u"a_b_c"})
        EXPECT_TRUE(ScIsPlainUnitName(good)) << Utf8(good);
    // Covers empty names, path parts, a drive prefix, a leading digit, a dot and a space. The last
    // one shows that letters outside ASCII are refused too.
    for (const char16_t* bad : {u"", u"..", u"../x", u"a/b", u"a\\b", u"C:x", u"2nd", u"a.b", u"a b", u"x\u00e9"})
        EXPECT_FALSE(ScIsPlainUnitName(bad)) << Utf8(bad);
}

// One text for the project file reader and its expected result. When error is null, line is not
// looked at.
struct ProjectFileCase {
    const char* bytes;
    const char* error;  // null: reads
    int line;
};

TEST(ScriptProjectFile, ReaderAcceptsItsFormAndNamesTheLineOfEachFault)
{
    const ProjectFileCase cases[] = {
        {"Name=A\nUnit=a.psc\n", nullptr, 0},
        {"\xEF\xBB\xBFname = A \r\nunit= sub/b.bsc\r\n; comment\r\nUnit=a.psc", nullptr, 0},
        {"Unit=a.psc\n", "The project has no name", 2},
        {"Name=A\n", "The project has no units", 2},
        {"Name=A\nName=B\nUnit=a.psc\n", "The project is named twice", 2},
        {"Name=\nUnit=a.psc\n", "The project name is empty", 1},
        {"Name=A\na.psc\n", "'Name=' or 'Unit=' expected", 2},
        {"Name=A\nMain=a.psc\n", "'Name=' or 'Unit=' expected", 2},
        {"Name=A\nUnit=\n", "Unit file outside the project's folder: ''", 2},
        {"Name=A\nUnit=../a.psc\n", "Unit file outside the project's folder: '../a.psc'", 2},
    };
    for (const ProjectFileCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteProjectSeed(c.bytes);
        try {
            const TScProjectFile p = ScReadProjectFile(c.bytes);
            // Reached only when reading did not throw, so a row that expects an error fails here.
            EXPECT_EQ(c.error, nullptr);
            EXPECT_EQ(Utf8(p.name), "A");
        } catch (const TScError& e) {
            // Stops before the comparison below, which must not receive a null pointer as its
            // expected text.
            ASSERT_NE(c.error, nullptr) << Utf8(e.message);
            EXPECT_EQ(Utf8(e.message), c.error);
            EXPECT_EQ(e.line, c.line);
        }
    }
    const TScProjectFile p = ScReadProjectFile("Name=A\nUnit=main.psc\nUnit=sub\\b.bsc\n");
    ASSERT_EQ(p.units.size(), 2u);
    EXPECT_EQ(Utf8(p.units[1]), "sub\\b.bsc");
    // unitLines runs parallel to units: the second unit stands on the third line, after the name
    // and the first unit.
    EXPECT_EQ(p.unitLines[1], 3);
    EXPECT_THROW(ScReadProjectFile(std::string(kScMaxProjectFileBytes + 1, ';')), TScError);
}

TEST(ScriptProjectFile, AWrittenProjectReadsBackAndOneThatWouldNotIsRefused)
{
    TScProjectFile p;
    p.name = u"Caf\u00e9 App";
    p.units = {u"Main.psc", u"sub\\B\u00e9.bsc", u"Form1.sfm"};
    const std::string bytes = ScWriteProjectFile(p);
    WriteProjectSeed(bytes);
    const TScProjectFile back = ScReadProjectFile(bytes);
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.units, p.units);
    // Writing what was read gives the same bytes, so saving an unchanged project does not alter
    // the file.
    EXPECT_EQ(ScWriteProjectFile(back), bytes);

    struct Case {
        std::u16string name;
        std::vector<std::u16string> units;
    };
    // These values would not survive a round trip. The reader trims spaces, so " A" and "a.psc "
    // would come back changed, and a line break inside a name or unit would be read as an
    // additional Unit line. Paths that the reader refuses are refused on writing too.
    const Case refused[] = {
        {u"", {u"a.psc"}},          {u"A\nUnit=x.psc", {u"a.psc"}}, {u" A", {u"a.psc"}},
        {u"A", {}},                 {u"A", {u"..\\a.psc"}},          {u"A", {u"/etc/a.psc"}}, {u"A", {u"a.psc\r\nUnit=b.psc"}},
        {u"A", {u"a.psc "}},
    };
    for (const Case& c : refused) {
        TScProjectFile bad;
        bad.name = c.name;
        bad.units = c.units;
        EXPECT_THROW(ScWriteProjectFile(bad), TScError) << Utf8(c.name);
    }
}

TEST(ScriptProjectFile, SourceBytesDecodeAsUtf8OrUtf16)
{
    // The literal is split after the byte order mark because the letter a is a hexadecimal digit
    // and would join the escape.
    EXPECT_EQ(ScDecodeSourceBytes("\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"a\u00e9\u20ac\U0001F600");
    // The explicit length of 6 is needed because the text contains zero bytes, which would
    // otherwise end it after the first letter.
    EXPECT_EQ(ScDecodeSourceBytes(std::string("\xFF\xFE" "a\0\xE9\0", 6)), u"a\u00e9");
    // Malformed UTF-8 is replaced, not rejected. \xC3 without its second byte gives one U+FFFD and
    // the bracket after it survives; the three bytes of an encoded surrogate and the two of an
    // overlong form give one each, five in all.
    EXPECT_EQ(ScDecodeSourceBytes("a\xC3(\xED\xA0\x80\xC0\xAF"), u"a\uFFFD(\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
