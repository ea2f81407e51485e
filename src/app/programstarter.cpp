/*
 * Launches the program detached through QProcess; returns false when it cannot start.
 */
#include "app/programstarter.h"

#include <QProcess>

bool DetachedProgramStarter::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}
