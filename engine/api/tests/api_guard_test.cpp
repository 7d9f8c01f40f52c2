// The interface's guard: an exception inside an export becomes its failure value and an error the
// host can read, and every export runs its body inside the guard.
#include "engine/api/api_guard.h"
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

class ApiGuard : public ::testing::Test {
protected:
    // The error state is shared by the whole process, so it is cleared before each test and again
    // after it.
    void SetUp() override
    {
        apiState().errorCode = 0;
        apiState().customErrorText.clear();
    }
    void TearDown() override { SetUp(); }

    static std::u16string ErrorText() { return std::u16string(apiText(zvGetErrorStr())); }
};

TEST_F(ApiGuard, ResultOfABodyThatReturnsPassesThroughUntouched)
{
    // An error code planted beforehand shows that a body which returns normally leaves it alone: 7
    // comes back and 4 stays.
    apiState().errorCode = 4;
    EXPECT_EQ(apiGuard(0, [] { return 7; }), 7);
    EXPECT_EQ(zvGetErrorCode(), 4);
}

TEST_F(ApiGuard, ThrowingBodyGivesTheFailureValueAndTheInternalError)
{
    struct Case {
        const char* name;
        void (*thrower)();
        std::u16string text;
    };
    // Three kinds of throw: bad_alloc has its own text, length_error stands for other standard
    // exceptions, and an int derives from no exception class, so only a catch-all handler can stop
    // it.
    const Case cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, u"Out of memory"},
        {"length_error", [] { throw std::length_error("too long"); }, u"Internal error"},
        {"not an exception class", [] { throw 42; }, u"Internal error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each of the three forms, so each must record the error itself.
        SetUp();
        EXPECT_EQ(apiGuard(int32_t{0}, [&] { c.thrower(); return int32_t{1}; }), 0);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_INTERNAL);
        EXPECT_EQ(ErrorText(), c.text);

        SetUp();
        // The result type is spelled out because nullptr alone would be deduced as std::nullptr_t.
        const ZVCHAR* text = apiGuard<const ZVCHAR*>(nullptr, [&] {
            c.thrower();
            return apiOut(u"never");
        });
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_INTERNAL);

        SetUp();
        // The form without a result has no failure value to compare; the flag shows that the body
        // stopped at the throw.
        bool after = false;
        apiGuard([&] {
            c.thrower();
            after = true;
        });
        EXPECT_FALSE(after);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_INTERNAL);
    }
}

// Every export of the interface's sources hands its whole body to the guard.
TEST_F(ApiGuard, EveryExportRunsItsBodyInsideTheGuard)
{
    // Group 1 is the export's name, group 2 the first line of its body. The parameter list may
    // span lines and ends at the first closing parenthesis.
    const std::regex exportStart(R"(extern "C" ZVAPI [^\n]*ZVCALL (\w+)\([^)]*\)\s*\{\s*([^\n]*))");
    int exports = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(zvApiSourceDir)) {
        if (entry.path().extension() != ".cpp" || entry.path().parent_path().filename() == "tests")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), exportStart), end; it != end; ++it) {
            ++exports;
            const std::string first = (*it)[2];
            // Exports with a result start with the first form, void ones with the second.
            EXPECT_TRUE(first.starts_with("return apiGuard") || first.starts_with("apiGuard("))
                << (*it)[1] << " in " << entry.path() << " starts with: " << first;
        }
    }
    // Without a match the loop checks nothing and would pass, so at least one export must be
    // found.
    EXPECT_GT(exports, 0);
}

} // namespace
