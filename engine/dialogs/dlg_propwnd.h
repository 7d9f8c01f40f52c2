// ZvPropWnd: the property window a host places beside a drawing window. The rows, the type list of
// the selection, the group states and the layout and scroll arithmetic live here; the windows
// that show them are a DlgPropView (win32/dlg_propwnd_win32.cpp, a null one natively).
#pragma once

#include "engine/base/yqdialogs.h"
#include "engine/base/yqpixel.h"
#include "engine/database/db_prop_desc.h"
#include "engine/runtime/api_handles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvPropWnd;
class ZvWindow;
struct ZvPropDesc;

inline constexpr uint32_t kPropWndValid = 0x16D8F95;
inline constexpr int32_t kPropTypeListId = 701;
inline constexpr int32_t kPropGridId = 707;
// The type filter of the rows shown: nothing selected (the drawing and view rows) or every type.
inline constexpr int32_t kPropFilterDrawing = 0;
inline constexpr int32_t kPropFilterAll = 0x7FFF;

inline constexpr int32_t kPropGroupStates = 500;
inline constexpr double kPropDividerMin = 0.2;
inline constexpr double kPropDividerMax = 0.8;
inline constexpr double kPropDividerDefault = 0.5;
inline constexpr size_t kPropWndValueTextMax = 8191;
inline constexpr size_t kPropTypeNameMax = 31;

// Pixel geometry of the frame and the row area.
inline constexpr int32_t kPropInitialX = 0;
inline constexpr int32_t kPropInitialY = 0;
inline constexpr int32_t kPropInitialWidth = 200;
inline constexpr int32_t kPropInitialHeight = 300;
inline constexpr int32_t kPropScrollBarWidth = 15;
inline constexpr int32_t kPropTypeListX = 5;
inline constexpr int32_t kPropTypeListY = 6;
inline constexpr int32_t kPropTypeListRightGap = 95;
inline constexpr int32_t kPropTypeListDropHeight = 370;
inline constexpr int32_t kPropButtonsFromRight = 85;
inline constexpr int32_t kPropButtonGap = 2;
inline constexpr int32_t kPropGroupGap = 8;
inline constexpr int32_t kPropLineStep = 10;
inline constexpr int32_t kPropPageStep = 50;
inline constexpr int32_t kPropEndGap = 3;
inline constexpr int32_t kPropDividerHover = 2;
inline constexpr int32_t kPropButtons = 3;
inline constexpr int32_t kPropCmdSelOptions = 104;
inline constexpr int32_t kPropCmdQuickSelect = 105;

// The in-place list of a kPropEditList row.
inline constexpr int32_t kPropListEditorId = 702;
inline constexpr int32_t kPropListEditorHeight = 300;
// The drawing window's menu command that runs the colour command.
inline constexpr int32_t kPropColourMenuCommand = 32201;
// The window's layout row (a button to the layouts command).
inline constexpr int32_t kPropLayoutRow = 323;

// The keys the property window handles (the system's virtual-key codes).
inline constexpr int32_t kPropKeyTab = 0x09;
inline constexpr int32_t kPropKeyEnter = 0x0D;
inline constexpr int32_t kPropKeyEscape = 0x1B;
inline constexpr int32_t kPropKeyUp = 0x26;
inline constexpr int32_t kPropKeyDown = 0x28;

// What the keyboard hook does with one key event while an in-place editor is open: events are
// counted from 0 at installation; Tab, Enter, Escape, Up and Down are taken from the editor
// (presses and releases alike) and a press of one is handled; every other key, and a release
// that is the first event (of the key that opened the editor), is passed on. A press that comes
// first is taken: an editor opened by a click ends with the first Enter.
struct DlgPropHookAnswer {
    bool taken = false;
    bool handled = false;
};
DlgPropHookAnswer dlgPropHookKey(int32_t& count, int32_t key, bool pressed, bool editorOpen);

class ZvDbDrawing;
// What a list row shows for a value (at most 30 characters): the name of the drawing's record with
// that serial number ("NONE" for a dimension style none has), the text of an enumerated value, or
// the number for a row without a painter of its own (ownPainter, when given, then false). None for
// a value outside the row's range.
std::optional<std::u16string> dlgPropListText(ZvDbDrawing* drawing, int32_t propId, int32_t value,
                                              bool* ownPainter = nullptr);
