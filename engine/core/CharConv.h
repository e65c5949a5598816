#pragma once
// Float <-> text in the shortest form that reads back to the same value. The browser build's C++
// library has the integer forms of <charconv> but not the floating-point ones; there the same
// results come from printf/strtod, tried from the shortest precision up.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    char buf[64];
    int n = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, std::errc()};
}

template <class T>
inline std::from_chars_result FromChars(const char* first, const char* last, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        std::string text(first, last);
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        out = T(v);
        return {first + (end - text.c_str()), std::errc()};
    } else {
        return std::from_chars(first, last, out);
    }
}
#else
inline std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }

template <class T>
inline std::from_chars_result FromChars(const char* first, const char* last, T& out) {
    return std::from_chars(first, last, out);
}
#endif

}  // namespace eng
