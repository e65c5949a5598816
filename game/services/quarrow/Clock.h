#pragma once

namespace quarrow {

// The layer's two clocks. Delays between advertisements use the monotonic one, which no change
// of the device's date moves; the wall clock is only for dates. Tests replace either.
struct Clock {
    using Source = double (*)();
    static double Monotonic();  // seconds since an arbitrary start
    static double Wall();       // seconds since 1970
    static inline Source monotonicSource = nullptr;  // nullptr: the steady clock
    static inline Source wallSource = nullptr;       // nullptr: the system clock
};

}  // namespace quarrow
