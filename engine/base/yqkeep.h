// A value kept at the start of a scope and put back at its end, however the scope is left.
#pragma once

#include <utility>

template <class T>
class YqKeep {
public:
    explicit YqKeep(T& keptField) : field(keptField), saved(keptField) {}
    // Keeps the value and sets the one given for the scope.
    YqKeep(T& keptField, T value) : field(keptField), saved(keptField) { field = std::move(value); }
    ~YqKeep() { field = std::move(saved); }
    YqKeep(const YqKeep&) = delete;
    YqKeep& operator=(const YqKeep&) = delete;

    // The value the field had before the scope.
    const T& Saved() const { return saved; }

private:
    T& field;
    T saved;
};