// The colour rows' items ("Select Color..." items included, which open the colour command).
bool dlgPropIsColourRow(int32_t propId);
bool dlgPropIsColourCommandItem(int32_t value);
// The RGB colour (0x00BBGGRR) of an item of a colour row's list; none for "Select Color...".
std::optional<uint32_t> dlgPropListColour(ZvDbDrawing* drawing, int32_t value);

// A value cell in pixels of the row area.
struct DlgPropCell {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
// An in-place editor to open over a value cell: a one-line edit holding text, or a list of the
// items with one selected.
struct DlgPropEditor {
    int32_t kind = kPropEditField;
    DlgPropCell cell;
    std::u16string text;
    std::vector<int32_t> items;
    size_t selected = 0;
};

// The ten colours.
struct DlgPropColours {
    YqColour background = yqRgb(237, 236, 234);
    YqColour gridLine = yqRgb(198, 194, 186);
    YqColour groupBand = yqRgb(128, 128, 150);
    YqColour currentCaptionText = yqRgb(255, 255, 255);
    YqColour groupText = yqRgb(255, 255, 255);
    YqColour captionText = yqRgb(0, 0, 0);
    YqColour captionBack = yqRgb(237, 236, 234);
    YqColour current = yqRgb(10, 36, 106);
    YqColour valueBack = yqRgb(255, 255, 255);
    YqColour readOnlyBack = yqRgb(237, 236, 234);
};

struct ZvPropRow {
    int32_t id = 0; // 0 for a group row
    std::u16string caption;
    std::u16string valueText;
    int32_t editKind = 1;
    int32_t intValue = 0;
    int32_t group = 0;
    bool readOnly = false;
    bool rebuild = false;
    bool hidden = false;
    bool varies = false;
    std::array<std::u16string, 3> shortTexts;
    std::vector<int32_t> items;
    int32_t top = 0;

    bool IsGroup() const { return id == 0; }
    // The marker of differing values shows the language's varies text; any other text shows as
    // it is. The integer value is then read from the text shown.
    void SetValueText(std::u16string_view text);
    // The short text for the integer value 0, 1 or 2; empty otherwise.
    std::u16string_view ToggleText() const;
    // The value a toggle row takes next: 0 gives 1, 1 gives 2 when the row has a third short text
    // (else 0), 2 and above give 0, a negative value v gives v + 1.
    int32_t NextToggleValue() const;
};

struct ZvPropType {
    int32_t code = 0;
    std::u16string name;
    int32_t count = 0;
};

// The leading decimal integer of a text, 0 when it starts with none.
int32_t dlgPropTextInt(std::u16string_view text);

// The items of the type list for the counted types and the total number of selected entities.
std::vector<std::u16string> dlgPropTypeItems(const std::vector<ZvPropType>& types, int32_t total);

// The rows' tops and the total height; a collapsed group's property rows take no height, yet the
// gap after the last row of every group stays.
int32_t dlgPropLayoutRows(std::vector<ZvPropRow>& rows, const std::array<uint8_t, kPropGroupStates>& collapsed,
                          int32_t rowHeight);
// Whether a row is hidden by its group being collapsed.
bool dlgPropRowHidden(const std::vector<ZvPropRow>& rows, size_t index,
                      const std::array<uint8_t, kPropGroupStates>& collapsed);

// The scroll codes of a vertical scroll bar (the system's numbers).
enum class DlgPropScroll : int32_t {
    LineUp = 0,
    LineDown = 1,
    PageUp = 2,
    PageDown = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
};
// The new scroll offset; moving down never leaves less than the visible height of rows below the
// offset, so the last row ends 3 pixels above the bottom.
int32_t dlgPropScrollTo(DlgPropScroll code, int32_t offset, int32_t thumb, int32_t total, int32_t visible);

// Where the windows of the frame go for a frame size.
struct DlgPropPlacement {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t typeListX = 0, typeListY = 0, typeListWidth = 0, typeListDropHeight = 0;
    int32_t gridTop = 0, gridWidth = 0, gridHeight = 0;
    int32_t scrollX = 0;
    int32_t buttonsX = 0;
    bool scrollShown = false;
    // The scroll bar: range 1 to total, page and position; disabled when everything fits.
    int32_t scrollTotal = 0, scrollPage = 0, scrollPos = 0;
};

// The windows of a property window. The null view has none and measures a fixed font.
class DlgPropView {
public:
    virtual ~DlgPropView() = default;
    virtual bool Create(ZvPropWnd& owner, YqWindowHandle parent) = 0;
    virtual bool Exists() const = 0;
    virtual void Destroy() = 0;
    virtual YqWindowHandle Frame() const = 0;
    virtual int32_t FontHeight() const = 0;
    virtual int32_t TypeListHeight() const = 0;
    virtual void SetTypeItems(const std::vector<std::u16string>& items, bool enabled) = 0;
    virtual void Place(const DlgPropPlacement& placement) = 0;
    virtual void Show(bool shown) = 0;
    virtual void Repaint() = 0;

