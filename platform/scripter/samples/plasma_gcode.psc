{ Machine output script of a plasma cutter with a G-code control.
  The postprocessor runs the main block, then raises the events below; every NC line is
  printed with CAM_PrintLine. Coordinates arrive scaled by the unit factor; targets, and for
  incremental programs also the arc centres, arrive relative to the entity's start. The script
  works in absolute machine coordinates and keeps the position the control reaches: the printed
  numbers, so an incremental move or an arc centre is taken from where the control really is and
  no rounding error adds up. The torch is M03 (on) and M05 (off), as a LinuxCNC plasma
  configuration has it; the kerf is G41 (left of the path) and G42 (right), switched off with G40
  before any change of side.
  A contour with a kerf is led into and out of: the control needs a straight move with the
  compensation on before the contour (its entry move) and one after it. The postprocessor places
  both in the scrap, clear of the part by the kerf radius and a margin (OnLeadIn and OnLeadOut,
  LeadInLength long where there is room: a machine option in drawing units, 3 mm when it is
  missing or not positive); the torch goes on at the lead-in's start. A contour without a kerf
  starts where its first cut does. }
uses CAM, Postprocessor;

const
  DefaultFormat = '0.0000';
  KerfTool = 'D1';

var
  BlockCount: Integer;
  TorchOn: Boolean;
  CoordFormat: string;
  Incremental, CentreAbsolute: Boolean;
  Scale, Feed, PierceTime: Double;
  PosX, PosY: Double;
  { A contour announced by OnToolDown whose start has not come yet, the kerf it waits for and the
    kerf in force. }
  Waiting: Boolean;
  WaitingKerf, KerfInForce: string;

function Coord(const Letter: string; Value: Double): string;
begin
  Result := Letter + FormatFloat(CoordFormat, Value);
end;

{ A value as the control reads it after printing. }
function Printed(Value: Double): Double;
begin
  Result := StrToFloat(FormatFloat(CoordFormat, Value));
end;

procedure Emit(const Line, Description: string);
begin
  CAM_PrintLine(Line, Description);
  Inc(BlockCount);
end;

{ The tape marks stand alone: never numbered. }
procedure TapeMark(const Description: string);
var
  Numbered: Boolean;
begin
  Numbered := fPrintLineNumber;
  fPrintLineNumber := False;
  CAM_PrintLine('%', Description);
  fPrintLineNumber := Numbered;
end;

{ The X and Y words of a move to the absolute point (X, Y), which becomes the position. }
function Target(X, Y: Double): string;
var
  TX, TY: Double;
begin
  TX := Printed(X);
  TY := Printed(Y);
  if Incremental then
    Result := Coord('X', TX - PosX) + ' ' + Coord('Y', TY - PosY)
  else
    Result := Coord('X', TX) + ' ' + Coord('Y', TY);
  PosX := TX;
  PosY := TY;
end;

{ Absolute end point of an event: relative to its unscaled start (SX, SY) in incremental programs. }
function EndX(SX, EX: Double): Double;
begin
  Result := EX;
  if Incremental then
    Result := EX + Scale * SX;
end;

function EndY(SY, EY: Double): Double;
begin
  Result := EY;
  if Incremental then
    Result := EY + Scale * SY;
end;

procedure MoveTo(const Code: string; X, Y: Double);
begin
  Emit(Code + ' ' + Target(X, Y), '');
end;

{ A rapid move, left out where the control already is. }
procedure RapidTo(X, Y: Double);
begin
  if (Printed(X) <> PosX) or (Printed(Y) <> PosY) then
    MoveTo('G00', X, Y);
end;

{ The contour waiting for its start: the move to (X, Y), the torch on and, with a kerf, the
  compensation on. }
procedure StartContour(X, Y: Double);
begin
  if not Waiting then
    Exit;
  Waiting := False;
  RapidTo(X, Y);
  Emit('M03', 'torch on');
  TorchOn := True;
  if PierceTime > 0 then
    Emit('G04 P' + FormatFloat('0.###', PierceTime), 'pierce');
  if WaitingKerf <> '' then
  begin
    Emit(WaitingKerf + ' ' + KerfTool, 'kerf on');
    KerfInForce := WaitingKerf;
    WaitingKerf := '';
  end;
end;

