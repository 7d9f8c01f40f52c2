// The progress box's range, stepping, percentage and paint plan; the window is the view's.
#include "engine/base/progressbox.h"

#include "engine/base/progressviews.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The percentage is printed as a signed 32-bit number, so it never grows past this.
constexpr uint32_t kMaxPercent = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
constexpr int32_t kTextTop = 8;
constexpr int32_t kFrameInset = 10;
constexpr int32_t kFrameTopFromBottom = 32;
constexpr int32_t kBarInset = 12;
constexpr int32_t kBarTopFromBottom = 30;
constexpr int32_t kBarTravelInset = 23; // the bar's run at 100 %: client width less this
constexpr int32_t kLabelBaselineFromBottom = 15;
constexpr uint32_t kFullBarPercent = 99;

std::u16string Digits(int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::u16string(digits, end);
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// The null view stands in for a missing one, so the other methods use the view without a null
// check.
ProgressBox::ProgressBox(std::unique_ptr<ProgressView> newView)
    : view(newView ? std::move(newView) : std::make_unique<NullProgressView>())
{
}

ProgressBox::~ProgressBox() = default;

void ProgressBox::Init()
{
    width = 0;
    height = 0;
    text.clear();
    low = 0;
    high = 1;
    span = 1;
    position = 0;
    percent = 0;
    cancel = false;
    counterMode = false;
    step = 1;
}

bool ProgressBox::Create(int32_t newHeight, int32_t newWidth, YqWindowHandle owner, std::u16string_view caption)
{
    // Checked before Init, so that a second Create does not reset a running box.
    if (view->IsOpen())
        return false;
    Init();
    // The size is set before the view opens, because the view reads it from the box.
    width = std::clamp(newWidth, kProgressMinWidth, kProgressMaxWidth);
    height = std::clamp(newHeight, kProgressMinHeight, kProgressMaxHeight);
    if (!view->Open(*this, owner, caption))
        return false;
    Paint();
    return true;
}

void ProgressBox::SetRange(int32_t a, int32_t b)
{
    // Equal bounds select counter mode, with the bound as the amount per step: SetRange(50, 50)
    // labels the first steps 50, 100, 150. A bound of 0 or less keeps the earlier step.
    if (a == b) {
        counterMode = true;
        low = high = 0;
        if (b > 0)
            step = b;
    } else {
        counterMode = false;
        low = std::min(a, b);
        high = std::max(a, b);
    }
    if (low == high)
        high = low + 1;
    // Both ends count, so 0 to 99 spans 100. The cast comes first because the full 32-bit range
    // overflows int32_t.
    span = static_cast<int64_t>(high) - low + 1;
    position = low;
    percent = 0;
    Paint();
}

bool ProgressBox::Step()
{
    if (!view->IsOpen())
        return false;
    // The step being finished is counted before the position moves. In a range of 1 to 1000 the
    // first four steps round to 0 % and the fifth, 0.5 + 0.5, gives 1 %.
    const double done = static_cast<double>(static_cast<int64_t>(position) - low + 1);
    const double p = std::trunc(done * 100.0 / static_cast<double>(span) + 0.5);
    // Stops at the largest value instead of overflowing.
    if (position < std::numeric_limits<int32_t>::max())
        ++position;
    if (!counterMode) {
        // The position has moved even when nothing is painted. The percentage only rises until
        // SetRange or Init resets it, so after SetPosition goes back, steps stay unpainted until
        // they pass the old figure.
        if (p <= static_cast<double>(percent))
            return false;
        // Steps past the high bound give more than 100 %, and converting a double too large for
        // the integer would be undefined.
        percent = p >= static_cast<double>(kMaxPercent) ? kMaxPercent : static_cast<uint32_t>(p);
    }
    Paint();
    return true;
}

void ProgressBox::Paint()
{
    if (view->IsOpen())
        view->Paint(*this);
}

bool ProgressBox::Close()
{
    if (!view->IsOpen())
        return false;
    view->Close();
    text.clear();
    return true;
}

void ProgressBox::SetText(std::u16string_view value)
{
    size_t n = std::min(value.size(), kProgressTextUnits);
    // Never keep half of a surrogate pair.
    if (n < value.size() && n > 0 && value[n - 1] >= 0xD800 && value[n - 1] <= 0xDBFF)
        --n;
    text.assign(value.substr(0, n));
}

bool ProgressBox::IsCancelPoint(int32_t x, int32_t y)
{
    return x >= kProgressCancelFirst && x <= kProgressCancelLast && y >= kProgressCancelFirst &&
           y <= kProgressCancelLast;
}

YqPixelPoint ProgressBox::Placement(const YqPixelRect& owner, int32_t boxWidth, int32_t boxHeight)
{
    // Halving rounds towards minus infinity, also when the box is larger than its owner.
    const int64_t dx = (static_cast<int64_t>(owner.right) - owner.left - boxWidth + 1) >> 1;
    const int64_t dy = (static_cast<int64_t>(owner.bottom) - owner.top - boxHeight + 1) >> 1;
    // An owner from 100 to 500 and a box 151 wide give (400 - 151 + 1) >> 1 = 125, so the left
    // edge is 225.
    return {ClampToInt32(owner.left + dx), ClampToInt32(owner.top + dy)};
}

std::u16string ProgressBox::Label() const
{
    if (counterMode)
        return Digits(static_cast<int64_t>(step) * position);
    return Digits(percent) + u"%";
}

ProgressPaintPlan ProgressBox::Plan(int32_t clientWidth, int32_t clientHeight) const
{
    const int32_t w = clientWidth;
    const int32_t h = clientHeight;
    ProgressPaintPlan plan;
    plan.textAnchor = {w / 2, kTextTop};
    plan.frame = {kFrameInset, h - kFrameTopFromBottom, w - kFrameInset, h - kFrameInset};
    if (!counterMode && percent > 0) {
        int32_t right = w - kBarInset;
        // At 50 % of a client 323 wide the bar ends at 300 * 0.5 + 12 = 162. From 99 % it takes
        // the full width, which also holds percentages above 100 inside the frame.
        if (percent < kFullBarPercent)
            right = static_cast<int32_t>(std::trunc(static_cast<double>(w - kBarTravelInset) * percent / 100.0 + 0.5)) + kBarInset;
        plan.hasBar = true;
        plan.bar = {kBarInset, h - kBarTopFromBottom, right, h - kBarInset};
    }
    plan.labelAnchor = {w / 2, h - kLabelBaselineFromBottom};
    plan.label = Label();
    return plan;
}
