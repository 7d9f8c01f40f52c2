// The text and barcode commands on the display, each started through zvWndExeCommand and driven
// by posted clicks, right clicks and Esc, their dialogs and menus answered through the seam; the
// entities read back through the property exports, and a picture kept: TEXT in a plain and a fit
// alignment, TEXTW refused without a TrueType style and run with one, ATEXT, MTEXT, and BARCODE
// for a linear and a matrix symbology.
#include "engine/api/win32/tests/window_frame_fixture.h"
#include "engine/commands/cmd_barcode.h"
#include "engine/commands/cmd_dialogs.h"
#include "engine/database/db_tables.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_barcode.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_tolerances.h"

#include <span>
#include <string>

namespace {

class WindowText : public WindowFrame {
protected:
    void SetUp() override
    {
        WindowFrame::SetUp();
        dlgInstallWindowHooks();
        LoadEngineFont();
        frameAdded.clear();
        ASSERT_NE(zvEventSetProc(CAD_EVENT_ADDENTITY, FrameOnAddEntity, 0, 0), 0u);
    }
    void TearDown() override
    {
        zvEventSetProc(CAD_EVENT_ADDENTITY, nullptr, 0, 0);
        WindowFrame::TearDown();
    }
    // The engine is not started here: the current style takes the engine's built-in simplex font
    // from the library's resources, so that the texts show in the pictures.
    void LoadEngineFont()
    {
        auto* style = dynamic_cast<ZvDbTextStyle*>(window->GetDrawing()->TextStyles().CurrentRecord());
        const HMODULE engine = LoadLibraryExW(L"Zorvik.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!style || !engine)
            return;
        if (const HRSRC info = FindResourceW(engine, MAKEINTRESOURCEW(101), L"BINARY"))
            if (const HGLOBAL data = LoadResource(engine, info))
                style->Font().LoadMemory(
                    std::span(static_cast<const uint8_t*>(LockResource(data)), SizeofResource(engine, info)));
        FreeLibrary(engine);
    }
    // The Text dialog answered with a string, an alignment, a point and the boxes left ticked.
    void AnswerText(std::u16string text, int32_t align, CGePoint at, std::array<bool, 3> boxes)
    {
        answers.ExpectDialog(1, [=](void* data) {
            auto* r = static_cast<CmdTextDialogRecord*>(data);
            r->text->SetText(text);
            r->text->SetAlign(align);
            r->text->SetPos(at);
            r->text->SetHeight(5.0);
            r->onScreen = boxes;
        });
    }
    static std::u16string Str(ZVHANDLE h, int32_t id) { return reinterpret_cast<const char16_t*>(zvPropGetStr(h, id)); }
    double Tol() const { return 2.0 * window->View().pixelSize; }
};

TEST_F(WindowText, TextInAPlainAndAFitAlignmentAndAWindowTextRefusedWithoutTrueType)
{
    AnswerText(u"Plain", 0, {0, 0}, {true, false, false});
    // Each run ends with its last pick.
    PostClick({20, 30});
    EXPECT_EQ(Run(CAD_CMD_TEXT, 0), 1);
    Drain();
    AnswerText(u"Fitted", kTextAlignFit, {0, 0}, {true, false, false});
    PostClick({20, 60});
    PostClick({100, 60});
    EXPECT_EQ(Run(CAD_CMD_TEXT, 0), 1);
    Drain();
    // Esc while the position is picked: nothing.
    AnswerText(u"Gone", 0, {0, 0}, {true, false, false});
    PostEsc();
    EXPECT_EQ(Run(CAD_CMD_TEXT, 0), 1);
    ASSERT_EQ(frameAdded.size(), 2u);
    EXPECT_EQ(Str(frameAdded[0], kTextPropStr), u"Plain");
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kTextPropX), 20.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kTextPropY), 30.0, Tol());
    EXPECT_EQ(Str(frameAdded[1], kTextPropStr), u"Fitted");
    EXPECT_EQ(zvPropGetInt(frameAdded[1], kTextPropAlign), kTextAlignFit);
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kTextPropXFit), 100.0, Tol());
    EXPECT_EQ(Entities().size(), 2u);

    // The drawing's style draws with vector glyphs: WTEXT shows its message and adds nothing.
    answers.ExpectMessageBox(kIdOk);
    EXPECT_EQ(Run(CAD_CMD_TEXTW, 0), 1);
    EXPECT_EQ(answers.Questions().back().text, yqLangText(u"TEXT_NOTTFONT"));
    EXPECT_EQ(frameAdded.size(), 2u);
    EXPECT_EQ(window->CurrentCmd(), nullptr);
    KeepPicture("window_text.bmp");
}

