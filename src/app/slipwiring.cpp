/*
 * Registers the editing and listing slip menu entries on one lazily built set of slip windows.
 * SlipWindows is a child of the main window, so Qt deletes it with the menu. The list opens entry
 * or exit slips by slip kind, and the exit slip reaches a stock picker and an entry slip finder,
 * each made on first use.
 */
#include "app/mainwindow.h"
#include "app/windowwiring.h"
#include "platform/report/printerdialog.h"
#include "reports/stockpickerdialog.h"
#include "slips/entryslipfinderdialog.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/sliplistwindow.h"

#include <QObject>
#include <memory>

namespace {

// The slip windows, created on first use and kept for the whole run.
class SlipWindows : public QObject {
public:
    // One printer dialog serves every slip window; it is declared before the window pointers, so
    // it is destroyed after them.
    explicit SlipWindows(MainWindow& menu) : QObject(&menu), m_menu(menu), m_printer(&menu) {}

    SlipListWindow& list()
    {
        if (!m_list) {
            m_list = std::make_unique<SlipListWindow>(m_menu.session(), m_printer, &m_menu);
            // Openers are keyed by the slip kind character; the lambdas capture this, which lives
            // as long as the main window.
            m_list->setSlipOpener(QLatin1Char('G'),
                                  [this](QChar, int mode, int kayno) { return entry().run(mode, kayno); });
            m_list->setSlipOpener(QChar(0x00C7),
                                  [this](QChar, int mode, int kayno) { return exit().run(mode, kayno); });
        }
        return *m_list;
    }

    EntrySlipWindow& entry()
    {
        if (!m_entry)
            m_entry = std::make_unique<EntrySlipWindow>(m_menu.session(), m_printer, &m_menu);
        return *m_entry;
    }

    ExitSlipWindow& exit()
    {
        if (!m_exit) {
            m_exit = std::make_unique<ExitSlipWindow>(m_menu.session(), m_printer, &m_menu);
            m_exit->stockPicker = [this](const QString& bkod) -> std::optional<StockPick> {
                if (!stockPicker().pick(1, bkod))
                    return std::nullopt;
                return stockPicker().result();
            };
            m_exit->entryFinder = [this](const QString& bkod) {
                if (!m_entryFinder)
                    m_entryFinder = std::make_unique<EntrySlipFinderDialog>(m_menu.session(), &m_menu);
                // A cancelled search returns 0 as the record number.
                return m_entryFinder->pick(bkod) ? m_entryFinder->kayno() : 0;
            };
        }
        return *m_exit;
    }

    StockPickerDialog& stockPicker()
    {
        if (!m_stock)
            m_stock = std::make_unique<StockPickerDialog>(m_menu.session(), &m_menu);
        return *m_stock;
    }

private:
    MainWindow& m_menu;
    WidgetPrinterDialog m_printer;
    std::unique_ptr<SlipListWindow> m_list;
    std::unique_ptr<EntrySlipWindow> m_entry;
    std::unique_ptr<ExitSlipWindow> m_exit;
    std::unique_ptr<EntrySlipFinderDialog> m_entryFinder;
    std::unique_ptr<StockPickerDialog> m_stock;
};

} // namespace

void wireSlipWindows(MainWindow& menu)
{
    // The main window, as QObject parent, owns this object.
    auto* windows = new SlipWindows(menu);
    menu.setOpener(QStringLiteral("Taşınır Hareketleri"), [windows] { windows->list().run(SlipListLogic::Editing); });
    menu.setOpener(QStringLiteral("Taşınır Hareketleri Listesi"),
                   [windows] { windows->list().run(SlipListLogic::Listing); });
}
