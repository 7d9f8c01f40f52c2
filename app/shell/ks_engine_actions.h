// The main window's engine actions as one table: each row names the action, its group (the menu it
// sits in), caption, shortcut, the engine command with its start parameter and the rule it runs by.
// The actions that start a command end the running one first; zoom, reset, Explode All and the
// printer set-up take roads of their own.
#pragma once

#include <cstdint>
#include <string_view>

// How an engine action reaches the engine.
enum class KsEngineRule {
    // Ends the running command, runs the command, refreshes the property window.
    Command,
    // Runs the command directly and leaves a running command alone.
    Zoom,
    // Ends the running command and gives the window the keyboard focus.
    Reset,
    // Explodes the whole model space of the current drawing into simple entities.
    ExplodeAll,
    // The printer set-up over the current window; works without a document (and then does nothing).
    PrinterSetup,
};

// One row of the table, filled by position: the order of the fields is the order of the values in
// every row, so a field put in the middle shifts each value after it. The texts are views of
// string literals and last as long as the program. Keep it that way: the action made from a row
// holds a reference to the row itself, and reads it again each time it is executed.
struct KsEngineAction {
    // AddEngineActions copies it into the action. The numbers rise down the table with gaps: the
    // rows of the Command rule end at 3117, zoom starts at 3200 and reset at 3210. A new row takes
    // a number that no row has, even where that leaves the numbers out of sequence.
    int32_t id;                   // the action's command identifier: stable, never reused
    // The key ksFindEngineAction searches by. The comparison is exact and heeds case, so acZOOMOUT
    // and acZoomIN are found only in just these spellings, and a changed name must be changed
    // wherever it is asked for. It has to be unique, since the search stops at the first match.
    std::u16string_view name;     // "acDrawLine"
    // Not a menu title but a key into kKsEngineMenus, compared exactly by MenuOf. "DrawLine" leads
    // to the menu "Draw" and its sub-menu "Line". With an empty group, as the zoom rows have,
    // MenuOf finds nothing and the action is added without a menu.
    std::u16string_view group;    // "DrawLine"
    // Written by the Windows menu convention: a single & marks the access key, as the t in "Cu&t",
    // and a doubled && stands for one visible ampersand, as in "ECW && JPEG2000 Image...".
    // Captions need not be unique and are not used to find an action.
    std::u16string_view caption;  // "Simple Line"
    // Handed to the action as text. Cut, Copy to Clipboard, Paste and Print have one; the other
    // rows leave it empty. Give a new row a key combination that no other action of the window
    // uses.
    std::u16string_view shortcut; // "Ctrl+X"; empty for none
    // Text that goes with the number in the next field; RunEngineAction starts a command by the
    // number and not by this name. It is empty for acDrawSketch, whose command is the program's
    // own, and for the two rows that start no command at all, Explode All and Setup Printer.
    std::string_view commandName; // the engine's name of the command, "CAD_CMD_LINE"
    // Sent to the engine window under the Command and Zoom rules. Reset sends CAD_CMD_RESET by its
    // constant, and ExplodeAll and PrinterSetup call engine functions instead, so those two rows
    // hold 0. A number does not identify a row: 505 starts the line types for both
    // acFormatinetypes and acFormatLineweights.
    int32_t command;              // its number
    // Passed on unchanged with the command, and its meaning belongs to that command alone. For 208
    // it picks the way a rectangle is drawn: 0 Rectangle, 1 2 Points, 2 3 Points, 3 Center, Size,
    // Angle. For 203 it tells a ray, 1001, from a construction line, 1000. Two rows may carry the
    // same pair, as Circle and Center, Radius do with 209 and 1.
    int32_t param;                // the command's start parameter
    // Selects the branch of the switch in RunEngineAction. That switch has no default, so a new
    // rule without a case there makes an action that does nothing. PrinterSetup has a second
    // effect: AddEngineActions marks its action as usable without a document.
    KsEngineRule rule;
};

// The program's own commands (made in every drawing window, ks_custom_commands.h).
inline constexpr int32_t kKsCmdSketch = 30001;
// No row of the table starts this number. The menu's Explode sends the engine's own 312, and
// Explode All calls the drawing's explode function under its own rule. It must stay different from
// kKsCmdSketch and from the engine's command numbers, because all of them are started through the
// same call.
inline constexpr int32_t kKsCmdExplod = 30002;

