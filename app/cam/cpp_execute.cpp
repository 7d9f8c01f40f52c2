// The postprocessor's run: the machine script compiled and its main block run, then the contour
// walk over the job drawing raising the script's events with their arguments, the kerf changes,
// and the progress bar stepped once per entity.
// The events, each looked up once per run and skipped when the script lacks it: OnPgmStart; per
// contour OnRapidMoveON (when its start lies off the previous end by more than MinEntityDistance),
// OnRapidMoveOFF, the kerf change, OnToolDown, OnLeadIn; per entity the kerf change and OnLine,
// OnArcCW or OnArcCCW; at the contour's end OnLeadOut, OnToolUp and OnKerfOFF; then OnPgmEnd. A
// run stopped by the bar or by the script engine's step budget raises EPpStopped with the output
// list emptied, so nothing of it is written.
#include "app/cam/cpost_processor.h"

#include "app/cam/postprocessor.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_script_run.h"

#include <array>
#include <initializer_list>

namespace {

enum TPpEvent : uint8_t {
    evPgmStart, evRapidMoveON, evRapidMoveOFF, evKerfInsRight, evKerfInsLeft, evKerfOutsRight, evKerfOutsLeft,
    evKerfOFF, evToolDown, evLine, evArcCW, evArcCCW, evToolUp, evPgmEnd, evLeadIn, evLeadOut, evCount
};

constexpr std::array<std::u16string_view, evCount> kPpEventNames{
    u"OnPgmStart", u"OnRapidMoveON", u"OnRapidMoveOFF", u"OnKerfInsRight", u"OnKerfInsLeft", u"OnKerfOutsRight",
    u"OnKerfOutsLeft", u"OnKerfOFF", u"OnToolDown", u"OnLine", u"OnArcCW", u"OnArcCCW", u"OnToolUp", u"OnPgmEnd",
    u"OnLeadIn", u"OnLeadOut"};

// The event that announces a change to each kerf side, in TKerfType's order.
constexpr std::array<TPpEvent, 5> kKerfEvents{evKerfOFF, evKerfInsRight, evKerfInsLeft, evKerfOutsRight,
                                              evKerfOutsLeft};

TKerfType KerfOfLayer(ZVHANDLE entity)
{
    const KsCamLayer* camLayer = CAM_FindCamLayer(entity);
    return camLayer ? camLayer->kerf : ktNone;
}

struct TPpPoint {
    double x = 0;
    double y = 0;
};

TPpPoint StartOf(ZVHANDLE e) { return {CAD_GetFigureSP_X(e), CAD_GetFigureSP_Y(e)}; }
TPpPoint EndOf(ZVHANDLE e) { return {CAD_GetFigureEP_X(e), CAD_GetFigureEP_Y(e)}; }

TScValue Real(double value) { return TScValue::Real(value); }

// The bar back at 0 when the run ends, however it ends.
class TPpBarReset {
public:
    explicit TPpBarReset(IPpProgressBar* bar) : progress(bar) { Reset(); }
    ~TPpBarReset() { Reset(); }
    TPpBarReset(const TPpBarReset&) = delete;
    TPpBarReset& operator=(const TPpBarReset&) = delete;
    void Reset() const
    {
        if (progress) progress->ResetBar();
    }

private:
    IPpProgressBar* progress;
};

// The script's error, or EPpStopped when Cancel or the step budget ended it.
EPpScriptError ScriptError(const TatScripter& engine, std::u16string_view machine, std::u16string_view what)
{
    const TScErrorInfo& error = engine.LastError();
    if (engine.StopRequested()) {
        ClearCNCDataList();
        throw EPpStopped(u"Stopped: the machine script of \"" + std::u16string(machine) + u"\" did not finish (" +
                         error.message + u", line " + cuIntToStr(error.line) + u"). Nothing was written.");
    }
    return EPpScriptError(u"The machine script of \"" + std::u16string(machine) + u"\" " + std::u16string(what) + u": " +
                              error.message + u" (line " + cuIntToStr(error.line) + u")",
                          error);
}

// The script's events, found once per run, and the calls that raise them.
class TPpEventCaller {
public:
    TPpEventCaller(TatScripter& scripter, std::u16string_view machineName) : engine(scripter), machine(machineName)
    {
        for (size_t i = 0; i < routines.size(); ++i) routines[i] = engine.FindRoutine(kPpEventNames[i]);
    }
    bool Defines(TPpEvent event) const { return routines[event] != nullptr; }
    // An event the script does not define is skipped.
    void Raise(TPpEvent event, std::initializer_list<TScValue> values = {})
    {
        const TScRoutine* routine = routines[event];
        if (!routine) return;
        args.assign(values);
        if (!engine.CallRoutine(*routine, args))
            throw ScriptError(engine, machine, u"failed in " + std::u16string(kPpEventNames[event]));
    }

private:
    TatScripter& engine;
    std::u16string_view machine;
    std::array<const TScRoutine*, evCount> routines{};
    std::vector<TScValue> args;
};

} // namespace

