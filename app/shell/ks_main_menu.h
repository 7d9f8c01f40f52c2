// The main window's menu and its ten toolbars as data over the action table: every item names an
// action (its caption, check mark and handler are the action's); the windows only lay them out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A text shown as it is in a menu: each "&" written twice, so that none marks an access key.
std::u16string ksMenuLiteral(std::u16string_view text);
// Whether a menu text shows every "&" it means to: one shown is written twice, one written once
// marks the letter or digit after it as the access key (at most one such).
bool ksMenuTextWellFormed(std::u16string_view text);

// A menu is a flat run of items, so nesting is expressed by pairing Submenu and End like brackets:
// in kDraw, Sub(u"Line"), four actions and kEnd make one entry with four below it. With an End
// left out, the items after it would fall into that sub-menu too.
enum class KsMenuKind {
    Action,     // the action named
    Separator,  // a separator line
    Submenu,    // opens a sub-menu with the caption named; the items up to its End go into it
    End,        // closes the sub-menu opened last
};

// Holds a view of the name, not a copy. The tables below pass string literals, which live as long
// as the program; an item built from a temporary string would be left dangling.
struct KsMenuItem {
    KsMenuKind kind = KsMenuKind::Action;
    // Empty for Separator and End, so look at kind before using it to find an action.
    std::u16string_view name; // the action's name, or the sub-menu's caption
    // False for the items made with Hidden, which keep their place in the table.
    bool visible = true;
};

struct KsMenu {
    std::u16string_view caption; // "&File"
    // The span takes its length from the array it is given, so a row added to a table needs no
    // count changed: kHelp gives 2. The array must outlive the menu, as the inline constexpr
    // tables do.
    std::span<const KsMenuItem> items;
    // Set for "&Apps" alone, whose span is empty because its items come from the application
    // folders and can't be known at compile time.
    bool apps = false;           // filled at run time with the Apps items
};