    // The in-place editor: opened over a cell (false when it could not be made), its text, closed.
    virtual bool OpenEditor(const DlgPropEditor& /*editor*/) { return false; }
    virtual std::u16string EditorText() const { return {}; }
    virtual void CloseEditor() {}
    // The thread's keyboard hook that feeds ZvPropWnd::KeyHook while an editor is open.
    virtual void SetKeyHook(bool /*on*/) {}
    // Posts a menu command to a drawing window's view.
    virtual void PostWindowCommand(YqWindowHandle /*view*/, int32_t /*command*/) {}
    // A cell's top-left corner on the screen.
    virtual YqScreenPoint CellOnScreen(const DlgPropCell& cell) const { return {cell.x, cell.y}; }
};
std::unique_ptr<DlgPropView> dlgMakePropView();

class ZvPropWnd {
public:
    explicit ZvPropWnd(std::unique_ptr<DlgPropView> newView);
    ~ZvPropWnd();
    ZvPropWnd(const ZvPropWnd&) = delete;
    ZvPropWnd& operator=(const ZvPropWnd&) = delete;

    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PropertyWindow;
    using HandleClass = ZvPropWnd;
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    static bool IsPropWnd(const ZvPropWnd* wnd) { return wnd && wnd->valid == kPropWndValid; }

    bool Create(YqWindowHandle parent);
    // Lets go of the linked drawing window and the windows; the object stays invalid after.
    void Destroy();
    bool Exists() const { return view->Exists(); }

    void Resize(int32_t x, int32_t y, int32_t width, int32_t height);
    void Update(bool rebuild);
    void BuildRows();
    void RefreshValues();
    void FillTypeList();
    void LayoutRows();

    // The drawing window shown (none: 0); a window already gone is none.
    void Connect(ApiHandle window) { connected = window; }
    ApiHandle ConnectedHandle() const { return connected; }
    ZvWindow* Connected() const;
    bool HasDrawing() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    double Divider() const { return divider; }
    // Refused unless strictly between 0.2 and 0.8.
    bool SetDivider(double value);

