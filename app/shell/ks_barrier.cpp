// The barrier's error texts and box.
#include "app/shell/ks_barrier.h"

#include "platform/dataset/dsvalue.h"

#include <new>

std::u16string ksErrorText()
{
    try {
        throw;
    } catch (const EKsError& e) {
        return e.Text();
    } catch (const EDsError& e) {
        return e.Text();
    } catch (const std::bad_alloc&) {
        return u"Out of memory.";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        return std::u16string(what.begin(), what.end());
    } catch (...) {
        return u"An unknown error occurred.";
    }
}

void ksShowError(KsWindowRef owner, std::u16string_view caption)
{
    const std::u16string text = ksErrorText();
    try {
        ksMessageBox(owner, text, caption, kKsMbOk | kKsMbIconError);
    } catch (...) {
        // The box itself failed (no memory for it): nothing more can be said.
    }
}
