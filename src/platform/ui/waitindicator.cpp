/*
 * Registers a handler with TransactionParameters that sets the wait cursor when a lock wait
 * begins, repaints visible top-level windows on each retry, and restores the cursor when the wait
 * ends.
 */
#include "platform/ui/waitindicator.h"

#include "platform/db/transactionparameters.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace {

// A window painted during a wait must not start another round of painting.
bool g_painting = false;

void paintWindows()
{
    if (g_painting)
        return;
    g_painting = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    g_painting = false;
}

void onWait(TransactionParameters::Wait stage)
{
    switch (stage) {
    case TransactionParameters::Wait::Begins:
        // setOverrideCursor stacks, so each Begins must be matched by exactly one Ends, which
        // restores it.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        paintWindows();
        break;
    case TransactionParameters::Wait::GoesOn:
        paintWindows();
        break;
    case TransactionParameters::Wait::Ends:
        QApplication::restoreOverrideCursor();
        break;
    }
}

} // namespace

namespace WaitIndicator {

void install()
{
    TransactionParameters::setWaitHandler(onWait);
}

void uninstall()
{
    TransactionParameters::setWaitHandler({});
}

} // namespace WaitIndicator
