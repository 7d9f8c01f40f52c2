/* For hosts' native tests, which link the engine's libraries instead of loading Zorvik.dll: the
   attach work that the DLL's entry does when the system loads it (names, folders, default files).
   Not part of the DLL's interface. */
#pragma once

#ifdef __cplusplus
#include <string_view>

void apiAttach(void* module, std::u16string_view engineFolder, std::u16string_view versionText);
#endif
