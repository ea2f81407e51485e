#pragma once

#include "slips/exitsliplogic.h"
#include "slips/slipwindow.h"

#include <functional>
#include <memory>

class QLineEdit;
class SubUnitAddDialog;

// "TAŞINIR İŞLEM FİŞİ BİLGİLERİ (ÇIKIŞ)": goods issued to a sub-unit or a person. Lines come from
// the stock list (F3) or from an entry slip; only quantity, discount and VAT amount (and the rate
// for the service user) are typed. The stock list fills an empty current line and otherwise adds
// one; Down on the last line, Insert, or Enter past the last cell add an empty line. F5 saves
// and closes, F6 cancels and closes, F7 prints and stays; after a print the title-bar close
// button also closes.
// Form TFRMTSNRCIK.
class ExitSlipWindow : public SlipWindow {
    Q_OBJECT

public:
    ExitSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~ExitSlipWindow() override;

    // The entry slip finder for the slip's unit: the chosen record number, 0 for none.
    std::function<int(const QString& bkod)> entryFinder;

    void importEntrySlip(); // "Giriş Fişlerinden Aktar"
    void deleteLine();      // "Sil"
    void addSubUnit();      // "Şube/ Detay Ekle"

    ExitSlipLogic& logic() { return m_logic; }
    SubUnitAddDialog& subUnitDialog();

protected:
    DbError prepareLogic(int mode, int kayno) override { return m_logic.prepare(mode, kayno); }
    void fillChoices() override;
    void showHeader() override;
    void fromHeader() override;
    void setUnit(const QString& bkod) override { m_logic.setUnit(bkod); }
    QList<DateField*> dates() const override { return {m_date}; }
    // The current line while it is empty, else the last while it is empty, else a new line.
    int stockRow() override;
    void takeStock(int row, const StockPick& pick) override;

private:
    void newLine();

    ExitSlipLogic m_logic;
    QLineEdit* m_fisno;
    QComboBox* m_kind;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QComboBox* m_subUnit;
    QLabel* m_note;
    std::unique_ptr<SubUnitAddDialog> m_subUnitDialog;
};
