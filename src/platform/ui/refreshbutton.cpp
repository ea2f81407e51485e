/*
 * Gives the caption and key of the refresh command, moving both from F5 to F9 when the window uses
 * F5 for saving.
 */
#include "platform/ui/refreshbutton.h"

namespace RefreshButton {

QString caption(bool f5Saves)
{
    return f5Saves ? QStringLiteral("F9-Yenile") : QStringLiteral("F5-Yenile");
}

QKeySequence key(bool f5Saves)
{
    return QKeySequence(f5Saves ? Qt::Key_F9 : Qt::Key_F5);
}

QString toolTip()
{
    return QStringLiteral("Listeyi veritabanından yeniden okur; diğer bilgisayarlarda kaydedilenler de görünür.");
}

} // namespace RefreshButton