namespace ks_menu_detail {
// The name is plain text to the compiler, so a misspelt one still builds. Write it just as the
// action is named, odd spellings such as acFormatinetypes included.
constexpr KsMenuItem A(std::u16string_view name) { return {KsMenuKind::Action, name, true}; }
// Same as A but with visible false: the item still names its action and still takes up an entry,
// so code that walks a table has to test the flag.
constexpr KsMenuItem Hidden(std::u16string_view name) { return {KsMenuKind::Action, name, false}; }
// The caption travels in the name field and names no action. Each use needs its own kEnd further
// down the same table.
constexpr KsMenuItem Sub(std::u16string_view caption) { return {KsMenuKind::Submenu, caption, true}; }
inline constexpr KsMenuItem kSep{KsMenuKind::Separator, {}, true};
// Carries no name: which sub-menu it closes follows from its position alone, so moving it past an
// action moves that action into or out of the sub-menu.
inline constexpr KsMenuItem kEnd{KsMenuKind::End, {}, true};

inline constexpr KsMenuItem kFile[] = {
    A(u"acFileNew"), A(u"acFileOpen"), A(u"acFileRecent"), kSep, A(u"acFileSave"), A(u"acFileSaveAs"), kSep,
    A(u"acFileClose"), kSep, A(u"acPrint"), A(u"acPrinterSetup"), kSep, A(u"acFileExit"),
};
// acEditCopy and acModifyErase stand in kModify as well. Both menus name the same action, so
// caption, check mark and handler can't drift apart.
inline constexpr KsMenuItem kEdit[] = {
    A(u"acEditUndo"), A(u"acEditRedo"), A(u"acEditCopy"), A(u"acEditCopyCB"), A(u"acEditCut"), A(u"acEditPaste"),
    kSep, A(u"acModifyErase"),
};
// The eight sub-menus here sit at one depth, each closed by kEnd before the next Sub opens. Arc,
// for example, holds six actions, from acDrawArcSME to acDrawArcCONT, and acDrawSpiral is back at
// the top level only because two kEnd entries, for Arc and then Ellipse, come before it.
inline constexpr KsMenuItem kDraw[] = {
    A(u"acDrawPoint"),
    Sub(u"Line"), A(u"acDrawLine"), A(u"acDrawRay"), A(u"acDrawConstructionLine"), A(u"acDrawTangentLine"), kEnd,
    A(u"acDrawPolyLine"), A(u"acDrawSpline"), A(u"acDrawPolygon"),
    Sub(u"Rectangle"), A(u"acDrawRectangle2Pts"), A(u"acDrawRectangle3Pts"), A(u"acDrawRectangleCSA"), kEnd,
    kSep,
    Sub(u"Circle"), A(u"acDrawCircleCR"), A(u"acDrawCircle2Pts"), A(u"acDrawCircle3Pts"), kEnd,
    Sub(u"Arc"), A(u"acDrawArcSME"), A(u"acDrawArcSEM"), A(u"acDrawArcSEC"), A(u"acDrawArcSED"), A(u"acDrawArcCSE"),
    A(u"acDrawArcCONT"), kEnd,
    Sub(u"Ellipse"), A(u"acDrawEllipseAxisEnd"), A(u"acDrawEllipseCenter"), A(u"acDrawEllipseByRectangle"), kEnd,
    A(u"acDrawSpiral"), kSep, A(u"acDrawSketch"), kSep,
    Sub(u"Text"), A(u"acDrawSingleLineText"), A(u"acDrawMultiLineText"), A(u"acDrawArcText"),
    A(u"acDrawTrueTypeText"), kEnd,
    Sub(u"Barcode"), A(u"acBarcode39"), A(u"acBarcode93"), A(u"acBarcode128"), A(u"acBarcodeEAN13"),
    A(u"acBarcodeEAN8"), A(u"acBarcodeITF"), A(u"acBarcodeQR"), A(u"acBarcodeMQR"), A(u"acBarcodeDMatrix"),
    A(u"acBarcodeDMatrixRect"), kEnd,
    A(u"acDrawHatch"), A(u"acInsertRasterImage"), A(u"acDrawECW"),
    Sub(u"Block"), A(u"acBlocks"), A(u"acInsertBlock"), A(u"acCreateBlock"), A(u"acBlockBasePoint"), kEnd,
    A(u"acDrawViewport"),
};
// The two hidden items lie between acDimLeader and the separator, so what is seen runs from the
// leader straight to the separator and then the styles, an action that kFormat lists too.
inline constexpr KsMenuItem kDimensions[] = {
    A(u"acDimLin"), A(u"acDimAli"), A(u"acDimOrd"), A(u"acDimRad"), A(u"acDimDia"), A(u"acDimAng"),
    A(u"acDimLeader"), Hidden(u"acDimRot"), Hidden(u"acDimMarkCenter"), kSep, A(u"acFormatDimensionStyles"),
};
inline constexpr KsMenuItem kModify[] = {
    A(u"acModifyErase"), A(u"acEditCopy"), A(u"acModifyMove"), A(u"acModifyRotate"), A(u"acModifyScale"),
    A(u"acModifyMirror"), A(u"acModifyExplode"), A(u"acModifyExplodeDrw"), A(u"acModifySplit"), A(u"acModifyJoin"),
    A(u"acModifyJoinAll"), A(u"acModifyTrim"), A(u"acModifyExtend"), A(u"acModifyOffset"), A(u"acModifyBreak"),
    A(u"acModifyFillet"),
};
// The spelling acOrderBingsAboveObject is the key that ties the item to its action; changing it
// here alone would break that tie.
inline constexpr KsMenuItem kOrder[] = {
    A(u"acOrderBringToFront"), A(u"acOrderBringToBack"), A(u"acOrderBingsAboveObject"),
    A(u"acOrderBringUnderObject"), A(u"acOrderSwap"), kSep, A(u"acOrderShortC"),
};
inline constexpr KsMenuItem kAlign[] = {
    A(u"acAlignRight"), A(u"acAlignLeft"), A(u"acAlignTop"), A(u"acAlignBottom"), A(u"acAlignCenter"),
    A(u"acAlignCenterX"), A(u"acAlignCenterY"),
};
// The last four entries are the same actions as in the Block sub-menu of kDraw, here without a
// sub-menu and with create before insert. A new block action has to be added in both places to
// appear in both.
inline constexpr KsMenuItem kFormat[] = {
    A(u"acFormatColors"), A(u"acFormatLayers"), A(u"acFormatLayerOrd"), A(u"acFormatinetypes"),
    A(u"acFormatTextstyles"), A(u"acFormatPointstyle"), A(u"acFormatDimensionStyles"), A(u"acFormatImages"),
    A(u"acFormatLayouts"), A(u"acFormatFillings"), kSep, A(u"acBlocks"), A(u"acCreateBlock"), A(u"acInsertBlock"),
    A(u"acBlockBasePoint"),
};
inline constexpr KsMenuItem kTools[] = {
    A(u"acToolsDistance"), A(u"acToolsArea"), A(u"acToolsRasterize"), A(u"acToolsClippingRectangles"), kSep,
    A(u"acToolsTMSScripter"),
};
inline constexpr KsMenuItem kCam[] = {
    A(u"acCAMPostprocessors"), kSep, A(u"acCAMDrawingBrowser"), A(u"acCAMMacroMan"), kSep,
    A(u"acCAMShowHideRapidMoves"), kSep, A(u"acCAMEmuStartStop"), A(u"acCAMEmulParams"),
};
// Separators are entries of their own, also first in the table and two in a row, so a position in
// this table can't be taken as a count of actions.
inline constexpr KsMenuItem kSettings[] = {
    kSep, A(u"acSettingsDRWPRM"), kSep, A(u"acSettingsGRIDDlg"), A(u"acSettingsOSNAPDlg"),
    A(u"acSettingsPTRACKDlg"), A(u"acSettingsSelectionOptionsDlg"), A(u"acSettingsMagnifierParamsDlg"),
    A(u"acSettingsKeyboardMoveDlg"), kSep, A(u"acSettingsSetBackgImage"), kSep, kSep, A(u"acSettingsSetDefTemplate"),
    A(u"acSettingsOpenCurrentTemplateFile"), A(u"acSettingsUnLockTemplateLayer"), kSep,
    A(u"acSettingsSetConnStrFile"), kSep, A(u"acSettingsPluginsDlg"), kSep, A(u"acSettingsSetKelvaroMode"),
    A(u"acSystemChangePwd"),
};
inline constexpr KsMenuItem kHelp[] = {kSep, A(u"acHelpAbout")};
} // namespace ks_menu_detail

