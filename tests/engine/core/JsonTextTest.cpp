/*
 * Holds eng::ParseJsonText to the behaviour of nlohmann's own parser by giving both the same text.
 * Shipped assets and a table of edge cases go through expectSame, which walks the two results
 * together. Broken text must make both throw, with equal messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "engine/core/JsonText.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The same value and the same kind of every number as the library's own parser (a template field
// read as unsigned, signed or float behaves differently in the codecs).
void expectSame(const Json& a, const Json& b, const std::string& where) {
    // Checked first because the library's == treats 1 and 1.0 as equal. A failed ASSERT leaves
    // only this call, so the caller goes on with the sibling values; `where` grows into a path
    // such as file/items/0 that names the spot.
    ASSERT_EQ(a.type(), b.type()) << where;
    switch (a.type()) {
        case Json::value_t::object: {
            ASSERT_EQ(a.size(), b.size()) << where;
            // Objects are kept sorted by key, so equal objects can be walked in step whatever the
            // order in the text.
            for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
                ASSERT_EQ(it.key(), jt.key()) << where;
                expectSame(*it, *jt, where + "/" + it.key());
            }
            break;
        }
        case Json::value_t::array:
            ASSERT_EQ(a.size(), b.size()) << where;
            for (size_t i = 0; i < a.size(); ++i) expectSame(a[i], b[i], where + "/" + std::to_string(i));
            break;
        case Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            // Compares bits, not values: == would accept 0.0 for -0.0, and a result off in the
            // last digit has to fail too.
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << where << ": " << x << " vs " << y;
            break;
        }
        default:
            EXPECT_EQ(a, b) << where;
    }
}

TEST(JsonText, ReadsEveryShippedJsonFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(SH_SOURCE_DIR) / "assets")) {
        if (e.path().extension() != ".json" && e.path().extension() != ".gltf") continue;
        std::ifstream f(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        expectSame(eng::ParseJsonText(text), Json::parse(text), e.path().string());
        ++files;
    }
    // Without this the test would pass on an assets folder with nothing in it.
    EXPECT_GT(files, 300);
}

TEST(JsonText, ValuesAndEdgeCasesMatchTheLibrary) {
    // Several cases sit at a limit: 18446744073709551615 is the largest unsigned 64-bit number and
    // the next one has to become a float, as does the one below -9223372036854775808. 1e-320 is a
    // subnormal double, and a repeated key keeps its last value.
    const char* cases[] = {
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "0.5", "-0.0", "1e3", "1E-3", "2.5e+2", "0.1", "3.141592653589793238462643",
        "1e-320", "true", "false", "null", "\"\"", "[]", "{}", " \t\r\n[ 1 , 2 ]\n",
        R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u4e2d\ud83d\ude00")", "\"\xe4\xb8\xad\xe6\x96\x87\"",
        "\"\xf0\x9f\x98\x80\"", R"({"a":1,"a":2})", R"({"b":[1,{"c":null}],"a":{"x":-1.5}})",
        R"([[[[[[[[[[]]]]]]]]]])",
    };
    for (const char* text : cases) expectSame(eng::ParseJsonText(text), Json::parse(text), text);
}

// Text that is not JSON (or a number past the range of a double) fails with the library's own
// error, which names where it broke.
TEST(JsonText, BrokenTextFailsWithTheLibrarysError) {
    const char* cases[] = {
        "", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "01", "1.", ".5", "-", "1e", "tru", "nul", "[1 2]", "\"abc",
        "\"a\x01\"", "\"\\x\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\u12\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
        "\"\xf5\x80\x80\x80\"", "\"\xe4\xb8\"", "1e999", "[1] x", "// c\n1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::string expected;
        // Checks the table itself as well: a text that the library accepts is reported here and
        // then skipped, as there is no message to compare with.
        try {
            const Json j = Json::parse(text);
            ADD_FAILURE() << "the library reads it as " << j.dump();
        } catch (const Json::exception& e) {
            expected = e.what();
        }
        if (expected.empty()) continue;
        try {
            const Json j = eng::ParseJsonText(text);
            ADD_FAILURE() << "read without an error as " << j.dump();
        } catch (const Json::exception& e) {
            // The whole message is compared, so the position and the wording must agree, not just
            // the fact that it failed.
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

}  // namespace
