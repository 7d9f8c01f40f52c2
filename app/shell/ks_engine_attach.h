// Makes the engine ready for use as loading Zorvik.dll does (its entity and command classes known,
// its folder set); once. On Windows the DLL's loader has done it and this does nothing.
#pragma once

void ksAttachEngine();
