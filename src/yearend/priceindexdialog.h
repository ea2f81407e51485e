#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"
#include "yearend/priceindexlogic.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class Session;

// "Yİ-ÜFE Endeks Tablosu": the months of the price index, and a newly published month added by
// hand ("F5-Kayıt"); "ESC-Çıkış" closes.
class PriceIndexDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit PriceIndexDialog(Session& session, QWidget* parent = nullptr);

    // Loads the table, proposes the next month, then modal.
    int run();
    void prepare();
    void store();

    PriceIndexLogic& logic() { return m_logic; }
    QSpinBox* yearBox() const { return m_year; }
    QComboBox* monthBox() const { return m_month; }
    QLineEdit* valueField() const { return m_value; }
    QTableView* grid() const { return m_grid; }
    QPushButton* saveButton() const { return m_save; }

private:
    void showMonths();

    Session& m_session;
    PriceIndexLogic m_logic;
    QList<PriceIndexTable::Month> m_rows;
    RowTableModel<PriceIndexTable::Month>* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QSpinBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QLineEdit* m_value = nullptr;
    QPushButton* m_save = nullptr;
};
