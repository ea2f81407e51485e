#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "slips/entryslipfinderlogic.h"

class QCheckBox;
class QLabel;
class QStandardItemModel;
class QTableView;

// "GİREN TAŞINIR MAL LİSTESİ (TÜKETİM)": the exit slip chooses the entry slip whose consumables it
// takes over. Closes only by a choice (double-click or Enter, mode 1) or "ESC-Çıkış" (mode 0).
//
//   if (finder.pick(exitSlip.bkod())) importFrom(finder.kayno());
// Form TFRMGIRBUL.
class EntrySlipFinderDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit EntrySlipFinderDialog(Session& session, QWidget* parent = nullptr);

    bool pick(const QString& bkod);
    void prepare(const QString& bkod);

    int mode() const { return m_mode; }
    int kayno() const { return m_kayno; }

    EntrySlipFinderLogic& logic() { return m_logic; }
    QCheckBox* allBox() const { return m_all; }
    QTableView* grid() const { return m_grid; }
    QStandardItemModel* model() const { return m_model; }

    void chooseRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();

    Session& m_session;
    EntrySlipFinderLogic m_logic;
    QCheckBox* m_all;
    QTableView* m_grid;
    QStandardItemModel* m_model;
    QLabel* m_record;
    int m_mode = 0;
    int m_kayno = 0;
    bool m_filling = false;
};
