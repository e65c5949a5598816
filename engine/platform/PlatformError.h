#pragma once
#include <stdexcept>

namespace eng {

// The window or its GL context could not be made. The message says what SDL reported; the
// caller shows it and exits with a non-zero code.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
