#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "reports/reportselectors.h"

#include <QDate>
#include <QList>
#include <QString>

class Session;

// One entry line of an item: where it came from.
struct StockEntryLine {
    int harno = 0;
    int fisno = 0;
    QString unitName; // BIRIM of the slip's unit
    QDate date;
    QString kind; // CESIT of the kind of transaction
    QString firm; // FIRMA of KURKOD
    Currency quantity;
    Currency price;
    Currency amount; // quantity × price
};

// One exit, write-off or transfer line of an item: where and to whom it went.
struct StockExitLine {
    int harno = 0;
    int fisno = 0;
    QDate date;
    QString kind;
    QString place; // VERYER: sub-unit, person and identity number, at most 50 characters
    Currency quantity;
    Currency price;
    Currency amount;
};

// One durable in custody.
struct StockCustodyLine {
    int fisno = 0;
    QDate date;
    QString unitName;
    qint64 registry = 0;
    QString person; // VADSOY
    QString title;  // VGOR
    Currency quantity;
};

// The movements of one item code from the stock list: its entries, its exits (with write-offs and
// transfers) and, for a durable code, the items in custody, with their totals and the quantity
// left, for the chosen spending unit or the whole institution.
//
// A code of more than 17 characters is taken alone, a shorter one with every code under it; the
// custody list takes the code the same way, so that the remaining quantity subtracts the custody of
// exactly the lines it counts. For a durable code the exit amount is shown as "0".
class StockMovementsLogic {
public:
    explicit StockMovementsLogic(Session& session);

    static const QString caption; // "TÜKETİM MALZEMELERİ STOK HAREKETLERİ"

    // The row the stock list hands over; the code is trimmed.
    void setItem(const QString& code, const QString& name);
    QString code() const { return m_code; }
    QString name() const { return m_name; }
    bool durable() const { return !m_code.startsWith(QLatin1String("150")); }

    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }

    // On opening: the unit selector (a bound user's unit locked), then the lists.
    DbError open();
    // The three lists and the totals for the chosen unit.
    DbError refresh();

    const QList<StockEntryLine>& entries() const { return m_entries; }
    const QList<StockExitLine>& exits() const { return m_exits; }
    const QList<StockCustodyLine>& custody() const { return m_custody; }

    struct Totals {
        Currency enteredQuantity;
        Currency enteredAmount;
        Currency exitedQuantity;
        Currency exitedAmount;
        Currency custodyQuantity;
        Currency remaining() const { return enteredQuantity - exitedQuantity - custodyQuantity; }
    };
    const Totals& totals() const { return m_totals; }
    // The six totals as shown: "GİREN MİKTAR", "GİREN TUTAR", "ÇIKAN MİKTAR", "ÇIKAN TUTAR",
    // "ZİMMET MİKTARI", "KALAN MİKTAR".
    QString totalText(const QString& caption) const;

private:
    DbError readLines();
    DbError readCustody();

    Session& m_session;
    ReportSelectors m_selectors;
    QString m_code;
    QString m_name;
    QList<StockEntryLine> m_entries;
    QList<StockExitLine> m_exits;
    QList<StockCustodyLine> m_custody;
    Totals m_totals;
};
