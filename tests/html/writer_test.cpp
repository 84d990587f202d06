// The page's escapes on the texts that could break out of them: markup,
// quotes, a script's end inside JSON, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include "html/writer.h"

namespace {

std::string asText(std::string_view text) {
    HtmlWriter out{nullptr, {}, 0};
    html_Text(out, text);
    return out.buffer;
}

std::string asJson(std::string_view text) {
    HtmlWriter out{nullptr, {}, 0};
    html_JsonString(out, text);
    return out.buffer;
}

struct Case {
    std::string_view input, text, json;
};

TEST(HtmlWriter, EscapesOutsideTextForEachPlace) {
    const Case cases[] = {
        {"<img src=x onerror=\"window.__x=1\">&\"'", "&lt;img src=x onerror=&quot;window.__x=1&quot;&gt;&amp;&quot;&#39;",
         "\"\\u003cimg src=x onerror=\\\"window.__x=1\\\"\\u003e\\u0026\\\"'\""},
        {"</script><!--", "&lt;/script&gt;&lt;!--", "\"\\u003c/script\\u003e\\u003c!--\""},
        {"C:\\ゲーム\n", "C:\\ゲーム\n", "\"C:\\\\ゲーム\\u000a\""},
        // A stray byte, a cut sequence, an overlong "/" and a surrogate each become U+FFFD.
        {"a\xFF" "b\xE3\x81", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF0\x9F\x8F\x86", "\xF0\x9F\x8F\x86", "\"\xF0\x9F\x8F\x86\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asText(c.input), c.text) << c.input;
        EXPECT_EQ(asJson(c.input), c.json) << c.input;
    }
}

TEST(HtmlWriter, KeepsTheFirstFailedWriteAndWritesNoMore) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    HtmlWriter out{full, {}, 0};
    html_Raw(out, "<p>");
    EXPECT_FALSE(html_Flush(out));
    EXPECT_EQ(out.error, ENOSPC);
    html_Raw(out, "more");
    EXPECT_FALSE(html_Flush(out));
    EXPECT_TRUE(out.buffer.empty());
    std::fclose(full);
}

}  // namespace
