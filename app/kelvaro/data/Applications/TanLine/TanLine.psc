{ Tangential Line: the two outer tangents of the two circles or arcs selected in the current
  drawing, added as lines on the current layer in one undo step. Select the two circles (click
  one and Shift+click the other while no command runs), then choose Draw > Line > "Tangential Line...". }
program TanLine;

uses CADFunctions, CADConstants, CADDocument;

const
  Title = 'Tangential Line';

function IsRound(AEnt: Integer): Boolean;
var kind: Integer;
begin
  kind := CAD_PropGetInt(AEnt, CAD_PROP_ENT_TYPE);
  Result := (kind = CAD_ENT_CIRCLE) or (kind = CAD_ENT_ARC);
end;

var
  ent, first, second, count, added, mode: Integer;
begin
  first := 0;
  second := 0;
  count := 0;
  ent := CAD_BlockGetFirstSel(hBlock);
  while ent <> 0 do begin
    if IsRound(ent) then begin
      count := count + 1;
      if first = 0 then
        first := ent
      else if second = 0 then
        second := ent;
    end;
    ent := CAD_BlockGetNextSel(hBlock);
  end;
  if count <> 2 then
    ShowMessage(Title + ': select two circles or arcs in the drawing (click one and Shift+click the other ' +
      'while no command runs), then choose Draw > Line > Tangential Line... again.')
  else begin
    added := 0;
    CAD_DrwUndoRecord(hZvDrw, CAD_UNDO_BEGIN);
    for mode := 0 to 1 do
      if CAD_BlockAddLineTan(hBlock, first, second, mode) <> 0 then
        added := added + 1;
    CAD_DrwUndoRecord(hZvDrw, CAD_UNDO_END);
    if added = 0 then
      ShowMessage(Title + ': the two circles have no common tangent (one lies inside the other).')
    else begin
      CAD_BlockUnselect(hBlock);
      CAD_WndRedraw(hZvWnd);
    end;
  end;
end.
