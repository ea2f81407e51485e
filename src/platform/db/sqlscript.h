#pragma once

#include <QString>
#include <QStringList>

// Splits an SQL script into statements: "--" comments dropped, statements end with ";".
// Quoted text may hold ";" and "--".
QStringList splitSqlScript(const QString& script);
