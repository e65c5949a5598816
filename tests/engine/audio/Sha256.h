#pragma once
#include <string>
#include <string_view>

// SHA-256 of a byte string as 64 lower-case hex digits, to check committed generated files
// against the manifests their generators write.
std::string Sha256Hex(std::string_view bytes);
