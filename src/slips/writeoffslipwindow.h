#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reports/stockpick.h"
#include "slips/writeoffsliplogic.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class DateField;
class PrinterDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class LineGridModel;
class ExitSlipGrid;
class FirmCardDialog;

// "TAŞINIR KAYITTAN DÜŞÜM BİLGİLERİ (ÇIKIŞ)": durables written off the books. Three tabs (the
// slip, its details, the write-off reasons and commission) over the line grid. Lines come from
// the stock list (F3 or the grid's pop-up); quantity and registry number are typed in the grid,
// the VAT amount of the current line below it. F5 saves and closes, F6 cancels and closes,
// "F7-İşlem Fişi Yazdır" prints the slip and stays, "Teklif Tutanağı Yazdır" prints the
// proposal record of the lines in the window without storing anything. After a slip print the
// title-bar close button also closes.
// Form TFRMTSNRDUS.
class WriteOffSlipWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~WriteOffSlipWindow() override;

    // Mode 0 a new slip, 1 the slip kayno; returns the stored record number, 0 when cancelled.
    int run(int mode, int kayno = 0);
    void prepare(int mode, int kayno = 0);

    // The stock picker in mode 4 for the slip's unit (set by the caller).
    std::function<std::optional<StockPick>(const QString& bkod)> stockPicker;

    void stockList(); // "Stok Listesi"
    void save();
    void cancel();
    void print();
    void printProposal(); // "Teklif Tutanağı Yazdır"
    // "Kurum / Firma Ekle" on the write-off's counterpart: a new firm's card; the new firm is chosen.
    void addFirm();
    FirmCardDialog& firmCard();

    WriteOffSlipLogic& logic() { return *m_logic; }
    LineGridModel* lineModel() const { return m_model; }
    ExitSlipGrid* grid() const { return m_grid; }
    QWidget* field(const QString& caption) const { return m_fields.value(caption); }
    QPushButton* commandButton(const QString& caption) const;
    QString totalText() const;
    int result() const { return m_result; }

protected:
    // The transfer window: its own logic and the fields of the receiving unit.
    WriteOffSlipWindow(Session& session, PrinterDialog& printerDialog, std::unique_ptr<WriteOffSlipLogic> logic,
                       bool transfer, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    // After a save or print the logic refused: the transfer puts the cursor on what it lacks.
    virtual void placeCursorAfterRefusal() {}

private:
    void build();
    void addField(class QFormLayout* form, const QString& caption, QWidget* widget);
    void fillChoices();
    void showHeader();
    void fromHeader();
    void showLines();
    void showCurrentVat();
    void showTotals();
    int stockRow();

    Session& m_session;
    PrinterDialog& m_printerDialog;
    std::unique_ptr<WriteOffSlipLogic> m_logic;
    const bool m_transfer;
    QHash<QString, QWidget*> m_fields;
    QList<QPushButton*> m_buttons;
    QLineEdit* m_fisno = nullptr;
    QLineEdit* m_kayno = nullptr;
    QLineEdit* m_kindText = nullptr;
    DateField* m_date = nullptr;
    DateField* m_mktar = nullptr;
    DateField* m_beltar = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_counterpart = nullptr; // the firm, or the receiving unit of a transfer
    QComboBox* m_warehouse = nullptr;
    QComboBox* m_receivingWarehouse = nullptr;
    QComboBox* m_reason1 = nullptr;
    QComboBox* m_reason2 = nullptr;
    LineGridModel* m_model = nullptr;
    ExitSlipGrid* m_grid = nullptr;
    QLabel* m_rate = nullptr;
    QLineEdit* m_vat = nullptr;
    QLabel* m_totals = nullptr;
    QMenu* m_lineMenu = nullptr;
    std::unique_ptr<FirmCardDialog> m_firmCard;
    bool m_filling = false;
    bool m_printed = false;
    int m_result = 0;
};
