#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/ui/buttonclosedialog.h"

class QLabel;
class QTableView;
class Session;

// "KULLANILMAYAN SİCİL NO": the unused registry numbers, four to a row, and their count. A
// double-clicked number closes the window and is handed back; "ESC-Çıkış" closes it with none.
//
//   if (const int sicil = dialog.pick()) …   // 0: left without a number
// Form TFRMBOSSCN.
class UnusedRegistryNumbersDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit UnusedRegistryNumbersDialog(Session& session, QWidget* parent = nullptr);

    // Opens modally; the number double-clicked, or 0.
    int pick();
    // The opening steps without showing the window.
    void prepare();

    // Takes the number of a cell (double-click); false for an empty cell.
    bool choose(const QModelIndex& index);

    QTableView* grid() const { return m_grid; }
    // The count shown after "Kullanılmayan Sicil No Sayısı :".
    QString countText() const;
    int chosen() const { return m_chosen; }

    static constexpr int columns = 4;

private:
    using Row = QList<int>;

    Session& m_session;
    QList<Row> m_rows;
    RowTableModel<Row>* m_model;
    QTableView* m_grid;
    QLabel* m_count;
    int m_chosen = 0;
};
