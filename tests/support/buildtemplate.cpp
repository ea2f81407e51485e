// Rebuilds the test database template; CTest runs it before every other test.
#include "support/testdatabase.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString error;
    const QString path = TestDatabase::templatePath(&error, true);
    if (path.isEmpty()) {
        fprintf(stderr, "cannot build the test database template: %s\n", qPrintable(error));
        return 1;
    }
    printf("%s\n", qPrintable(path));
    return 0;
}
