// Process-wide state of the base library: the output-line buffer and list, the random-identifier
// seeds, the unpacked double-byte code-page tables, the answerer of questions to the user and the
// needle emulator's depth range, the file-extension buffer and the image library, the toolbar
// options, the tab bars' shared tooltip, the grids' keyboard hook, the colour dialog's custom
// colours, the corner bitmap and the system's imaging library.
#pragma once

#include "engine/base/codepage_tables.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqdib.h"
#include "engine/base/yqdynlib.h"
#include "engine/base/yqlist.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct EmuDepthRange {
    double lowest = 0.0;
    double highest = 100.0;
    double span = 100.0;
};

inline constexpr size_t kImageFilterUnits = 2048; // the image dialogs' filter texts, terminator included
inline constexpr size_t kOutLineUnits = 2048; // the output-line buffer, terminator included
// The tab bars' shared tooltip text: the longest tab tooltip (256 characters) and its terminator.
inline constexpr size_t kTabTooltipUnits = 257;

// The engine-wide options every toolbar is built with.
struct ApiToolbarOptions {
    bool flat = false;        // flat buttons; set by the frame before it builds its toolbar
    bool buttonTexts = false; // labels under the images
};

// The one keyboard hook that serves the grid whose in-place editor is open.
struct GridKeyHookState {
    void* hook = nullptr; // the platform's hook handle
    void* grid = nullptr; // the grid it serves
    uint32_t events = 0;  // keyboard events seen since it was installed
};

struct BaseState {
    // One line of a text export, zero-terminated UTF-16; yqOutLineAdd appends a copy of it.
    std::array<char16_t, kOutLineUnits> outLineBuffer{};
    // The output lines (CYqStr items) in the order they were added.
    CYqList outLines;

    // The seeds of yqRandomId64, kept between calls, and the state of its generator.
    uint32_t randomSeedA = 0;
    uint32_t randomSeedB = 0;
    uint32_t randomState = 1;

    // Double-byte code-page tables, unpacked on first use (empty until then, or when unpacking
    // failed); in the order of kDoubleByteTables.
    std::array<std::vector<uint16_t>, kDoubleByteTableCount> doubleByteTables;
    std::array<bool, kDoubleByteTableCount> doubleByteTried{};

    // Message boxes, popup menus and dialogs ask the installed answerer (not owned; a test or a
    // host installs it with yqSetAnswers) or, when none is installed, the platform's, made on
    // first use.
    IYqAnswers* answers = nullptr;
    std::unique_ptr<IYqAnswers> platformAnswers;

    // The needle emulator's depth range, which grey levels of depths are taken from.
    EmuDepthRange emuDepthRange;

    // The result buffer of yqGetFileExt, and the image library of other formats (not owned;
    // null while none is loaded).
    std::u16string fileExtBuffer;
    IYqImageLibrary* imageLibrary = nullptr;
    // The image library this process loaded itself (yqLoadImageLibrary), and the one buffer of
    // the image dialogs' two filter texts.
    std::unique_ptr<IYqImageLibrary> loadedImageLibrary;
    std::array<char16_t, kImageFilterUnits> imageFilterBuffer{};

    ApiToolbarOptions apiToolbarOptions;

    // The text the tooltip of any tab bar asks for, and whether a tab tooltip is showing.
    std::array<char16_t, kTabTooltipUnits> tabTooltip{};
    bool tabTooltipShowing = false;

    GridKeyHookState gridKeyHook;

    // The colour dialog's custom colours (0x00BBGGRR), all black at the start.
    YqCustomColors customColors{};
    // The engine's corner bitmap (a bitmap handle, not owned; the interface library sets it), and
    // the system's library of transparent and blended copies, loaded on first use by its full
    // path in the system folder.
    void* cornerBitmap = nullptr;
    CYqDynLib msimg32;
    bool msimg32Tried = false;
    // Whether the list view a grid painted last was enabled.
    bool gridListEnabled = true;
};

BaseState& baseState();
