// The editor's commands over a recording view, questions answered through the seam: the titles of
// its states, opening, typing, naming, clearing and saving, and the save prompt before anything
// that would lose typed texts.
#include "tools/parlune/lng_title.h"
#include "tools/parlune/tests/lng_test_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqenglish.h"
#include "support/files/tests/zv_file_size_limit.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder with two language files, an editor over a recording view, and
// scripted answers for its questions. A test queues its answers before the command that asks, in
// the order the questions will come, and then checks the view, the editor and the recorded
// questions.
class LngEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A question without a queued answer fails the test, so a test that queues nothing also
        // proves that nothing was asked.
        answers.SetUnexpectedHandler([](const YqQuestion& q) {
            ADD_FAILURE() << "unexpected question: " << std::string(q.text.begin(), q.text.end());
        });
        // Three tags, the second with a real tab in its text, so that the display form differs
        // from the stored one.
        lngWriteBytes(folder.Path() / "orig.lng",
                      LngBytes().Header().Text(u"English").Record(u"ONE", u"One").Record(u"TWO", u"Two\tx")
                          .Record(u"THREE", u"Three").End().bytes, true);
        // One text equal to its original, one different, one empty; a key that is no tag.
        lngWriteBytes(folder.Path() / "x.lng",
                      LngBytes().Header(u"ZVLNG05").Text(u"Deutsch").Record(u"ONE", u"One").Record(u"TWO", u"Zwei")
                          .Record(u"THREE", u"").Record(u"GONE", u"Weg").End().bytes, true);
    }
    std::u16string File(const char* name) const { return folder.File(name); }
    // The open or save dialog answered with the path.
    void ExpectFile(const std::u16string& path)
    {
        // The path is captured by value because the function runs only when the dialog is asked
        // for. The cast trusts the queue order: the next dialog must be a file dialog, as data
        // carries no type of its own.
        answers.ExpectDialog(1, [path](void* data) { static_cast<YqFileDialogData*>(data)->fileName = path; });
    }
    void ExpectName(const std::u16string& name)
    {
        // Same arrangement for the language name, where data must point to the input dialog's
        // structure.
        answers.ExpectDialog(1, [name](void* data) { static_cast<LngInputData*>(data)->text = name; });
    }
    const YqQuestion& LastQuestion() const { return answers.Questions().back(); }
    // Guards the case without questions, because back() on an empty list is undefined;
    // LastQuestion has no such guard and needs at least one question asked.
    std::u16string LastText() const { return answers.Questions().empty() ? u"" : LastQuestion().text; }

    ScratchFolder folder{"parlune"};
    CYqScriptedAnswers answers;
    // The declaration order matters: the scope refers to the answers and the editor to the view,
    // so each must be built after, and destroyed before, what it refers to.
    YqAnswersScope scope{answers};
    RecordingView view;
    LngEditor editor{view};
};

TEST_F(LngEditorTest, TitlesFollowTheStatesOfTheEditor)
{
    editor.ShowSample();
    editor.UpdateTitle();
    // The sample row is no tag of a file, so the title shows no tag count although the grid has
    // one row.
    EXPECT_EQ(view.caption, u"Parlune File [file is not loaded]");
    ASSERT_EQ(view.RowCount(), 1u);
    EXPECT_EQ(view.Row(0)->Tag(), u"TAG");
    EXPECT_EQ(view.cursorColumn, kLngColumnString);

    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    editor.UpdateTitle();
    EXPECT_EQ(view.caption, u"Parlune File [file is not loaded]   Tags: 3");
    EXPECT_EQ(view.titles[kLngColumnOriginal], u"Original (English)");
    EXPECT_EQ(view.titles[kLngColumnString], u"String");
    EXPECT_EQ(view.cursorColumn, kLngColumnTag);

    ASSERT_TRUE(editor.OpenTranslation(File("x.lng")));
    editor.UpdateTitle();
    // Only TWO counts as redefined: ONE equals its original, THREE is empty and GONE matches no
    // row.
    EXPECT_EQ(view.caption, u"Parlune File [x.lng]   Tags: 3   Redefined: 1");
    EXPECT_EQ(view.titles[kLngColumnString], u"String (Deutsch)");
    EXPECT_EQ(view.Row(1)->Translated(), u"Zwei");
    // The literal is a backslash and the letter t, the display form of the tab in the file.
    EXPECT_EQ(view.Row(1)->Original(), u"Two\\tx");
    EXPECT_EQ(lngTitle(u"C:/a/b/y.lng", 0, 0), u"Parlune File [y.lng]   Tags: 0   Redefined: 0");
    EXPECT_EQ(answers.Questions().size(), 0u);
}

