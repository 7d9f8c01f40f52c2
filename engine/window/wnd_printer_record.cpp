// The recording printer.
#include "engine/window/wnd_printer_record.h"

int32_t WndRecordingPrinter::StartDoc(std::u16string_view name)
{
    // Counting comes before the failure test, which makes failDocAt 1-based. A failing start is
    // still counted and logged but opens no document.
    ++docs;
    calls.push_back(u"doc:" + std::u16string(name));
    if (docs == failDocAt)
        return -1;
    docOpen = true;
    return docs;
}

int32_t WndRecordingPrinter::StartPage()
{
    calls.emplace_back(u"page");
    // Every page of the chosen document fails, not just its first.
    if (!docOpen || docs == failPageAt)
        return 0;
    // Pages stay in the list after EndPage, so their recordings can still be read.
    pages.push_back(std::make_unique<WndRecordingCanvas>(caps.horzRes, caps.vertRes));
    pageOpen = true;
    return 1;
}

int32_t WndRecordingPrinter::EndPage()
{
    calls.emplace_back(u"endpage");
    const bool was = pageOpen;
    pageOpen = false;
    return was ? 1 : 0;
}

int32_t WndRecordingPrinter::EndDoc()
{
    calls.emplace_back(u"enddoc");
    const bool was = docOpen;
    docOpen = false;
    return was ? 1 : 0;
}

void WndRecordingPrinter::AbortDoc()
{
    calls.emplace_back(u"abort");
    docOpen = false;
    pageOpen = false;
}
