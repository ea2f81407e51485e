#pragma once

#include "platform/export/gridexport.h"
#include "platform/ui/buttonclosedialog.h"
#include "slips/sliplistlogic.h"

#include <functional>

#include "platform/db/rowtablemodel.h"

using SlipRowModel = RowTableModel<SlipListLogic::Row>;

class PrinterDialog;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// "TAŞINIR MAL HAREKETLERİ": the door to the year's movement slips.
// Form TFRMTSNRLST.
class SlipListWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    SlipListWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);

    // Opens the slip window of a kind ('G', 'Ç', 'K', 'B') in mode 0 (new) or 1 (the record
    // number); returns the record number of the stored slip, 0 when nothing was stored.
    using SlipOpener = std::function<int(QChar kind, int mode, int kayno)>;
    void setSlipOpener(QChar kind, SlipOpener opener);

    void run(SlipListLogic::Mode mode);
    // Opening steps without showing the window (run() and tests).
    void prepare(SlipListLogic::Mode mode);
    void newSlip(QChar kind); // an entry of "F2-Fiş Ekle"
    void change();
    void remove();
    void findSlip(const QString& text);
    // "F5-Yenile": the list queried again with its filters, the cursor kept on its slip.
    void refresh();
    void print();
    GridExport::Result exportList();
    GridExport::Opener exportOpener; // empty: the desktop's spreadsheet application
    void leave();

    SlipListLogic& logic() { return m_logic; }
    SlipRowModel* model() const { return m_model; }
    QComboBox* filter(int i) const { return m_filters[i]; } // kind, ceskod, month, unit, firm
    QPushButton* commandButton(const QString& caption) const;
    QMenu* addMenu() const { return m_addMenu; }
    QLineEdit* searchField() const { return m_search; }

private:
    void fillFilters();
    void fromFilters();
    void requery(int kayno = 0);
    void showRows();

    Session& m_session;
    PrinterDialog& m_printerDialog;
    SlipListLogic m_logic;
    QComboBox* m_filters[5];
    QLineEdit* m_search;
    QTableView* m_grid;
    SlipRowModel* m_model;
    QMenu* m_addMenu;
    QList<QPushButton*> m_buttons;
    QHash<QChar, SlipOpener> m_openers;
    bool m_filling = false;
};
