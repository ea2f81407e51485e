// Errors that no window handles are shown with their class and message, and the program goes on.
#include "app/zentaroapplication.h"
#include "platform/ui/messages.h"

#include <QEvent>
#include <QTest>
#include <stdexcept>

namespace {
class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("disk dolu");
        return QObject::event(e);
    }
};
} // namespace

int main(int argc, char* argv[])
{
    ZentaroApplication app(argc, argv);
    ScriptedMessages messages;
    app.setMessages(&messages);
    Throwing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The loop goes on after the error.
    bool later = false;
    QMetaObject::invokeMethod(
        &app, [&later] { later = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    const QStringList expected{QStringLiteral("BİR HATA OLUŞTU:std::runtime_error\ndisk dolu")};
    if (messages.shown != expected || !later) {
        fprintf(stderr, "FAIL: shown %s\n", qPrintable(messages.shown.join(QLatin1String(" | "))));
        return 1;
    }
    printf("PASS: error shown and the loop went on\n");
    return 0;
}
