#pragma once

#include "slips/slipwindow.h"
#include "slips/writeoffsliplogic.h"

#include <memory>

class QLineEdit;
class FirmCardDialog;

// "TAŞINIR KAYITTAN DÜŞÜM BİLGİLERİ (ÇIKIŞ)": durables written off the books. Three tabs (the
// slip, its details, the write-off reasons and commission) over the line grid. Lines come from
// the stock list (F3 or the grid's pop-up); quantity and registry number are typed in the grid,
// the VAT amount of the current line below it. F5 saves and closes, F6 cancels and closes,
// "F7-İşlem Fişi Yazdır" prints the slip and stays, "Teklif Tutanağı Yazdır" prints the
// proposal record of the lines in the window without storing anything. After a slip print the
// title-bar close button also closes.
// Form TFRMTSNRDUS.
class WriteOffSlipWindow : public SlipWindow {
    Q_OBJECT

public:
    WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~WriteOffSlipWindow() override;

    void printProposal(); // "Teklif Tutanağı Yazdır"
    // "Kurum / Firma Ekle" on the write-off's counterpart: a new firm's card; the new firm is chosen.
    void addFirm();
    FirmCardDialog& firmCard();

    WriteOffSlipLogic& logic() { return *m_logic; }

protected:
    // The transfer window: its own logic and the fields of the receiving unit.
    WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog, std::unique_ptr<WriteOffSlipLogic> logic,
                       bool transfer, QWidget* parent);

    DbError prepareLogic(int mode, int kayno) override { return m_logic->prepare(mode, kayno); }
    void fillChoices() override;
    void showHeader() override;
    void fromHeader() override;
    void setUnit(const QString& bkod) override { m_logic->setUnit(bkod); }
    QList<DateField*> dates() const override { return {m_date, m_mktar, m_beltar}; }
    void takeStock(int row, const StockPick& pick) override;
    void showTotals() override;

private:
    void build();
    void showCurrentVat();

    std::unique_ptr<WriteOffSlipLogic> m_logic;
    const bool m_transfer;
    QLineEdit* m_fisno = nullptr;
    QLineEdit* m_kayno = nullptr;
    QLineEdit* m_kindText = nullptr;
    DateField* m_mktar = nullptr;
    DateField* m_beltar = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_counterpart = nullptr; // the firm, or the receiving unit of a transfer
    QComboBox* m_warehouse = nullptr;
    QComboBox* m_receivingWarehouse = nullptr;
    QComboBox* m_reason1 = nullptr;
    QComboBox* m_reason2 = nullptr;
    QLabel* m_rate = nullptr;
    QLineEdit* m_vat = nullptr;
    std::unique_ptr<FirmCardDialog> m_firmCard;
};
