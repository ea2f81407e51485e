#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <initializer_list>

class Messages;

// A date typed as day.month.year under the mask "00.00.0000", as every date field of the slip and
// custody windows takes it. An impossible date (31.02.2026), or an empty field where a date is
// required, is never taken for another: leaving the field by Enter or Tab shows "DİKKAT! Geçersiz
// tarih." and keeps the cursor there, and a window checks all its date fields again (acceptAll)
// before it saves or prints.
//
// A window that moves the cursor with an event filter of its own calls accept() there, since
// the filter sees the key first.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    enum class Need { Required, Optional };
    DateField(Messages& messages, Need need, QWidget* parent = nullptr);

    static const QString invalidMessage; // "DİKKAT! Geçersiz tarih."

    // The date shown; an invalid date when the field is empty or impossible.
    QDate date() const;
    // The date, or a null date when the field is empty (optional fields).
    QVariant value() const;
    // An invalid or null date empties the field.
    void setDate(const QDate& date);
    void setValue(const QVariant& value);

    // Whether the text is a date the field may hold.
    bool valid() const;
    // True when valid; else the message, the field brought into view with the cursor on its
    // selected text, and false.
    bool accept();
    // The fields in order; false at the first one that refuses.
    static bool acceptAll(std::initializer_list<DateField*> fields);

protected:
    bool event(QEvent* event) override;

private:
    Messages& m_messages;
    Need m_need;
};
