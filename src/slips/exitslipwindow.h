#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reports/stockpick.h"
#include "slips/exitsliplogic.h"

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
class LineGridModel;
class ExitSlipGrid;

// "TAŞINIR İŞLEM FİŞİ BİLGİLERİ (ÇIKIŞ)": goods issued to a sub-unit or a person. Lines come from
// the stock list (F3) or from an entry slip; only quantity, discount and VAT amount (and the rate
// for the service user) are typed. The stock list fills an empty current line and otherwise adds
// one; Down on the last line, Insert, or Enter past the last cell add an empty line. F5 saves
// and closes, F6 cancels and closes, F7 prints and stays; after a print the title-bar close
// button also closes.
// Form TFRMTSNRCIK.
class SubUnitAddDialog;

class ExitSlipWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    ExitSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~ExitSlipWindow() override;

    // Mode 0 a new slip, 1 the slip kayno; returns the stored record number, 0 when cancelled.
    int run(int mode, int kayno = 0);
    void prepare(int mode, int kayno = 0);

    // The stock picker in selection mode for the slip's unit (default: none; set by the caller).
    std::function<std::optional<StockPick>(const QString& bkod)> stockPicker;
    // The entry slip finder for the slip's unit: the chosen record number, 0 for none.
    std::function<int(const QString& bkod)> entryFinder;

    void stockList();       // "Stok Listesi"
    void importEntrySlip(); // "Giriş Fişlerinden Aktar"
    void deleteLine();      // "Sil"
    void addSubUnit();      // "Şube/ Detay Ekle"
    void save();
    void cancel();
    void print();

    ExitSlipLogic& logic() { return m_logic; }
    SubUnitAddDialog& subUnitDialog();
    LineGridModel* lineModel() const { return m_model; }
    ExitSlipGrid* grid() const { return m_grid; }
    QWidget* field(const QString& caption) const { return m_fields.value(caption); }
    QString totalText() const;
    int result() const { return m_result; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addField(class QFormLayout* form, const QString& caption, QWidget* widget);
    void fillChoices();
    void showHeader();
    void fromHeader();
    void showLines();
    void showTotals();
    void newLine();
    // The row the stock list fills: the current line while it is empty, else a new line.
    int stockRow();

    Session& m_session;
    PrinterDialog& m_printerDialog;
    ExitSlipLogic m_logic;
    QHash<QString, QWidget*> m_fields;
    DateField* m_date;
    QLineEdit* m_fisno;
    QComboBox* m_kind;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QComboBox* m_subUnit;
    LineGridModel* m_model;
    ExitSlipGrid* m_grid;
    QLabel* m_note;
    QLabel* m_totals;
    QMenu* m_lineMenu;
    std::unique_ptr<SubUnitAddDialog> m_subUnitDialog;
    bool m_printed = false;
    int m_result = 0;
};
