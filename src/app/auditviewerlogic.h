#pragma once

#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariantList>

class Session;

// The audit log viewer without its widgets: filters, ordering, the query and its rows.
class AuditViewerLogic {
public:
    explicit AuditViewerLogic(Session& session);

    struct Row {
        QDate date;
        QTime time;
        QString user;
        QString fullName;
        QString text;
        QString section;
        QString kind; // "Y", "D", "S"
        int recordNo = 0;
        QString kindText() const; // "Yeni Kayıt", "Değişiklik", "Silme"
    };

    static QString all() { return QStringLiteral("TÜMÜ"); }
    static QStringList kinds();     // "TÜMÜ", "Yeni kayıt", "Değişiklik", "Silme"
    static QStringList orderings(); // "Tarih", "Kullanıcı", "Kayıt No"

    // Filter state; the window starts with today's date.
    QDate date;         // null: no date condition
    bool devam = false; // "Devam": from the date on
    QString user = all();
    QString kind = all();
    QString section = all();
    QString text;
    int ordering = 0;

    // "TÜMÜ" followed by the distinct values of the log.
    QStringList userChoices() const;
    QStringList sectionChoices() const;

    // The statement and its values for the current filters.
    QString statement(QVariantList* values) const;
    DbError refresh();
    const QList<Row>& rows() const { return m_rows; }

private:
    Session& m_session;
    QList<Row> m_rows;
};
