/*
 * Line edit for dd.MM.yyyy dates. The input mask shapes the typing, date() and value() parse the
 * text, and accept() is the one check that shows the invalid-date message, reveals the field and
 * selects its text. event() runs accept() on Return, Enter, Tab and Backtab and swallows the key
 * when accept() refuses, so the focus stays put.
 */
#include "platform/ui/datefield.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/fieldfocus.h"
#include "platform/ui/messages.h"

#include <QKeyEvent>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy");
} // namespace

const QString DateField::invalidMessage = QStringLiteral("DİKKAT! Geçersiz tarih.");

DateField::DateField(Messages& messages, Need need, QWidget* parent)
    : QLineEdit(parent), m_messages(messages), m_need(need)
{
    setInputMask(QStringLiteral("00.00.0000;_"));
    setMaximumWidth(110);
}

QDate DateField::date() const
{
    return QDate::fromString(text().trimmed(), kFormat);
}

QVariant DateField::value() const
{
    const QDate d = date();
    // An empty or impossible date gives a null QVariant of type QDate, not an invalid date value.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

void DateField::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(kFormat) : QString());
}

void DateField::setValue(const QVariant& value)
{
    setDate(value.toDate());
}

bool DateField::valid() const
{
    return TurkishFormat::dateTextValid(text(), m_need == Need::Required);
}

bool DateField::accept()
{
    if (valid())
        return true;
    m_messages.show(invalidMessage);
    FieldFocus::reveal(this);
    selectAll();
    return false;
}

bool DateField::acceptAll(std::initializer_list<DateField*> fields)
{
    for (DateField* field : fields)
        if (field && !field->accept())
            return false;
    return true;
}

bool DateField::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool leaving = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Backtab;
        // Returning true consumes the key, so neither the line edit nor focus handling sees it.
        if (leaving && !accept())
            return true;
    }
    return QLineEdit::event(event);
}
