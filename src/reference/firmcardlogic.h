#pragma once

#include "platform/db/dberror.h"
#include "platform/db/rowversion.h"
#include "reference/referencelookup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The firm card without its widgets: a new firm (its key the highest key plus one, taken at the
// save) or a change of one, with the province, district and activity choices. The save writes
// the firm and its audit row into the open transaction; the caller commits.
//
// Text fields are held by column name: FIRMA, YETKILI, VERDA, VERNO, TCKNO, ADRES, BANKA, SUBE,
// BANHES, TEL1, TEL2; the choices as tur, ilkod, ilcekod, ftkod.
class FirmCardLogic {
public:
    explicit FirmCardLogic(Session& session) : m_session(session) {}

    static const QStringList textColumns;

    // The kind choices "Gerçek", "Tüzel", "Kamu" and their letters.
    static const QList<CodeName> kinds;

    DbError startNew(); // kind "G", the settings row's province and district
    DbError startChange(int fkod);

    DbError loadChoices();
    const QList<CodeName>& provinces() const { return m_provinces; }
    const QList<CodeName>& activities() const { return m_activities; }
    // The districts of the province, in name order.
    QList<CodeName> districts(const QString& province, DbError* error = nullptr) const;

    // F5: false keeps the card open (the name is then to be filled when nameMissing; when
    // changedElsewhere, the stored firm was read again and is to be shown).
    bool save();
    bool nameMissing = false;
    bool changedElsewhere = false;

    bool isNew = true;
    int fkod = 0;
    QHash<QString, QString> fields;
    QString tur = QStringLiteral("G");
    QString ilkod;
    QString ilcekod;
    int ftkod = 0;
    QString field(const char* column) const { return fields.value(QString::fromLatin1(column)); }

    static const QString duplicateMessage;

private:
    Session& m_session;
    QList<CodeName> m_provinces;
    QList<CodeName> m_activities;
    RowVersion m_version{QStringLiteral("FIRMA"), {QStringLiteral("FKOD")}};
};
