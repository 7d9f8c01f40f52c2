// Pieces of the run-time library kept in their own files, and the helpers they share: the text
// size bound and the stop polling of routines whose cost grows with their input.
#pragma once

#include "platform/scripter/sclibrary.h"

#include <cstddef>
#include <string>
#include <string_view>

class TatScripter;

// Fails with the engine's error for a real operation without a result (NaN, infinity).
[[noreturn]] void ScInvalidFloat();

// Fails with the engine's error when a text of `units` code units would pass the size bound.
void ScCheckTextSize(size_t units);
// Texts and lists that Format, Insert and similar routines build check with this.
void ScCheckTextSize(size_t a, size_t b);

// Counts work done by a library routine and ends the script, when a stop was requested, every
// few thousand units of it.
class TScStopPoll {
public:
    explicit TScStopPoll(const TatScripter& engine) : scripter(engine) {}
    void Tick(size_t units = 1)
    {
        done += units;
        if (done >= kPollEvery) {
            done = 0;
            Check();
        }
    }
    void Check() const;

private:
    static constexpr size_t kPollEvery = 1u << 16;
    const TatScripter& scripter;
    size_t done = 0;
};

// Position of the first `needle` in `hay` at or after `from`, in time linear in both (a
// Knuth-Morris-Pratt search); npos when absent. An empty needle is never found.
size_t ScFindText(std::u16string_view hay, std::u16string_view needle, size_t from, TScStopPoll& poll);

// Letter case of Latin-1, Latin Extended-A, Greek and Cyrillic letters, without a locale.
char16_t ScUpperChar(char16_t c);
char16_t ScLowerChar(char16_t c);

// A maths routine of one real: its wrapper, and the plain function that calls skip the wrapper for.
TatMethod& ScDefineRealFunction(TatClass& c, std::u16string_view name, double (*f)(double));

void ScDefineTextRoutines(TatClass& c);
void ScDefineMathsRoutines(TatClass& c);
void ScDefineDateRoutines(TatClass& c);
