// The drawing windows' database notices, subscribed once for the whole program as the engine's
// start subscribes them.
#include "engine/window/wnd_window.h"

namespace {
[[maybe_unused]] const bool windowNoticesSubscribed = (wndSubscribeDatabaseNotices(), true);
} // namespace
