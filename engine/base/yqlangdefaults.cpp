// Installing the built-in English texts in the language table.
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"

void yqLangAddDefaults()
{
    yqLangClear();
    for (const YqTextPair& pair : yqEnglishTexts())
        yqLangAdd(pair.key, pair.text);
    if (void (*const hook)() = langState().addStrHook)
        hook();
}
