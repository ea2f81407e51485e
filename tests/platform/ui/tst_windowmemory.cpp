// What a window keeps of its size and grid columns, and which window it belongs to.
#include "platform/ui/buttonclosedialog.h"
#include "platform/ui/windowmemory.h"
#include "support/testenvironment.h"

#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

QSettings* openStore()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZEMU"),
                         QStringLiteral("ZENTARO-TEST"));
}

// A task window with one grid of the given number of columns.
class GridWindow : public ButtonCloseDialog {
public:
    GridWindow(const QString& name, int columns, QWidget* parent) : ButtonCloseDialog(parent)
    {
        setObjectName(name);
        resize(500, 400);
        model.setColumnCount(columns);
        grid = new QTableView(this);
        grid->setModel(&model);
        (new QVBoxLayout(this))->addWidget(grid);
    }
    int width(int column) const { return grid->horizontalHeader()->sectionSize(column); }

    QStandardItemModel model;
    QTableView* grid;
};

} // namespace

class TestWindowMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { std::unique_ptr<QSettings>(openStore())->clear(); }

    // A dialog opened by a task window keeps its own grid, restored when it opens; its owner keeps
    // and restores only its own.
    void dialogsOfAWindowKeepTheirOwn()
    {
        const QString user = QStringLiteral("AYŞE");
        {
            QWidget main;
            new WindowMemory(
                &openStore, [&user] { return user; }, &main);
            GridWindow list(QStringLiteral("TFRMLIST"), 3, &main);
            GridWindow detail(QStringLiteral("TFRMDETAY"), 2, &list);
            list.show();
            list.grid->horizontalHeader()->resizeSection(0, 141);
            detail.show();
            detail.grid->horizontalHeader()->resizeSection(0, 77);
            detail.hide();
            list.hide();
        }
        QWidget main;
        new WindowMemory(
            &openStore, [&user] { return user; }, &main);
        GridWindow list(QStringLiteral("TFRMLIST"), 3, &main);
        GridWindow detail(QStringLiteral("TFRMDETAY"), 2, &list);
        const int built = detail.width(0);
        list.show();
        QCOMPARE(list.width(0), 141);
        QCOMPARE(detail.width(0), built);
        detail.show();
        QCOMPARE(detail.width(0), 77);
    }

    // A grid that shows other columns than when its widths were kept keeps its own; a size kept
    // on a larger screen comes back within this one; a window built on its own keeps nothing.
    void keptValuesThatNoLongerFit()
    {
        const auto user = [] { return QStringLiteral("MEHMET"); };
        QWidget main;
        new WindowMemory(&openStore, user, &main);
        {
            GridWindow window(QStringLiteral("TFRMLIST"), 3, &main);
            window.show();
            window.grid->horizontalHeader()->resizeSection(0, 141);
            window.hide();
        }
        GridWindow window(QStringLiteral("TFRMLIST"), 4, &main);
        const int built = window.width(0);
        window.show();
        QCOMPARE(window.width(0), built);
        window.hide();

        const QSize screen = window.screen()->availableSize();
        std::unique_ptr<QSettings>(openStore())
            ->setValue(QStringLiteral("Pencere/MEHMET/TFRMLIST/Boyut"), screen + QSize(400, 300));
        window.show();
        QCOMPARE(window.size(), screen);
        window.hide();

        GridWindow alone(QStringLiteral("TFRMYALNIZ"), 2, nullptr);
        alone.show();
        alone.resize(300, 200);
        alone.hide();
        const QStringList kept = std::unique_ptr<QSettings>(openStore())->allKeys();
        QVERIFY(kept.contains(QStringLiteral("Pencere/MEHMET/TFRMLIST/Boyut")));
        QVERIFY(!kept.join(QLatin1Char(' ')).contains(QStringLiteral("TFRMYALNIZ")));
    }
};

QTEST_MAIN(TestWindowMemory)
#include "tst_windowmemory.moc"
