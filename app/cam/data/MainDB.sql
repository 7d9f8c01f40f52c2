-- The machines database of a new program folder: every table the program reads, and a sample
-- plasma machine with one process, its tool table with one tool, and a sample macro (a plate with a
-- hole, parametric in its fields). The order
-- of the PostProcessors columns up to ToolTableName is fixed: the program reads some of them by
-- position. The machine's output script is filled in by the program from plasma_gcode.psc.
CREATE TABLE PostProcessors (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT NOT NULL,
  Description TEXT,
  Autor TEXT,
  DecimalSep TEXT NOT NULL DEFAULT '.',
  UnitFactor INTEGER NOT NULL DEFAULT 1,
  MinEntityDistance REAL NOT NULL DEFAULT 0.01,
  FloatFormat TEXT,
  IsPgmIncremental BOOLEAN NOT NULL DEFAULT 0,
  ArcCenterIsAbolute BOOLEAN NOT NULL DEFAULT 0,
  FileFilter TEXT,
  InitialDir TEXT,
  OutputKerfCmd BOOLEAN NOT NULL DEFAULT 0,
  OutputKerfValue BOOLEAN NOT NULL DEFAULT 0,
  KerfValue REAL NOT NULL DEFAULT 0,
  Icon BLOB,
  PrintLineNumber BOOLEAN NOT NULL DEFAULT 0,
  LineNumPrefix TEXT,
  LineNumStart INTEGER NOT NULL DEFAULT 10,
  LineNumStep INTEGER NOT NULL DEFAULT 10,
  SaveInBatchMode BOOLEAN NOT NULL DEFAULT 0,
  AutoSaveFileNameFormat TEXT,
  AutoSaveFileNameCounter INTEGER NOT NULL DEFAULT 0,
  OutputScript TEXT,
  GenerateOutput BOOLEAN NOT NULL DEFAULT 0,
  UseCadFileNameForOutput BOOLEAN NOT NULL DEFAULT 1,
  ProcessID INTEGER,
  ToolID INTEGER,
  ToolTableName TEXT,
  InputScript TEXT,
  OutputUnicode BOOLEAN NOT NULL DEFAULT 0,
  RapidMoveIsModal BOOLEAN NOT NULL DEFAULT 0,
  SlowRapidMoves BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE PpExtFields (
  ppID INTEGER NOT NULL,
  FieldName TEXT NOT NULL,
  FieldValue TEXT,
  Description TEXT
);
CREATE INDEX PpExtFields_ppID ON PpExtFields (ppID);

CREATE TABLE ProcessTable (
  id INTEGER NOT NULL,
  Name TEXT NOT NULL,
  ToolTableName TEXT NOT NULL
);

CREATE TABLE PlasmaTools (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT NOT NULL,
  Current INTEGER,
  Kerf REAL,
  Feed REAL,
  PierceTime REAL
);

CREATE TABLE CNCCommands (
  PostProcessor_ID INTEGER NOT NULL,
  Command TEXT NOT NULL,
  Description TEXT,
  Param TEXT
);
CREATE INDEX PP_CMD ON CNCCommands (PostProcessor_ID, Command);

CREATE TABLE Macros (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Name TEXT NOT NULL,
  Description TEXT,
  Script TEXT
);

CREATE TABLE MacroFields (
  MacroID INTEGER NOT NULL,
  FieldName TEXT NOT NULL,
  FieldValue TEXT
);
CREATE INDEX MacroFields_MacroID ON MacroFields (MacroID);

INSERT INTO PostProcessors (id, Name, Description, Autor, DecimalSep, UnitFactor, MinEntityDistance,
  FloatFormat, IsPgmIncremental, ArcCenterIsAbolute, FileFilter, InitialDir, OutputKerfCmd,
  OutputKerfValue, KerfValue, PrintLineNumber, LineNumPrefix, LineNumStart, LineNumStep,
  SaveInBatchMode, AutoSaveFileNameFormat, AutoSaveFileNameCounter, GenerateOutput,
  UseCadFileNameForOutput, ProcessID, ToolID, ToolTableName)
VALUES (1, 'Plasma G-code', 'Sample plasma cutter with a G-code control', 'Kelvaro', '.', 1, 0.01,
  '0.0000', 0, 0, 'G-code programs|*.nc|Text files|*.txt', '', 1, 0, 1.5, 1, 'N', 10, 10,
  0, 'PGM', 0, 1, 1, 1, 1, 'PlasmaTools');

INSERT INTO PpExtFields (ppID, FieldName, FieldValue, Description) VALUES
  (1, 'PierceHeight', '3.8', 'Torch height while piercing, mm'),
  (1, 'CutHeight', '1.5', 'Torch height while cutting, mm'),
  (1, 'LeadInLength', '3', 'Lead-in and lead-out of a contour with a kerf, mm (longer than half the kerf)');

INSERT INTO ProcessTable (id, Name, ToolTableName) VALUES (1, 'Plasma mild steel', 'PlasmaTools');

INSERT INTO PlasmaTools (id, Name, Current, Kerf, Feed, PierceTime) VALUES
  (1, '45 A nozzle, 3 mm steel', 45, 1.5, 2400, 0.4);

INSERT INTO CNCCommands (PostProcessor_ID, Command, Description, Param) VALUES
  (1, 'M03', 'Torch on', ''),
  (1, 'M05', 'Torch off', '');

INSERT INTO Macros (id, Name, Description, Script) VALUES (1, 'Plate with hole',
'A rectangular plate of Width by Height with a round hole of HoleDiameter in its middle; the hole is cut first',
'uses MacroManager, CADFunctions, CADConstants;
var
  Id: Integer;
  W, H, D: Double;

function OnLayer(AEntity: Integer; const ALayer: string): Integer;
begin
  CAD_PropPutStr(AEntity, CAD_PROP_ENT_LAYER, ALayer);
  Result := AEntity;
end;

begin
  Id := mmGetCurrMacroID;
  W := mmGetFloatFieldValue(Id, ''Width'');
  H := mmGetFloatFieldValue(Id, ''Height'');
  D := mmGetFloatFieldValue(Id, ''HoleDiameter'');
  CAD_PropPutBool(OnLayer(mmAddCircle(W / 2, H / 2, D / 2, 0), ''Innercontour-Clockwise''), CAD_PROP_CIRCLE_DIRCW, 1);
  OnLayer(mmAddLine(0, 0, 0, H), ''Outercontour-Clockwise'');
  OnLayer(mmAddLine(0, H, W, H), ''Outercontour-Clockwise'');
  OnLayer(mmAddLine(W, H, W, 0), ''Outercontour-Clockwise'');
  OnLayer(mmAddLine(W, 0, 0, 0), ''Outercontour-Clockwise'');
  mmZoomRect(-10, -10, W + 10, H + 10);
end.');

INSERT INTO MacroFields (MacroID, FieldName, FieldValue) VALUES
  (1, 'Width', '200'),
  (1, 'Height', '120'),
  (1, 'HoleDiameter', '40');