// A row is all it takes to add an action, as AddEngineActions walks the table from top to bottom
// and makes one for each. Take row 3010: acDrawRay gets the menu "Draw" and the sub-menu "Line"
// through its group; when executed, its Command rule leads to ExecuteEngineCommand with 203 and
// 1001, which ends the running command, starts the new one and then refreshes the property window.
// The actions refer to these rows for as long as they exist, so the table has to remain a constant
// of static lifetime.
inline constexpr KsEngineAction kKsEngineActions[] = {
    {3000, u"acDrawPoint", u"Draw", u"Point", u"", "CAD_CMD_POINT", 201, 0, KsEngineRule::Command},
    {3001, u"acDrawPolyLine", u"Draw", u"PolyLine", u"", "CAD_CMD_PLINE", 205, 0, KsEngineRule::Command},
    {3002, u"acDrawSpline", u"Draw", u"Spline", u"", "CAD_CMD_SPLINE", 206, 0, KsEngineRule::Command},
    {3003, u"acInsertRasterImage", u"Draw", u"Raster Image...", u"", "CAD_CMD_IMAGE", 510, 0, KsEngineRule::Command},
    {3004, u"acDrawECW", u"Draw", u"ECW && JPEG2000 Image...", u"", "CAD_CMD_ECW", 234, 0, KsEngineRule::Command},
    {3005, u"acDrawViewport", u"Draw", u"Viewport", u"", "CAD_CMD_VPORT", 235, 0, KsEngineRule::Command},
    {3006, u"acDrawPolygon", u"Draw", u"Regular Polygon...", u"", "CAD_CMD_RPOLYGON", 207, 0, KsEngineRule::Command},
    {3007, u"acDrawHatch", u"Draw", u"Hatch", u"", "CAD_CMD_HATCH", 233, 0, KsEngineRule::Command},
    {3008, u"acDrawSpiral", u"Draw", u"Spiral", u"", "CAD_CMD_SPIRAL", 232, 0, KsEngineRule::Command},
    {3009, u"acDrawSketch", u"Draw", u"Freehand", u"", "", kKsCmdSketch, 0, KsEngineRule::Command},
    {3010, u"acDrawRay", u"DrawLine", u"Ray", u"", "CAD_CMD_XLINE", 203, 1001, KsEngineRule::Command},
    {3011, u"acDrawConstructionLine", u"DrawLine", u"Construction Line", u"", "CAD_CMD_XLINE", 203, 1000, KsEngineRule::Command},
    {3012, u"acDrawLine", u"DrawLine", u"Simple Line", u"", "CAD_CMD_LINE", 202, 0, KsEngineRule::Command},
    {3013, u"acDrawRectangle0", u"DrawRectangle", u"Rectangle", u"", "CAD_CMD_RECT", 208, 0, KsEngineRule::Command},
    {3014, u"acDrawRectangle3Pts", u"DrawRectangle", u"3 Points", u"", "CAD_CMD_RECT", 208, 2, KsEngineRule::Command},
    {3015, u"acDrawRectangleCSA", u"DrawRectangle", u"Center, Size, Angle", u"", "CAD_CMD_RECT", 208, 3, KsEngineRule::Command},
    {3016, u"acDrawRectangle2Pts", u"DrawRectangle", u"2 Points", u"", "CAD_CMD_RECT", 208, 1, KsEngineRule::Command},
    {3017, u"acDrawCircle0", u"DrawCircle", u"Circle", u"", "CAD_CMD_CIRCLE", 209, 1, KsEngineRule::Command},
    {3018, u"acDrawCircleCR", u"DrawCircle", u"Center, Radius", u"", "CAD_CMD_CIRCLE", 209, 1, KsEngineRule::Command},
    {3019, u"acDrawCircle2Pts", u"DrawCircle", u"2 Points", u"", "CAD_CMD_CIRCLE", 209, 2, KsEngineRule::Command},
    {3020, u"acDrawCircle3Pts", u"DrawCircle", u"3 Points", u"", "CAD_CMD_CIRCLE", 209, 3, KsEngineRule::Command},
    {3021, u"acDrawArc", u"DrawArc", u"Arc", u"", "CAD_CMD_ARC", 210, 1, KsEngineRule::Command},
    {3022, u"acDrawArcSME", u"DrawArc", u"Start, Middle, End", u"", "CAD_CMD_ARC", 210, 1, KsEngineRule::Command},
    {3023, u"acDrawArcSEM", u"DrawArc", u"Start, End, Middle", u"", "CAD_CMD_ARC", 210, 2, KsEngineRule::Command},
    {3024, u"acDrawArcSEC", u"DrawArc", u"Start, End, Center", u"", "CAD_CMD_ARC", 210, 3, KsEngineRule::Command},
    {3025, u"acDrawArcSED", u"DrawArc", u"Start, End, Direction", u"", "CAD_CMD_ARC", 210, 4, KsEngineRule::Command},
    {3026, u"acDrawArcCSE", u"DrawArc", u"Center, Start, End", u"", "CAD_CMD_ARC", 210, 5, KsEngineRule::Command},
    {3027, u"acDrawArcCONT", u"DrawArc", u"Continue", u"", "CAD_CMD_ARC", 210, 6, KsEngineRule::Command},
    {3028, u"acDrawEllipse", u"DrawEllipse", u"Ellipse", u"", "CAD_CMD_ELLIPSE", 211, 0, KsEngineRule::Command},
    {3029, u"acDrawEllipseCenter", u"DrawEllipse", u"Center", u"", "CAD_CMD_ELLIPSE", 211, 2, KsEngineRule::Command},
    {3030, u"acDrawEllipseAxisEnd", u"DrawEllipse", u"Axis, End", u"", "CAD_CMD_ELLIPSE", 211, 1, KsEngineRule::Command},
    {3031, u"acDrawEllipseByRectangle", u"DrawEllipse", u"By Rectangle", u"", "CAD_CMD_ELLIPSE", 211, 3, KsEngineRule::Command},
    {3032, u"acDrawSingleLineText", u"DrawText", u"SinglelineText", u"", "CAD_CMD_TEXT", 212, 0, KsEngineRule::Command},
    {3033, u"acDrawMultiLineText", u"DrawText", u"Multiline Text", u"", "CAD_CMD_MTEXT", 215, 0, KsEngineRule::Command},
    {3034, u"acDrawArcText", u"DrawText", u"ArcText", u"", "CAD_CMD_ARCTEXT", 214, 0, KsEngineRule::Command},
    {3035, u"acDrawTrueTypeText", u"DrawText", u"True Type Text", u"", "CAD_CMD_TEXTW", 213, 0, KsEngineRule::Command},
    {3036, u"acDrawBarcode", u"Barcode", u"Barcode", u"", "CAD_CMD_BARCODE", 217, 0, KsEngineRule::Command},
    {3037, u"acBarcode39", u"Barcode", u"Code 39", u"", "CAD_CMD_BARCODE", 217, 1, KsEngineRule::Command},
    {3038, u"acBarcode93", u"Barcode", u"Code 93", u"", "CAD_CMD_BARCODE", 217, 2, KsEngineRule::Command},
    {3039, u"acBarcode128", u"Barcode", u"Code 128", u"", "CAD_CMD_BARCODE", 217, 3, KsEngineRule::Command},
    {3040, u"acBarcodeEAN13", u"Barcode", u"EAN 13", u"", "CAD_CMD_BARCODE", 217, 4, KsEngineRule::Command},
    {3041, u"acBarcodeEAN8", u"Barcode", u"EAN 8", u"", "CAD_CMD_BARCODE", 217, 5, KsEngineRule::Command},
    {3042, u"acBarcodeITF", u"Barcode", u"Interleaved 2 of 5 (ITF)", u"", "CAD_CMD_BARCODE", 217, 6, KsEngineRule::Command},
    {3043, u"acBarcodeQR", u"Barcode", u"QR-Code", u"", "CAD_CMD_BARCODE", 217, 8, KsEngineRule::Command},
    {3044, u"acBarcodeMQR", u"Barcode", u"Micro QR-Code", u"", "CAD_CMD_BARCODE", 217, 7, KsEngineRule::Command},
    {3045, u"acBarcodeDMatrix", u"Barcode", u"Data Matrix (square)", u"", "CAD_CMD_BARCODE", 217, 9, KsEngineRule::Command},
    {3046, u"acBarcodeDMatrixRect", u"Barcode", u"Data Matrix (rectangle)", u"", "CAD_CMD_BARCODE", 217, 10, KsEngineRule::Command},
    {3047, u"acBlocks", u"Block", u"Blocks...", u"", "CAD_CMD_BLOCKS", 509, 0, KsEngineRule::Command},
    {3048, u"acCreateBlock", u"Block", u"Create Block", u"", "CAD_CMD_CREBLOCK", 508, 0, KsEngineRule::Command},
    {3049, u"acInsertBlock", u"Block", u"Insert Block...", u"", "CAD_CMD_INSERT", 216, 0, KsEngineRule::Command},
    {3050, u"acBlockBasePoint", u"Block", u"Block Basepoint", u"", "CAD_CMD_BASEPOINT", 320, 0, KsEngineRule::Command},
    {3051, u"acDimLin", u"Dimension", u"Linear", u"", "CAD_CMD_DIMLIN", 221, 0, KsEngineRule::Command},
    {3052, u"acDimAli", u"Dimension", u"Aligned", u"", "CAD_CMD_DIMALI", 223, 0, KsEngineRule::Command},
    {3053, u"acDimOrd", u"Dimension", u"Ordinate", u"", "CAD_CMD_DIMORD", 224, 0, KsEngineRule::Command},
    {3054, u"acDimRad", u"Dimension", u"Radius", u"", "CAD_CMD_DIMRAD", 225, 0, KsEngineRule::Command},
    {3055, u"acDimDia", u"Dimension", u"Diameter", u"", "CAD_CMD_DIMDIA", 226, 0, KsEngineRule::Command},
    {3056, u"acDimAng", u"Dimension", u"Angular", u"", "CAD_CMD_DIMANG", 227, 0, KsEngineRule::Command},
    {3057, u"acDimLeader", u"Dimension", u"Leader", u"", "CAD_CMD_LEADER", 228, 0, KsEngineRule::Command},
    // Not shown in the menus.
    {3058, u"acDimRot", u"", u"Rotated", u"", "CAD_CMD_DIMROT", 222, 0, KsEngineRule::Command},
    {3059, u"acEditCut", u"Edit", u"Cu&t", u"Ctrl+X", "CAD_CMD_CBCUT", 301, 0, KsEngineRule::Command},
    {3060, u"acEditCopyCB", u"Edit", u"Copy to Clipboard", u"Ctrl+C", "CAD_CMD_CBCOPY", 302, 0, KsEngineRule::Command},
    {3061, u"acEditUndo", u"Edit", u"&Undo", u"", "CAD_CMD_UNDO", 304, 0, KsEngineRule::Command},
    {3062, u"acEditRedo", u"Edit", u"&Redo", u"", "CAD_CMD_REDO", 305, 0, KsEngineRule::Command},
    {3063, u"acEditCopy", u"Edit", u"&Copy", u"", "CAD_CMD_COPY", 306, 0, KsEngineRule::Command},
    // The menu shows it as "&Paste from Clipboard" with Ctrl+V.
    {3064, u"acEditPaste", u"Edit", u"&Paste from Clipboard", u"Ctrl+V", "CAD_CMD_CBPASTE", 303, 0, KsEngineRule::Command},
    {3065, u"acModifyErase", u"Modify", u"Erase", u"", "CAD_CMD_ERASE", 307, 0, KsEngineRule::Command},
    {3066, u"acModifyRotate", u"Modify", u"Rotate", u"", "CAD_CMD_ROTATE", 309, 0, KsEngineRule::Command},
    {3067, u"acModifyMove", u"Modify", u"Move", u"", "CAD_CMD_MOVE", 308, 0, KsEngineRule::Command},
    {3068, u"acModifyMirror", u"Modify", u"Mirror", u"", "CAD_CMD_MIRROR", 311, 0, KsEngineRule::Command},
    {3069, u"acModifyScale", u"Modify", u"Scale", u"", "CAD_CMD_SCALE", 310, 0, KsEngineRule::Command},
    {3070, u"acModifyExplode", u"Modify", u"Explode", u"", "CAD_CMD_EXPLODE", 312, 0, KsEngineRule::Command},
    {3071, u"acModifyJoin", u"Modify", u"Join", u"", "CAD_CMD_JOIN", 314, 0, KsEngineRule::Command},
    {3072, u"acModifyExtend", u"Modify", u"Extend", u"", "CAD_CMD_EXTEND", 322, 0, KsEngineRule::Command},
    {3073, u"acModifyTrim", u"Modify", u"Trim", u"", "CAD_CMD_TRIM", 321, 0, KsEngineRule::Command},
    {3074, u"acModifyOffset", u"Modify", u"Offset", u"", "CAD_CMD_OFFSET", 323, 0, KsEngineRule::Command},
    {3075, u"acModifyBreak", u"Modify", u"Break", u"", "CAD_CMD_BREAK", 324, 0, KsEngineRule::Command},
    {3076, u"acModifyFillet", u"Modify", u"Fillet", u"", "CAD_CMD_FILLET", 326, 0, KsEngineRule::Command},
    {3077, u"acModifySplit", u"Modify", u"Split", u"", "CAD_CMD_SPLIT", 313, 0, KsEngineRule::Command},
    {3078, u"acModifyJoinAll", u"Modify", u"Join All", u"", "CAD_CMD_JOINALL", 346, 0, KsEngineRule::Command},
    {3079, u"acOrderBringToFront", u"Order", u"Bring to Front", u"", "CAD_CMD_ORDER", 316, 1, KsEngineRule::Command},
    {3080, u"acOrderBringToBack", u"Order", u"Bring to back", u"", "CAD_CMD_ORDER", 316, 2, KsEngineRule::Command},
    {3081, u"acOrderBingsAboveObject", u"Order", u"Bing above object", u"", "CAD_CMD_ORDER", 316, 3, KsEngineRule::Command},
    {3082, u"acOrderBringUnderObject", u"Order", u"Bring under object", u"", "CAD_CMD_ORDER", 316, 4, KsEngineRule::Command},
    {3083, u"acOrder", u"", u"Order", u"", "CAD_CMD_ORDER", 316, 0, KsEngineRule::Command},
    {3084, u"acOrderSwap", u"Order", u"Swap objects", u"", "CAD_CMD_ORDER", 316, 5, KsEngineRule::Command},
    {3085, u"acOrderShortC", u"Order", u"Order objects by Shortcut", u"", "CAD_CMD_TSP2", 116, 0, KsEngineRule::Command},
    {3086, u"acAlign", u"", u"Align", u"", "CAD_CMD_ALIGN", 318, 0, KsEngineRule::Command},
    {3087, u"acAlignLeft", u"Align", u"Left", u"", "CAD_CMD_ALIGN", 318, 1, KsEngineRule::Command},
    {3088, u"acAlignRight", u"Align", u"Right", u"", "CAD_CMD_ALIGN", 318, 2, KsEngineRule::Command},
    {3089, u"acAlignTop", u"Align", u"Top", u"", "CAD_CMD_ALIGN", 318, 3, KsEngineRule::Command},
    {3090, u"acAlignBottom", u"Align", u"Bottom", u"", "CAD_CMD_ALIGN", 318, 4, KsEngineRule::Command},
    {3091, u"acAlignCenter", u"Align", u"Center", u"", "CAD_CMD_ALIGN", 318, 5, KsEngineRule::Command},
    {3092, u"acAlignCenterX", u"Align", u"CenterX", u"", "CAD_CMD_ALIGN", 318, 6, KsEngineRule::Command},
    {3093, u"acAlignCenterY", u"Align", u"CenterY", u"", "CAD_CMD_ALIGN", 318, 7, KsEngineRule::Command},
    {3094, u"acFormatColors", u"Format", u"Colors...", u"", "CAD_CMD_COLOR", 503, 0, KsEngineRule::Command},
    {3095, u"acFormatLayers", u"Format", u"Layers...", u"", "CAD_CMD_LAYER", 501, 0, KsEngineRule::Command},
    {3096, u"acFormatLayerOrd", u"Format", u"Order Layers", u"", "CAD_CMD_LAYERORD", 502, 0, KsEngineRule::Command},
    {3097, u"acFormatinetypes", u"Format", u"Linetypes...", u"", "CAD_CMD_LINETYPE", 505, 0, KsEngineRule::Command},
    {3098, u"acFormatTextstyles", u"Format", u"Text Styles...", u"", "CAD_CMD_TEXTSTYLE", 507, 0, KsEngineRule::Command},
    {3099, u"acFormatPointstyle", u"Format", u"Point Style...", u"", "CAD_CMD_PNTSTYLE", 511, 0, KsEngineRule::Command},
    {3100, u"acFormatDimensionStyles", u"Format", u"Dimension Styles...", u"", "CAD_CMD_DIMSTYLE", 512, 0, KsEngineRule::Command},
    {3101, u"acFormatImages", u"Format", u"Images...", u"", "CAD_CMD_IMAGE", 510, 0, KsEngineRule::Command},
    {3102, u"acFormatLayouts", u"Format", u"Layouts...", u"", "CAD_CMD_LAYOUT", 516, 0, KsEngineRule::Command},
    {3103, u"acFormatFillings", u"Format", u"Fillings", u"", "CAD_CMD_FILLING", 515, 0, KsEngineRule::Command},
    {3104, u"acFormatLineweights", u"", u"LineTypess...", u"", "CAD_CMD_LINETYPE", 505, 0, KsEngineRule::Command},
    {3105, u"acToolsDistance", u"Tools", u"Distance", u"", "CAD_CMD_DIST", 111, 0, KsEngineRule::Command},
    {3106, u"acToolsArea", u"Tools", u"Area", u"", "CAD_CMD_AREA", 112, 0, KsEngineRule::Command},
    {3107, u"acToolsRasterize", u"Tools", u"Make Raster...", u"", "CAD_CMD_RASTERIZE", 4, 0, KsEngineRule::Command},
    {3108, u"acToolsClippingRectangles", u"Tools", u"Clipping rectangles...", u"", "CAD_CMD_CLIPRECTS", 250, 0, KsEngineRule::Command},
    {3109, u"acSettingsDRWPRM", u"Settings", u"Drawing parameters...", u"", "CAD_CMD_DRWPRM", 522, 0, KsEngineRule::Command},
    {3110, u"acSettingsPTRACKDlg", u"Settings", u"Polar Tracking...", u"", "CAD_CMD_PTRACK", 103, 0, KsEngineRule::Command},
    {3111, u"acSettingsOSNAPDlg", u"Settings", u"Object Snap...", u"", "CAD_CMD_OSNAP", 102, 0, KsEngineRule::Command},
    {3112, u"acSettingsGRIDDlg", u"Settings", u"Coordinate Grid...", u"", "CAD_CMD_GRID", 101, 0, KsEngineRule::Command},
    {3113, u"acSettingsSelectionOptionsDlg", u"Settings", u"Selection Options...", u"", "CAD_CMD_SELOPTS", 104, 0, KsEngineRule::Command},
    {3114, u"acSettingsKeyboardMoveDlg", u"Settings", u"Keyboard Move...", u"", "CAD_CMD_KBMOVE", 106, 0, KsEngineRule::Command},
    {3115, u"acSettingsMagnifierParamsDlg", u"Settings", u"Magnifier Parameters...", u"", "CAD_CMD_MAGPRM", 433, 0, KsEngineRule::Command},
    {3116, u"acSettingsPluginsDlg", u"Settings", u"Plugins...", u"", "CAD_CMD_PLUGINS", 141, 0, KsEngineRule::Command},
    {3117, u"acPrint", u"File", u"Print", u"Ctrl+P", "CAD_CMD_PRINT", 3, 0, KsEngineRule::Command},
    {3200, u"acZoomIN", u"", u"In", u"", "CAD_CMD_ZOOM_IN", 401, 0, KsEngineRule::Zoom},
    {3201, u"acZOOMOUT", u"", u"Out", u"", "CAD_CMD_ZOOM_OUT", 402, 0, KsEngineRule::Zoom},
    {3202, u"acZoomWin", u"", u"Win", u"", "CAD_CMD_ZOOM_WIN", 421, 0, KsEngineRule::Zoom},
    {3203, u"acZoomSelected", u"", u"Sel", u"", "CAD_CMD_ZOOM_SEL", 422, 0, KsEngineRule::Zoom},
    {3204, u"acZoomEXT", u"", u"Ext", u"", "CAD_CMD_ZOOM_EXT", 403, 0, KsEngineRule::Zoom},
    {3205, u"acZoomPrev", u"", u"Prev", u"", "CAD_CMD_ZOOM_PREV", 405, 0, KsEngineRule::Zoom},
    {3206, u"acZoomLimits", u"", u"Limits", u"", "CAD_CMD_ZOOM_LIM", 406, 0, KsEngineRule::Zoom},
    {3210, u"acCMDResetOperation", u"", u"Reset Operations", u"", "CAD_CMD_RESET", 1003, 0, KsEngineRule::Reset},
    {3211, u"acModifyExplodeDrw", u"Modify", u"Explode All", u"", "", 0, 0, KsEngineRule::ExplodeAll},
    {3212, u"acPrinterSetup", u"File", u"Setup Printer", u"", "", 0, 0, KsEngineRule::PrinterSetup},
};

