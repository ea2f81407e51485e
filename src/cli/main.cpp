/*
 * Passes the arguments, minus the program name, and the standard streams to runCli; its result
 * becomes the exit code.
 */
#include "cli/clicommands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    QStringList args = app.arguments();
    args.removeFirst();
    return runCli(args, out, err, in);
}