{ An arc from the entity's start (SX, SY) around (CX, CY) to (EX, EY), all absolute. The centre
  words are taken from the printed start, so the printed start and end lie at the same distance
  from the printed centre within the last digit. Where a chained contour left the position off
  the arc's own start, a short line closes the gap first. }
procedure ArcTo(const Code: string; SX, SY, CX, CY, EX, EY: Double);
var
  Centre: string;
begin
  StartContour(SX, SY);
  if (Printed(SX) <> PosX) or (Printed(SY) <> PosY) then
    MoveTo('G01', SX, SY);
  if CentreAbsolute then
    Centre := Coord('I', CX) + ' ' + Coord('J', CY)
  else
    Centre := Coord('I', CX - PosX) + ' ' + Coord('J', CY - PosY);
  Emit(Code + ' ' + Target(EX, EY) + ' ' + Centre, '');
end;

procedure Arc(const Code: string; cpx, cpy, spx, spy, epx, epy: Double);
var
  CX, CY: Double;
begin
  CX := cpx;
  CY := cpy;
  if not CentreAbsolute then
  begin
    CX := cpx + Scale * spx;
    CY := cpy + Scale * spy;
  end;
  ArcTo(Code, Scale * spx, Scale * spy, CX, CY, EndX(spx, epx), EndY(spy, epy));
end;

procedure OnPgmStart;
var
  Modes: string;
begin
  TapeMark('program start');
  if Incremental then
    Modes := 'G91 G21'
  else
    Modes := 'G90 G21';
  if CentreAbsolute then
    Modes := Modes + ' G90.1';
  Emit(Modes, 'millimetres');
  if Feed > 0 then
    Emit('F' + FormatFloat('0.###', Feed), 'cutting feed');
end;

procedure OnRapidMoveON(spx, spy, epx, epy: Double);
begin
  { With the torch off the move waits for the contour's lead-in or first cut. }
  if TorchOn then
    RapidTo(EndX(spx, epx), EndY(spy, epy));
end;

procedure OnRapidMoveOFF;
begin
  { The control leaves rapid mode with the next feed move. }
end;

{ A side of the kerf: before the torch goes on it waits for the lead-in; within a contour the
  side in force is switched off first. }
procedure KerfOn(const Code: string; const Description: string);
begin
  if Waiting or not TorchOn then
  begin
    WaitingKerf := Code;
    Exit;
  end;
  if KerfInForce <> '' then
    Emit('G40', 'kerf off');
  Emit(Code + ' ' + KerfTool, Description);
  KerfInForce := Code;
end;

{ Inside a hole travelled clockwise the scrap lies right of the path; around a part travelled
  clockwise the outside lies left of it. }
procedure OnKerfInsRight(ALastKerf: Integer);
begin
  KerfOn('G42', 'kerf right, inside');
end;

procedure OnKerfInsLeft(ALastKerf: Integer);
begin
  KerfOn('G41', 'kerf left, inside');
end;

procedure OnKerfOutsRight(ALastKerf: Integer);
begin
  KerfOn('G41', 'kerf outside, clockwise');
end;

procedure OnKerfOutsLeft(ALastKerf: Integer);
begin
  KerfOn('G42', 'kerf outside, counter-clockwise');
end;

procedure OnKerfOFF(ALastKerf: Integer);
begin
  WaitingKerf := '';
  if KerfInForce <> '' then
    Emit('G40', 'kerf off');
  KerfInForce := '';
end;

procedure OnToolDown;
begin
  Waiting := True;
end;

{ The lead-in from the pierce (spx, spy) to the contour's start, cut with the compensation on. }
procedure OnLeadIn(spx, spy, epx, epy: Double);
begin
  StartContour(Scale * spx, Scale * spy);
  Emit('G01 ' + Target(EndX(spx, epx), EndY(spy, epy)), 'lead-in');
end;

procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin
  StartContour(Scale * spx, Scale * spy);
  MoveTo('G01', EndX(spx, epx), EndY(spy, epy));
end;

procedure OnArcCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  Arc('G02', cpx, cpy, spx, spy, epx, epy);
end;

procedure OnArcCCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  Arc('G03', cpx, cpy, spx, spy, epx, epy);
end;

{ The lead-out from the contour's end, with the compensation still on. }
procedure OnLeadOut(spx, spy, epx, epy: Double);
begin
  if TorchOn then
    Emit('G01 ' + Target(EndX(spx, epx), EndY(spy, epy)), 'lead-out');
end;

{ The torch off; a contour that cut nothing never switched it on. }
procedure OnToolUp;
begin
  Waiting := False;
  if not TorchOn then
    Exit;
  Emit('M05', 'torch off');
  TorchOn := False;
end;

procedure OnPgmEnd;
begin
  if TorchOn then
    OnToolUp;
  if KerfInForce <> '' then
    OnKerfOFF(ktNone);
  Emit('M30', 'end of program');
  TapeMark(IntToStr(BlockCount) + ' blocks');
end;

begin
  BlockCount := 0;
  TorchOn := False;
  Waiting := False;
  WaitingKerf := '';
  KerfInForce := '';
  PosX := 0;
  PosY := 0;
  CoordFormat := ppFloatFormat;
  if CoordFormat = '' then
    CoordFormat := DefaultFormat;
  Incremental := ppIsPgmIncremental;
  CentreAbsolute := ppArcCenterAbsolute;
  Scale := ppUnitFactor;
  Feed := ppGetFloatToolTableValue('Feed');
  PierceTime := ppGetFloatToolTableValue('PierceTime');
end.
