#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSettings;
class QWidget;

// Remembers, for each user, the size of every task window and the widths of its grid columns, in
// the program's settings store under "Pencere/<user>/<window's objectName>". One object serves all
// the windows below the widget that holds it: a window asks its parents for it when it is shown
// (restore) and when it is hidden (save), so no window keeps sizes of its own.
//
//   new WindowMemory(&AppSettings::openStore, [&session] { return session.user.label; }, &mainWindow);
class WindowMemory : public QObject {
    Q_OBJECT

public:
    using StoreOpener = std::function<QSettings*()>; // a new store; the caller deletes it
    using CurrentUser = std::function<QString()>;

    WindowMemory(StoreOpener openStore, CurrentUser user, QWidget* holder);

    // Gives the window the size and column widths this user left it with; a window this user
    // never resized keeps its own. The size never exceeds the screen the window opens on.
    void restore(QWidget* window) const;
    void save(const QWidget* window) const;

    // The memory serving this window: held by the window or by one of its parents; none in a
    // window built on its own (as tests build them).
    static WindowMemory* of(const QWidget* window);

private:
    QString groupOf(const QWidget* window) const;

    StoreOpener m_openStore;
    CurrentUser m_user;
};
