// The progress window of a one-shot triangulation (ZvProgressWnd): its three lines, the Cancel
// button and the callback that keeps it alive in slices of 250 ms. The window itself is a view:
// the Win32 one in win32/, none natively, a scripted one in the tests.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/window/wnd_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ZvWindow;

inline constexpr uint32_t kTinProgressSliceMs = 250;
inline constexpr int32_t kTinProgressWidth = 300;
inline constexpr int32_t kTinProgressHeight = 150;
inline constexpr int32_t kTinProgressCancelId = 101;
inline constexpr std::u16string_view kTinProgressClass = u"ProgressWnd";
// Each line keeps at most this many characters.
inline constexpr size_t kTinProgressLineMax = kWndTextUnits - 1;

class TinProgressView {
public:
    virtual ~TinProgressView() = default;
    // Makes the window centred over the owner, with the caption and the Cancel button, and fills
    // the record's handles and client size; false when it cannot be made.
    virtual bool Create(ZvWindow& owner, WndTinProgress& record, std::u16string_view caption,
                        std::u16string_view cancelText) = 0;
    virtual bool Exists(const WndTinProgress& record) const = 0;
    // One pending mouse message of the progress window and one paint message of the thread.
    virtual void PumpSlice(WndTinProgress& record) = 0;
    // Repaints the three lines, without erasing.
    virtual void Invalidate(WndTinProgress& record) = 0;
    virtual void Destroy(WndTinProgress& record) = 0;
};

// The platform's view (win32/ or native/).
std::unique_ptr<TinProgressView> tinPlatformProgressView();
// What makes the view of the next run: the platform's unless a test put another in.
std::function<std::unique_ptr<TinProgressView>()>& tinProgressViewMaker();

// One triangulation's progress: the window, its record and the view.
struct TinProgressRun {
    ZvWindow* window = nullptr;
    WndTinProgress* record = nullptr;
    TinProgressView* view = nullptr;
};

// The triangulator's callback: the user value is a TinProgressRun. 0 cancels.
int tinProgress(intptr_t user, const CTinTriangulator& triangulator);
// The three lines: points, triangles and the time since the start.
void tinProgressText(TinProgressRun& run, uint32_t points, uint32_t triangles);
// A line of the record as text.
std::u16string tinProgressLine(const WndText& line);