void TPostProcessor::Execute()
{
    if (fCAMEntitysCount == 0) return;
    if (!jobReady) throw ECamError(u"The job was not set up: no machine is loaded for it.");
    if (atScripter1.Running()) throw ECamError(u"A job cannot run while the machine script runs.");
    const TPpBarReset bar(fProgressBar);
    // The bar's Cancel reaches the script through the runner's poll.
    IPpProgressBar* const progress = fProgressBar;
    const TKsScriptRun run(atScripter1, u"Machine \"" + fMachineName + u"\"",
                           [progress] { return progress && progress->CancelRequested(); });
    if (!atScripter1.Compile()) throw ScriptError(atScripter1, fMachineName, u"does not compile");
    if (!atScripter1.Execute()) throw ScriptError(atScripter1, fMachineName, u"failed in its main block");
    TPpEventCaller events(atScripter1, fMachineName);
    events.Raise(evPgmStart);
    fLastKerfInfo = ktNone;
    bar.Reset();

    const double tolerance = fMinEntityDistance;
    const double factor = static_cast<double>(fUnitFactor);
    // A target point, and an arc centre, as the script receives them for a move from s.
    const auto target = [&](TPpPoint p, TPpPoint s) {
        return fIsPgmIncremental ? TPpPoint{factor * (p.x - s.x), factor * (p.y - s.y)} : TPpPoint{factor * p.x, factor * p.y};
    };
    const auto centre = [&](TPpPoint c, TPpPoint s) {
        return fArcCenterAbsolute ? TPpPoint{factor * c.x, factor * c.y} : TPpPoint{factor * (c.x - s.x), factor * (c.y - s.y)};
    };
    const auto kerfChange = [&](TKerfType last, TKerfType side) {
        if (fOutputKerfCmd && side != last) events.Raise(kKerfEvents[side], {TScValue::Int(last)});
    };

    // A script that takes leads gets them for every contour with a kerf; a contour with no room
    // for one is not cut, and said so.
    MakeJobContours();
    runNotes.clear();
    if (events.Defines(evLeadIn) || events.Defines(evLeadOut)) FindLeads();
    const auto step = [&] {
        if (!fProgressBar) return;
        fProgressBar->StepBar();
        if (fProgressBar->CancelRequested()) {
            ClearCNCDataList();
            throw EPpStopped(u"Stopped: the run for \"" + fMachineName + u"\" was cancelled. Nothing was written.");
        }
    };

    ZVHANDLE previous = 0; // the last entity cut
    for (const TPpJobContour& contour : fContours) {
        if (contour.tooSmall) {
            for (size_t i = 0; i < contour.entities.size(); ++i) step();
            continue;
        }
        for (size_t i = 0; i < contour.entities.size(); ++i) {
            const ZVHANDLE e = contour.entities[i];
            const TPpPoint s = StartOf(e);
            const TKerfType side = KerfOfLayer(e);
            if (i == 0) {
                const TPpPoint origin = previous ? EndOf(previous) : TPpPoint{};
                if (!CAD_PointsMeet(origin.x, origin.y, s.x, s.y, tolerance)) {
                    const TPpPoint t = target(s, origin);
                    events.Raise(evRapidMoveON, {Real(origin.x), Real(origin.y), Real(t.x), Real(t.y)});
                }
                fLastKerfInfo = ktNone;
                events.Raise(evRapidMoveOFF);
                kerfChange(ktNone, side);
                events.Raise(evToolDown);
                fLastKerfInfo = side;
                if (contour.hasLeads) {
                    const TPpPoint from{contour.leadIn.x, contour.leadIn.y};
                    const TPpPoint t = target(s, from);
                    events.Raise(evLeadIn, {Real(from.x), Real(from.y), Real(t.x), Real(t.y)});
                }
            }
            const TScValue handle = TScValue::Int64(static_cast<int64_t>(e));
            switch (zvPropGetInt(e, CAD_PROP_ENT_TYPE)) {
            case CAD_ENT_LINE: {
                kerfChange(fLastKerfInfo, side);
                const TPpPoint p = target(EndOf(e), s);
                events.Raise(evLine, {Real(s.x), Real(s.y), Real(p.x), Real(p.y), handle});
                fLastKerfInfo = side;
                break;
            }
            case CAD_ENT_CIRCLE:
            case CAD_ENT_ARC: {
                kerfChange(fLastKerfInfo, side);
                fLastKerfInfo = side;
                const TPpPoint c = centre({CAD_GetFigureCP_X(e), CAD_GetFigureCP_Y(e)}, s);
                const TPpPoint p = target(EndOf(e), s);
                events.Raise(CAM_GetFigureDirection(e) == edCCW ? evArcCCW : evArcCW,
                             {Real(CAD_GetFigureRadius(e)), Real(c.x), Real(c.y), Real(s.x), Real(s.y), Real(p.x),
                              Real(p.y), handle});
                break;
            }
            default:
                kerfChange(fLastKerfInfo, side);
                fLastKerfInfo = side;
                break;
            }
            if (i + 1 == contour.entities.size()) {
                if (contour.hasLeads) {
                    const TPpPoint end = EndOf(e);
                    const TPpPoint t = target({contour.leadOut.x, contour.leadOut.y}, end);
                    events.Raise(evLeadOut, {Real(end.x), Real(end.y), Real(t.x), Real(t.y)});
                }
                events.Raise(evToolUp);
                if (fOutputKerfCmd && fLastKerfInfo != ktNone) events.Raise(evKerfOFF, {TScValue::Int(fLastKerfInfo)});
            }
            step();
            previous = e;
        }
    }
    events.Raise(evPgmEnd);
}

void ppRunJob(TPostProcessor& job, IPpProgressBar* bar)
{
    // The bar is the caller's: the postprocessor keeps it for this run only.
    struct BarLoan {
        TPostProcessor& job;
        ~BarLoan() { job.SetProgressBar(nullptr); }
    } loan{job};
    job.SetProgressBar(bar);
    job.Execute();
}
