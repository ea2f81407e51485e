/*
 * Each object pushes an application override cursor and pops it when destroyed; NormalCursor
 * pushes its arrow only over an existing override, and pops only then.
 */
#include "platform/ui/busycursor.h"

#include <QApplication>
#include <QCursor>

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor() : m_pushed(QApplication::overrideCursor() != nullptr)
{
    if (m_pushed)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor()
{
    if (m_pushed)
        QApplication::restoreOverrideCursor();
}
