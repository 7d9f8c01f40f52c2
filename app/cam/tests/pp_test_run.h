// A stand-in run for the postprocessor's tests: it prints the program's name, so a test sees which
// job ran, and a progress bar that counts what it is told.
#pragma once

#include "app/cam/cam_output.h"
#include "app/cam/postprocessor.h"

inline void PrintingRun(TPostProcessor& job, IPpProgressBar* bar)
{
    if (bar) bar->ResetBar();
    CAM_PrintLine(u"%" + job.fProgramName, u"");
    if (bar) bar->StepBar();
}

struct CountingBar final : IPpProgressBar {
    void ResetBar() override { ++resets; }
    void StepBar() override { ++steps; }
    int resets = 0;
    int steps = 0;
};
