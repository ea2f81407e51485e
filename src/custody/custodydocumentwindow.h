#pragma once

#include "custody/custodydocumentlogic.h"
#include "platform/ui/buttonclosedialog.h"
#include "reports/stockpick.h"

#include <QHash>
#include <functional>
#include <optional>

class EarlierCustodyDialog;
class PrinterDialog;
class QAction;
class QComboBox;
class DateField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class LineGridModel;
struct LineColumn;
class QTableView;

// The custody document window: "DEMİRBAŞ ZİMMET İŞLEMLERİ" for durables (a grid of lines) and
// "TAŞIT, İŞ MAKİNESİ ZİMMET İŞLEMLERİ" for one vehicle or work machine (its line shown as fields).
// Items come from the stock picker (F3 or the code's "..." button) or are typed. F5 saves and
// closes, F6 cancels and closes, F7 prints, stores and closes.
// Forms TFRMDEMBIL (durables) and TFRMTASBIL (vehicles).
class CustodyDocumentWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    // The stock picker for the document's unit (mode 2 for durables, 3 for vehicles).
    using StockPicker = std::function<std::optional<StockPick>(const QString& bkod)>;
    // The sub-unit adding dialog for the unit; true when a sub-unit was added.
    using SubUnitAdder = std::function<bool(const QString& bkod)>;

    CustodyDocumentWindow(Session& session, const QString& tur, PrinterDialog& printerDialog,
                          QWidget* parent = nullptr);
    ~CustodyDocumentWindow() override;

    // Mode 0 a new document, 1 the document kayno; returns the record number saved, 0 when cancelled.
    int run(int mode, int kayno = 0);
    void prepare(int mode, int kayno = 0);

    void setStockPicker(StockPicker picker) { m_stockPicker = std::move(picker); }
    void setSubUnitAdder(SubUnitAdder adder);

    void pickItem(); // the picker for the current line
    void addSubUnit();
    void save();
    void cancel();
    void print();

    CustodyDocumentLogic& logic() { return m_logic; }
    EarlierCustodyDialog& earlierDialog();
    // The fields by caption.
    QWidget* field(const QString& caption) const { return m_fields.value(caption); }
    QTableView* grid() const { return m_grid; }
    LineGridModel* lineModel() const { return m_model; }
    QAction* subUnitAction() const { return m_addSubUnit; }
    int result() const { return m_result; }
    // Tests open the earlier-custody chooser without showing it.
    std::function<int(const QString& code, const QString& name, const QList<CustodyDocumentLogic::Earlier>&)> chooser;

private:
    void build();
    void fillUnits();
    void fillSubUnits();
    void showHeader();
    void fromHeader();
    void showLines();
    QList<LineColumn> lineColumns();
    void fromLines();
    void showVehicle();
    int currentRow();

    Session& m_session;
    PrinterDialog& m_printerDialog;
    CustodyDocumentLogic m_logic;
    StockPicker m_stockPicker;
    SubUnitAdder m_subUnitAdder;
    std::unique_ptr<EarlierCustodyDialog> m_earlier;
    QHash<QString, QWidget*> m_fields;
    QLineEdit* m_fisno = nullptr;
    DateField* m_date = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_subUnit = nullptr;
    QAction* m_addSubUnit = nullptr;
    QLabel* m_keptNumber = nullptr;
    QTableView* m_grid = nullptr;
    LineGridModel* m_model = nullptr;
    QPlainTextEdit* m_condition = nullptr;
    bool m_filling = false;
    int m_result = 0;
};
