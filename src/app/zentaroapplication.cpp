/*
 * Implements the application object. notify wraps each event delivery in a try block and turns an
 * escaping exception into one error text. That text is shown through the Messages set with
 * setMessages, or written as a Qt warning while none is set. loadQtTranslations swaps Qt's own
 * Turkish translator in, keeping at most one installed.
 */
#include "app/zentaroapplication.h"

#include "platform/ui/messages.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {
// Demangles with the Itanium ABI call. The unique_ptr frees the malloc'd buffer with std::free. A
// failed demangle (nonzero status or null result) falls back to the raw mangled name.
QString className(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}
} // namespace

ZentaroApplication::ZentaroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZentaroApplication::loadQtTranslations(const QString& folder)
{
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(this);
    // If loading or installing fails, only the new translator is deleted; the one installed
    // earlier stays in place.
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          dir) ||
        !installTranslator(translator)) {
        delete translator;
        return false;
    }
    // The old translator is removed only after the new one is installed, so Qt's texts never drop
    // back to English between the two steps.
    if (m_qtTranslator) {
        removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
    }
    m_qtTranslator = translator;
    return true;
}

QString ZentaroApplication::errorText(const QString& name, const QString& message)
{
    return QStringLiteral("BİR HATA OLUŞTU:") + name + QLatin1Char('\n') + message;
}

bool ZentaroApplication::notify(QObject* receiver, QEvent* event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        text = errorText(className(typeid(e)), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        text = errorText(QStringLiteral("unknown"), QString());
    }
    // After a caught exception, the event is reported as not handled (false), and the event loop
    // goes on.
    if (m_messages)
        m_messages->show(text);
    else
        qWarning("%s", qPrintable(text));
    return false;
}
