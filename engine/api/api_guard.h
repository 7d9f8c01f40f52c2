// The one wrapper around the body of every export: no C++ exception crosses the interface. An
// exception becomes the export's failure value, error code CAD_ERR_INTERNAL and a text that says
// what went wrong.
#pragma once

#include "engine/runtime/api_exception.h"
#include "include/zorvik.h"

#include <type_traits>
#include <utility>

// Runs body and returns its result, or failure when it throws.
template <class Result, class Body>
Result apiGuard(Result failure, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        apiRecordException();
        return failure;
    }
}

// For exports without a result.
template <class Body>
void apiGuard(Body&& body) noexcept
{
    static_assert(std::is_void_v<std::invoke_result_t<Body>>, "an export with a result names its failure value");
    try {
        std::forward<Body>(body)();
    } catch (...) {
        apiRecordException();
    }
}
