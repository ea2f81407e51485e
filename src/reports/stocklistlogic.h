#pragma once

#include "platform/report/memoryrowsource.h"
#include "reports/reportexport.h"
#include "reports/reportselectors.h"
#include "reports/stockfigures.h"

#include <QDate>
#include <QHash>
#include <memory>

class Session;

// The stock list without its widgets: the inputs, the rows, the sub-lists of the detail printout
// and the export description.
class StockListLogic {
public:
    explicit StockListLogic(Session& session);

    static QStringList kinds();       // "Tümü", "Tüketim Malzemesi", "Dayanıklı Taşınır"
    static QStringList levels();      // "Tümü", "Ana Hesap", "I. Düzey" … "V. Düzey"
    static QStringList orderings();   // "Taşınır Kodu", "Birim Kodu"
    static QStringList stockStates(); // "Tümü", "Ambarda Bulunan"
    static const QString caption;     // "TAŞINIR STOK  LİSTESİ"
    static const QString gridTitle;   // "TAŞINIR STOK LİSTESİ"
    static const QString gridHint;    // "Fiş Detayı İçin Çift Tıklayınız..."

    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }
    // Kind, level, per unit ("Birim Bazında", on at start), order, stock state, code prefix and
    // name part; unit and warehouse come from the selectors.
    StockListQuery query;

    DbError refresh();
    const QList<StockRow>& rows() const { return m_rows; }

    // The row a code picked in the stock picker belongs to at the current level; -1 if none.
    int rowOfCode(const QString& code, const QString& unit = {}) const;

    // Rows of the summary printout (BKOD, HKOD, ACIK, TOPMIK, CIKMIK, KALMIK) and of the detail
    // printout (BRMADI, HKOD, ACIK, TOPMIK).
    MemoryRowSource printRows() const;
    // The sub-lists of the detail printout, read once for all rows: consumables' exits by kind of
    // transaction and receiving sub-unit (CESIT, BIRDET, CMIK), durables' active custody lines
    // (FISNO, TARIH, BIRIM, SICIL, VADSOY, VGOR, MIKTAR). Not restricted to the chosen unit.
    DbError readSubLists();
    std::shared_ptr<const RowSource> subList(const QString& code) const;

    // The export description: title 1 = 27 blanks + "TAŞINIR STOK LİSTESİ ", title 2 = unit,
    // warehouse and date, the first seven columns text.
    ExportDescription& exportDescription(const QDate& today);

private:
    Session& m_session;
    ReportSelectors m_selectors;
    QList<StockRow> m_rows;
    ReportExport m_export;
    QHash<QString, std::shared_ptr<MemoryRowSource>> m_subLists;
};