// MainMenu1, left to right.
inline constexpr KsMenu kKsMainMenu[] = {
    {u"&File", ks_menu_detail::kFile},
    {u"&Edit", ks_menu_detail::kEdit},
    {u"&Draw", ks_menu_detail::kDraw},
    {u"D&imensions", ks_menu_detail::kDimensions},
    {u"&Modify", ks_menu_detail::kModify},
    {u"Order", ks_menu_detail::kOrder},
    {u"Align", ks_menu_detail::kAlign},
    {u"&Format", ks_menu_detail::kFormat},
    {u"&Tools", ks_menu_detail::kTools},
    {u"&CAM", ks_menu_detail::kCam},
    {u"&Apps", {}, true},
    {u"&Settings", ks_menu_detail::kSettings},
    {u"&Help", ks_menu_detail::kHelp},
};

// A toolbar button: the action it runs and the button's own caption where it differs from the
// action's; an empty action is a separator.
struct KsToolButton {
    std::u16string_view action;
    // With {} the button follows the action's caption, so a change there reaches it; a text such
    // as u"Line" stays as written here.
    std::u16string_view caption;
};

// The four docks, by the component names the settings file keeps.
inline constexpr std::u16string_view kKsDockNames[] = {u"TBDockTop", u"TBDockBottom", u"TBDockLeft", u"TBDockRight"};

struct KsToolbar {
    // For "OSnap" the keys are ToolbarOSnapLastDock, ToolbarOSnapDockRow and ToolbarOSnapDockPos.
    // The shown caption, "Object Snap", is separate and can change freely, but a changed key no
    // longer finds the place already saved.
    std::u16string_view key;       // X of the settings keys ToolbarXLastDock, ToolbarXDockRow, ToolbarXDockPos
    std::u16string_view component; // "TBToolbarDraw"
    std::u16string_view caption;   // "Draw"
    // One of kKsDockNames, the same names the settings use for a dock.
    std::u16string_view dock;      // the dock it sits on at design
    std::span<const KsToolButton> buttons;
    // Last and defaulted to true, so rows may leave it out; only Modify gives false.
    bool captionShown = true;
};

