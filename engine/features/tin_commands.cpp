// The terrain model's one-shot window commands and the keys of its step triangulation.
#include "engine/features/tin_commands.h"

#include "engine/base/yqenglish.h"
#include "engine/features/tin_dialogs.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/features/tin_file.h"
#include "engine/features/tin_model.h"
#include "engine/features/tin_progress.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"
#include "engine/runtime/api_state.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_msg_input.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr uint32_t kVkPageUp = 0x21;
constexpr uint32_t kVkPageDown = 0x22;

// A message over the window, its caption the engine's or the text of a key; the focus back after.
int32_t Message(ZvWindow& window, uint32_t style, std::u16string_view text, std::u16string_view captionKey = {})
{
    // An empty caption key shows the box through ShowMessage, which takes no caption from here;
    // any other key is looked up as text and passed to AskMessageBox as the title.
    const int32_t answer =
        captionKey.empty() ? window.ShowMessage(style, text) : window.AskMessageBox(text, yqLangText(captionKey), style);
    window.Focus();
    return answer;
}

// The file the user chose, or none (error code 3) when the dialog was cancelled.
std::optional<std::u16string> AskFile(ZvWindow& window, bool save, std::u16string_view filter, std::u16string_view ext)
{
    // The dialog works on a copy of the remembered folder. The state is written back only after a
    // choice, so a cancelled dialog leaves the folder of the last successful one.
    TinCmdState& state = tinCmdState();
    std::u16string folder = state.folder;
    std::u16string file;
    int32_t filterIndex = 1;
    const auto owner = reinterpret_cast<YqWindowRef>(window.view);
    const bool chosen = wndModal(&window, [&] {
        return save ? yqSaveFileDialog(filter, folder, owner, ext, file, nullptr)
                    : yqOpenFileDialog(folder, owner, filter, ext, file, filterIndex);
    });
    window.Focus();
    if (!chosen) {
        // The error code lets a caller tell a cancelled dialog from a file that could not be read
        // or written, since the commands return false or 0 for both.
        apiState().errorCode = kTinErrCancelled;
        return std::nullopt;
    }
    // The folder is cut to kTinFolderMax characters only in the remembered state; the returned
    // file name keeps its full length.
    state.folder = folder.substr(0, kTinFolderMax);
    return file;
}

