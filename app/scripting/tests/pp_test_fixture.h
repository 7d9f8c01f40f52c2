// A job's world for the postprocessor's run tests and benchmark: the first start's machines
// database in a scratch program folder, the engine, a drawing with the CAM layers, and a machine
// whose script and settings the test sets by SQL.
#pragma once

#include "app/cam/cam_output.h"
#include "app/cam/cpost_processor.h"
#include "app/cam/fdm_main.h"
#include "app/scripting/ap_libraries.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_engine_attach.h"
#include "app/shell/tests/ks_test_folder.h"
#include "include/zorvik.h"
#include "platform/scripter/scstate.h"

#include "zv_test_paths.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A machine script that prints every event with its arguments, the entity handle as the line's
// description.
inline constexpr std::string_view kPpRecorderScript = R"(uses CAM;
function N(v: Double): string;
begin
  Result := FormatFloat('0.###', v);
  if Result = '-0' then Result := '0';
end;
procedure P(const s: string); begin CAM_PrintLine(s, ''); end;
procedure OnPgmStart; begin P('OnPgmStart'); end;
procedure OnPgmEnd; begin P('OnPgmEnd'); end;
procedure OnRapidMoveON(spx, spy, epx, epy: Double);
begin P('OnRapidMoveON ' + N(spx) + ' ' + N(spy) + ' ' + N(epx) + ' ' + N(epy)); end;
procedure OnRapidMoveOFF; begin P('OnRapidMoveOFF'); end;
procedure OnKerfInsRight(k: Integer); begin P('OnKerfInsRight ' + IntToStr(k)); end;
procedure OnKerfInsLeft(k: Integer); begin P('OnKerfInsLeft ' + IntToStr(k)); end;
procedure OnKerfOutsRight(k: Integer); begin P('OnKerfOutsRight ' + IntToStr(k)); end;
procedure OnKerfOutsLeft(k: Integer); begin P('OnKerfOutsLeft ' + IntToStr(k)); end;
procedure OnKerfOFF(k: Integer); begin P('OnKerfOFF ' + IntToStr(k)); end;
procedure OnToolDown; begin P('OnToolDown'); end;
procedure OnToolUp; begin P('OnToolUp'); end;
procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin CAM_PrintLine('OnLine ' + N(spx) + ' ' + N(spy) + ' ' + N(epx) + ' ' + N(epy), IntToStr(AEntity)); end;
procedure Arc(const Name: string; r, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  CAM_PrintLine(Name + ' ' + N(r) + ' ' + N(cpx) + ' ' + N(cpy) + ' ' + N(spx) + ' ' + N(spy) + ' ' + N(epx) + ' ' +
    N(epy), IntToStr(AEntity));
end;
procedure OnArcCW(r, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin Arc('OnArcCW', r, cpx, cpy, spx, spy, epx, epy, AEntity); end;
procedure OnArcCCW(r, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin Arc('OnArcCCW', r, cpx, cpy, spx, spy, epx, epy, AEntity); end;
)";

// Short names of the CAM layers.
inline constexpr std::u16string_view kPpOff = u"KerfOFF", kPpIR = u"Innercontour-Clockwise",
                                     kPpIL = u"Innercontour-Counterclockwise", kPpOR = u"Outercontour-Clockwise",
                                     kPpOL = u"Outercontour-Counterclockwise";

// Sets up global state for one test and puts it back afterwards: the constructor fills the scratch
// folder, opens the data module and makes the drawing, and the destructor restores the settings
// saved in the members. The global postprocessor is not part of it; a test that calls
// ppCreateGlobal resets pp itself.
class PpJobWorld {
public:
    // A plain machine running the recorder script, or the first start's sample machine as it is.
    explicit PpJobWorld(bool plainMachine = true)
    {
        apRegisterLibraries();
        ksAttachEngine();
        zvInitialize();
        LoginPromt = false;
        ConnectionStringFile.clear();
        // The SQL script and the sample machine's script must lie beside the database file before
        // DataModuleCreate runs. copy_file throws if a source is missing or a target already
        // exists, so a broken set-up stops the test here.
        const std::filesystem::path sqlite = std::filesystem::path(dmDatabaseFileName()).parent_path();
        std::filesystem::create_directories(sqlite);
        std::filesystem::copy_file(std::filesystem::path(zvCamDataDir) / "MainDB.sql", sqlite / "MainDB.sql");
        std::filesystem::copy_file(zvSampleScript, sqlite / "plasma_gcode.psc");
        dm.DataModuleCreate();
        // The CAM state is global, so output left by an earlier job in the same process would
        // otherwise show up in Lines().
        camResetState();
        drawing = NewDrawing();
        block = zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK);
        // With false the machine's row stays as the database script made it; the drawing and its
        // block exist in both cases.
        if (!plainMachine) return;
        // Plain settings: no numbering, absolute, unit factor 1, kerf output on.
        Set("PrintLineNumber", TDsValue::Integer(0));
        Set("MinEntityDistance", TDsValue::Real(0.01));
        Set("UnitFactor", TDsValue::Integer(1));
        Set("IsPgmIncremental", TDsValue::Integer(0));
        Set("ArcCenterIsAbolute", TDsValue::Integer(0));
        Set("OutputKerfCmd", TDsValue::Integer(1));
        Set("OutputScript", TDsValue::Text(std::u16string(kPpRecorderScript.begin(), kPpRecorderScript.end())));
    }
    // The body runs before the members are destroyed, so the drawing goes first, then dm, and the
    // folder with the database last.
    ~PpJobWorld()
    {
        if (drawing) zvDeleteDrawing(drawing);
        ScSetDecimalSeparator(savedSeparator);
        camResetState();
        LoginPromt = savedLogin;
        ConnectionStringFile = savedFile;
    }
    // A copy would delete the same drawing and restore the globals a second time.
    PpJobWorld(const PpJobWorld&) = delete;
    PpJobWorld& operator=(const PpJobWorld&) = delete;

    // The caller owns the result and must delete it with zvDeleteDrawing; the destructor does so
    // just for the member drawing.
    static ZVHANDLE NewDrawing()
    {
        const ZVHANDLE made = zvCreateDrawing();
        zvDrwNew(made, cuStrToWChar(u"").get(), 0);
        CAM_AddCamLayers(made);
        return made;
    }

    // A column of the sample machine, set by SQL with a bound value.
    void Set(std::string_view column, const TDsValue& value)
    {
        // A column name cannot be a bound parameter, so it is joined into the statement and must
        // be a literal from the test; the value is bound.
        TDsStatement s(dm.FDConnection1, "UPDATE PostProcessors SET " + std::string(column) + " = ?1 WHERE id = 1");
        s.Bind(1, value);
        s.Step();
        // The UPDATE went past the open table, which has to read its rows again to see the new
        // value.
        dm.tblPostProcessors.Refresh();
    }
    // Widens char by char, which is right for ASCII only; UTF-8 text needs DsFromUtf8 and Set.
    void SetScript(std::string_view source) { Set("OutputScript", TDsValue::Text(std::u16string(source.begin(), source.end()))); }

    static ZVHANDLE OnLayer(ZVHANDLE entity, std::u16string_view layer)
    {
        zvPropPutStr(entity, CAD_PROP_ENT_LAYER, cuStrToWChar(layer).get());
        return entity;
    }
    ZVHANDLE Line(double x0, double y0, double x1, double y1, std::u16string_view layer) const
    {
        return OnLayer(zvBlockAddLine(block, x0, y0, x1, y1), layer);
    }
    // Angles in radians; a negative sweep runs clockwise.
    ZVHANDLE Arc(double cx, double cy, double r, double start, double sweep, std::u16string_view layer) const
    {
        // For example, centre 20,5, radius 5, start -pi/2 and sweep pi run from 20,0 through 25,5
        // to 20,10.
        return OnLayer(zvBlockAddArc(block, cx, cy, r, start, sweep), layer);
    }
    ZVHANDLE Circle(double cx, double cy, double r, std::u16string_view layer) const
    {
        return OnLayer(zvBlockAddCircle(block, cx, cy, r, 0), layer);
    }
    // Vertices (x, y, bulge of the segment that follows).
    ZVHANDLE Polyline(const std::vector<std::array<double, 3>>& vertices, bool closed, std::u16string_view layer) const
    {
        // No polyline handle is passed: the engine gathers the vertices until zvBlockAddPolyline
        // takes them, so two polylines must not be built interleaved.
        zvPlineAddVer(0, 1, 0, 0);
        // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise: {60, 0,
        // -1} followed by {60, 10, 0} gives a half circle through 55,5.
        for (const auto& v : vertices) zvPlineAddVer2(0, 0, v[0], v[1], v[2], 0, 0);
        return OnLayer(zvBlockAddPolyline(block, CAD_PLFIT_NONE, closed ? 1 : 0, 0), layer);
    }

    static std::u16string CamLayerOf(ZVHANDLE entity)
    {
        const ZVCHAR* text = zvPropGetStr(entity, CAD_PROP_ENT_LAYER);
        return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
    }

    static std::vector<std::string> Lines()
    {
        // Copies the program's lines as they stand now; the descriptions a script passes to
        // CAM_PrintLine are left out.
        std::vector<std::string> out;
        for (const TDataRec& record : *camState().CNCDataList) out.push_back(record.CAMLine);
        return out;
    }

    // Members are initialised in this order: the folder comes before dm, and the saved settings
    // are read before the constructor's body changes them.
    KsTestFolder folder;
    bool savedLogin = LoginPromt;
    std::u16string savedFile = ConnectionStringFile;
    char16_t savedSeparator = ScDecimalSeparator();
    TfrmdmMain dm;
    ZVHANDLE drawing = 0;
    // Belongs to the drawing and goes with it, so it is not deleted on its own.
    ZVHANDLE block = 0;
};
