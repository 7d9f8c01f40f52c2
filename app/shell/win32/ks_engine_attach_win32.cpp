// On Windows loading Zorvik.dll has attached the engine.
#include "app/shell/ks_engine_attach.h"

void ksAttachEngine() {}
