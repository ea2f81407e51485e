#pragma once

#include "custody/custodystore.h"

class Session;

// Ending custody: a release never deletes custody lines. A released line gets SICIL 0 and keeps
// its registry number in ESICIL (with the item's condition at return in ZACIK), so the item is
// free for a new custody while its history stays readable.
//
// A full release turns the assignment document itself into a release document (DUR "A"); a
// partial release moves the released lines to a new release document with the same document
// number, and the assignment keeps the other lines in custody.
class CustodyRelease {
public:
    // One row of the durable release list: a line of the document, as the window shows it.
    struct Row {
        int harno = 0;
        QString heskod;
        QString name;
        qint64 sicil = 0; // the number in custody (the kept number on a release document)
        Currency miktar;
        QString zacik; // condition at return
    };

    explicit CustodyRelease(Session& session) : m_session(session) {}

    static const QString officerMissingMessage; // "Yetkili Adını Girmelisiniz.."

    // The release list of a document: its lines with their registry numbers (the kept ones on a
    // release document) and return conditions.
    DbError rows(const CustodyHeader& header, QList<Row>* rows) const;

    // Releases the rows of the assignment document `header` (which carries the release data: date,
    // officer and title). partial: the rows are only some of its lines. Writes the audit row
    // (module "ZIMMETDUS") and commits. newKayno: the release document's record number.
    CustodyStore::Outcome releaseDurables(const CustodyHeader& header, const QList<Row>& rows, bool partial,
                                          int* newKayno = nullptr);
    // A release document opened again: only its header changes; audit row, commit.
    CustodyStore::Outcome correctRelease(const CustodyHeader& header);

    // The vehicle release: the line and the document, committed; no audit row. For a new release
    // the line's number moves to ESICIL; a release document keeps its line's numbers.
    CustodyStore::Outcome releaseVehicle(const CustodyHeader& header, const CustodyLine& line, bool newRelease);

    // "Telim Eden Tc:" … " Düsüm Yapan:" … " Fiş No:" … " Tar:" … " Açık:" …, 150 characters.
    static QString auditText(const CustodyHeader& header);

private:
    Session& m_session;
};
