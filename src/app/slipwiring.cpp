#include "app/tfrmmenu.h"
#include "app/windowwiring.h"
#include "platform/report/printerdialog.h"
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
        if (!m_list)
            m_list = std::make_unique<TFRMTSNRLST>(m_menu.session(), m_printer, &m_menu);
        return *m_list;
    }

private:
    TFRMMENU& m_menu;
    WidgetPrinterDialog m_printer;
    std::unique_ptr<TFRMTSNRLST> m_list;
};

}  // namespace

void wireSlipWindows(TFRMMENU& menu)
{
    auto* windows = new SlipWindows(menu);
    menu.setOpener(QStringLiteral("Taşınır Hareketleri"), [windows] { windows->list().run(SlipListLogic::Editing); });
    menu.setOpener(QStringLiteral("Taşınır Hareketleri Listesi"),
                   [windows] { windows->list().run(SlipListLogic::Listing); });
}
