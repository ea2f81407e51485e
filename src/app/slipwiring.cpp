#include "app/tfrmmenu.h"
#include "app/windowwiring.h"
#include "platform/report/printerdialog.h"
#include "reports/tfrmhesbul1.h"
#include "slips/tfrmtsnrcik.h"
#include "slips/tfrmtsnrlst.h"

#include <QObject>
#include <memory>

namespace {

// The slip windows, created on first use and kept for the whole run.
class SlipWindows : public QObject {
public:
    explicit SlipWindows(TFRMMENU& menu) : QObject(&menu), m_menu(menu), m_printer(&menu) {}

    TFRMTSNRLST& list()
    {
        if (!m_list) {
            m_list = std::make_unique<TFRMTSNRLST>(m_menu.session(), m_printer, &m_menu);
            m_list->setSlipOpener(QChar(0x00C7), [this](QChar, int mode, int kayno) { return exit().run(mode, kayno); });
        }
        return *m_list;
    }

    TFRMTSNRCIK& exit()
    {
        if (!m_exit) {
            m_exit = std::make_unique<TFRMTSNRCIK>(m_menu.session(), m_printer, &m_menu);
            m_exit->stockPicker = [this](const QString& bkod) -> std::optional<StockPick> {
                if (!stockPicker().pick(1, bkod))
                    return std::nullopt;
                return stockPicker().result();
            };
        }
        return *m_exit;
    }

    TFRMHESBUL1& stockPicker()
    {
        if (!m_stock)
            m_stock = std::make_unique<TFRMHESBUL1>(m_menu.session(), &m_menu);
        return *m_stock;
    }

private:
    TFRMMENU& m_menu;
    WidgetPrinterDialog m_printer;
    std::unique_ptr<TFRMTSNRLST> m_list;
    std::unique_ptr<TFRMTSNRCIK> m_exit;
    std::unique_ptr<TFRMHESBUL1> m_stock;
};

}  // namespace

void wireSlipWindows(TFRMMENU& menu)
{
    auto* windows = new SlipWindows(menu);
    menu.setOpener(QStringLiteral("Taşınır Hareketleri"), [windows] { windows->list().run(SlipListLogic::Editing); });
    menu.setOpener(QStringLiteral("Taşınır Hareketleri Listesi"),
                   [windows] { windows->list().run(SlipListLogic::Listing); });
}
