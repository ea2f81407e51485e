#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "slips/entrysliplogic.h"

#include <QHash>
#include <functional>
#include <memory>

class DateField;
class EntrySlipGrid;
class EntrySlipLineModel;
class PrinterDialog;
class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ReportPreview;
class ItemCodePickerDialog;
class FirmCardDialog;
class FirmSearchDialog;

// "TAŞINIR İŞLEM FİŞİ BİLGİLERİ (GİRİŞ)": the entry slip. Header on two tabs, the line grid below,
// F5 saves and closes, F6 cancels and closes, F7 prints and stays; after a print the title-bar
// close button also closes (the printed slip stays in the open transaction). Nothing else closes it.
//
// Keyboard: Enter and Tab walk the header fields and go on into the grid; in the grid they walk the
// line's cells and then the next line (a new one at the end); F3 opens the item code picker for
// the current line; a parent code typed into the code cell opens the picker filtered by it.
//
//   EntrySlipWindow& window = …;               // created once, kept for the run
//   const int kayno = window.run(0);       // new slip; the stored record number, 0 when none
// Form TFRMTSNRGIR.
class EntrySlipWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    EntrySlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~EntrySlipWindow() override;

    // Opens modally: mode 0 a new slip, 1 the slip kayno. Returns the record number of the slip
    // when it was saved, or printed and then closed; 0 when it was cancelled.
    int run(int mode, int kayno = 0);
    // The opening steps without showing the window (run() and tests).
    void prepare(int mode, int kayno = 0);

    // The request finder of "Taşınır İsteklerinden Aktar" (the chosen request's record number, 0
    // for none); the command stays disabled until one is set.
    void setRequestFinder(std::function<int()> finder);
    // The unused registry numbers window: the number double-clicked there, 0 for none. The
    // "Kullanılmayan Sicil No'lar" command stays disabled until one is set.
    void setUnusedNumberPicker(std::function<int()> picker);
    // How F7 shows its preview; by default a modal preview window (tests look at it instead).
    void setPreviewHandler(std::function<void(ReportPreview&)> handler) { m_previewHandler = std::move(handler); }

    void save();
    void cancel();
    void print();
    // F3: the item code picker for the current line, filtered by the code typed so far.
    void pickCode();
    void deleteLine();
    void importRequest();
    // The number picked in the unused registry numbers window goes into the current line, under
    // the guards of a typed number.
    void takeUnusedNumber();
    // The button beside "Nereden Geldiği": the firm search; the chosen firm becomes the supplier.
    void searchFirm();
    // "Kurum / Firma Ekle": a new firm's card; the new firm becomes the supplier.
    void addFirm();

    EntrySlipLogic& logic() { return m_logic; }
    EntrySlipGrid* grid() const { return m_grid; }
    EntrySlipLineModel* lineModel() const { return m_model; }
    ItemCodePickerDialog* itemPicker() const { return m_picker.get(); }
    // The header field under its caption (" Fiş Tarihi", " Açıklama", …), for tests.
    QWidget* field(const QString& caption) const;
    QString totalText(const QString& caption) const;
    QAction* importAction() const { return m_import; }
    QAction* unusedNumbersAction() const { return m_unused; }
    QPushButton* firmSearchButton() const { return m_firmSearch; }
    QAction* firmAddAction() const { return m_firmAdd; }
    FirmSearchDialog& firmSearch();
    FirmCardDialog& firmCard();
    int result() const { return m_result; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGeneralTab(QWidget* tab);
    void buildDetailTab(QWidget* tab);
    void addField(QFormLayout* form, const QString& caption, QWidget* widget);
    void fillChoices();
    void fillCounterparts();
    void showHeader();
    void showDerived();
    void showTotals();
    void fromFields();
    // The date fields, each refusing an impossible date (DateField).
    bool datesAccepted();
    void focusNext(QWidget* from, bool forward);
    void enterGrid();
    void newLine();
    void lineLeft(int row);
    void pickFor(int row, const QString& text);
    void showLineNote();
    bool mayEdit(int row);
    void takeFirm(int fkod);

    Session& m_session;
    PrinterDialog& m_printerDialog;
    EntrySlipLogic m_logic;
    std::unique_ptr<ItemCodePickerDialog> m_picker;
    std::unique_ptr<FirmSearchDialog> m_firmSearchDialog;
    std::unique_ptr<FirmCardDialog> m_firmCard;
    std::function<int()> m_requestFinder;
    std::function<int()> m_unusedPicker;
    std::function<void(ReportPreview&)> m_previewHandler;

    QTabWidget* m_tabs;
    QHash<QString, QWidget*> m_fields;
    QList<QWidget*> m_order; // Enter and Tab order of the header
    QLineEdit *m_fisno, *m_mksay, *m_belsay, *m_tur, *m_address, *m_city, *m_acik, *m_kayno;
    DateField *m_tarih, *m_mktar, *m_beltar;
    QComboBox *m_kind, *m_counterpart, *m_unit;
    QPushButton* m_firmSearch;
    QAction* m_firmAdd;
    QLineEdit *m_mkod, *m_mname, *m_tkadsoy, *m_tkgor, *m_tesadsoy, *m_tesgor, *m_gmkod;
    QComboBox *m_warehouse, *m_sendingUnit, *m_sendingWarehouse;
    EntrySlipGrid* m_grid;
    EntrySlipLineModel* m_model;
    QLineEdit* m_lineNote;
    QHash<QString, QLabel*> m_totals;
    QAction* m_delete;
    QAction* m_import;
    QAction* m_unused;
    QPushButton *m_save, *m_cancel, *m_print, *m_picks;

    int m_result = 0;
    bool m_printed = false;
    bool m_filling = false;
    bool m_closingAfterPrint = false;
    int m_checkedRow = -1; // the stored line last allowed to be edited
};