namespace ks_menu_detail {
// Value-initialised, so both views are empty, and the empty action is what makes it a separator.
// Buttons have no kind field, which is why the menu's kSep can't serve here.
inline constexpr KsToolButton kBar{};
// Where the menu opens a sub-menu of variants, the toolbar has one button with an action of its
// own: acDrawRectangle0, acDrawCircle0, acDrawArc, acDrawEllipse and acDrawBarcode appear in no
// menu table. An action added to such a sub-menu therefore doesn't show up here by itself.
inline constexpr KsToolButton kTbDraw[] = {
    {u"acCMDResetOperation", u"Reset"}, {u"acDrawPoint", {}}, {u"acDrawLine", u"Line"}, {u"acDrawRay", {}},
    {u"acDrawConstructionLine", u"CLine"}, {u"acDrawTangentLine", u"TLine..."}, {u"acDrawPolyLine", u"PLine"},
    {u"acDrawSpline", {}}, {u"acDrawPolygon", u"RPoly..."}, {u"acDrawRectangle0", u"Rect"}, kBar,
    {u"acDrawCircle0", {}}, {u"acDrawArc", {}}, {u"acDrawEllipse", {}}, {u"acDrawSpiral", {}},
    {u"acDrawSketch", {}}, kBar, {u"acDrawSingleLineText", u"SText"}, {u"acDrawMultiLineText", u"MText"},
    {u"acDrawArcText", u"AText"}, {u"acDrawTrueTypeText", u"TTText"}, kBar, {u"acDrawBarcode", u"Bcode"},
    {u"acDrawHatch", {}}, kBar, {u"acDrawECW", u"ECW..."}, kBar, {u"acBlocks", {}},
    {u"acCreateBlock", u"CBlock"}, {u"acInsertBlock", u"IBlock..."}, kBar, {u"acDrawViewport", u"VPort"},
};
inline constexpr KsToolButton kTbFormat[] = {
    {u"acFormatLayers", {}}, {u"acFormatLayerOrd", u"OLayers"}, {u"acFormatinetypes", u"LTypes..."},
    {u"acFormatColors", {}}, {u"acFormatTextstyles", u"TStyles..."}, {u"acFormatPointstyle", u"PStyle..."},
    {u"acFormatDimensionStyles", u"DStyles..."}, {u"acFormatLayouts", {}}, {u"acFormatFillings", {}},
    {u"acFormatImages", {}},
};
// The actions of kFile without acPrinterSetup and acFileExit; the list is separate, so an addition
// to the menu must be repeated here if it is to have a button.
inline constexpr KsToolButton kTbFile[] = {
    {u"acFileNew", {}}, {u"acFileOpen", {}}, {u"acFileRecent", {}}, {u"acFileSave", {}},
    {u"acFileSaveAs", {}}, {u"acPrint", {}}, {u"acFileClose", {}},
};
inline constexpr KsToolButton kTbEdit[] = {
    {u"acEditCopy", {}}, {u"acEditCut", {}}, {u"acEditCopyCB", u"CCopy"},
    {u"acEditUndo", {}}, {u"acEditRedo", {}}, {u"acEditPaste", {}},
};
// acOrder and acAlign are single buttons for what the main menu spreads over its Order and Align
// menus, and neither name occurs in those tables.
inline constexpr KsToolButton kTbModify[] = {
    {u"acModifyErase", {}}, {u"acModifyMove", {}}, {u"acModifyRotate", {}}, {u"acModifyScale", {}},
    {u"acModifyMirror", {}}, {u"acModifyExplode", {}}, {u"acModifySplit", {}}, {u"acModifyJoin", {}},
    {u"acModifyTrim", {}}, {u"acModifyExtend", {}}, {u"acModifyOffset", {}}, {u"acModifyBreak", {}},
    {u"acModifyFillet", {}}, {u"acOrder", {}}, {u"acAlign", {}}, kBar, {u"acModifyJoinAll", {}},
    {u"acModifyExplodeDrw", {}},
};
inline constexpr KsToolButton kTbTools[] = {
    {u"acToolsDistance", u"Dist"}, {u"acToolsArea", {}}, {u"acToolsClippingRectangles", u"ClRects..."},
    {u"acToolsRasterize", u"MRaster..."}, {u"acToolsTMSScripter", u"IDE"},
};
// acToolsZip is in no menu table, so removing this button takes away its only entry in these
// tables.
inline constexpr KsToolButton kTbCam[] = {
    {u"acCAMPostprocessors", u"PostP"}, {u"acCAMDrawingBrowser", u"Browser"}, {u"acCAMMacroMan", u"MMan"},
    {u"acCAMShowHideRapidMoves", u"RMoves"}, {u"acCAMEmuStartStop", u"Emul"}, {u"acCAMEmulParams", u"EmulP"},
    {u"acToolsZip", {}},
};
// Six of these are toggles from kKsToggles and have no caption of their own, so they show the
// short ones of their actions. The order differs from that table: match by name, not by index.
inline constexpr KsToolButton kTbCommands[] = {
    {u"acCMDShowGrid", {}}, {u"acCMDUseSnap", {}}, {u"acCMDUseOrtho", {}}, {u"acCMDPolarTracking", {}},
    {u"acCMDShowHideMagnifier", {}}, {u"acCMDShowHideArealView", {}}, {u"acCMDViewmode", {}},
};
// acOSnap is the overall switch and comes from kKsToggles; the others are single modes from
// kKsSnapModes, in a different order, so here too only the name links a button to its bit.
inline constexpr KsToolButton kTbOSnap[] = {
    {u"acOSnap", {}}, {u"acOSnapEndPoint", {}}, {u"acOSnapMidPoint", {}}, {u"acOSnapCenter", {}},
    {u"acOSnapNode", {}}, {u"acOSnapQuadrant", {}}, {u"acOSnapInsertion", {}}, {u"acOSnapPerpendicular", {}},
    {u"acOSnapNearest", {}}, {u"acOSnapIntersection", {}},
};
// None of the zoom actions stands in a menu table. Case matters in names such as acZOOMOUT and
// acZoomEXT if they are compared as written.
inline constexpr KsToolButton kTbZoom[] = {
    {u"acZoomIN", {}}, {u"acZOOMOUT", {}}, {u"acZoomWin", {}}, {u"acZoomSelected", {}},
    {u"acZoomEXT", {}}, {u"acZoomPrev", {}}, {u"acZoomLimits", {}},
};
} // namespace ks_menu_detail

