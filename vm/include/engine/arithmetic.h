// The operations in which Java's rules differ from those of C++.
#pragma once

#include <cstdint>

// Java's %: the result has the sign of the dividend.
double xeDrem(double dividend, double divisor);

// Truncate towards zero. NaN gives 0, and a value out of range the nearest limit.
int32_t xeF2I(float value);
int32_t xeD2I(double value);
int64_t xeF2L(float value);
int64_t xeD2L(double value);

// Unlike lshl this does not mask the count: 64 or more gives 0.
uint64_t xeLongShl(uint32_t low, uint32_t high, uint32_t count);
