#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// The addresses of the links book go to the browser only when they are web
// addresses: http or https with a host. A local path, a "file:" address or
// a "javascript:" address would make the desktop open or run something
// other than a web page, so they are refused.

// The address as the URL to open, or nothing when it is no web address.
// Blanks around the address are ignored.
std::optional<QUrl> WebAddress(QStringView text);

// The message for an address that WebAddress refuses.
QString NotWebAddressMessage(QStringView text);

// A title or address as the list keeps it: control characters (tabs, line
// breaks, escapes) become blanks and blanks around it are dropped.
QString CleanLinkText(QStringView text);