// In the order the layout is read and written.
inline constexpr KsToolbar kKsToolbars[] = {
    {u"Draw", u"TBToolbarDraw", u"Draw", u"TBDockLeft", ks_menu_detail::kTbDraw},
    {u"Format", u"TBToolbarFormat", u"Format", u"TBDockRight", ks_menu_detail::kTbFormat},
    {u"File", u"TBToolbarFile", u"File", u"TBDockTop", ks_menu_detail::kTbFile},
    {u"Edit", u"TBToolbarEdit", u"Edit", u"TBDockTop", ks_menu_detail::kTbEdit},
    {u"Tools", u"TBToolbarTools", u"Tools", u"TBDockTop", ks_menu_detail::kTbTools},
    {u"Modify", u"TBToolbarModify", u"Modify", u"TBDockTop", ks_menu_detail::kTbModify, false},
    {u"CAM", u"TBToolbarCAM", u"CAM", u"TBDockTop", ks_menu_detail::kTbCam},
    {u"Zoom", u"TBToolbarZoom", u"Zoom", u"TBDockBottom", ks_menu_detail::kTbZoom},
    {u"OSnap", u"TBToolbarOSnap", u"Object Snap", u"TBDockBottom", ks_menu_detail::kTbOSnap},
    {u"Commands", u"TBToolbarCommands", u"Commands", u"TBDockBottom", ks_menu_detail::kTbCommands},
};
