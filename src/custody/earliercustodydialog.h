#pragma once

#include "custody/custodydocumentlogic.h"
#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"

class QLineEdit;
class QTableView;

// "ZİMMET LİSTESİ": the earlier, released custodies of a vehicle, to copy its data from. A
// double-click chooses a row; "İptal" leaves without a choice.
// Form TFRMZIMSEC.
class EarlierCustodyDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit EarlierCustodyDialog(QWidget* parent = nullptr);

    // Shows the list under the vehicle's code and name; the release document chosen, or 0.
    int choose(const QString& code, const QString& name, const QList<CustodyDocumentLogic::Earlier>& rows);
    // Fills the window without showing it.
    void fill(const QString& code, const QString& name, const QList<CustodyDocumentLogic::Earlier>& rows);
    // A double-click on the row.
    void chooseRow(int row);
    int chosen() const { return m_chosen; }
    QTableView* grid() const { return m_grid; }

private:
    QLineEdit* m_code;
    QLineEdit* m_name;
    QTableView* m_grid;
    RowTableModel<CustodyDocumentLogic::Earlier>* m_model;
    QList<CustodyDocumentLogic::Earlier> m_rows;
    int m_chosen = 0;
};
