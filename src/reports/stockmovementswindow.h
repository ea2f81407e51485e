#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/reportwindow.h"
#include "reports/stockmovementslogic.h"

#include <QHash>

class QComboBox;
class QLabel;
class QTabWidget;

// "TÜKETİM MALZEMELERİ STOK HAREKETLERİ" for one code of the stock list: its entries, and on two
// pages its exits and its durables in custody, with the six totals, for the chosen spending unit.
// Prints nothing; closes with "ESC-Çıkış".
// Form TFRMSTKHAR.
class StockMovementsWindow : public ReportWindow {
    Q_OBJECT

public:
    explicit StockMovementsWindow(Session& session, QWidget* parent = nullptr);
    ~StockMovementsWindow() override;

    // The stock list's row, then modal.
    int showItem(const QString& code, const QString& name);
    // The item without showing (tests): the window as on opening.
    void prepare(const QString& code, const QString& name);

    StockMovementsLogic& logic() { return m_logic; }
    QComboBox* unitSelector() const { return m_unit; }
    QTabWidget* pages() const { return m_pages; }
    QAbstractItemModel* entryModel() const;
    QAbstractItemModel* exitModel() const;
    QAbstractItemModel* custodyModel() const;
    QString totalText(const QString& caption) const;
    QString codeText() const;
    QString nameText() const;

protected:
    void fill() override;

private:
    void refresh();

    StockMovementsLogic m_logic;
    QLabel* m_code;
    QLabel* m_name;
    QComboBox* m_unit;
    QTabWidget* m_pages;
    RowTableModel<StockEntryLine>* m_entryModel;
    RowTableModel<StockExitLine>* m_exitModel;
    RowTableModel<StockCustodyLine>* m_custodyModel;
    QHash<QString, QLabel*> m_totals;
};
