// The terrain model's windows under Wine: a triangulated model painted in a drawing window (points,
// shaded triangles, isolines, boundary) and a step run under way, each kept as a picture; the three
// dialogs driven by a timer with their pictures; and the progress window of a one-shot run whose
// Cancel button is pressed by posted mouse messages (the old triangles kept, the cancel message).
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/dialogs/win32/tests/dlg_drive_test_support.h"
#include "engine/features/tin_commands.h"
#include "engine/features/tin_dialog_layouts.h"
#include "engine/features/tin_dialogs.h"
#include "engine/features/tin_model.h"
#include "engine/features/tin_progress.h"
#include "engine/window/win32/tests/wnd_drawing_view_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace {

// The progress windows this test's thread still has (other test programs beside it show theirs on
// the same desktop).
int TinProgressWindowsOfThisThread()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring_view(name) == L"ProgressWnd")
                ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class TinWin32 : public WndDrawingViewTest {
protected:
    TinWin32() : WndDrawingViewTest(480, 360, {-4.0, -4.0, 44.0, 32.0}) {}
    void SetUp() override
    {
        yqLangAddDefaults();
        CTinModel& m = tinModel();
        m.Clear();
        tinBndClear();
        // The settings a new model starts with, whatever an earlier test left.
        static_cast<TinSettings&>(m) = TinSettings{};
        tinInstallWindowHooks();
        // A 9 x 7 hill, its outer ring the boundary.
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 9; ++i) {
                const double dx = i - 4.0, dy = j - 3.0;
                m.AddPointEx(u"", static_cast<uint8_t>((i + j) % 2), u"", i * 5.0, j * 5.0, 10.0 - dx * dx * 0.4 - dy * dy * 0.6);
            }
        m.UpdateExtents();
        ASSERT_TRUE(m.BndAuto(5.5));
        m.pointColourCount = 2;
        m.pointColours[1] = 0xC00000;
        OpenView(0xFFFFFF);
        window->terrain = &m;
    }
    void TearDown() override
    {
        tinModel().Clear();
        tinBndClear();
        WndDrawingViewTest::TearDown();
    }
    void KeepView(const char* name)
    {
        Paint();
        const WndTestScreen shown = Screen();
        EXPECT_TRUE(shown.canvas.SaveBmp(std::filesystem::path(zvWindowShotDir) / name));
    }

    const WndHooksScope keptHooks;
    const WndSettingsScope keptSettings;
    DialogsShow answers;
    YqAnswersScope answersScope{answers};
};

TEST_F(TinWin32, TheTriangulatedModelAndAStepRunArePaintedAndKept)
{
    CTinModel& m = tinModel();
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    m.view.fill(false);
    for (const TinView v : {kTinViewPoints, kTinViewNumbers, kTinViewFill, kTinViewTriangles, kTinViewIsolines,
                            kTinViewBoundary, kTinViewBndNumbers})
        m.view[v] = true;
    m.isoStep = 1.0;
    m.isoBold = 5;
    KeepView("tin_model_shaded.bmp");
    // The shading: darker at the low corner than at the top of the hill.
    const WndTestScreen shaded = Screen();
    const WndPixel top = window->DrwToPixel(21.0, 16.0);
    const WndPixel low = window->DrwToPixel(1.5, 1.0);
    EXPECT_NE(shaded.canvas.At(top.x, top.y), shaded.canvas.At(low.x, low.y));

    m.view[kTinViewFill] = false;
    m.view[kTinViewVectors] = true;
    m.view[kTinViewTriNumbers] = true;
    KeepView("tin_model_outlined.bmp");

    ASSERT_TRUE(m.StepStart());
    for (int i = 0; i < 40; ++i)
        m.StepOne();
    KeepView("tin_step_run.bmp");
    m.StepFinish();
}

