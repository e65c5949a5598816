#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace eng {

// Parses JSON text into exactly the value nlohmann::json::parse gives (the same number kinds, the
// last of duplicate keys, the same strings), in about a third of the time: content loading reads
// megabytes of templates at every start, and the library's reader spends most of its time
// copying every character of the text, spaces included, into its token buffers. Text this reader
// does not take on the fast path (a syntax error, a byte-order mark, a number out of range ...)
// goes to nlohmann::json::parse, so errors throw the library's own parse_error with its message.
nlohmann::json ParseJsonText(std::string_view text);

}  // namespace eng
