// The late-bound exports and their stand-ins.
#include "app/shell/ks_late_exports.h"

#include "app/shell/common_utils.h"

namespace {

// Gives each engine export that may be absent a wrapper of its own. KsExport gets the address from
// ksFindEngineExport and casts it to a function type, whose parameters and calling convention must
// match the export's, as nothing checks them. A wrapper keeps the address in a function static, so
// the lookup runs once, at its first call.
template <typename Proc>
Proc KsExport(const char* name)
{
    return reinterpret_cast<Proc>(ksFindEngineExport(name));
}

using KsWndProc2 = int32_t(ZVCALL*)(ZVHANDLE, ZVHANDLE);
using KsProgressCreateProc = int32_t(ZVCALL*)(uintptr_t, int32_t, int32_t, const ZVCHAR*);
using KsTextProc = int32_t(ZVCALL*)(const ZVCHAR*);
using KsRangeProc = int32_t(ZVCALL*)(int32_t, int32_t);
using KsVoidProc = int32_t(ZVCALL*)();

} // namespace

int32_t ksWndSetProps(ZVHANDLE hZvWnd, ZVHANDLE hPropWnd)
{
    // A null result is kept as well: an export not found at the first call is not looked for
    // again.
    static const auto proc = KsExport<KsWndProc2>("zvWndSetProps");
    return proc ? proc(hZvWnd, hPropWnd) : 0;
}

void ksProgressCreate(uintptr_t owner, int32_t width, int32_t height, std::u16string_view title)
{
    static const auto proc = KsExport<KsProgressCreateProc>("zvProgressCreate");
    if (proc)
        proc(owner, width, height, cuStrToWChar(title).get());
}

void ksProgressSetText(std::u16string_view text)
{
    static const auto proc = KsExport<KsTextProc>("zvProgressSetText");
    if (proc)
        proc(cuStrToWChar(text).get());
}

void ksProgressStart(int32_t low, int32_t high)
{
    static const auto proc = KsExport<KsRangeProc>("zvProgressStart");
    if (proc)
        proc(low, high);
}

void ksProgressInc()
{
    static const auto proc = KsExport<KsVoidProc>("zvProgressInc");
    if (proc)
        proc();
}

void ksProgressDelete()
{
    static const auto proc = KsExport<KsVoidProc>("zvProgressDelete");
    if (proc)
        proc();
}
