// The toolbar's container and control: creation with the buttons, sizing, pressed states, tooltip
// texts, forwarding of the button commands and the image list of the button set.
#include "engine/base/win32/toolbarwindow.h"

#include "engine/base/base_state.h"
#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/wide_cast.h"
#include "engine/base/win32/window_class.h"

#include <commctrl.h>

#include <vector>

namespace {

// Puts a Win32 toolbar control inside a container window and fills it from the button records of
// the base class. The set's images must be made first with MakeImageLists and the buttons added
// with AddButton, because Create hands both to the control in one go. After that, clicks reach the
// container as WM_COMMAND and are posted to the command target, while tooltip requests arrive as
// WM_NOTIFY. The two window handles are the shared state: creation sets them and WM_NCDESTROY
// clears them.
constexpr int kCreateWidth = 300;
constexpr int kCreateHeight = 30;
constexpr DWORD kToolbarStyle = 0x50000310;     // child, visible, tooltips, wrapping
constexpr DWORD kToolbarFlatStyle = 0x50000B10; // the same, flat and transparent
constexpr DWORD kToolbarListTexts = 0x40;       // with labels: no divider line
constexpr int kToolbarIndent = 2;
constexpr COLORREF kImageBackground = RGB(192, 192, 192);

// Deleter for the image list a button set owns. It takes an untyped pointer because the set stores
// the list without its Win32 type.
void destroyImageList(void* list)
{
    if (list)
        ImageList_Destroy(static_cast<HIMAGELIST>(list));
}

} // namespace

CYqCtrlToolbar::~CYqCtrlToolbar()
{
    // DestroyWindow runs WM_NCDESTROY, which clears the window member, so the handle is copied
    // first. If it fails, for example when called from another thread than the creating one, the
    // window outlives this object. Its user data is then zeroed, so that yqBoundWindowProc no
    // longer calls into freed memory.
    if (window) {
        const HWND closing = window;
        if (!DestroyWindow(closing)) {
            SetWindowLongPtrW(closing, GWLP_USERDATA, 0);
            window = nullptr;
        }
    }
}

HWND CYqCtrlToolbar::Create(HWND parent)
{
    // A second call gives back the existing container and ignores the new parent.
    if (window)
        return window;
    const ApiToolbarOptions options = baseState().apiToolbarOptions;
    layoutHeight = CYqToolbarButtons::LayoutHeight(options.flat);
    if (!yqRegisterWindowClass(instance, kClassName, yqBoundWindowProc<CYqCtrlToolbar>,
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))))
        return nullptr;
    // The handle is not taken from the return value: yqBoundWindowProc stores it in the window
    // member at WM_NCCREATE, using the object pointer passed as the last argument.
    if (!CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, kCreateWidth, kCreateHeight, parent,
                         nullptr, instance, this))
        return nullptr;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const DWORD style = (options.flat ? kToolbarFlatStyle : kToolbarStyle) | (options.buttonTexts ? kToolbarListTexts : 0);
    toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", style, 0, 0, kCreateWidth, kCreateHeight, window, nullptr,
                              instance, nullptr);
    if (!toolbar) {
        // Destroying the container also clears the window member through WM_NCDESTROY, so a later
        // Create can start afresh.
        DestroyWindow(window);
        return nullptr;
    }
    SetWindowLongPtrW(toolbar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const YqToolButtonSet* const set = ButtonSet();
    const auto images = reinterpret_cast<LPARAM>(set ? set->Images() : nullptr);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, images);
    SendMessageW(toolbar, TB_SETDISABLEDIMAGELIST, 0, images);
    // The control needs the structure size before any button is added, since it uses it to tell
    // which TBBUTTON layout the caller has.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth(), ButtonHeight()));
    // The control reads this as strings laid end to end, each with its terminator and one more
    // zero after the last. The text member of each record is an index into that list, so the
    // strings go in before the buttons.
    if (options.buttonTexts && !Texts().empty())
        SendMessageW(toolbar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(Texts().data()));
    if (ButtonCount() > 0) {
        std::vector<TBBUTTON> buttons;
        for (const YqToolbarRecord& record : Records()) {
            TBBUTTON b{};
            b.iBitmap = record.image;
            b.idCommand = record.command;
            b.fsState = record.state;
            b.fsStyle = record.style;
            b.iString = record.text;
            buttons.push_back(b);
        }
        SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    }
    SendMessageW(toolbar, TB_SETINDENT, kToolbarIndent, 0);
    ShowWindow(toolbar, SW_SHOW);
    // Sizing comes last, when the button size, labels and buttons that determine it are in place.
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return window;
}

void CYqCtrlToolbar::Resize(int32_t width, int32_t height)
{
    if (!window)
        return;
    // The container sits at the parent's top left corner; the control then fits itself to the new
    // container size through TB_AUTOSIZE.
    MoveWindow(window, 0, 0, width, height, TRUE);
    if (toolbar)
        SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
}

