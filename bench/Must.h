#pragma once

#include "base/Result.h"

#include <cstdio>
#include <cstdlib>

namespace orvane::bench {

// A fixture that cannot be written or read makes every figure after it meaningless: stop there.
template <class T>
void must(const Result<T>& result)
{
    if (!result) {
        std::fprintf(stderr, "benchmark fixture failed: %s\n", qPrintable(result.error()));
        std::abort();
    }
}

} // namespace orvane::bench