TEST_F(LngEditorTest, FilesThatCannotBeOpenedSaySoAndKeepTheGrid)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    // Queued before the call, since the editor asks for the answer while the command runs.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(editor.OpenOriginal(File("missing.lng")));
    EXPECT_EQ(LastText(), u"Can not load the file\n" + File("missing.lng"));
    EXPECT_EQ(LastQuestion().caption, u"Parlune File");
    EXPECT_EQ(LastQuestion().style, kMbOk | kMbIconError);
    // A file that cannot be read leaves the three rows of the previous original in place.
    EXPECT_EQ(view.RowCount(), 3u);

    // This file has a header and a name but no records. It can be read, yet opening it fails, and
    // unlike the missing file it empties the grid and resets the tag count.
    lngWriteBytes(folder.Path() / "empty.lng", LngBytes().Header().Text(u"E").End().bytes, true);
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(editor.OpenOriginal(File("empty.lng")));
    EXPECT_EQ(LastText(), u"The file is empty\n" + File("empty.lng"));
    EXPECT_EQ(view.RowCount(), 0u);
    EXPECT_EQ(editor.TagCount(), 0);

    answers.ExpectMessageBox(kIdOk);
    // The message comes instead of a file dialog: only a message box is queued, so a dialog would
    // be reported as unexpected.
    EXPECT_FALSE(editor.ChooseFile(true));
    EXPECT_EQ(LastText(), u"You have to load original strings first");
}

TEST_F(LngEditorTest, TypedTextsAreKeptInDisplayFormAndWrittenWithTheirCharacters)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    CLngRow* row = view.Row(0);
    // The row itself refuses these columns before the editor is told, so no message is queued.
    EXPECT_FALSE(row->SetCellText(nullptr, kLngColumnTag, u"X"));
    EXPECT_FALSE(row->SetCellText(nullptr, kLngColumnOriginal, u"X"));
    EXPECT_FALSE(row->SetCellText(nullptr, kLngColumnNum, u"9"));
    EXPECT_EQ(row->Tag(), u"ONE");
    EXPECT_EQ(row->Original(), u"One");
    EXPECT_FALSE(editor.Modified()) << "typing in another column changes nothing";

    // The translation is still empty, so typing an empty text is accepted but leaves the editor
    // unmodified.
    ASSERT_TRUE(row->SetCellText(nullptr, kLngColumnString, u""));
    EXPECT_FALSE(editor.Modified()) << "the same text again is no change";
    // The doubled backslashes are C++ spelling; the typed text has a backslash and a letter, which
    // becomes a real tab or line feed when unescaped.
    ASSERT_TRUE(row->SetCellText(nullptr, kLngColumnString, u"Eins\\tund\\nzwei"));
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.RedefinedCount(), 1);
    EXPECT_EQ(row->GetUnescapedText(), u"Eins\tund\nzwei");

    // Save asks for the name first, then for the path, and reports the result last; the answers
    // are queued in that order.
    ExpectName(u"Deutsch");
    ExpectFile(File("de.lng"));
    answers.ExpectMessageBox(kIdOk);
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(LastText(), u"Strings have been saved to\n" + File("de.lng"));
    EXPECT_EQ(LastQuestion().style, kMbOk | kMbIconInformation);
    EXPECT_FALSE(editor.Modified());
    // Save renews the caption on its own, as the test does not call UpdateTitle here.
    EXPECT_EQ(view.caption, u"Parlune File [de.lng]   Tags: 3   Redefined: 1");

    LngList saved;
    ASSERT_TRUE(lngFileLoad(File("de.lng"), saved));
    EXPECT_EQ(saved.number, 1);
    EXPECT_EQ(saved.name, u"Deutsch");
    ASSERT_EQ(saved.entries.Count(), 3u) << "empty translations are written too";
    const auto* first = static_cast<const CYqLangStr*>(saved.entries.First());
    EXPECT_EQ(first->Key(), u"ONE");
    EXPECT_EQ(first->Text(), u"Eins\tund\nzwei");
    // The second row was never typed into, and its key is written with an empty text.
    EXPECT_EQ(first->NextEntry()->Text(), u"");
}

