#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "platform/report/memoryrowsource.h"
#include "reference/referencelookup.h"

#include <QDate>
#include <QStringList>

class Session;

// One custody document as the custody list shows it.
struct CustodyListRow {
    int kayno = 0;
    int fisno = 0;
    QDate tarih, zdtar;
    QString acik, tur, dur, bkod, vadsoy, birim, birdet;
    int lineCount = 0;
    QString vehicleText; // make, model and plate of the first vehicle line

    QDate shownDate() const { return dur == QLatin1String("A") ? zdtar : tarih; }
    QString kindText() const;    // "Demirbaş,Makine" or "Taşıt, İş Makşnası"
    QString description() const; // the vehicle of a "T" document; explanation and sub-unit of a "D"
    QString detailText() const;  // "Detayı Yok" for a document without lines
};

struct CustodyListFilter {
    enum class Process { Assignment, Release }; // "Zimmet", "Düşüm"
    enum class Order { Number, Date, Receiver, Unit };

    Process process = Process::Assignment;
    int kind = 0; // 0 "Tümü", 1 "Demirbaş, Makine" (D), 2 "Taşıt, İş Makinesi" (T)
    QString unitCode;
    int month = 0; // 0 "Tümü", 1–12
    int year = 0;  // 0 "Tümü"
    QString receiver;
    QString plate;
    int subUnit = 0; // BDKOD; only while a unit is chosen
    Order order = Order::Number;
};

// The custody list ("TAŞINIR MAL ZİMMET LİSTESİ") without its widgets: the filters and their
// choices, the documents, deletion, and the rows of the custody list printout.
//
// The calculated columns come with the documents in one statement: the lines are counted per
// document once, and the first vehicle line of each document is joined by its key.
class CustodyListLogic {
public:
    explicit CustodyListLogic(Session& session);

    static QStringList processes(); // "Zimmet", "Düşüm"
    static QStringList kinds();     // "Tümü", "Demirbaş, Makine", "Taşıt, İş Makinesi"
    static QStringList orders();    // "Fiş No", "Tarih", "Kime Verildiği", "Birimi"
    static QString all() { return QStringLiteral("Tümü"); }
    static const QString deleteQuestion; // "DİKKAT! Bu Zimmet işlemleri Silinecektir.Onaylıyormusunuz"

    QString title() const; // "TAŞINIR MAL ZİMMET LİSTESİ", or "… DÜŞÜM LİSTESİ" for releases

    // The unit and year choices, the user's unit binding, the working year preselected.
    DbError load();
    const QList<CodeName>& units() const { return m_units; } // BKOD order
    QList<int> years() const { return m_years; }
    const QList<CodeName>& subUnits() const { return m_subUnits; }
    bool unitLocked() const;

    CustodyListFilter& filter() { return m_filter; }
    // The unit (empty: "Tümü"); the sub-unit choices follow it.
    DbError chooseUnit(const QString& bkod);

    DbError refresh();
    const QList<CustodyListRow>& rows() const { return m_rows; }
    // The same rows with the calculated columns read per document (the plain definition).
    DbError rowsPerRow(QList<CustodyListRow>* rows) const;
    int rowOfNumber(int fisno) const;
    int rowOfKayno(int kayno) const;

    // "F10-Sil" after the user said Yes: the audit row, the lines, the document, commit.
    DbError remove(int row);
    QString deleteAuditText(const CustodyListRow& row) const;

    // The custody list printout's rows: BIRIM, HESKOD, KAYNO, FISNO, TARIH, TUR, DUR, VADSOY,
    // MIKTAR, HESADI, SICIL, PLAKA, with the list's filters; "Toplu Yazdır" (byReceiver) in receiver
    // order, "Detaylı Yazdır" in the list's order.
    DbError printRows(bool byReceiver, MemoryRowSource* rows) const;

private:
    QString whereClause(QVariantList* values) const;
    QString orderClause() const;

    Session& m_session;
    CustodyListFilter m_filter;
    QList<CodeName> m_units;
    QList<int> m_years;
    QList<CodeName> m_subUnits;
    QList<CustodyListRow> m_rows;
};
