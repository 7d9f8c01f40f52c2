// A printer that records: its capabilities are set by hand, each document call is logged, a page
// is a recording canvas, and a call can be made to fail at a chosen document.
#pragma once

#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_print.h"

#include <memory>
#include <string>
#include <vector>

class WndRecordingPrinter final : public WndPrinter {
public:
    explicit WndRecordingPrinter(const WndDeviceCaps& deviceCaps) : caps(deviceCaps) {}

    WndDeviceCaps Caps() const override { return caps; }
    int32_t StartDoc(std::u16string_view name) override;
    int32_t StartPage() override;
    int32_t EndPage() override;
    int32_t EndDoc() override;
    void AbortDoc() override;
    WndCanvas* PageCanvas() override { return pageOpen ? pages.back().get() : nullptr; }
    WndNativeHandle NativeDc() const override { return nullptr; }

    WndDeviceCaps caps;
    // The calls in order: "doc:<name>", "page", "endpage", "enddoc", "abort".
    std::vector<std::u16string> calls;
    std::vector<std::unique_ptr<WndRecordingCanvas>> pages;
    // The 1-based document whose StartDoc or StartPage fails; 0 for none.
    int32_t failDocAt = 0;
    int32_t failPageAt = 0;
    int32_t docs = 0;
    bool docOpen = false;

private:
    bool pageOpen = false;
};