TEST_F(TinWin32, TinPointAndItsFieldsAreDrivenAndKept)
{
    CTinPoint* point = tinModel().FirstPoint()->NextPoint();
    point->SetImageFile(std::u16string(40, u'f'));
    std::wstring shownX;
    Drive drive;
    drive.find = ByTemplate(kTinPointTemplate);
    drive.steps = {[&](HWND d) {
                       shownX = Field(d, kTinDlgX);
                       KeepDialogPicture(d, "tin_point");
                       SetField(d, kTinDlgZ, L"7.25");
                       Press(d, kTinDlgFields);
                       return true;
                   },
                   [&](HWND d) {
                       if (dlgTemplateOf(d) != kTinPointFieldsTemplate)
                           return false;
                       KeepDialogPicture(d, "tin_point_fields");
                       SetField(d, kTinDlgLineFirst + 1, L"second line");
                       Press(d, IDOK);
                       return true;
                   },
                   [&](HWND d) {
                       if (dlgTemplateOf(d) != kTinPointTemplate)
                           return false;
                       Press(d, IDCANCEL);
                       return true;
                   }};
    drive.find = [] {
        HWND fields = ByTemplate(kTinPointFieldsTemplate)();
        return fields ? fields : ByTemplate(kTinPointTemplate)();
    };
    const int32_t answer = RunDriven(drive, [&] {
        return tinDlgPoint(tinModel(), *point, *window, {200, 200}) ? 1 : 0;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shownX, L"5.0");
    EXPECT_EQ(point->z, tinModel().FirstPoint()->NextPoint()->z); // Cancel: coordinates kept
    EXPECT_NE(point->z, 7.25);
    // The fields' OK stood although TIN Point was cancelled; the long file name was not touched.
    ASSERT_TRUE(point->SplitAttributes());
    EXPECT_EQ(point->SplitAttributes()->at(1), u"second line");
    EXPECT_EQ(point->ImageFile(), std::u16string(40, u'f'));
}

TEST_F(TinWin32, TinPropsIsDrivenAndKeepsItsChecks)
{
    tinModel().isoBold = 5;
    bool namesEnabledAfter = true;
    bool namesChecked = false;
    Drive drive;
    drive.find = ByTemplate(kTinPropsTemplate);
    drive.steps = {[&](HWND d) {
                       KeepDialogPicture(d, "tin_props");
                       // Unchecked as a click does it, the notice sent at once.
                       CheckDlgButton(d, kTinDlgViewPoints, BST_UNCHECKED);
                       SendMessageW(d, WM_COMMAND, MAKEWPARAM(kTinDlgViewPoints, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(GetDlgItem(d, kTinDlgViewPoints)));
                       return true;
                   },
                   [&](HWND d) {
                       namesEnabledAfter = IsWindowEnabled(GetDlgItem(d, 103)) != FALSE;
                       namesChecked = IsDlgButtonChecked(d, 103) == BST_CHECKED;
                       SetField(d, kTinDlgIsoBold, L"11");
                       SetField(d, kTinDlgIsoStep, L"0");
                       Press(d, IDOK);
                       return true;
                   }};
    const int32_t answer = RunDriven(drive, [&] { return tinDlgProps(*window) ? 1 : 0; });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(namesEnabledAfter);
    EXPECT_TRUE(namesChecked);
    EXPECT_FALSE(tinModel().view[kTinViewPoints]);
    EXPECT_TRUE(tinModel().view[kTinViewNames]);
    EXPECT_EQ(tinModel().isoBold, 5);
    EXPECT_EQ(tinModel().isoStep, 1.0);
}

// The platform's progress window with every callback let through (no 250 ms wait), its picture
// kept at the second slice and its Cancel button clicked by posted mouse messages.
class PressingProgress final : public TinProgressView {
public:
    explicit PressingProgress(std::unique_ptr<TinProgressView> real) : inner(std::move(real)) {}
    bool Create(ZvWindow& owner, WndTinProgress& record, std::u16string_view caption,
                std::u16string_view cancelText) override
    {
        return inner->Create(owner, record, caption, cancelText);
    }
    bool Exists(const WndTinProgress& record) const override { return inner->Exists(record); }
    void PumpSlice(WndTinProgress& record) override
    {
        // A slice takes one mouse message: the press lands in this slice, the release in the
        // next. Another program's window taking the focus between them releases the button
        // unclicked, so the click is made again every second slice until it cancels.
        if (++slices == 2)
            KeepPicture(static_cast<HWND>(record.window), "tin_progress.bmp");
        if (slices >= 2 && slices % 2 == 0) {
            const auto button = static_cast<HWND>(record.button);
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        }
        inner->PumpSlice(record);
    }
    void Invalidate(WndTinProgress& record) override
    {
        record.pumpTick -= kTinProgressSliceMs;
        inner->Invalidate(record);
    }
    void Destroy(WndTinProgress& record) override { inner->Destroy(record); }
    int slices = 0;
    std::wstring className;

private:
    std::unique_ptr<TinProgressView> inner;
};

TEST_F(TinWin32, CancelInTheProgressWindowKeepsTheOldTriangles)
{
    CTinModel& m = tinModel();
    m.Clear();
    tinBndClear();
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i)
            m.AddPoint(i, j, (i * 7 + j * 3) % 5);
    m.UpdateExtents();
    ASSERT_TRUE(m.BndAuto(1.5));
    ASSERT_TRUE(m.Triangulate(nullptr, nullptr));
    const size_t before = m.TrianCount();
    PressingProgress* pressing = nullptr;
    const auto kept = tinProgressViewMaker();
    tinProgressViewMaker() = [&] {
        auto view = std::make_unique<PressingProgress>(tinPlatformProgressView());
        pressing = view.get();
        return view;
    };
    answers.script.ExpectMessageBox(IDOK);
    EXPECT_FALSE(tinCmdTriangulate(*window));
    tinProgressViewMaker() = kept;
    ASSERT_NE(pressing, nullptr);
    EXPECT_GE(pressing->slices, 2);
    EXPECT_EQ(m.TrianCount(), before);
    ASSERT_FALSE(answers.script.Questions().empty());
    const std::u16string message = answers.script.Questions().back().text;
    EXPECT_TRUE(message.starts_with(yqLangText(u"TIN_TRICANCELLED")));
    EXPECT_EQ(window->tinProgress.window, nullptr);
    EXPECT_EQ(TinProgressWindowsOfThisThread(), 0);
}

} // namespace
