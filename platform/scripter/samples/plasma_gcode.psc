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
  compensation on before the contour (its entry move) and one after it. The lead-in comes to the
  contour's start at 45 degrees from the side the kerf goes, the lead-out leaves its end the same
  way; both are LeadInLength long (a machine option in drawing units, 3 mm when it is missing or
  not positive). The torch goes on at the lead-in's start, so the move to a contour waits for its
  first cut, whose direction places the lead-in. }
uses CAM, Postprocessor;

const
  DefaultFormat = '0.0000';
  KerfTool = 'D1';
  DefaultLeadLength = 3.0;
  Diagonal = 0.70710678118654752;

var
  BlockCount: Integer;
  TorchOn: Boolean;
  CoordFormat: string;
  Incremental, CentreAbsolute: Boolean;
  Scale, Feed, PierceTime, LeadLength: Double;
  PosX, PosY: Double;
  { A contour announced by OnToolDown whose first cut has not come yet, the kerf it waits for, the
    kerf in force and the direction the last cut ended in. }
  Waiting: Boolean;
  WaitingKerf, KerfInForce: string;
  EndDX, EndDY: Double;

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

{ The side of the path the kerf code puts the torch on, as the sign of the left normal. }
function KerfSide(const Code: string): Double;
begin
  Result := 1;
  if Code = 'G42' then
    Result := -1;
end;

{ The contour waiting for its first cut, which starts at (SX, SY) in the unit direction (DX, DY):
  the move to it, the torch on and the lead-in with the compensation on. }
procedure StartContour(SX, SY, DX, DY: Double);
var
  Side, NX, NY: Double;
begin
  if not Waiting then
    Exit;
  Waiting := False;
  if WaitingKerf = '' then
  begin
    RapidTo(SX, SY);
    Emit('M03', 'torch on');
  end
  else
  begin
    Side := KerfSide(WaitingKerf);
    NX := -DY * Side;
    NY := DX * Side;
    RapidTo(SX + LeadLength * Diagonal * (NX - DX), SY + LeadLength * Diagonal * (NY - DY));
    Emit('M03', 'torch on');
  end;
  TorchOn := True;
  if PierceTime > 0 then
    Emit('G04 P' + FormatFloat('0.###', PierceTime), 'pierce');
  if WaitingKerf <> '' then
  begin
    Emit(WaitingKerf + ' ' + KerfTool, 'kerf on');
    KerfInForce := WaitingKerf;
    WaitingKerf := '';
    Emit('G01 ' + Target(SX, SY), 'lead-in');
  end;
end;

{ A unit direction; none for a zero vector. }
procedure SetDirection(DX, DY: Double; var UX, UY: Double);
var
  Length: Double;
begin
  Length := Sqrt(DX * DX + DY * DY);
  UX := 0;
  UY := 0;
  if Length > 0 then
  begin
    UX := DX / Length;
    UY := DY / Length;
  end;
end;

{ An arc from the entity's start (SX, SY) around (CX, CY) to (EX, EY), all absolute. The centre
  words are taken from the printed start, so the printed start and end lie at the same distance
  from the printed centre within the last digit. Where a chained contour left the position off
  the arc's own start, a short line closes the gap first. }
procedure ArcTo(const Code: string; SX, SY, CX, CY, EX, EY: Double);
var
  Centre: string;
  Turn, DX, DY: Double;
begin
  Turn := 1;
  if Code = 'G02' then
    Turn := -1;
  SetDirection(-(SY - CY) * Turn, (SX - CX) * Turn, DX, DY);
  StartContour(SX, SY, DX, DY);
  if (Printed(SX) <> PosX) or (Printed(SY) <> PosY) then
    MoveTo('G01', SX, SY);
  if CentreAbsolute then
    Centre := Coord('I', CX) + ' ' + Coord('J', CY)
  else
    Centre := Coord('I', CX - PosX) + ' ' + Coord('J', CY - PosY);
  Emit(Code + ' ' + Target(EX, EY) + ' ' + Centre, '');
  SetDirection(-(EY - CY) * Turn, (EX - CX) * Turn, EndDX, EndDY);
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
  { With the torch off the move waits for the contour's first cut, which places the lead-in. }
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

procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
var
  SX, SY, EX, EY: Double;
begin
  SX := Scale * spx;
  SY := Scale * spy;
  EX := EndX(spx, epx);
  EY := EndY(spy, epy);
  SetDirection(EX - SX, EY - SY, EndDX, EndDY);
  StartContour(SX, SY, EndDX, EndDY);
  MoveTo('G01', EX, EY);
end;

procedure OnArcCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  Arc('G02', cpx, cpy, spx, spy, epx, epy);
end;

procedure OnArcCCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  Arc('G03', cpx, cpy, spx, spy, epx, epy);
end;

{ The lead-out, with the compensation still on, then the torch off; a contour that cut nothing
  never switched it on. }
procedure OnToolUp;
var
  Side: Double;
begin
  Waiting := False;
  if not TorchOn then
    Exit;
  if KerfInForce <> '' then
  begin
    Side := KerfSide(KerfInForce);
    MoveTo('G01', PosX + LeadLength * Diagonal * (EndDX - EndDY * Side),
      PosY + LeadLength * Diagonal * (EndDY + EndDX * Side));
  end;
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
  EndDX := 0;
  EndDY := 0;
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
  LeadLength := ppGetFloatFieldValue(ppID, 'LeadInLength');
  if not (LeadLength > 0) then
    LeadLength := DefaultLeadLength;
  LeadLength := Scale * LeadLength;
end.
