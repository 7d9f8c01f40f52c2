// The drawing browser natively: there is no window.
#include "app/cam/fdrawing_browser.h"

KsWindowRef dbCreateBrowserWindow(KsWindowRef)
{
    return 0;
}

void dbShowBrowserWindow() {}
void dbDestroyBrowserWindow() {}
