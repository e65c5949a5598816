#pragma once
#include <string>
#include <string_view>

namespace eng {

// UTF-8 to code points; malformed bytes become U+FFFD each, so bad text still shows where it breaks.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace eng
