#pragma once

#include <QStringList>
#include <QTextStream>

// The headless commands of zentaro-cli. Returns the process exit code.
//   create-db --year YYYY [--folder DIR] [--server HOST[:PORT] [--db-user NAME]] [--service-password PW]
//       (on a server the program user's password on stdin or in ZENTARO_DBUSER_PASSWORD)
//   grant --year YYYY --server HOST[:PORT] [--folder DIR] [--db-user NAME]
//   demo --size demo|large [--year YYYY] [--folder DIR] [--server HOST[:PORT]] [--seed N]
//   set-password --year YYYY [--folder DIR] [--server HOST[:PORT]] [--user NAME]   (password on stdin)
//   year-end --year YYYY [--folder DIR] [--server HOST[:PORT]]
//       carries YYYY into YYYY+1 (making YYYY+1's database when missing) and proves the result
//   check --year YYYY [--folder DIR] [--server HOST[:PORT]] [--repair-generators]
//       the file check; exit 1 when it found something
//   backup --year YYYY [--folder DIR] [--server HOST[:PORT]] --to FILE
//   restore --from FILE --year YYYY [--folder DIR] [--server HOST[:PORT]] [--replace]
//   --help
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in);
// The same with nothing on standard input.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);
