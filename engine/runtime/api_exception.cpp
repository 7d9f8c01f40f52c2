// What an exception caught at the interface or in a window procedure leaves for the host.
#include "engine/runtime/api_exception.h"
#include "engine/runtime/api_state.h"

#include "include/zorvik.h"

#include <new>
#include <string_view>

void apiRecordException() noexcept
{
    ApiState& s = apiState();
    s.errorCode = CAD_ERR_INTERNAL;
    std::u16string_view text = u"Internal error";
    try {
        throw;
    } catch (const std::bad_alloc&) {
        text = u"Out of memory";
    } catch (...) {
    }
    // Without memory for the text, the code alone tells the host.
    try {
        s.customErrorText.assign(text);
    } catch (...) {
        s.customErrorText.clear();
    }
}