// The menu and sub-menu a group's actions are listed in; an empty menu: on no menu (the toolbars'
// own, or not visible).
struct KsEngineMenu {
    // Matches the group field of the actions, letter for letter. MenuOf takes the first entry that
    // fits, so a group listed twice would use only its first entry. A misspelled group raises no
    // error: its actions just end up on no menu.
    std::u16string_view group;
    // The title of the top menu, which may differ from the group: the group "Dimension" goes to
    // the menu "Dimensions". Several groups may share a menu, as "Draw", "DrawLine" and "Block"
    // share "Draw".
    std::u16string_view menu;
    // Empty where the group's actions sit in the menu itself. The groups that have a sub-menu are
    // all under "Draw": "DrawArc" goes to "Arc" there, while "Draw" has none and lists its actions
    // beside the sub-menus.
    std::u16string_view submenu;
};
// Each group that the action table names has one entry here, and a new group needs one too before
// its actions can appear on a menu. Do not add an entry with an empty group: MenuOf would then
// match it for the rows without a group, and the zoom actions, the reset, acOrder, acAlign and
// acDimRot would all land on that menu.
inline constexpr KsEngineMenu kKsEngineMenus[] = {
    {u"Draw", u"Draw", u""},
    {u"DrawLine", u"Draw", u"Line"},
    {u"DrawRectangle", u"Draw", u"Rectangle"},
    {u"DrawCircle", u"Draw", u"Circle"},
    {u"DrawArc", u"Draw", u"Arc"},
    {u"DrawEllipse", u"Draw", u"Ellipse"},
    {u"DrawText", u"Draw", u"Text"},
    {u"Barcode", u"Draw", u"Barcode"},
    {u"Block", u"Draw", u"Block"},
    {u"Dimension", u"Dimensions", u""},
    {u"Edit", u"Edit", u""},
    {u"Modify", u"Modify", u""},
    {u"Order", u"Order", u""},
    {u"Align", u"Align", u""},
    {u"Format", u"Format", u""},
    {u"Tools", u"Tools", u""},
    {u"Settings", u"Settings", u""},
    {u"File", u"File", u""},
};

// The row of an action name; null for a name the table does not hold.
constexpr const KsEngineAction* ksFindEngineAction(std::u16string_view name)
{
    // A plain search from the top, which is enough for a table of this size. The pointer returned
    // goes into the constant table, so the caller may keep it and must not free it. As the
    // function is constexpr, a name known at compile time can be looked up and checked there.
    for (const KsEngineAction& action : kKsEngineActions)
        if (action.name == name)
            return &action;
    // Callers must test for this. Names of actions made elsewhere come here too: the toggles, such
    // as acOSnap or acCMDShowGrid, are real actions of the main window but not rows of this table,
    // so asking for them gives null.
    return nullptr;
}
