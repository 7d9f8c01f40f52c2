// The program's one barrier around window procedures and actions: an error that escapes them is
// shown in a box and the program keeps running, instead of passing through the system's code.
#pragma once

#include "app/shell/ks_answers.h"

#include <stdexcept>
#include <string>
#include <string_view>

// The base of the program's own errors that carry a text for the user.
class EKsError : public std::runtime_error {
public:
    explicit EKsError(std::u16string text, const char* what = "Kelvaro error")
        : std::runtime_error(what), message(std::move(text))
    {
    }
    const std::u16string& Text() const { return message; }

private:
    std::u16string message;
};

// The text of the exception being handled (call it inside a catch block only): the program's own
// errors and the data layer's give their text, others what they say.
std::u16string ksErrorText();

// Shows the error being handled in a box over the owner (inside a catch block only).
void ksShowError(KsWindowRef owner, std::u16string_view caption);

// Runs body; an exception it throws is shown in a box and fallback is returned.
template <class R, class F> R ksBarrier(KsWindowRef owner, R fallback, F&& body)
{
    try {
        return body();
    } catch (...) {
        ksShowError(owner, u"Kelvaro");
        return fallback;
    }
}
