// The script library "Postprocessor": the global postprocessor's getters, the machine look-ups and
// the operations that re-aim, run and list, one script function per routine of the same name.
#pragma once

#include "app/cam/postprocessor.h"
#include "platform/scripter/sclibrary.h"
#include "platform/scripter/scobjects.h"

#include <string_view>

class TatPostprocessorLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    static std::u16string_view LibraryName() { return u"Postprocessor"; }
    void Init() override;
};

// A progress bar of the program as scripts hold it: a handle of the script engine's object table
// ("TProgressBar"). ppReset takes such handles only (or 0 for none).
class TapProgressBarObject final : public TScObject {
public:
    explicit TapProgressBarObject(IPpProgressBar* target) : bar(target) {}
    const char16_t* ScriptClassName() const override { return u"TProgressBar"; }
    IPpProgressBar* bar;
};