TEST_F(LngEditorTest, ALongerTextIsRefusedWithAMessage)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    CLngRow* row = view.Row(0);
    answers.ExpectMessageBox(kIdOk);
    // One character over kLngTextUnits; the refusal must leave both the row and the modified flag
    // as they were.
    EXPECT_FALSE(row->SetCellText(nullptr, kLngColumnString, std::u16string(251, u'a')));
    EXPECT_EQ(LastQuestion().style, kMbOk | kMbIconError);
    EXPECT_EQ(row->Translated(), u"");
    EXPECT_FALSE(editor.Modified());
    // The bound is on the text as written: 250 tabs take 500 characters on screen.
    std::u16string tabs;
    for (int i = 0; i < 250; ++i)
        tabs += u"\\t";
    // Counted after unescaping, each typed pair is one character, so 500 typed characters make
    // exactly the 250 allowed.
    EXPECT_TRUE(row->SetCellText(nullptr, kLngColumnString, tabs));
    EXPECT_TRUE(row->SetCellText(nullptr, kLngColumnString, std::u16string(250, u'a')));
}

TEST_F(LngEditorTest, KeysLongerThanThirtyOneCharactersAreKeptWholeAndSavedWhole)
{
    // Longer than 31 but within the 40 of kLngKeyUnits, so the key must pass through reading,
    // display and writing uncut.
    const std::u16string key = u"DG_A_KEY_OF_THIRTY_FIVE_CHARACTERS_";
    ASSERT_EQ(key.size(), 35u);
    lngWriteBytes(folder.Path() / "long.lng", LngBytes().Header().Text(u"").Record(key, u"Text").End().bytes, true);
    ASSERT_TRUE(editor.OpenOriginal(File("long.lng")));
    // The file's language name is empty, so the column title has no parentheses.
    EXPECT_EQ(view.titles[kLngColumnOriginal], u"Original");
    std::u16string shown;
    ASSERT_TRUE(view.Row(0)->GetCellText(nullptr, kLngColumnTag, shown));
    EXPECT_EQ(shown, key);
    ASSERT_TRUE(view.Row(0)->SetCellText(nullptr, kLngColumnString, u"Der Text"));
    ExpectName(u"Deutsch");
    ExpectFile(File("long_de.lng"));
    answers.ExpectMessageBox(kIdOk);
    ASSERT_TRUE(editor.Save());
    LngList saved;
    ASSERT_TRUE(lngFileLoad(File("long_de.lng"), saved));
    EXPECT_EQ(static_cast<const CYqLangStr*>(saved.entries.First())->Key(), key);
}

TEST_F(LngEditorTest, SaveWithoutANameAsksAndAnEmptyNameSavesNothing)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    // A result of 0 is a cancelled dialog. The next attempt confirms the dialog with an empty
    // name, and both must end the save.
    answers.ExpectDialog(0);
    EXPECT_FALSE(editor.Save());
    ExpectName(u"");
    EXPECT_FALSE(editor.Save());
    // The last question is still the input dialog, which shows that no save dialog followed the
    // empty name.
    EXPECT_EQ(LastQuestion().text, kLngInputDialogName);
    // Forty characters are typed and kLngNameChars of them, 30, are kept.
    ExpectName(std::u16string(40, u'n'));
    answers.ExpectDialog(0); // the save dialog cancelled
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.LanguageName(), std::u16string(30, u'n')) << "the dialog takes 30 characters";
    // The name is kept although the save dialog was cancelled, so there is now something unsaved.
    EXPECT_TRUE(editor.Modified()) << "naming the language is a change";
}

