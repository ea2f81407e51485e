#pragma once

#include <QUrl>

// Hands an address to the desktop: a web address to the browser, a "mailto:" link to the mail
// program. Tests put a recorder in its place.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop has nothing to open it with.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's own handlers.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
