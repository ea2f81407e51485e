#pragma once

#include "custody/custodydocument.h"
#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <optional>

class SaveUnit;
class Session;

// The custody documents (ZIMMET) and their lines (ZIMHAR): reading, the defaults of a new
// document, saving with the availability of every line checked again inside the save, and
// deleting.
//
// The quantity available for custody of a registry line in a spending unit is what the unit's entry
// and opening-inventory lines ("G", "D") brought under the code and number, less what its write-off
// and transfer lines ("K", "B") took out, less what custody lines hold (SICIL = the number). Exit
// lines ("Ç") take nothing away from durables.
//
// Several workstations may hand out the same item at once, and the main transaction sees the
// tables as they were when it began. So a save first marks the entry lines of every item whose
// custody it raises (an update of the rows themselves): the database lets only one transaction
// hold them, and a transaction that began before another one's committed custody of the item
// cannot mark them at all. Only then is the availability counted, in the same transaction.
class CustodyStore {
public:
    explicit CustodyStore(Session& session) : m_session(session) {}

    // Outcome of a save, a deletion or a release. refusal: a message for the window (nothing was
    // written); line: the row it names, or -1.
    struct Outcome {
        bool done = false;
        QString refusal;
        int line = -1;
        DbError error;
    };

    // "DİKKAT! Stok Miktarı Yetersiz.", then the line it names.
    static QString shortageMessage(const CustodyLine& line, Currency available);
    // The item is being handed out at another workstation right now.
    static const QString busyMessage;

    // A new document of the type ("D" or "T"): record number from GEN_ZKAYNO, today, state "Z",
    // province and district from the settings row, the user's unit (or the settings row's active
    // unit) with its control officer, and for durables the unit's last sub-unit in name order.
    DbError prepareNew(const QString& tur, CustodyDocument* document) const;
    // The unit's defaults: control officer and, for durables, the last sub-unit in name order.
    DbError applyUnitDefaults(CustodyHeader* header) const;

    DbError load(int kayno, CustodyDocument* document) const;
    static DbError loadHeader(QSqlDatabase db, int kayno, CustodyHeader* header);

    // Saves the document: the document number from GEN_ZFISNO when it has none, lines without a
    // code dropped, a quantity not above 0 refused (as on slip lines), the availability checked again, new lines
    // numbered from GEN_ZHARNO, lines no longer in the document deleted, lines then header written; the audit row when
    // asked; then committed (commit) or kept in the open transaction. All or nothing: on a refusal or an error nothing
    // is written and the document in memory is as it was. A stored document another workstation
    // changed or deleted since it was read is refused (RowVersion's messages), nothing written.
    Outcome save(CustodyDocument& document, bool isNew, bool audit, bool commit);

    // The quantity of the registry line available for custody in the unit, custody lines of the
    // document `exceptKayno` left out.
    static std::optional<Currency> available(QSqlDatabase db, const QString& bkod, const QString& code, qint64 sicil,
                                             int exceptKayno, DbError* error = nullptr);

    // Deletes the document with its lines after the audit row (module "ZIMMET", action "S"), and
    // commits. A release document goes with its released lines; the assignment it ended stays.
    Outcome remove(int kayno, const QString& auditText);

    // The registry text of a line: code + "/" + the last two digits of the year of the entry slip
    // that carries the code and number + "/" + number; empty without a number.
    static QString registryText(QSqlDatabase db, const QString& code, qint64 sicil);
    // The audit text of a save: "Telim Alan :" receiver " Fiş No:" … " Tar:" … " Açık:" …
    static QString saveAuditText(const CustodyHeader& header);
    static QString auditModule(const CustodyHeader& header); // "ZİMMET(D)" or "ZİMMET(T)"

    static DbError writeHeader(SaveUnit& unit, const CustodyHeader& header);

private:
    // Remembers the stored document's versions in it.
    static DbError readVersions(QSqlDatabase db, CustodyDocument* document);
    static DbError lineVersions(QSqlDatabase db, int kayno, QString* versions);
    Outcome checkAvailability(SaveUnit& unit, const CustodyDocument& document) const;

    Session& m_session;
};
