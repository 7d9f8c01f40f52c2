// CCmd_CUSTOM: a command a host adds to a drawing window. It has no behaviour of its own: every
// operation raises the custom-command event with its mode, and the host's procedure does the work.
#pragma once

#include "engine/window/wnd_cmd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct ZvEventPayload;

// Host identifiers lie above this one.
inline constexpr int32_t kWndCustomCmdFirst = 30001;
// The host text keeps at most this many characters (its buffer holds one more, the terminator).
inline constexpr size_t kWndCustomTextMax = 1023;
// The host's storage: ten of each kind, of which the properties reach the first six.
inline constexpr size_t kWndCustomSlots = 10;

// The modes of the event, in the order of the command's operations.
inline constexpr int32_t kCCmdCreate = 1;
inline constexpr int32_t kCCmdDestroy = 2;
inline constexpr int32_t kCCmdStart = 3;
inline constexpr int32_t kCCmdFinish = 4;
inline constexpr int32_t kCCmdLButtonDown = 5;
inline constexpr int32_t kCCmdLButtonUp = 6;
inline constexpr int32_t kCCmdRButtonDown = 7;
inline constexpr int32_t kCCmdRButtonUp = 8;
inline constexpr int32_t kCCmdMouseMove = 9;
inline constexpr int32_t kCCmdPaint = 10;
inline constexpr int32_t kCCmdSnap = 11;

class CCmd_CUSTOM final : public CBaseCmd {
public:
    // Raises the creation event.
    CCmd_CUSTOM(std::u16string_view key, int32_t identifier, ZvWindow& ownerWindow);
    // Raises the destruction event while the command is still whole.
    ~CCmd_CUSTOM() override;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnLButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnRButtonUp(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl,
                     YqColour colour) override;
    void OnPaint(WndCanvas& canvas, YqColour colour) override;
    bool OnSnap(const CGePoint& in, CGePoint& out, bool click) override;

    // The host text, cut to kWndCustomTextMax characters.
    void SetText(std::u16string_view value);
    std::u16string_view Text() const { return text; }

    int32_t param = 0;
    std::array<int32_t, kWndCustomSlots> ints{};
    std::array<double, kWndCustomSlots> reals{};
    std::array<ApiHandle, kWndCustomSlots> handles{};

private:
    // Raises the event with the mode (the identifier in the first integer, the rest filled by the
    // caller) and answers the host's result; 0, raising nothing, without a procedure or with
    // events off. After answers when the host set a result, with the record still filled.
    int32_t Raise(int32_t mode, const std::function<void(ZvEventPayload&)>& fill,
                  const std::function<void(const ZvEventPayload&)>& after = {});
    void RaiseButton(int32_t mode, const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl);

    ZvWindow& owner;
    std::u16string text;
};
