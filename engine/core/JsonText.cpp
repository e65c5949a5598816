/*
 * Reads JSON by recursive descent straight from the caller's text, building each value in place in
 * the result. value() looks at one character and hands over to the object, array, string, literal
 * or number reader, and they share the cursor p, which only moves forward. Anything a reader does
 * not take throws NotFast through all levels; ParseJsonText catches it, drops the partial result
 * and gives the whole text to the library, which decides whether it is an error.
 */
#include "engine/core/JsonText.h"

#include "engine/core/Utf8Encode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

using Json = nlohmann::json;

// Thrown where the text leaves the fast path; the library's parser then reads it from the start.
struct NotFast {};

// Holds two pointers into the text and no copy, so the text must outlive the reader. Reads through
// p come after a check against end, since a string_view need not end in a null.
class FastReader {
public:
    explicit FastReader(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    void Document(Json& out) {
        skipSpace();
        value(out, 0);
        skipSpace();
        if (p != end) throw NotFast{};
    }

private:
    void skipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    void expect(const char* word, size_t n) {
        if (size_t(end - p) < n || std::memcmp(p, word, n) != 0) throw NotFast{};
        p += n;
    }

    // Expects p on the value's first character, with spaces already skipped. The depth limit
    // bounds the recursion, and so the stack used here: the outermost value has depth 0, and one
    // at depth 257 goes to the library.
    void value(Json& out, int depth) {
        if (p == end || depth > 256) throw NotFast{};
        switch (*p) {
            case '{': object(out, depth); return;
            case '[': array(out, depth); return;
            case '"': {
                // The empty string is made inside out first and then filled through a reference,
                // which saves building it elsewhere and moving it.
                out = Json(Json::value_t::string);
                string(out.get_ref<Json::string_t&>());
                return;
            }
            case 't': expect("true", 4); out = true; return;
            case 'f': expect("false", 5); out = false; return;
            case 'n': expect("null", 4); out = nullptr; return;
            default: number(out); return;
        }
    }

    void object(Json& out, int depth) {
        ++p;  // '{'
        out = Json(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        skipSpace();
        if (p != end && *p == '}') {
            ++p;
            return;
        }
        std::string key;
        for (;;) {
            skipSpace();
            // Also reached after a comma, so a trailing one, as in {"a":1,}, leaves p on the
            // closing brace and is refused here.
            if (p == end || *p != '"') throw NotFast{};
            key.clear();
            string(key);
            skipSpace();
            if (p == end || *p != ':') throw NotFast{};
            ++p;
            skipSpace();
            // A key seen before takes the later value, as the library's parser does.
            value(members[key], depth + 1);
            skipSpace();
            if (p == end) throw NotFast{};
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == '}') {
                ++p;
                return;
            }
            throw NotFast{};
        }
    }

    void array(Json& out, int depth) {
        ++p;  // '['
        out = Json(Json::value_t::array);
        auto& items = out.get_ref<Json::array_t&>();
        skipSpace();
        if (p != end && *p == ']') {
            ++p;
            return;
        }
        for (;;) {
            skipSpace();
            items.emplace_back();
            // The element is parsed where it will stay. Nested calls only grow their own
            // containers, so the reference from back() holds until the call returns. A trailing
            // comma, as in [1,], sends the closing bracket to number(), which refuses it.
            value(items.back(), depth + 1);
            skipSpace();
            if (p == end) throw NotFast{};
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == ']') {
                ++p;
                return;
            }
            throw NotFast{};
        }
    }

    // A string at p (its opening quote), appended to `out`; p ends after the closing quote.
    void string(std::string& out) {
        ++p;
        for (;;) {
            const char* run = p;
            while (p != end && *p != '"' && *p != '\\' && uint8_t(*p) >= 0x20 && uint8_t(*p) < 0x80) ++p;
            // Plain ASCII is appended a run at a time; only a quote, a backslash, a control
            // character or a non-ASCII byte ends the run. For a\nb the runs are a and b, with
            // escape() adding the newline between them.
            out.append(run, size_t(p - run));
            if (p == end) throw NotFast{};
            const uint8_t c = uint8_t(*p);
            if (c == '"') {
                ++p;
                return;
            }
            if (c == '\\') {
                escape(out);
                continue;
            }
            if (c < 0x20) throw NotFast{};
            utf8(out);
        }
    }

