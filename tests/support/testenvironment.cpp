/*
 * Gives each test process one temporary folder, made on first use and removed at exit. Qt's
 * user-scope settings, INI and native alike, point at that folder, and standard paths switch to
 * test mode.
 */
#include "support/testenvironment.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace TestEnvironment {

namespace {
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

void init()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder().path());
}

QString settingsFolder()
{
    return folder().path();
}

} // namespace TestEnvironment