TEST_F(LngEditorTest, AFailedSaveSaysSoKeepsTheChangesAndThePreviousFile)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    ASSERT_TRUE(editor.OpenTranslation(File("x.lng")));
    ASSERT_TRUE(view.Row(0)->SetCellText(nullptr, kLngColumnString, u"Eins"));
    // The bytes are read before the limit applies, to compare with what a failed save leaves
    // behind.
    const std::vector<uint8_t> before = lngReadBytes(folder.Path() / "x.lng");
    {
        // The disk fills up while the file is written (natively only).
        const ZvFileSizeLimit limit(8);
        // Where the limit cannot be applied the save would succeed, so the checks are skipped. The
        // enclosing braces end the limit before the rest of the test runs.
        if (limit.Active()) {
            answers.ExpectMessageBox(kIdOk);
            EXPECT_FALSE(editor.Save());
            EXPECT_EQ(LastText(), u"Can not save the file\n" + File("x.lng"));
            EXPECT_EQ(LastQuestion().style, kMbOk | kMbIconError);
            EXPECT_TRUE(editor.Modified());
            EXPECT_EQ(lngReadBytes(folder.Path() / "x.lng"), before);
        }
    }

    // A file that cannot be created gives the same message, and its path is not taken.
    editor.Clear();
    // Clear has forgotten the language name and the path, so this save has to ask for both again.
    ASSERT_TRUE(view.Row(0)->SetCellText(nullptr, kLngColumnString, u"Eins"));
    ExpectName(u"Deutsch");
    // The folder does not exist, so the file cannot be created there.
    ExpectFile(File("no folder/de.lng"));
    answers.ExpectMessageBox(kIdOk);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(LastText(), u"Can not save the file\n" + File("no folder/de.lng"));
    // The path becomes the editor's own only after a successful save; otherwise the title would
    // name a file that was never written.
    EXPECT_TRUE(editor.TranslatedPath().empty());
    EXPECT_TRUE(editor.Modified());
}

TEST_F(LngEditorTest, ClosingWithUnsavedTextsAsksAndCancelKeepsTheWindow)
{
    ASSERT_TRUE(editor.ConfirmSave()) << "nothing typed, nothing asked";
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    ASSERT_TRUE(view.Row(0)->SetCellText(nullptr, kLngColumnString, u"Eins"));
    answers.ExpectMessageBox(kIdCancel);
    EXPECT_FALSE(editor.ConfirmSave());
    // No translated file is open, so the prompt shows "noname" in place of a path.
    EXPECT_EQ(LastText(), u"Save changes to the file?\nnoname");
    EXPECT_EQ(LastQuestion().caption, u"Parlune");
    EXPECT_EQ(LastQuestion().style, kMbYesNoCancel | kMbIconQuestion);
    // No lets the window close but does not mark the texts as saved, which is why the next call
    // asks again.
    answers.ExpectMessageBox(kIdNo);
    EXPECT_TRUE(editor.ConfirmSave());
    // Yes allows closing only if the save goes through. Here the name dialog is cancelled, so the
    // answer is false, as for Cancel.
    answers.ExpectMessageBox(kIdYes);
    answers.ExpectDialog(0); // no name given: the save fails, the window stays
    EXPECT_FALSE(editor.ConfirmSave());
    // The full way through: the prompt, the name, the path and the message about the saved file.
    answers.ExpectMessageBox(kIdYes);
    ExpectName(u"Deutsch");
    ExpectFile(File("closing.lng"));
    answers.ExpectMessageBox(kIdOk);
    EXPECT_TRUE(editor.ConfirmSave());
    EXPECT_TRUE(fs::exists(folder.Path() / "closing.lng"));
}

TEST_F(LngEditorTest, OpeningAFileWithUnsavedTextsAsksFirstAndCancelKeepsEverything)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    ASSERT_TRUE(view.Row(2)->SetCellText(nullptr, kLngColumnString, u"Drei"));
    // Both open commands must ask before they show a file dialog; none is queued, so one shown
    // after Cancel would fail the test.
    for (const bool translated : {false, true}) {
        answers.ExpectMessageBox(kIdCancel);
        EXPECT_FALSE(editor.ChooseFile(translated));
        EXPECT_EQ(LastText(), u"Save changes to the file?\nnoname");
        EXPECT_EQ(view.Row(2)->Translated(), u"Drei");
        EXPECT_TRUE(editor.Modified());
    }
    // No: the original is opened and the typed texts go.
    answers.ExpectMessageBox(kIdNo);
    // The name has no dot, so the path opened is that of orig.lng, which exists.
    ExpectFile(File("orig"));
    ASSERT_TRUE(editor.ChooseFile(false)) << "\".lng\" is added to a name without an extension";
    EXPECT_EQ(view.Row(2)->Translated(), u"");
    EXPECT_EQ(editor.OriginalPath(), File("orig.lng"));
    EXPECT_EQ(editor.dialogFolder, folder.Path().u16string());
    // Nothing left in the queue proves that both the prompt and the file dialog were really asked
    // for.
    EXPECT_EQ(answers.PendingAnswers(), 0u);
}

