#pragma once
// The per-star passes of the draw lists spread over the processors: a range cut into slices that
// several threads take in turn.
#include <cstddef>
#include <functional>

// Calls work(first, last) for every slice of [0, count), `slice` items long (the last may be
// shorter), on up to eight threads, this one among them (only this one for fewer than four
// slices); returns when every slice is done. Slices run in no defined order, each exactly once.
// Fewer threads when they cannot be had.
void run_in_slices(size_t count, size_t slice, const std::function<void(size_t, size_t)>& work);
