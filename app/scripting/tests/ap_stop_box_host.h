// The runner's Stop box as a test sees it: every poll moves the clock on by a second, so the box
// shows at the first poll, and Stop counts as pressed once it shows; the titles it showed are kept.
#pragma once

#include "app/shell/ks_script_run.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class ApStopPressingHost final : public IKsScriptRunHost {
public:
    ApStopPressingHost() { ksSetScriptRunHost(this); }
    ~ApStopPressingHost() override { ksSetScriptRunHost(nullptr); }
    ApStopPressingHost(const ApStopPressingHost&) = delete;
    ApStopPressingHost& operator=(const ApStopPressingHost&) = delete;
    std::chrono::steady_clock::time_point Now() const override { return clock; }
    bool ProcessMessages() override
    {
        clock += std::chrono::milliseconds(1000);
        return true;
    }
    void ShowStopBox(std::u16string_view title) override { titles.emplace_back(title); }
    bool StopPressed() const override { return true; }
    void HideStopBox() override {}

    std::chrono::steady_clock::time_point clock{};
    std::vector<std::u16string> titles;
};
