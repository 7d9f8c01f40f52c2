// zvDgGetValue as a host reaches it: the Input dialog asked through the answer seam, its text in
// the result buffer on OK and shown again the next time, nothing on Cancel, and no dialog at all
// for an owner that is no window.
#include "engine/api/api_text.h"
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/runtime/api_state.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const ZVCHAR* DgZ(const char16_t* s)
{
    return reinterpret_cast<const ZVCHAR*>(s);
}

std::u16string ResultText()
{
    return std::u16string(apiState().apiResultBuffer.data());
}

TEST(ApiDgGetValue, OkLeavesTheTextInTheResultBufferAndShowsItAgainCancelLeavesNothing)
{
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    DlgInputValueData seen;
    const auto answer = [&](intptr_t result, std::u16string typed) {
        answers.ExpectDialog(result, [&seen, typed](void* data) {
            auto* d = static_cast<DlgInputValueData*>(data);
            seen = *d;
            d->text = typed;
        });
    };
    answer(kIdOk, u"42.5");
    EXPECT_EQ(zvDgGetValue(0, -1, -1, DgZ(u"Offset"), DgZ(u"Distance:")), 1);
    EXPECT_EQ(ResultText(), u"42.5");
    EXPECT_EQ(seen.title, u"Offset");
    EXPECT_EQ(seen.prompt, u"Distance:");
    EXPECT_EQ(seen.x, -1);
    EXPECT_EQ(seen.maxLength, kApiResultBufferUnits - 1);

    apiSetResultText(u"untouched");
    answer(0, u"typed but cancelled");
    EXPECT_EQ(zvDgGetValue(0, 10, 10, nullptr, nullptr), 0);
    EXPECT_EQ(seen.text, u"42.5");
    EXPECT_EQ(ResultText(), u"untouched");

    // The longest text the buffer holds comes back whole; a longer one is cut to it.
    answer(kIdOk, std::u16string(kApiResultBufferUnits + 5, u'7'));
    EXPECT_EQ(zvDgGetValue(0, 0, 0, DgZ(u"t"), DgZ(u"p")), 1);
    EXPECT_EQ(ResultText(), std::u16string(kApiResultBufferUnits - 1, u'7'));
    EXPECT_EQ(seen.text, u"42.5");
    EXPECT_EQ(answers.Questions().size(), 3u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgInputValueName);
}

TEST(ApiDgGetValue, AnOwnerThatIsNoWindowGivesZeroWithoutADialog)
{
    CYqScriptedAnswers answers;
    YqAnswersScope scope(answers);
    EXPECT_EQ(zvDgGetValue(0x7FFF1234, -1, -1, DgZ(u"t"), DgZ(u"p")), 0);
    EXPECT_EQ(zvDgGetValue(uintptr_t{1} << 40, -1, -1, DgZ(u"t"), DgZ(u"p")), 0);
    EXPECT_TRUE(answers.Questions().empty());
}

} // namespace
