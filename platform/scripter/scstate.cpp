// The process-wide state of the script engine. The run-time library is the first registered
// library, loaded by every engine object without a uses clause.
#include "platform/scripter/scstate.h"

#include "platform/scripter/scrtl.h"

namespace {

ScripterState MakeState()
{
    ScripterState s;
    s.libraries.push_back(
        {std::u16string(TatRtlLibrary::LibraryName()),
         [](TatScripter& owner) { return std::unique_ptr<TatScripterLibrary>(new TatRtlLibrary(owner)); },
         false});
    return s;
}

}  // namespace

ScripterState& scripterState()
{
    static ScripterState state = MakeState();
    return state;
}

char16_t ScDecimalSeparator()
{
    return scripterState().decimalSeparator;
}

void ScSetDecimalSeparator(char16_t separator)
{
    scripterState().decimalSeparator = separator;
}

void ScSetMessageSeam(TScMessageSeam* seam)
{
    scripterState().messages = seam;
}
