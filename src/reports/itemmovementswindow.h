#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/itemmovementslogic.h"
#include "reports/reportwindow.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QTableView;

// "TÜKETİM MALZEMELERİ STOK HAREKETLERİ" for one code and measure, opened from the account
// statements and the final account summary: the entries and exits with VAT, their totals, and the
// remaining quantity while all exits are shown. Prints nothing; closes with "ESC-Çıkış".
// Form TFRMSTKHAR1.
class ItemMovementsWindow : public ReportWindow {
    Q_OBJECT

public:
    using Model = RowTableModel<ItemMovement>;

    explicit ItemMovementsWindow(Session& session, QWidget* parent = nullptr);
    ~ItemMovementsWindow() override;

    // The item of the caller's row, then modal.
    int showItem(const QString& code, const QString& name, const QString& measure);
    // The item without showing (tests): the lists read as on opening.
    void prepare(const QString& code, const QString& name, const QString& measure);

    ItemMovementsLogic& logic() { return m_logic; }
    Model* entryModel() const { return m_entryModel; }
    Model* exitModel() const { return m_exitModel; }
    QTableView* entryGrid() const { return m_entryGrid; }
    QCheckBox* allEntries() const { return m_allEntries; }
    QCheckBox* allExits() const { return m_allExits; }
    QCheckBox* withoutTransfers() const { return m_withoutTransfers; }
    QLabel* codeLabel() const { return m_code; }
    QLabel* nameLabel() const { return m_name; }
    // The shown total under its caption; the exit half's captions end in " (Çıkış)".
    QString totalText(const QString& caption) const;
    bool remainingShown() const;

protected:
    void fill() override;

private:
    void refresh();
    void showExits();

    ItemMovementsLogic m_logic;
    QLabel* m_code;
    QLabel* m_name;
    QCheckBox* m_allEntries;
    QCheckBox* m_allExits;
    QCheckBox* m_withoutTransfers;
    Model* m_entryModel;
    Model* m_exitModel;
    QTableView* m_entryGrid;
    QHash<QString, QLabel*> m_totals;
    QWidget* m_remaining;
};
