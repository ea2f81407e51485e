#pragma once

#include <QStringList>
#include <QTextStream>

// The headless commands of zentaro-cli. Returns the process exit code.
//   create-db --year YYYY [--folder DIR] [--server HOST[:PORT]] [--service-password PW]
//   demo --size demo|large [--year YYYY] [--folder DIR] [--server HOST[:PORT]] [--seed N]
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