bool CYqCtrlToolbar::AddButton(int32_t commandId)
{
    // Sends nothing to the control, so buttons have to be added before Create reads the records.
    return CYqToolbarButtons::AddButton(commandId, baseState().apiToolbarOptions.buttonTexts);
}

void CYqCtrlToolbar::PressButton(int32_t commandId, bool pressed)
{
    if (toolbar && FindButton(commandId))
        SendMessageW(toolbar, TB_PRESSBUTTON, static_cast<WPARAM>(commandId), MAKELPARAM(pressed ? TRUE : FALSE, 0));
}

// Loads each button's bitmap, recolours it, adds it to a new list and stores the resulting index
// in the button. The set receives the list at the very end, so a failure on the way frees the new
// list and leaves the set's own list as it was, though buttons already handled keep their new
// index.
bool CYqCtrlToolbar::MakeImageLists(HINSTANCE instance, YqToolButtonSet& set)
{
    YqToolButtonSet::ImageList list(
        ImageList_Create(kToolbarImageSize, kToolbarImageSize, ILC_COLOR24, kToolbarImageRoom, kToolbarImageRoom),
        destroyImageList);
    if (!list)
        return false;
    const auto images = static_cast<HIMAGELIST>(list.get());
    const WindowDc display(nullptr);
    size_t buttons = 0;
    for (CTbButton* button = set.FirstButton(); button; button = button->NextButton()) {
        if (button->CommandId() == 0)
            continue; // a separator shows no image
        ++buttons;
        // LR_CREATEDIBSECTION keeps the bitmap's own colours instead of mapping them to the
        // display's format.
        const GdiBitmap bitmap(static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(button->BitmapResource()),
                                                               IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (!bitmap || !display)
            return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kToolbarImageSize;
        info.bmiHeader.biHeight = kToolbarImageSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        // DIB rows are padded to a multiple of four bytes. A 16 pixel row has 48 bytes: 48 + 3 =
        // 51, 51 / 4 = 12, and 12 * 4 = 48, so no padding; 17 pixels would need 51 bytes, padded
        // to 52.
        constexpr size_t kStride = (kToolbarImageSize * 3 + 3) / 4 * 4;
        std::vector<uint8_t> pixels(kStride * kToolbarImageSize);
        if (GetDIBits(display.Get(), bitmap.Get(), 0, kToolbarImageSize, pixels.data(), &info, DIB_RGB_COLORS) !=
            kToolbarImageSize)
            return false;
        // The face colour is read now, so images built earlier do not follow a later change of the
        // system colours.
        yqToolbarFaceReplace(pixels, kToolbarImageSize, kToolbarImageSize, kStride, GetSysColor(COLOR_BTNFACE));
        SetDIBits(display.Get(), bitmap.Get(), 0, kToolbarImageSize, pixels.data(), &info, DIB_RGB_COLORS);
        const int index = ImageList_Add(images, bitmap.Get(), nullptr);
        if (index < 0)
            return false;
        button->SetImageIndex(index);
    }
    // ImageList_Add derives the number of images from the bitmap's width. A 32 pixel wide bitmap
    // would add two 16 pixel images for one button, which this count catches.
    if (static_cast<size_t>(ImageList_GetImageCount(images)) != buttons)
        return false;
    ImageList_SetBkColor(images, kImageBackground);
    set.SetImages(std::move(list));
    return true;
}

LRESULT CYqCtrlToolbar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY:
        // OnNotify returns 0 on each of its paths, so notifications go on to DefWindowProcW even
        // after a tooltip text was filled in.
        if (const LRESULT answered = OnNotify(lParam))
            return answered;
        break;
    case WM_COMMAND:
        // Menu commands carry a zero lParam, which would equal a toolbar handle that is still
        // null; the second test keeps them out.
        if (reinterpret_cast<HWND>(lParam) == toolbar && toolbar) {
            if (commandTarget)
                PostMessageW(commandTarget, kToolbarCommandMessage, LOWORD(wParam), 0);
            return 0;
        }
        break;
    case WM_NCDESTROY: {
        const HWND destroyed = window;
        // This is the window's last message. The binding and both handles are dropped here, and
        // the local copy still serves the default handling.
        SetWindowLongPtrW(destroyed, GWLP_USERDATA, 0);
        window = nullptr;
        toolbar = nullptr;
        return DefWindowProcW(destroyed, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CYqCtrlToolbar::OnNotify(LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || header->code != TTN_GETDISPINFOW)
        return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // A null module handle makes lpszText a plain string pointer rather than a resource id. The
    // text is not copied here, so the string found must stay alive while the tooltip uses it; an
    // unknown command gets an empty text.
    info->hinst = nullptr;
    const std::u16string* const text = TooltipOfCommand(static_cast<int32_t>(header->idFrom));
    info->lpszText = const_cast<wchar_t*>(text ? yqW(text->c_str()) : L"");
    return 0;
}
