// The Pascal-syntax forms of the programs that both dialects print alike, beside Free Pascal.
// Skipped when fpc is not installed.
#include "../dialect_programs.h"
#include "../sctest_util.h"
#include "fpc_runner.h"

#include <gtest/gtest.h>

namespace {

// Takes the shared dialect programs marked as fit for Free Pascal, builds them into one program
// through RunFpc, and requires the engine to print the same lines for each.
TEST(ScriptFreePascal, DialectProgramsPrintWhatFreePascalPrints)
{
    if (!FpcInstalled())
        GTEST_SKIP() << "fpc is not installed";
    std::vector<FpcCase> cases;
    std::vector<const DialectProgram*> compared;
    for (const DialectProgram& p : kDialectPrograms) {
        // The two lists grow together, so a program's position in compared is also its case number
        // in RunFpc's result. Programs left out here take no number.
        if (p.freePascal) {
            cases.push_back({p.pascalDecls, p.pascalBody});
            compared.push_back(&p);
        }
    }
    std::string log;
    const std::map<int, std::string> fpc = RunFpc(cases, log);
    ASSERT_FALSE(fpc.empty()) << "fpc failed:\n" << log;
    for (size_t i = 0; i < compared.size(); ++i) {
        const DialectProgram& p = *compared[i];
        const ScriptResult r = RunScript(u"uses TestOut;\n" + ScAscii(p.pascalDecls) + u"\nbegin" + ScAscii(p.pascalBody) + u"\nend.");
        EXPECT_TRUE(r.ran) << p.name << ": " << Utf8(r.error.message);
        const auto it = fpc.find(static_cast<int>(i));
        EXPECT_EQ(r.output, it != fpc.end() ? it->second : std::string("(no output)")) << p.name;
    }
}

}  // namespace