TEST_F(WindowText, WindowTextWithATrueTypeStyleTakesItsPicks)
{
    ZvDbTextStyleTable& styles = window->GetDrawing()->TextStyles();
    ZvDbTextStyle* style = styles.AddTextStyle(u"Windows", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->FontKind(), kTStyleKindTrueType);
    ASSERT_TRUE(styles.SetCurrent(style));
    answers.ExpectDialog(1, [](void* data) {
        auto* r = static_cast<CmdTextWinDialogRecord*>(data);
        r->text->StoreText(u"TrueType");
        r->text->SetHeight(8.0);
        r->onScreen = {true, false, true};
    });
    PostClick({30, 50});
    PostClick({30, 90});
    EXPECT_EQ(Run(CAD_CMD_TEXTW, 0), 1);
    ASSERT_EQ(frameAdded.size(), 1u);
    EXPECT_EQ(Str(frameAdded[0], kTextWinPropStr), u"TrueType");
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kTextWinPropX), 30.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kTextWinPropAngle), kGePi / 2.0, 1e-6);
    KeepPicture("window_textwin.bmp");
}

TEST_F(WindowText, ArcTextAndMultiLineTextByTheirPicks)
{
    answers.ExpectDialog(1, [](void* data) {
        auto* r = static_cast<CmdArcTextDialogRecord*>(data);
        r->text->SetText(u"Along the arc");
        r->text->SetHeight(4.0);
        r->onScreen = {true, true, true, false};
    });
    PostClick({50, 50});
    PostClick({50, 80});
    EXPECT_EQ(Run(CAD_CMD_ATEXT, 0), 1);
    Drain();
    answers.ExpectDialog(1, [](void* data) { static_cast<CmdTextEntryRecord*>(data)->text = u"First line\r\nSecond"; });
    PostClick({100, 40});
    PostClick({150, 10});
    EXPECT_EQ(Run(CAD_CMD_MTEXT, 0), 1);
    ASSERT_EQ(frameAdded.size(), 2u);
    EXPECT_EQ(Str(frameAdded[0], kATextPropStr), u"Along the arc");
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kATextPropX), 50.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kATextPropR), 30.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kATextPropAngle), kGePi / 2.0, 1e-2);
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kMTextPropX), 100.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kMTextPropY), 10.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kMTextPropWrapWidth), 50.0, Tol());
    EXPECT_FALSE(model->quiet);
    KeepPicture("window_arctext_mtext.bmp");
}

TEST_F(WindowText, BarcodesOfALinearAndAMatrixSymbologyWithTheMenuSwitchingBetween)
{
    PostClick({10, 10});
    PostClick({70, 30});
    EXPECT_EQ(Run(CAD_CMD_BARCODE, CAD_BARCODE_128), 1);
    Drain();
    // A QR code chosen from the menu after a first corner: the corner is dropped.
    answers.ExpectPopupMenu(16);
    PostClick({0, 0});
    PostRightClick({60, 60});
    PostClick({90, 50});
    PostClick({110, 45});
    EXPECT_EQ(Run(CAD_CMD_BARCODE, 0), 1);
    ASSERT_EQ(frameAdded.size(), 2u);
    EXPECT_EQ(zvPropGetInt(frameAdded[0], kBarcPropType), 6);
    EXPECT_EQ(Str(frameAdded[0], kBarcPropText), u"1234567");
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kBarcPropW), 60.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[0], kBarcPropH), 20.0, Tol());
    EXPECT_EQ(zvPropGetInt(frameAdded[1], kBarcPropType), 21);
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kBarcPropW), 20.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kBarcPropH), 20.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kBarcPropX), 100.0, Tol());
    EXPECT_NEAR(zvPropGetFloat(frameAdded[1], kBarcPropY), 40.0, Tol());
    EXPECT_EQ(window->GetDrawing()->BarcodeType(), 21);
    KeepPicture("window_barcodes.bmp");
}

} // namespace
