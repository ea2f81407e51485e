#pragma once

#include "custody/custodyrelease.h"

class ReportOutput;
class Session;

// The release windows without their widgets: the durable release (a list of the document's lines,
// rows removable before saving, a condition per row) and the vehicle release (the one vehicle, its
// condition at return). The list is kept here, in memory: nothing of it reaches the database
// before the release is saved.
class CustodyReleaseLogic {
public:
    explicit CustodyReleaseLogic(Session& session) : m_session(session) {}

    static const QString
        durableQuestion; // "DİKKAT! Listede yer alan Demirbaşlar Zimmetten düşülecektir. Onaylıyormusunuz"
    static const QString vehicleQuestion; // "DİKKAT! Bu Taşıt için Zimmet Düşüm işlemi Yapılacaktır. Onaylıyormusunuz"
    static const QString emptyListMessage; // every row removed
    static const QString hint; // "Zimmetten düşülmeyecek Demirbaşları Mousun sağıyla iptal edebilirsiniz..."

    // Opens the document: an assignment starts a new release (state "A", today's release date),
    // a release document is shown again with its kept numbers (its list read-only). Errors shown.
    bool prepare(int kayno);
    bool newRelease() const { return m_new; }
    bool vehicle() const { return m_document.header.vehicle(); }
    // Nothing was removed from the list.
    bool partial() const { return m_partial; }

    CustodyHeader& header() { return m_document.header; }
    const CustodyDocument& document() const { return m_document; }
    // The vehicle's line (vehicle release).
    CustodyLine& vehicleLine() { return m_document.lines[0]; }
    QList<CustodyRelease::Row>& rows() { return m_rows; }

    // "Kayıt Sil": the row leaves the list (a new release only, a row with a code).
    bool removeRow(int row);
    // The condition at return of a row (a new release only), or of the vehicle, cut to the 100
    // characters its column holds.
    void setCondition(int row, const QString& text);
    void setVehicleCondition(const QString& text);

    // A release without a date that reads (the date field of the window always holds one).
    static const QString invalidDateMessage; // "DİKKAT! Geçersiz tarih."

    // F5: the officer, the release date, the question, the release. True: the window closes.
    bool save();
    // F6: the durable release rolls the transaction back; the vehicle release discards its changes.
    void cancel();
    // F7: printer dialog, then the release form of what is shown; nothing is saved.
    bool print(ReportOutput& output);

    // The printed document: the header as shown and a line per list row.
    CustodyDocument printedDocument() const;

private:
    Session& m_session;
    CustodyDocument m_document;
    QList<CustodyRelease::Row> m_rows;
    bool m_new = false;
    bool m_partial = false;
};