    // An item of the type list was chosen.
    void OnTypeChosen(int32_t item);
    void OnVScroll(DlgPropScroll code, int32_t thumb);
    // A press at x on the row area; a group's chevron flips it, a property row becomes current.
    void OnPress(int32_t x, int32_t y);
    // The divider: a point of the row area within 2 pixels of it over a property row; a drag to x
    // takes the share only strictly between 0.2 and 0.8.
    int32_t DividerX() const;
    bool NearDivider(int32_t atX, int32_t atY) const;
    void DragDivider(int32_t atX);
    // The button (0, 1, 2) under a point of the frame, -1 for none; pressing one acts for it:
    // pick-add flips, the selection options and the select-by-filter commands run.
    int32_t ButtonAt(int32_t atX, int32_t atY) const;
    int32_t ButtonSide() const { return view->TypeListHeight() + 3; }
    void PressButton(int32_t button);
    // The group row's state, for groups 1 to 499; group 0 never collapses.
    bool ToggleGroup(int32_t group);
    bool GroupCollapsed(int32_t group) const;
    bool RowHidden(size_t index) const { return dlgPropRowHidden(rows, index, collapsed); }
    // Editing the current row (a second click is a press on the row that was already current, or
    // Enter): an in-place editor, a dialog or the next toggle value by the row's edit kind. Every
    // value goes to the drawing window's PropRowSetText, one undo step.
    void BeginEdit(bool secondClick);
    // Closes the open editor; applying takes the edit's whole text (up to the value limit) when it
    // differs from the row's. False when the property window went away meanwhile.
    bool EndEdit(bool apply);
    // The value chosen in the in-place list.
    void OnComboChoice(int32_t value);
    // A key in the row area or from the hook; true when the key is the window's.
    bool OnKeyDown(int32_t key);
    // A key event seen by the keyboard hook; true when it is taken from the editor.
    bool KeyHook(int32_t key, bool pressed);
    void SetKeyHook(bool on);
    // The manager command of a row's property, then the rows built again.
    void RunRowCommand(size_t index);
    // The points-array file rows' command: the first selected points array's file chosen again
    // and loaded, then the rows built again.
    void ReloadPointsArray(ZvWindow& window);
    // A right-button press in the row area: ends an edit unapplied, runs the row's command.
    void OnRButtonDown(int32_t atX, int32_t atY);
    // The open in-place editor's kind, 0 for none.
    int32_t EditorKind() const { return editorKind; }
    // The value cell of a row, inset by one pixel.
    DlgPropCell ValueCell(size_t index) const;

    // The rows as the row area's window text: one line per row shown, a group's caption in
    // brackets, a property's caption and value text parted by a tab (a hidden value as one blank).
    std::u16string RowsText() const;
    // The row under a point of the row area, -1 for none.
    int32_t RowAt(int32_t y) const;

    const std::vector<ZvPropRow>& Rows() const { return rows; }
    const std::vector<ZvPropType>& Types() const { return types; }
    int32_t TotalSelected() const { return total; }
    const std::vector<std::u16string>& TypeItems() const { return typeItems; }
    int32_t TypeItem() const { return typeItem; }
    int32_t TypeFilter() const { return filter; }
    int32_t CurrentRow() const { return currentRow; }
    int32_t RowHeight() const { return rowHeight; }
    int32_t TotalHeight() const { return totalHeight; }
    int32_t ScrollOffset() const { return scrollOffset; }
    const DlgPropPlacement& Placement() const { return placement; }
    const DlgPropColours& Colours() const { return colours; }
    DlgPropView& View() const { return *view; }

private:
    void ResetRows();
    void CountSelection();
    void AddRow(const ZvPropDesc& desc, int32_t rowFilter);
    void Place();
    // Applies the text to the row's property, then the rows' values again (the rows built again
    // when asked) and the drawing redrawn. False when the property window went away meanwhile.
    bool ApplyValue(int32_t propId, std::u16string_view text, bool rebuild);
    // The nearest editable row above (-1) or below (+1) the current one becomes current.
    void MoveCurrent(int32_t step);
    void BeginTextDialog(const ZvPropRow& row);

    uint32_t valid = kPropWndValid;
    std::unique_ptr<DlgPropView> view;
    bool enabled = true;
    int32_t x = kPropInitialX, y = kPropInitialY, width = kPropInitialWidth, height = kPropInitialHeight;
    int32_t gridTop = 0, gridHeight = 0;
    int32_t scrollOffset = 0;
    double divider = kPropDividerDefault;
    DlgPropColours colours;
    std::vector<ZvPropRow> rows;
    int32_t currentRow = -1;
    int32_t rowHeight = 0;
    int32_t totalHeight = 0;
    std::vector<ZvPropType> types;
    int32_t total = 0;
    std::vector<std::u16string> typeItems;
    int32_t typeItem = 0;
    int32_t filter = kPropFilterDrawing;
    ApiHandle connected = 0;
    std::array<uint8_t, kPropGroupStates> collapsed{};
    DlgPropPlacement placement;
    int32_t editorKind = 0;
    size_t editRow = 0;
    int32_t hookCount = 0;
    mutable ApiHandleReg handleReg;
};

// The drawing window's refreshes of its linked property window, filled once at the engine's start.
void dlgInstallPropWindowHooks();
