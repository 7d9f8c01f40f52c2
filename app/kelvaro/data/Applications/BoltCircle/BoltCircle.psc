{ Bolt Circle: a round flange with a ring of bolt holes, added to the current drawing as one undo
  step: the outline on the outer-contour layer, the holes on the inner-contour layer, every circle
  drawn clockwise as its layer says, so that CAM > Postprocessors cuts it at once with the kerf
  outside the flange and inside the holes. Change the sizes below in the script IDE
  (Tools > Integrated Development Environment) and run it again. }
program BoltCircle;

uses CADFunctions, CADConstants, CADDocument, BoltPattern;

const
  CentreX = 200;
  CentreY = 40;
  Diameter = 80;
  Pitch = 60;
  HoleDiameter = 8;
  Holes = 6;
  OuterLayer = 'Outercontour-Clockwise';
  InnerLayer = 'Innercontour-Clockwise';

{ The circle runs clockwise, as both layers say, and goes on the layer when the drawing has it
  (every new drawing has the CAM layers). }
procedure PutOnLayer(AEnt: Integer; ALayer: string);
begin
  CAD_PropPutBool(AEnt, CAD_PROP_CIRCLE_DIRCW, 1);
  if CAD_DrwGetObjectByName(hZvDrw, CAD_OBJ_LAYER, ALayer) <> 0 then
    CAD_PropPutStr(AEnt, CAD_PROP_ENT_LAYER, ALayer);
end;

var
  i: Integer;
begin
  if hBlock = 0 then
    ShowMessage('Bolt Circle: open or make a drawing first.')
  else if not PatternFits(Diameter, Pitch, HoleDiameter, Holes) then
    ShowMessage('Bolt Circle: the holes do not fit the flange; change the sizes in BoltCircle.psc.')
  else begin
    CAD_DrwUndoRecord(hZvDrw, CAD_UNDO_BEGIN);
    { The holes first: contours are cut in the order they are drawn, and the flange falls out
      of the plate once its outline is cut. }
    for i := 0 to Holes - 1 do
      PutOnLayer(CAD_BlockAddCircle(hBlock, HoleX(CentreX, Pitch, Holes, i), HoleY(CentreY, Pitch, Holes, i),
        HoleDiameter / 2, 0), InnerLayer);
    PutOnLayer(CAD_BlockAddCircle(hBlock, CentreX, CentreY, Diameter / 2, 0), OuterLayer);
    CAD_DrwUndoRecord(hZvDrw, CAD_UNDO_END);
    { The block's extents taken again from all its entities, so that the zoom shows the flange. }
    CAD_BlockUpdate(hBlock, 0, 0);
    CAD_WndExeCommand(hZvWnd, CAD_CMD_ZOOM_EXT, 0);
    ShowMessage(Format('Bolt Circle: a flange of %d mm with %d holes of %d mm on a %d mm pitch circle at (%d, %d).',
      [Diameter, Holes, HoleDiameter, Pitch, CentreX, CentreY]));
  end;
end.
