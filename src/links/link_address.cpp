/*
 * Checks link addresses before they reach the browser and cleans titles and addresses for the
 * list. WebAddress parses leniently and keeps only http or https URLs with a host. CleanLinkText
 * blanks control characters, and the refusal message quotes the cleaned text.
 */
#include "links/link_address.h"

std::optional<QUrl> WebAddress(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    // A text without a scheme, such as a bare host name, parses with an empty scheme and is
    // refused.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString NotWebAddressMessage(QStringView text)
{
    return QStringLiteral("\"%1\" is not a web address. Only addresses that begin with http:// or https:// are "
                          "opened in the browser.")
        .arg(CleanLinkText(text));
}

QString CleanLinkText(QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        const bool control = ch.category() == QChar::Other_Control || ch == QChar::LineSeparator
                             || ch == QChar::ParagraphSeparator;
        clean += control ? QChar(u' ') : ch;
    }
    return clean.trimmed();
}