TEST_F(LngEditorTest, ClearForgetsTheTranslationWithoutAPrompt)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    ASSERT_TRUE(editor.OpenTranslation(File("x.lng")));
    ASSERT_TRUE(view.Row(2)->SetCellText(nullptr, kLngColumnString, u"Drei"));
    editor.Clear();
    EXPECT_FALSE(editor.Modified());
    // This row held "Zwei" from the opened translation, so loaded texts are forgotten as well as
    // typed ones.
    EXPECT_EQ(view.Row(1)->Translated(), u"");
    EXPECT_EQ(view.titles[kLngColumnString], u"String");
    // The original file stays loaded, so its three tags remain in the title.
    EXPECT_EQ(view.caption, u"Parlune File [file is not loaded]   Tags: 3");
    // The typed text was unsaved, yet Clear asked nothing; a caller that wants the prompt has to
    // ask before clearing.
    EXPECT_TRUE(answers.Questions().empty());
}

TEST_F(LngEditorTest, ASavedFileCarriesNumberOneWhateverTheOpenedFilesCarried)
{
    ASSERT_TRUE(editor.OpenOriginal(File("orig.lng")));
    ASSERT_TRUE(editor.OpenTranslation(File("x.lng")));
    ASSERT_TRUE(view.Row(2)->SetCellText(nullptr, kLngColumnString, u"Drei"));
    // One message box is all that is queued: a question for the name or the path would fail the
    // test.
    answers.ExpectMessageBox(kIdOk);
    ASSERT_TRUE(editor.Save()) << "name and path come from the opened translation";
    LngList saved;
    ASSERT_TRUE(lngFileLoad(File("x.lng"), saved));
    EXPECT_EQ(saved.number, 1);
    EXPECT_EQ(saved.name, u"Deutsch");
    // The opened translation had four entries; GONE has no row in the grid, and the saved file is
    // built from the three tags.
    EXPECT_EQ(saved.entries.Count(), 3u) << "entries whose key is no tag are dropped";
    lngWriteBytes(folder.Path() / "seed_saved.lng", lngReadBytes(folder.Path() / "x.lng"), true);
}

} // namespace

namespace {

// Every file opened as the original and as the translation and saved unchanged comes back byte for
// byte: the engine's own table and the editor's test files, with texts that look like escapes, tabs
// and line feeds, a key that stands twice with two texts and empty texts.
TEST_F(LngEditorTest, AFileOpenedAsBothAndSavedUnchangedIsByteIdentical)
{
    // The round trip can be exact only for a file that already carries the number Save writes,
    // whose keys all have rows; x.lng is left out, as its GONE entry would be dropped.
    LngList english;
    english.name = u"English";
    for (const YqTextPair& pair : yqEnglishTexts())
        lngListAdd(english, pair.key, pair.text);
    ASSERT_TRUE(lngFileSave(english, File("engine.lng")));
    // BACK holds two backslashes, the letter n, a backslash and a line feed. All three backslashes
    // are doubled for display, the last because the line feed after it shows as an escape. TAB
    // ends in a backslash, which stays single.
    lngWriteBytes(folder.Path() / "escapes.lng",
                  LngBytes().Header().Text(u"English").Record(u"PATH", u"C:\\temp\\new").Record(u"TAB", u"a\tb\\")
                      .Record(u"TWICE", u"first").Record(u"BACK", u"\\\\n\\\n").Record(u"TWICE", u"second")
                      .Record(u"EMPTY", u"").End().bytes, true);
    for (const char* name : {"engine.lng", "escapes.lng", "orig.lng"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> before = lngReadBytes(folder.Path() / name);
        ASSERT_TRUE(editor.OpenOriginal(File(name)));
        ASSERT_TRUE(editor.OpenTranslation(File(name)));
        // Zero also covers the key that stands twice: each of its rows must get its own text,
        // since giving both the first one would make the second differ from its original.
        EXPECT_EQ(editor.RedefinedCount(), 0);
        // Compared through a string_view, because == on the two pointers would not compare the
        // characters.
        if (std::string_view(name) == "engine.lng") {
            EXPECT_GT(view.RowCount(), 2000u) << "the engine's whole table";
        }
        answers.ExpectMessageBox(kIdOk);
        ASSERT_TRUE(editor.Save());
        // The comparison sits inside EXPECT_TRUE, so a mismatch reports only the file name from
        // the trace and not the bytes of a whole table.
        EXPECT_TRUE(lngReadBytes(folder.Path() / name) == before);
    }
}

} // namespace
