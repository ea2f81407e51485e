#include "app/externalend.h"
#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/zentaroapplication.h"
#include "platform/ui/waitindicator.h"
#include "platform/ui/widgetmessages.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTimer>

namespace {

// Borderless, clipped to the ellipse of its area, with the title and the version line.
std::unique_ptr<QSplashScreen> makeSplash()
{
    QPixmap picture(420, 260);
    picture.fill(QColor(0x00, 0x79, 0x80));
    {
        QPainter p(&picture);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(24);
        f.setBold(true);
        p.setFont(f);
        p.drawText(picture.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("ZENTARO"));
        f.setPointSize(11);
        f.setBold(false);
        p.setFont(f);
        p.drawText(picture.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter,
                   QStringLiteral("Taşınır Kayıt ve Yönetim Sistemi\nVer:%1.%2")
                       .arg(MainWindowLogic::versionText(), MainWindowLogic::updateText()));
    }
    auto splash = std::make_unique<QSplashScreen>(picture);
    splash->setMask(QRegion(picture.rect(), QRegion::Ellipse));
    return splash;
}

} // namespace

int main(int argc, char* argv[])
{
    ZentaroApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZEMU"));
    QApplication::setApplicationName(QStringLiteral("ZENTARO"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);

    if (!app.loadQtTranslations()) // Qt's dialogs stay in English; nothing else depends on it
        qInfo("zentaro: Qt's Turkish translations (qtbase_tr.qm) not found");

    // SIGTERM, SIGINT and SIGHUP end the program as "&Program Sonu" would: every event loop (open
    // dialogs included) is left, then the main window closes, which rolls back the open work,
    // closes the connections and writes the settings.
    ExternalEnd externalEnd;
    QObject::connect(
        &externalEnd, &ExternalEnd::endRequested, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    // A display lost before the menu is up makes the platform call exit() from the splash's loop:
    // nothing is open yet, so the program just ends.
    ExternalEnd::armExitGuard([] {});

    WidgetMessages messages;
    app.setMessages(&messages);
    // A save waiting for a record another workstation holds keeps the windows painted.
    WaitIndicator::install();

    SingleInstance instance;
    if (instance.alreadyRunning()) {
        messages.show(SingleInstance::message());
        ExternalEnd::disarmExitGuard();
        return 1;
    }

    auto splash = makeSplash();
    splash->show();
    app.processEvents();

    MainWindow menu(messages);
    // The menu tried the first connection: the program's own end closes it in order.
    externalEnd.claimSignals();
    // From here a lost display ends as above, without touching the windows whose display is gone.
    ExternalEnd::armExitGuard([&menu] { menu.endWithoutDisplay(); });
    menu.setArguments(app.arguments().mid(1));
    // The splash closes once the menu is up: finish() on a window not yet shown would wait for it.
    menu.show();
    splash->close();
    splash.reset();

    // Used by the end-to-end test: leave through the menu command once the window is up.
    if (qEnvironmentVariableIsSet("ZENTARO_END_AFTER_START")) {
        QTimer::singleShot(500, &menu, [&menu] {
            if (QAction* end = menu.action(QStringLiteral("&Program Sonu")))
                end->trigger();
        });
    }
    const int code = app.exec();
    ExternalEnd::disarmExitGuard();
    if (externalEnd.receivedSignal() != 0) {
        menu.endProgram();
        return 0;
    }
    return code;
}
