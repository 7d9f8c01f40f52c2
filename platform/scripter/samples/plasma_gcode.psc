{ Machine output script of a plasma cutter with a G-code control.
  The postprocessor runs the main block, then raises the events below; every NC line is
  printed with CAM_PrintLine. Coordinates arrive already scaled and, for incremental programs,
  made relative; arc centres arrive as the I and J words of the control. }
uses CAM;

const
  CoordFormat = '0.000';
  KerfTool = 'D1';

var
  BlockCount: Integer;
  TorchOn: Boolean;
  LastX, LastY: Double;

function Coord(const Letter: string; Value: Double): string;
begin
  Result := Letter + FormatFloat(CoordFormat, Value);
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

procedure MoveTo(const Code: string; X, Y: Double);
begin
  Emit(Code + ' ' + Coord('X', X) + ' ' + Coord('Y', Y), '');
  LastX := X;
  LastY := Y;
end;

procedure ArcTo(const Code: string; CX, CY, EX, EY: Double);
begin
  Emit(Code + ' ' + Coord('X', EX) + ' ' + Coord('Y', EY) + ' ' + Coord('I', CX) + ' ' + Coord('J', CY), '');
  LastX := EX;
  LastY := EY;
end;

procedure OnPgmStart;
begin
  TapeMark('program start');
  Emit('G90 G21', 'absolute, millimetres');
end;

procedure OnRapidMoveON(spx, spy, epx, epy: Double);
begin
  MoveTo('G00', epx, epy);
end;

procedure OnRapidMoveOFF;
begin
  { The control leaves rapid mode with the next feed move. }
end;

procedure OnKerfInsRight(ALastKerf: Integer);
begin
  Emit('G42 ' + KerfTool, 'kerf right, inside');
end;

procedure OnKerfInsLeft(ALastKerf: Integer);
begin
  Emit('G41 ' + KerfTool, 'kerf left, inside');
end;

procedure OnKerfOutsRight(ALastKerf: Integer);
begin
  Emit('G42 ' + KerfTool, 'kerf right, outside');
end;

procedure OnKerfOutsLeft(ALastKerf: Integer);
begin
  Emit('G41 ' + KerfTool, 'kerf left, outside');
end;

procedure OnKerfOFF(ALastKerf: Integer);
begin
  if ALastKerf <> ktNone then
    Emit('G40', 'kerf off');
end;

procedure OnToolDown;
begin
  Emit('M07', 'torch on');
  TorchOn := True;
end;

procedure OnLine(spx, spy, epx, epy: Double; AEntity: Integer);
begin
  MoveTo('G01', epx, epy);
end;

procedure OnArcCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  ArcTo('G02', cpx, cpy, epx, epy);
end;

procedure OnArcCCW(ARadius, cpx, cpy, spx, spy, epx, epy: Double; AEntity: Integer);
begin
  ArcTo('G03', cpx, cpy, epx, epy);
end;

procedure OnToolUp;
begin
  Emit('M08', 'torch off');
  TorchOn := False;
end;

procedure OnPgmEnd;
begin
  if TorchOn then
    OnToolUp;
  Emit('M30', 'end of program');
  TapeMark(IntToStr(BlockCount) + ' blocks');
end;

begin
  BlockCount := 0;
  TorchOn := False;
  LastX := 0;
  LastY := 0;
end.
