#pragma once

#include "custody/custodystore.h"
#include "reference/referencelookup.h"
#include "reports/stockpick.h"

#include <QList>

class ReportOutput;
class Session;

// The custody document window without its widgets: the document of durables ("D") or of one
// vehicle or work machine ("T"), its unit and sub-unit choices, typed and picked codes, the
// earlier custodies a vehicle's data can be copied from, and save, print and cancel.
//
//   CustodyDocumentLogic logic(session, QStringLiteral("D"));
//   logic.prepare(0);                                  // a new document with its defaults
//   logic.takePick(logic.appendLine(), pick);          // code, number, the available quantity
//   if (!logic.save()) …                               // the messages went to session.messages()
class CustodyDocumentLogic {
public:
    CustodyDocumentLogic(Session& session, const QString& tur);

    static const QString vehicleCodeMissingMessage; // "DİKKAT! Taşıt Kodunu Belirtmelisiniz.."

    QString tur() const { return m_tur; }
    bool vehicle() const { return m_tur == QLatin1String("T"); }

    // Mode 0: a new document; 1: the document kayno. Errors are shown.
    bool prepare(int mode, int kayno = 0);
    // 0 until the document was first saved in this opening.
    int mode() const { return m_mode; }

    CustodyDocument& document() { return m_document; }
    CustodyHeader& header() { return m_document.header; }
    QList<CustodyLine>& lines() { return m_document.lines; }

    // Units in name order; the unit cannot be changed by a user bound to one.
    const QList<CodeName>& units() const { return m_units; }
    bool unitLocked() const;
    // Sub-units of the document's unit, in name order.
    const QList<CodeName>& subUnits() const { return m_subUnits; }
    // A new unit: its control officer and (durables) its last sub-unit.
    void setUnit(const QString& bkod);
    // Reads the sub-units again (one was just added) and selects the newest.
    void subUnitAdded();

    int appendLine();
    // A code typed into a line: refused with the code plan's message (shown), or taken without a
    // registry number.
    bool typeCode(int row, const QString& code);
    // The picker's choice: code, name, registry number and the available quantity (1 for a
    // vehicle). A vehicle then takes the data of its one earlier custody; with none or several
    // the window offers the choice (earlierCustodies()).
    void takePick(int row, const StockPick& pick);
    // A quantity typed into a line: one not above 0 is refused with its message (shown) and the
    // line keeps its quantity; save refuses it again.
    bool typeQuantity(int row, Currency quantity);
    // The same typed as text: a text that is no number is refused with its message (shown).
    bool typeQuantityText(int row, const QString& text);
    // The features of a line at hand-over (a vehicle's condition), cut to what the column holds.
    static constexpr int featuresLength = 100;
    void setFeatures(int row, const QString& text);

    // Released custody lines of the line's vehicle (code and kept number).
    struct Earlier {
        int kayno = 0;
        QString vadsoy;
        QDate zdtar;
        QString marka, model, sase, motor, plaka, diger, acik;
    };
    DbError earlierCustodies(const CustodyLine& line, QList<Earlier>* list) const;
    std::optional<int> earlierCount(const CustodyLine& line, DbError* error = nullptr) const;
    // Copies the vehicle data of the release document's line into the line.
    void copyEarlier(int row, int releaseKayno);

    // F5: the checks, the save with its audit row, commit. True: the window closes.
    bool save();
    // F7: printer dialog, the store without audit row, the printout, commit. True: the window
    // closes.
    bool print(ReportOutput& output);
    // F6: every change since the last commit is rolled back.
    void cancel();
    // The row a refusal named (the window moves there), or -1.
    int refusedRow() const { return m_refusedRow; }
    // The last save was refused because another workstation had saved the document meanwhile:
    // the stored document was read again, to be shown.
    bool changedElsewhere() const { return m_changedElsewhere; }

private:
    bool store(bool audit, bool commit);
    void readSubUnits();

    Session& m_session;
    QString m_tur;
    int m_mode = 0;
    int m_refusedRow = -1;
    bool m_changedElsewhere = false;
    CustodyDocument m_document;
    QList<CodeName> m_units;
    QList<CodeName> m_subUnits;
};