    void escape(std::string& out) {
        ++p;  // '\'
        if (p == end) throw NotFast{};
        const char c = *p++;
        switch (c) {
            case '"': out.push_back('"'); return;
            case '\\': out.push_back('\\'); return;
            case '/': out.push_back('/'); return;
            case 'b': out.push_back('\b'); return;
            case 'f': out.push_back('\f'); return;
            case 'n': out.push_back('\n'); return;
            case 'r': out.push_back('\r'); return;
            case 't': out.push_back('\t'); return;
            case 'u': break;
            default: throw NotFast{};
        }
        uint32_t cp = hex4();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u') throw NotFast{};
            p += 2;
            const uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) throw NotFast{};
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The checks around this keep lone surrogates away from AppendUtf8, which
            // must not be given one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            throw NotFast{};
        }
        AppendUtf8(out, cp);
    }

    uint32_t hex4() {
        if (end - p < 4) throw NotFast{};
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p++;
            v <<= 4;
            if (c >= '0' && c <= '9') v |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') v |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= uint32_t(c - 'A' + 10);
            else throw NotFast{};
        }
        return v;
    }

    // One well-formed UTF-8 sequence (the ranges the library accepts), copied as it stands.
    void utf8(std::string& out) {
        const uint8_t c = uint8_t(*p);
        int more = 0;
        // The narrowed range shuts out overlong forms (after E0 and F0), surrogates (ED) and
        // values above U+10FFFF (F4). Lead bytes C0 and C1 could only start overlong forms, so
        // they fall to the throw.
        uint8_t lo = 0x80, hi = 0xBF;  // range of the first continuation byte
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) more = 2;
        else if (c == 0xED) more = 2, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, hi = 0x8F;
        else throw NotFast{};
        // The sequence takes more + 1 bytes, so having exactly more bytes left is still one short.
        if (end - p <= more) throw NotFast{};
        for (int i = 1; i <= more; ++i) {
            const uint8_t b = uint8_t(p[i]);
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) throw NotFast{};
        }
        out.append(p, size_t(more + 1));
        p += more + 1;
    }

    // JSON's number grammar; integers become unsigned or signed 64-bit values, the rest doubles,
    // the kinds the library gives them.
    void number(Json& out) {
        const char* start = p;
        bool negative = false;
        if (p != end && *p == '-') {
            negative = true;
            ++p;
        }
        if (p == end) throw NotFast{};
        // A leading zero stands alone: for 012 the number ends after the 0, and the 1 left over
        // makes the caller throw.
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p != end && *p >= '0' && *p <= '9') ++p;
        } else {
            throw NotFast{};
        }
        // A fraction or an exponent makes a double whatever the value: 1.0 and 1e2 are doubles,
        // 100 is unsigned and -100 is signed.
        bool integer = true;
        if (p != end && *p == '.') {
            integer = false;
            ++p;
            if (p == end || *p < '0' || *p > '9') throw NotFast{};
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            integer = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || *p < '0' || *p > '9') throw NotFast{};
            while (p != end && *p >= '0' && *p <= '9') ++p;
        }
        if (integer && negative) {
            int64_t v = 0;
            auto r = std::from_chars(start, p, v);
            if (r.ec != std::errc() || r.ptr != p) throw NotFast{};
            out = Json(Json::number_integer_t(v));
            return;
        }
        if (integer) {
            uint64_t v = 0;
            auto r = std::from_chars(start, p, v);
            // 18446744073709551615 still fits; one more is out of range and goes to the library,
            // which stores such integers as doubles.
            if (r.ec != std::errc() || r.ptr != p) throw NotFast{};
            out = Json(Json::number_unsigned_t(v));
            return;
        }
        out = Json(Json::number_float_t(toDouble(start, p)));
    }

    // Correctly rounded, as the C library's strtod the library calls.
    static double toDouble(const char* from, const char* to) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        double v = 0.0;
        auto r = std::from_chars(from, to, v);
        if (r.ec != std::errc() || r.ptr != to) throw NotFast{};
        return v;
#else
        // A C++ library without floating-point from_chars (the browser build's).
        char buffer[64];
        const size_t n = size_t(to - from);
        // Leaves room for the terminating null that strtod needs, so numbers of up to 63
        // characters are converted here.
        if (n >= sizeof(buffer)) throw NotFast{};
        std::memcpy(buffer, from, n);
        buffer[n] = '\0';
        char* stop = nullptr;
        const double v = std::strtod(buffer, &stop);
        // Overflow gives infinity, and a locale with another decimal mark makes strtod stop early;
        // both go to the library.
        if (stop != buffer + n || !std::isfinite(v)) throw NotFast{};
        return v;
#endif
    }

    const char* p;
    const char* end;
};

}  // namespace

nlohmann::json ParseJsonText(std::string_view text) {
    Json out;
    try {
        FastReader(text).Document(out);
    } catch (const NotFast&) {
        return Json::parse(text);
    }
    return out;
}

}  // namespace eng
