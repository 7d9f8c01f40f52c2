// The language-table exports and the error code they store.
#include "engine/api/api_text.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const ZVCHAR* StringsZ(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}

std::u16string StringsStr(const ZVCHAR* s)
{
    // Copying at once matters because the exports can return a pointer into a shared result
    // buffer, which a later call may overwrite.
    return std::u16string(apiText(s));
}

// Prepares the language table and clears both parts of the stored error before a test. The custom
// text has to go too, because it wins over the text of the error code and would hide it.
class ApiStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        yqLangInit();
        apiState().errorCode = 0;
        apiState().customErrorText.clear();
    }
};

} // namespace

TEST_F(ApiStrings, GetReturnsTheTextOrTheKeyItself)
{
    EXPECT_EQ(zvStrAdd(StringsZ(u"APP_NONAME"), StringsZ(u"Noname")), 1);
    EXPECT_EQ(StringsStr(zvStrGet(StringsZ(u"APP_NONAME"))), u"Noname");
    // Keys are compared with their case, so this one isn't found and comes back as its own text.
    EXPECT_EQ(StringsStr(zvStrGet(StringsZ(u"app_noname"))), u"app_noname");
    EXPECT_EQ(StringsStr(zvStrGet(nullptr)), u"");
}

TEST_F(ApiStrings, GetCutsLongTextsToTheResultBuffer)
{
    const std::u16string longText(9000, u'x');
    zvStrAdd(StringsZ(u"K"), StringsZ(longText.c_str()));
    // The 9000 units come back as 8191: a long text is cut, not refused.
    EXPECT_EQ(StringsStr(zvStrGet(StringsZ(u"K"))).size(), 8191u);
}

TEST_F(ApiStrings, SetOfAnUnknownKeyStoresErrorTwo)
{
    zvStrAdd(StringsZ(u"A"), StringsZ(u"one"));
    EXPECT_EQ(zvStrSet(StringsZ(u"A"), StringsZ(u"two")), 1);
    EXPECT_EQ(StringsStr(zvStrGet(StringsZ(u"A"))), u"two");
    // Set changes existing keys and doesn't add new ones; an unknown key needs zvStrAdd.
    EXPECT_EQ(zvStrSet(StringsZ(u"B"), StringsZ(u"x")), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_NOTAG);
    EXPECT_EQ(StringsStr(zvGetErrorStr()), u"String tag is not found");
}

TEST_F(ApiStrings, ErrorStringPrefersTheCustomTextAndIsEmptyOutsideTheCodes)
{
    // The last three rows probe the length limit. kApiErrorTextUnits includes the terminator, so a
    // text one unit shorter fits whole, and 400 units are cut to that same length.
    const struct {
        int32_t code;
        std::u16string custom;
        std::u16string expected;
    } cases[] = {
        {0, u"", u""},
        {1, u"", u"Wrong type of object"},
        {9, u"", u"Unresolved hatch assoc"},
        {10, u"", u""},
        {-1, u"", u""},
        {5, u"Can't load from memory", u"Can't load from memory"},
        {5, std::u16string(300, u'e'), std::u16string(300, u'e')},
        {5, std::u16string(kApiErrorTextUnits - 1, u'f'), std::u16string(kApiErrorTextUnits - 1, u'f')},
        {5, std::u16string(400, u'g'), std::u16string(kApiErrorTextUnits - 1, u'g')},
    };
    for (const auto& c : cases) {
        apiState().errorCode = c.code;
        apiState().customErrorText = c.custom;
        EXPECT_EQ(StringsStr(zvGetErrorStr()), c.expected) << c.code;
        // The text must also stand in the shared buffer, ended by a zero, since it is read back
        // here up to the first one.
        EXPECT_EQ(std::u16string(apiState().apiResultBuffer.data()), c.expected);
    }
}

TEST_F(ApiStrings, FileLoadOfAnEmptyNameFails)
{
    EXPECT_EQ(zvStrFileLoad(StringsZ(u"")), 0);
    EXPECT_EQ(zvStrFileLoad(nullptr), 0);
}
