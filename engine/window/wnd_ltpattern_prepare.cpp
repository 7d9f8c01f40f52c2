// Preparing the linetypes of a drawing for one painting of a block.
#include "engine/window/wnd_window.h"

void ZvWindow::PrepareLinetypes(ZvDbDrawing* /*drawing*/, int32_t /*flag*/) {}
