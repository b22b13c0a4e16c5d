/*
 * Parses the address strictly and drops it silently unless its scheme is on the short list.
 */
#include "ui/weblink.h"

#include <QDesktopServices>
#include <QUrl>

void OpenWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // QUrl lowercases the scheme, so "HTTPS:" passes as well.
    if (url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))) {
        QDesktopServices::openUrl(url);
    }
}
