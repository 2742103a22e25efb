/*
 * Checks the two link helpers on typed text. WebAddress accepts only the http and https cases
 * here, trims the ends, lowercases the scheme and host, and percent-encodes spaces.
 * NotWebAddressMessage quotes the refused text. CleanLinkText turns control characters into spaces
 * and then trims the ends.
 */
#include "links/link_address.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkAddress, OnlyWebAddressesGoToTheBrowser)
{
    struct Case {
        const char* typed;
        const char* opened;  // nullptr: refused
    };
    // The third case shows the scheme and host folded to lower case, and the space in the path
    // encoded as %20.
    const Case cases[] = {
        {"https://www.irs.gov/", "https://www.irs.gov/"},
        {"  http://example.com/rates?year=2024  ", "http://example.com/rates?year=2024"},
        {"HTTPS://Example.com/a b", "https://example.com/a%20b"},
        // Not web pages: the desktop would open a file or run a script.
        {"file:///etc/passwd", nullptr},
        {"/home/user/.bashrc", nullptr},
        {"~/Documents/taxes.ods", nullptr},
        {"javascript:alert(1)", nullptr},
        {"JavaScript:alert(1)", nullptr},
        {"ftp://ftp.example.com/", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"www.irs.gov", nullptr},
        {"http://", nullptr},
        {"http:///etc/passwd", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = WebAddress(QString::fromLatin1(c.typed));
        if (c.opened) {
            ASSERT_TRUE(url.has_value()) << c.typed;
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened)) << c.typed;
        } else {
            EXPECT_FALSE(url.has_value()) << c.typed;
        }
    }
    EXPECT_TRUE(NotWebAddressMessage(u"file:///etc/passwd").contains(QStringLiteral("\"file:///etc/passwd\" is not")));
}

TEST(LinkAddress, ControlCharactersLeaveTitles)
{
    // Each control character becomes one space, then the ends are trimmed. The CR LF pair leaves
    // two spaces between "guide" and "2024", and the escape byte's following text stays.
    EXPECT_EQ(CleanLinkText(u"  Tax\tguide\r\n2024\x1b[31m "), QStringLiteral("Tax guide  2024 [31m"));
    // Line separators count as control text too. The trailing one becomes a space that trimming
    // then removes.
    EXPECT_EQ(CleanLinkText(u"Fed\u2028Reserve\u0085"), QStringLiteral("Fed Reserve"));
    EXPECT_EQ(CleanLinkText(u"Caf\u00e9 & Co"), QStringLiteral("Caf\u00e9 & Co"));
}

}  // namespace