// The number of a typed value: a decimal point whatever the locale; none when it is no number.
std::optional<double> ReadNumber(std::u16string_view text)
{
    // The text is narrowed to char because std::from_chars takes only that, and it ignores the
    // locale. Anything outside ASCII ends the reading with no value.
    std::string ascii;
    for (const char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        // Spaces are dropped wherever they stand, so "1 234.5" reads as 1234.5.
        if (c != u' ')
            ascii.push_back(static_cast<char>(c));
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The whole text has to be used up: "1,5" stops at the comma and "12abc" at the letter, and
    // both give none. Empty text and an overflow such as "1e999" fail in from_chars itself, while
    // "inf" and "nan" parse and are turned away by the finite test.
    if (error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The one-value Input dialog at its default place; the typed text, or none when cancelled.
std::optional<std::u16string> AskValue(ZvWindow& window, std::u16string_view titleKey, std::u16string_view promptKey,
                                       double value)
{
    std::u16string text = yqFormatRealTrim(value, 5);
    if (text.size() > kTinValueTextMax)
        text.resize(kTinValueTextMax);
    // The record goes both ways: it carries the preset text into the dialog, and the typed text is
    // read from the same field afterwards. The preset is cut to the same limit the dialog is
    // given.
    WndInputValueRecord asked{-1, -1, std::u16string(yqLangText(titleKey)), std::u16string(yqLangText(promptKey)),
                              std::move(text), kTinValueTextMax};
    const intptr_t answer = wndDialogs().Open(kWndInputValueDialog, window, asked, 0);
    window.Focus();
    if (answer != kIdOk)
        return std::nullopt;
    return asked.text;
}

// Fits the view to the model's extents, and does nothing for a model without points. The callers
// that change the points call UpdateExtents first, as the rectangle is taken from the model as it
// stands.
void ZoomToModel(ZvWindow& window)
{
    const CTinModel& model = tinModel();
    if (model.PointCount() == 0)
        return;
    window.ZoomRect(model.Extents(), true);
    if (window.tinInExtents)
        window.RecalcExtents();
}

void RedrawAndFocus(ZvWindow& window)
{
    window.Redraw();
    window.Focus();
}

// Undoes what tinCmdTriangulate set up when the steps started: the cursor cross and the selection
// switch go back to the values saved in the model. It serves both ends of a step run, Escape and
// the step that reports no more work, and StepFinish comes before the renumbering so that the
// numbers are given to the final lists.
void FinishSteps(ZvWindow& window)
{
    CTinModel& model = tinModel();
    model.StepFinish();
    window.StoreCursorCross(model.savedCursorCross);
    window.SetSelectEnabled(model.savedSelect);
    window.Cancel(false);
    model.RenumberPoints();
    model.RenumberTriangles();
}

// Looks the command up in the same table that tinInstallCommands fills. A command with no handler
// there gives false.
bool RunTerrainCommand(ZvWindow& window, int32_t command)
{
    if (const WndCmdHandler handler = wndFindCmdHandler(command))
        return handler(window, 0);
    return false;
}

} // namespace

// The one state shared by the commands, made on first use and kept until the program ends. It is
// how the last folder, delta and search distance come back as presets the next time a dialog
// opens.
TinCmdState& tinCmdState()
{
    static TinCmdState state;
    return state;
}

bool tinNameAsksDialog(std::u16string_view name)
{
    return name.empty() || name == kTinAskDialog;
}

bool tinCmdClear(ZvWindow& window)
{
    const bool yes = Message(window, kMbYesNo | kMbIconQuestion, yqLangText(u"TIN_ASKCLEAR")) == kIdYes;
    if (yes)
        tinModel().Clear();
    window.Redraw();
    return yes;
}

bool tinCmdLoad(std::u16string_view name, ZvWindow& window)
{
    std::u16string file(name);
    if (tinNameAsksDialog(name)) {
        const auto chosen = AskFile(window, false, kTinFileFilter, kTinFileExt);
        if (!chosen)
            return false;
        file = *chosen;
    }
    // Read aside: a file that fails leaves the model as it was.
    CTinModel loaded;
    // A failed read returns before the Clear below, so the current model, its boundary and the
    // view stay untouched.
    if (!tinLoadFile(file, loaded)) {
        Message(window, kMbOk | kMbIconError,
                yqLangFormat(u"TIN_LOADFAILED", {u"s"}, {file}));
        return false;
    }
    CTinModel& model = tinModel();
    model.Clear();
    model.TakeLoaded(loaded);
    // The extents have to be renewed before the zoom, which reads them.
    model.UpdateExtents();
    ZoomToModel(window);
    window.Redraw();
    return true;
}

bool tinCmdSave(std::u16string_view name, ZvWindow& window, bool part)
{
    CTinModel& model = tinModel();
    // The boundary is checked before the file dialog, so that the user is not asked for a name
    // when there is no part to save.
    if (part && model.Boundary().size() < 3) {
        Message(window, kMbOk | kMbIconError, yqLangText(u"TIN_NOBNDR2"));
        return false;
    }
    std::u16string file(name);
    if (tinNameAsksDialog(name)) {
        const auto chosen = AskFile(window, true, kTinFileFilter, kTinFileExt);
        if (!chosen)
            return false;
        file = *chosen;
    }
    return tinSaveFile(model, file, part);
}

int32_t tinCmdLoadPoints(std::u16string_view name, ZvWindow& window)
{
    std::u16string file(name);
    if (tinNameAsksDialog(name)) {
        const auto chosen = AskFile(window, false, kTinPointsFilter, kTinPointsExt);
        if (!chosen)
            return 0;
        file = *chosen;
    }
    CTinModel& model = tinModel();
    // Points are read straight into the current model, on top of those already there, so the
    // number added is the difference of the two counts: 100 before and 150 after gives 50.
    const size_t before = model.PointCount();
    if (!tinLoadPointsText(model, file))
        return 0;
    model.UpdateExtents();
    const auto added = static_cast<int32_t>(model.PointCount() - before);
    if (added <= 0)
        return 0;
    const std::u16string text = yqLangFormat(u"TIN_PTADDED",
                                          {u"di"}, {added});
    // Deleting duplicates here does not change the result: the count returned is that of the
    // points read in, taken before any were removed.
    if (Message(window, kMbYesNo | kMbIconInformation, text) == kIdYes)
        tinCmdDeleteDuplicates(window);
    ZoomToModel(window);
    window.Redraw();
    return added;
}

int32_t tinCmdDeleteDuplicates(ZvWindow& window)
{
    TinCmdState& state = tinCmdState();
    // Only cancelling stops the command. Text that gives no usable number still runs the deletion,
    // with the delta remembered from before; zero is accepted as a delta.
    const auto typed = AskValue(window, u"TIN_DELDUPPT", u"TIN_ENTERDELTA", state.delta);
    if (!typed)
        return 0;
    // A negative or unreadable delta keeps the one before.
    if (const auto value = ReadNumber(*typed); value && *value >= 0.0)
        state.delta = *value;
    const int32_t deleted = tinModel().DeleteDupPoints(state.delta);
    if (deleted > 0)
        Message(window, kMbOk | kMbIconInformation,
                yqLangFormat(u"TIN_DUPPTDELETED", {u"di"}, {deleted}));
    else
        Message(window, kMbOk | kMbIconInformation, yqLangText(u"TIN_NODUPPT"));
    window.Redraw();
    return deleted;
}

bool tinCmdBndAuto(ZvWindow& window, double distance)
{
    CTinModel& model = tinModel();
    if (model.PointCount() < 3) {
        Message(window, kMbOk | kMbIconError, yqLangText(u"TIN_NOPOINTS"));
        return false;
    }
    // BndAuto refuses such coordinates too, but only with a plain false, so the reason is told
    // here and before a distance is asked for.
    if (!model.CoordinatesInRange()) {
        Message(window, kMbOk | kMbIconError, yqLangText(u"TIN_FARPOINTS"));
        return false;
    }
    // Written as a negation so that NaN also leads to the question, along with zero and the -1.0
    // that the window command passes.
    if (!(distance > 0.0)) {
        TinCmdState& state = tinCmdState();
        const auto typed = AskValue(window, u"TIN_BNDRAUTO", u"TIN_BNDRDIST", state.distance);
        const auto value = typed ? ReadNumber(*typed) : std::nullopt;
        // Zero is refused although BndAuto accepts it as "no limit", so this command always
        // searches with a positive reach.
        if (!value || !(*value > 0.0))
            return false;
        state.distance = distance = *value;
    }
    const bool made = model.BndAuto(distance);
    // The redraw is needed after a failure as well: BndAuto drops the old boundary before it
    // searches, and may leave an unclosed ring behind.
    RedrawAndFocus(window);
    return made;
}

bool tinCmdZoom(ZvWindow& window)
{
    if (tinModel().PointCount() == 0)
        return false;
    ZoomToModel(window);
    return true;
}

// Builds the closing message. Success wins over the cancel flag, and a run that did not finish
// reports 0 triangles whatever count was passed. The time is split into whole minutes and the
// seconds left over: 83500 ms gives 1 and 23.5.
std::u16string tinTriangulationSummary(bool done, bool cancelled, uint32_t points, uint32_t triangles,
                                       uint32_t elapsedMs)
{
    const uint32_t minutes = elapsedMs / 60000;
    const double seconds = (elapsedMs - minutes * 60000) / 1000.0;
    std::u16string text(done        ? yqLangText(u"TIN_TRIANG_OK")
                        : cancelled ? yqLangText(u"TIN_TRICANCELLED")
                                    : yqLangText(u"TIN_TRIFAILED"));
    text += u'\n';
    text += yqLangFormat(u"TIN_POINTS", {u"di"}, {points});
    text += u'\n';
    text += yqLangFormat(u"TIN_TRIANGLES", {u"di"}, {done ? triangles : 0u});
    text += u'\n';
    text += yqLangFormat(u"TIN_ELAPSEDTIME", {u"di", u"f"}, {minutes, seconds});
    return text;
}

// Runs in one of two ways. With the step option it only starts the run and returns, and tinStepKey
// carries it on key by key; otherwise it triangulates at once, with a progress view, and reports
// the outcome.
bool tinCmdTriangulate(ZvWindow& window)
{
    CTinModel& model = tinModel();
    if (model.Boundary().size() < 3) {
        Message(window, kMbOk | kMbIconError, yqLangText(u"TIN_NOBNDR"), u"TIN_TRIANG");
        RedrawAndFocus(window);
        return false;
    }
    // What the model refuses is said before anything runs: a ring left by an automatic boundary
    // that did not close is no boundary.
    if (!model.CoordinatesInRange() || !model.BoundaryValid()) {
        // Far coordinates are named first; the missing boundary is given as the reason only when
        // the coordinates are in range.
        Message(window, kMbOk | kMbIconError,
                yqLangText(model.CoordinatesInRange() ? u"TIN_NOBNDR" : u"TIN_FARPOINTS"), u"TIN_TRIANG");
        RedrawAndFocus(window);
        return false;
    }
    if (model.stepOption) {
        const bool started = model.StepStart();
        if (started) {
            // The window's settings are saved before they are switched off, and only once the
            // steps have really started, because FinishSteps is what puts them back.
            model.savedCursorCross = window.CursorCross();
            model.savedSelect = window.SelectEnabled();
            window.StoreCursorCross(false);
            window.SetSelectEnabled(false);
            window.Cancel(false);
            Message(window, kMbOk | kMbIconInformation, yqLangText(u"TIN_TRISTEPINFO"));
        } else {
            Message(window, kMbOk | kMbIconInformation, yqLangText(u"TIN_TRICANTSTART"));
        }
        RedrawAndFocus(window);
        return started;
    }

    WndTinProgress& record = window.tinProgress;
    // The record lives in the window and is used again by each run, so a cancel flag or tick from
    // the last one must be wiped first.
    record = {};
    record.startTick = record.pumpTick = wndPlatform().TickCount();
    const auto& maker = tinProgressViewMaker();
    std::unique_ptr<TinProgressView> view = maker ? maker() : nullptr;
    // The view is optional: with no maker, or when its window cannot be created, the pointer is
    // null and the triangulation goes on without it.
    if (view && !view->Create(window, record, yqLangText(u"TIN_TRIANG"), yqLangText(u"TIN_CANCEL")))
        view.reset();
    // The run is a local whose address travels through the callback's integer argument, so it must
    // stay alive until Triangulate returns.
    TinProgressRun run{&window, &record, view.get()};
    tinProgressText(run, 0, 0);
    uint32_t points = 0;
    uint32_t triangles = 0;
    const bool done = model.Triangulate(&points, &triangles, tinProgress, reinterpret_cast<intptr_t>(&run));
    // Destroy is called only while the view's window still exists, as it may have gone during the
    // run.
    if (view && view->Exists(record))
        view->Destroy(record);
    // Unsigned subtraction stays right when a 32-bit tick count wraps: from 4294967000 to 704
    // gives 1000 ms.
    const uint32_t elapsed = wndPlatform().TickCount() - record.startTick;
    Message(window, kMbOk | (done ? kMbIconInformation : kMbIconWarning),
            tinTriangulationSummary(done, record.cancel, points, triangles, elapsed));
    model.RenumberPoints();
    model.RenumberTriangles();
    RedrawAndFocus(window);
    return done;
}

bool tinCmdDeleteInBoundary(ZvWindow& window, bool triangles)
{
    CTinModel& model = tinModel();
    bool done = false;
    if (model.Boundary().size() < 3) {
        Message(window, kMbOk | kMbIconError, yqLangText(u"TIN_NOBNDR2"));
    } else if (Message(window, kMbYesNo | kMbIconQuestion, yqLangText(triangles ? u"TIN_TRIDELB" : u"TIN_PNTDELB")) ==
               kIdYes) {
        // Triangles are chosen by whether their centre lies inside the ring. Deleting points also
        // removes the triangles that use them, but the count shown is of points alone.
        const int32_t count = triangles ? model.DeleteTrianglesInBoundary() : model.DeletePointsInBoundary();
        const std::u16string text = triangles
                                        ? yqLangFormat(u"TIN_NDELTRS", {u"di"}, {count})
                                        : yqLangFormat(u"TIN_NDELPTS", {u"di"}, {count});
        Message(window, kMbOk | kMbIconInformation, text, triangles ? u"TIN_CMD_TRIDELB" : u"TIN_CMD_PNTDELB");
        done = true;
    }
    RedrawAndFocus(window);
    return done;
}

bool tinCmdClearBoundary(ZvWindow& window)
{
    tinModel().ClearBoundary();
    RedrawAndFocus(window);
    return true;
}

bool tinCmdProps(ZvWindow& window)
{
    const bool confirmed = tinDlgProps(window);
    RedrawAndFocus(window);
    return confirmed;
}

// True means the key was used up. While steps are running that holds for keys with no meaning here
// too, so none of them reaches the window's normal handling; with no run the key is passed on.
bool tinStepKey(ZvWindow& window, uint32_t key, bool shift, bool ctrl)
{
    CTinModel& model = tinModel();
    if (!model.StepRunning())
        return false;
    int32_t steps = 0;
    switch (key) {
    case kWndVkReturn:
    case kWndVkSpace:
        steps = 1;
        break;
    case kVkPageUp:
    case kVkPageDown:
        steps = shift || ctrl ? kTinShiftPageSteps : kTinPageSteps;
        break;
    case kWndVkEscape:
        window.ShowMessage(kMbOk | kMbIconInformation, yqLangText(u"TIN_TRICANCELLED"));
        FinishSteps(window);
        RedrawAndFocus(window);
        return true;
    default:
        return true;
    }
    // A page of steps ends early at the first StepOne that returns false, and the run is closed
    // down once, there.
    for (int32_t i = 0; i < steps; ++i)
        if (!model.StepOne()) {
            FinishSteps(window);
            break;
        }
    RedrawAndFocus(window);
    return true;
}

CGePolyline& tinBoundaryPath()
{
    static CGePolyline path;
    return path;
}

bool tinBndAddPoint(const CTinPoint& point)
{
    CGePolyline& path = tinBoundaryPath();
    const CGePoint at{point.x, point.y};
    // Only the last vertex is compared, so picking the same point twice in a row adds it once,
    // while a path may still come back to an earlier point. Coincidence is judged in X and Y
    // alone.
    if (const CGeVertex* last = path.LastVertex(); last && geCoincide(at, last->point))
        return false;
    // The point's number goes in with the vertex, as BndFromPath finds the model's points again by
    // number; the path therefore fits the model only while those numbers stand.
    return path.AddVertex(at, point.number, point.z, 0.0) != nullptr;
}

// Drops both the model's ring and the path being picked, whereas tinCmdClearBoundary drops just
// the ring.
void tinBndClear()
{
    tinModel().ClearBoundary();
    tinBoundaryPath().Clear();
}

// Until this has run, the window has no terrain commands or step keys. The small lambdas fit each
// command to the handler's signature: an empty name asks for a file, a distance of -1.0 asks for
// one, and the commands that return a count report true when it is above zero.
void tinInstallCommands()
{
    wndSetCmdHandler(CAD_CMD_TIN_CLEAR, [](ZvWindow& w, int32_t) { return tinCmdClear(w); });
    wndSetCmdHandler(CAD_CMD_TIN_LOAD, [](ZvWindow& w, int32_t) { return tinCmdLoad(u"", w); });
    wndSetCmdHandler(CAD_CMD_TIN_SAVE, [](ZvWindow& w, int32_t) { return tinCmdSave(u"", w, false); });
    wndSetCmdHandler(CAD_CMD_TIN_PROPS, [](ZvWindow& w, int32_t) { return tinCmdProps(w); });
    wndSetCmdHandler(CAD_CMD_TIN_LOADPT, [](ZvWindow& w, int32_t) { return tinCmdLoadPoints(u"", w) > 0; });
    wndSetCmdHandler(CAD_CMD_TIN_DELPTDUP, [](ZvWindow& w, int32_t) { return tinCmdDeleteDuplicates(w) > 0; });
    wndSetCmdHandler(CAD_CMD_TIN_ZOOM, [](ZvWindow& w, int32_t) { return tinCmdZoom(w); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDAUTO, [](ZvWindow& w, int32_t) { return tinCmdBndAuto(w, -1.0); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDTRANG, [](ZvWindow& w, int32_t) { return tinCmdTriangulate(w); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDDELTR, [](ZvWindow& w, int32_t) { return tinCmdDeleteInBoundary(w, true); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDDELPT, [](ZvWindow& w, int32_t) { return tinCmdDeleteInBoundary(w, false); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDCLEAR, [](ZvWindow& w, int32_t) { return tinCmdClearBoundary(w); });
    wndSetCmdHandler(CAD_CMD_TIN_BNDSAVE, [](ZvWindow& w, int32_t) { return tinCmdSave(u"", w, true); });
    wndHooks().terrainCommand = RunTerrainCommand;
    wndHooks().terrainKey = tinStepKey;
}
