#pragma once

#include "platform/db/dberror.h"
#include "reference/referencelookup.h"

#include <QList>
#include <QString>

class Session;

// The firm list without its widgets: firms filtered by kind, province and field of activity in
// the chosen order, and the deletion of a firm no slip or offer names.
class FirmListLogic {
public:
    explicit FirmListLogic(Session& session) : m_session(session) {}

    struct Row {
        int fkod = 0;
        QString firma;
        QString tur; // "G", "T", "K"
        QString yetkili;
        QString ilAdi;
        QString ilce;
        QString faal;
        QString tel1;
    };
    enum class Order { Name, Contact, Place };

    // The filters: empty means "TÜMÜ".
    QString kind;     // "G", "T", "K"
    QString province; // IL.ILKOD
    int activity = 0; // FAAL.FTKOD, 0 for all
    Order order = Order::Name;

    // The choices of "İli" and "Faaliyeti", in name order.
    DbError loadChoices();
    const QList<CodeName>& provinces() const { return m_provinces; }
    const QList<CodeName>& activities() const { return m_activities; }

    DbError load();
    const QList<Row>& rows() const { return m_rows; }
    int rowOf(int fkod) const; // -1 when not listed

    // F10: asks, refuses a firm that a slip or an offer names, else deletes it, writes the audit
    // row and commits. True when deleted.
    bool remove(const Row& row);

    // "Gerçek", "Tüzel", "Kamu Kurumu" as the list shows the kind.
    static QString kindText(const QString& tur);
    // District/province when the district is known, else the province alone.
    static QString placeText(const QString& ilAdi, const QString& ilce);

private:
    Session& m_session;
    QList<CodeName> m_provinces;
    QList<CodeName> m_activities;
    QList<Row> m_rows;
};
