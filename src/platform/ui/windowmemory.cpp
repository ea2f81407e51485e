#include "platform/ui/windowmemory.h"

#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace {

const QString kSize = QStringLiteral("Boyut");
const QString kColumns = QStringLiteral("Kolon%1"); // the window's n-th grid, from 1

// The column headers of the window's own grids, in the order the window built them; grids of
// the windows it owns (its dialogs) are theirs.
QList<QHeaderView*> headersOf(const QWidget* window)
{
    QList<QHeaderView*> headers;
    for (QHeaderView* h : window->findChildren<QHeaderView*>())
        if (h->orientation() == Qt::Horizontal && h->window() == window)
            headers << h;
    return headers;
}

} // namespace

WindowMemory::WindowMemory(StoreOpener openStore, CurrentUser user, QWidget* holder)
    : QObject(holder), m_openStore(std::move(openStore)), m_user(std::move(user))
{}

WindowMemory* WindowMemory::of(const QWidget* window)
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (auto* memory = w->findChild<WindowMemory*>(QString(), Qt::FindDirectChildrenOnly))
            return memory;
    return nullptr;
}

QString WindowMemory::groupOf(const QWidget* window) const
{
    // A user label or a window name holding a slash must not open a group of its own.
    const auto part = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    const QString name =
        window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
    return QStringLiteral("Pencere/%1/%2").arg(part(m_user()), part(name));
}

void WindowMemory::restore(QWidget* window) const
{
    const std::unique_ptr<QSettings> store(m_openStore());
    store->beginGroup(groupOf(window));
    QSize size = store->value(kSize).toSize();
    if (size.isValid()) {
        if (const QScreen* screen = window->screen())
            size = size.boundedTo(screen->availableSize());
        window->resize(size);
    }
    const QList<QHeaderView*> headers = headersOf(window);
    for (int g = 0; g < headers.size(); ++g) {
        QHeaderView* header = headers.at(g);
        const QVariantList widths = store->value(kColumns.arg(g + 1)).toList();
        // The grid shows other columns now than when it was kept: its own widths stand.
        if (widths.size() != header->count())
            continue;
        for (int c = 0; c < widths.size(); ++c)
            if (const int w = widths.at(c).toInt(); w > 0 && !header->isSectionHidden(c))
                header->resizeSection(c, w);
    }
}

void WindowMemory::save(const QWidget* window) const
{
    const std::unique_ptr<QSettings> store(m_openStore());
    store->beginGroup(groupOf(window));
    store->setValue(kSize,
                    window->isMaximized() || window->isFullScreen() ? window->normalGeometry().size() : window->size());
    const QList<QHeaderView*> headers = headersOf(window);
    for (int g = 0; g < headers.size(); ++g) {
        const QHeaderView* header = headers.at(g);
        if (header->count() == 0)
            continue;
        QVariantList widths;
        for (int c = 0; c < header->count(); ++c)
            widths << (header->isSectionHidden(c) ? 0 : header->sectionSize(c));
        store->setValue(kColumns.arg(g + 1), widths);
    }
}
