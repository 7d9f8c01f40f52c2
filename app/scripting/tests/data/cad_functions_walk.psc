{ A drawing worked through the CADFunctions library: a line, a circle and a polyline added, the
  block walked, properties read and written by their CADConstants names, a layer added and a text
  property read twice, the circle erased by its handle and the entities left counted. The drawing
  is saved under ASaveName unless it is empty; the result lists what was read (and the save's
  answer). The library's test runs it, and so does the program's script app test. }
function WalkDrawing(ASaveName: string): string;
var drw, blk, line, circle, pline, ent, n: Integer; first, second, s: string;
begin
  drw := CAD_CreateDrawing;
  blk := CAD_DrwGetFirstObject(drw, CAD_OBJ_BLOCK);
  line := CAD_BlockAddLine(blk, 0, 0, 10, 0);
  circle := CAD_BlockAddCircle(blk, 5, 5, 2.5, 0);
  pline := CAD_BlockAddPolyline(blk, CAD_PLFIT_NONE, CAD_FALSE, 0);
  CAD_PlineAddVer(pline, 0, 0, 0);
  CAD_PlineAddVer(pline, 0, 4, 0);
  CAD_PlineAddVer(pline, 0, 4, 3);
  CAD_PlineEnd(pline);
  n := 0;
  ent := CAD_BlockGetFirstEnt(blk);
  while ent <> 0 do begin
    n := n + 1;
    s := s + IntToStr(CAD_PropGetInt(ent, CAD_PROP_ENT_TYPE)) + ' ';
    ent := CAD_BlockGetNextEnt(blk, ent);
  end;
  CAD_PropPutFloat(line, CAD_PROP_LINE_X1, 20.5);
  s := s + FloatToStr(CAD_PropGetFloat(line, CAD_PROP_LINE_LEN)) + ' ';
  s := s + FloatToStr(CAD_PropGetFloat(circle, CAD_PROP_CIRCLE_RADIUS)) + ' ';
  first := CAD_PropGetStr(line, CAD_PROP_ENT_LAYER);
  CAD_DrwAddLayer(drw, 'Cut', 'red', 0, 0);
  second := CAD_PropGetStr(CAD_DrwGetObjectByName(drw, CAD_OBJ_LAYER, 'Cut'), CAD_PROP_LAYER_NAME);
  s := s + first + ' ' + second + ' ';
  s := s + IntToStr(CAD_EntErase(circle, 1)) + ' ';
  n := 0;
  ent := CAD_BlockGetFirstEnt(blk);
  while ent <> 0 do begin
    if CAD_PropGetBool(ent, CAD_PROP_ENT_DELETED) = 0 then n := n + 1;
    ent := CAD_BlockGetNextEnt(blk, ent);
  end;
  s := s + IntToStr(n);
  if ASaveName <> '' then s := s + ' ' + IntToStr(CAD_DrwSave(drw, ASaveName, 0, 0));
  CAD_DeleteDrawing(drw);
  Result := s;
end;
