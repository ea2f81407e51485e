#pragma once

#include "platform/db/dberror.h"
#include "platform/ui/buttonclosedialog.h"
#include "platform/ui/linegridmodel.h"
#include "reports/stockpick.h"

#include <QComboBox>
#include <QHash>
#include <functional>
#include <optional>

class ColumnWidth;
class DateField;
class ExitSlipGrid;
class PrinterDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QVBoxLayout;
class Session;
class SlipWindowLogic;

// What the windows of the issuing slips (exit, write-off, transfer) share, as SlipWindowLogic does
// for their logic: the header fields by caption, the line grid over a LineGridModel with its
// pop-up menu and the stock list (F3), the totals, and the commands: F5 saves and closes, F6
// cancels and closes, F7 prints and stays; after a print the title-bar close button also closes.
// A window lays out its header, names its line columns and says how a stock pick fills a line.
class SlipWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    ~SlipWindow() override;

    // Mode 0 a new slip, 1 the slip kayno; returns the stored record number, 0 when cancelled.
    int run(int mode, int kayno = 0);
    void prepare(int mode, int kayno = 0);

    // The stock picker for the slip's unit (set by the caller).
    std::function<std::optional<StockPick>(const QString& bkod)> stockPicker;

    void stockList(); // "Stok Listesi"
    void save();
    void cancel();
    void print();

    LineGridModel* lineModel() const { return m_model; }
    ExitSlipGrid* grid() const { return m_grid; }
    QWidget* field(const QString& caption) const { return m_fields.value(caption); }
    QPushButton* commandButton(const QString& caption) const;
    QString totalText() const;
    int result() const { return m_result; }

protected:
    SlipWindow(Session& session, PrinterDialog& printerDialog, SlipWindowLogic& logic, QWidget* parent);

    // --- Building -------------------------------------------------------------------------
    // A tab laid out in two columns of fields, so that the lines below keep the room.
    static std::pair<QFormLayout*, QFormLayout*> twoColumns(QWidget* tab);
    void addField(QFormLayout* form, const QString& caption, QWidget* widget);
    QLineEdit* addText(QFormLayout* form, const QString& caption, bool readOnly = false);
    QComboBox* addChoice(QFormLayout* form, const QString& caption);
    DateField* addDate(QFormLayout* form, const QString& caption, bool required);
    // The caption above the grid, the grid over these columns, its pop-up menu with "Stok Listesi"
    // (F3); totalsFormat shows the goods, VAT and general totals (%1, %2, %3).
    void addLines(QVBoxLayout* layout, const QList<LineColumn>& columns, const QList<ColumnWidth>& widths,
                  const QString& totalsFormat);
    // The command row below the lines: "F5-Kayıt", "F6-Vazgeç" and the print command (F7) under
    // this caption; a window may add more commands to it.
    QHBoxLayout* addCommands(QVBoxLayout* layout, const QString& printCaption);
    // A command button pressed by key (none when 0), found by its caption.
    void addCommand(QHBoxLayout* buttons, const QString& caption, const std::function<void()>& command, int key);
    // The slip's unit was chosen in this box.
    void watchUnit(QComboBox* unit);

    template <class Choice> static void fillCombo(QComboBox* box, const QList<Choice>& choices)
    {
        box->clear();
        for (const Choice& c : choices)
            box->addItem(c.name, c.key);
    }
    static void selectKey(QComboBox* box, const QVariant& key);

    // --- What a window adds ---------------------------------------------------------------
    virtual DbError prepareLogic(int mode, int kayno) = 0;
    virtual void fillChoices() = 0;
    virtual void showHeader() = 0;
    virtual void fromHeader() = 0;
    virtual void setUnit(const QString& bkod) = 0;
    // The date fields checked before a save or print.
    virtual QList<DateField*> dates() const = 0;
    // The row a stock pick fills: the last line while it is empty, else a new line.
    virtual int stockRow();
    virtual void takeStock(int row, const StockPick& pick) = 0;
    // After a save or print the logic refused: the window may put the cursor on what it lacks.
    virtual void placeCursorAfterRefusal() {}

    // Before a command: the cell being edited is handed over, every date field accepts its text
    // (else its message, the cursor on it) and the header fields go to the logic; false when a
    // date refused.
    bool takeTyped();
    // The totals, for the window to place.
    QLabel* totalsLabel() const;

    // The lines as the logic holds them now, and the totals.
    void showLines();
    virtual void showTotals();

    void closeEvent(QCloseEvent* event) override;

    Session& m_session;
    PrinterDialog& m_printerDialog;
    QHash<QString, QWidget*> m_fields;
    DateField* m_date = nullptr;
    LineGridModel* m_model = nullptr;
    ExitSlipGrid* m_grid = nullptr;
    QMenu* m_lineMenu = nullptr;
    bool m_filling = false;

private:
    SlipWindowLogic& m_slip;
    QList<QPushButton*> m_buttons;
    QLabel* m_totals = nullptr;
    QString m_totalsFormat;
    bool m_printed = false;
    int m_result = 0;
};
