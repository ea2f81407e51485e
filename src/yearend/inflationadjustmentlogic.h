#pragma once

#include "data/priceindextable.h"
#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "reports/reportselectors.h"

#include <QDate>
#include <QList>
#include <QStringList>

class Session;

// One durable entry line of the inflation adjustment list.
struct InflationLine {
    QDate date;      // TISLEM.TARIH, "Fiş Tarihi"
    QString code;    // HESKOD
    QVariant sicil;  // registry number (may be null)
    QString name;    // HPLAN.ACIK
    QString measure; // OLCU
    Currency quantity;
    Currency price;    // BFIYAT
    Currency increase; // ARTIS per unit of quantity
    int kayno = 0;
    QString bkod;
    int harno = 0;
};

// The rules of the inflation adjustment window: the durable entry lines ("G" and opening or
// carried-over "D" slips) dated in one year, of one unit or of all, each line's value increase
// per unit of quantity (ARTIS) from its month to December of that year by the price index
// (PriceIndexTable), and the hand-edited increases.
//
// Every write is a books write inside the main transaction: one save unit per edited cell and one
// for a whole calculation, released without committing, so that the work stays open until save()
// commits it at once or cancel() rolls it back. A calculation is never half written.
class InflationAdjustmentLogic {
public:
    explicit InflationAdjustmentLogic(Session& session);

    // Loads the unit selector and the years, and queries the list.
    DbError prepare();
    ReportSelectors& selectors() { return m_selectors; }
    // The distinct years of the slip dates, newest first.
    QStringList years() const { return m_years; }
    int year() const { return m_year; }
    void chooseYear(int year) { m_year = year; }
    // Reads the list of the chosen year and unit.
    DbError query();
    const QList<InflationLine>& lines() const { return m_lines; }

    // What "Enflasyon Hesapla" would write, before anything is written.
    struct Change {
        int row = 0;
        Currency increase; // the new ARTIS
    };
    struct Plan {
        QList<Change> changes;
        int skipped = 0;          // lines without an index for their month or December
        QList<int> missingMonths; // year * 100 + month, ascending
        PriceIndexTable index;
    };
    Plan plan(DbError* error = nullptr) const;
    // The preview asked before writing: per account (second-level code) the lines and the total
    // revaluation, the largest increases, the lines left without an index and the trigger figures
    // of the index (its rise over the last three years and over the year).
    QString preview(const Plan& plan) const;
    // The trigger figures alone, one line each.
    QStringList triggerFigures(const PriceIndexTable& index) const;
    // After a run that left lines without an index; empty when none was left.
    static QString skippedMessage(const Plan& plan);
    // Writes the plan's increases (one save unit), then reads the list again.
    DbError apply(const Plan& plan);

    // "Enflasyon Hesapla": the plan, the preview asked, the writing and the message on the
    // lines left without an index. True when something was written.
    bool calculate();

    // A typed "Enflasyon Tutarı": refused (with its message) when it is not a number of at least
    // 0; stored rounded to two decimals.
    bool setIncrease(int row, const QString& text);

    // F5: commits the main transaction (with the audit row when something changed).
    DbError save();
    // F6: rolls the main transaction back; every computed and edited increase is gone.
    DbError cancel();

    static QString monthText(int year, int month);

private:
    DbError readYears();
    DbError store(int row, Currency increase);

    Session& m_session;
    ReportSelectors m_selectors;
    QStringList m_years;
    int m_year = 0;
    QList<InflationLine> m_lines;
    int m_written = 0; // lines written since the last commit or rollback
};
