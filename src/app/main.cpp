#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZEMU"));
    QApplication::setApplicationName(QStringLiteral("ZENTARO"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZENTARO"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
