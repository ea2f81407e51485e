// The read-only list grid and the columns it hands to the workbook export.
#include "platform/export/gridexport.h"
#include "platform/ui/listgrid.h"
#include "support/gridmodel.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three rows of a stock list: code, name, quantity, amount, registry number.
std::unique_ptr<QStandardItemModel> stockRows()
{
    // Logical columns: 0 code, 1 name, 2 quantity, 3 amount, 4 registry number.
    const QStringList captions{"Taşınır Kodu", "Taşınır Adı", "Miktar", "Tutar", "Sicil No"};
    // Each row mixes strings, an integer and a double, so the export test below can read back both
    // text and numbers.
    const QList<QVariantList> rows{
        {"150.01.01.01", "Roller Kalem", 10, 1234.56, 12345},
        {"253.02.01.01", "Masa", 2, 2500.0, 12346},
        {"255.99.01", "Kabin", 1, 0.75, 12347},
    };
    return gridModel(captions, rows);
}

using Move = QPair<int, int>; // visual from, visual to

} // namespace

class TestListGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    void listGridChoosesWholeRowsAndEditsNothing()
    {
        const auto model = stockRows();
        QWidget parent;
        // The grid is made a child of parent, so parent deletes it at the end of each test or loop
        // pass.
        QTableView* grid = makeListGrid(model.get(), &parent);
        QCOMPARE(grid->parent(), &parent);
        QCOMPARE(grid->model(), model.get());
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Columns open wide enough for their sample and their caption, every one can be resized, and
    // only a last column of names takes the room the others leave.
    void columnWidthsFromSamples()
    {
        const auto model = stockRows();
        // Runs twice: once with a fixed-sample last column and once with a last column of names
        // sized in characters.
        for (const bool lastHoldsNames : {false, true}) {
            QWidget parent;
            QTableView* grid = makeListGrid(model.get(), &parent);
            // The size is set before the widths so that a stretched last column has a known
            // viewport to fill.
            grid->resize(1200, 300);
            setColumnWidths(grid, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::chars(40),
                                   ColumnWidth::fits("9"), ColumnWidth::fits("999.999.999,99"),
                                   lastHoldsNames ? ColumnWidth::chars(20) : ColumnWidth::fits("99999")});
            parent.show();
            const QHeaderView* header = grid->horizontalHeader();
            const QFontMetrics metrics = grid->fontMetrics();
            // The first section must come out strictly wider than its sample text alone.
            QVERIFY(header->sectionSize(0) > metrics.horizontalAdvance(QStringLiteral("255.01.01.01.01.01.01")));
            QVERIFY(header->sectionSize(1) >= 40 * metrics.averageCharWidth());
            // The caption "Miktar" is wider than the sample "9", so the section follows at least
            // the header's size hint.
            QVERIFY(header->sectionSize(2) >= header->sectionSizeHint(2)); // "Miktar" wider than "9"
            for (int c = 0; c < header->count(); ++c)
                QCOMPARE(header->sectionResizeMode(c), QHeaderView::Interactive);
            QCOMPARE(header->stretchLastSection(), lastHoldsNames);
            // Only a stretched last column makes the header exactly as long as the viewport;
            // otherwise the sections end short of it.
            QCOMPARE(header->length() == grid->viewport()->width(), lastHoldsNames);
        }
    }

    void visibleColumnsInDisplayOrder_data()
    {
        // Each move is a pair of visual positions, applied in order through moveSection.
        QTest::addColumn<QList<Move>>("moves");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QList<int>>("columns");

        QTest::newRow("as the model") << QList<Move>{} << QList<int>{} << QList<int>{0, 1, 2, 3, 4};
        // Moving visual 4 to 0 gives the order 4, 0, 1, 2, 3; hiding logical 1 leaves 4, 0, 2, 3.
        QTest::newRow("registry number first, name hidden")
            << QList<Move>{{4, 0}} << QList<int>{1} << QList<int>{4, 0, 2, 3};
        // From 0, 1, 2, 3, 4, moving visual 0 to 4 gives 1, 2, 3, 4, 0, and then moving visual 0
        // to 1 gives 2, 1, 3, 4, 0.
        QTest::newRow("two moves") << QList<Move>{{0, 4}, {0, 1}} << QList<int>{} << QList<int>{2, 1, 3, 4, 0};
        QTest::newRow("all hidden") << QList<Move>{} << QList<int>{0, 1, 2, 3, 4} << QList<int>{};
    }

    void visibleColumnsInDisplayOrder()
    {
        QFETCH(QList<Move>, moves);
        QFETCH(QList<int>, hidden);
        QFETCH(QList<int>, columns);
        const auto model = stockRows();
        // A header with no view is enough, because visibleColumns reads only the header's order
        // and hidden sections.
        QHeaderView header(Qt::Horizontal);
        header.setModel(model.get());
        for (const Move& m : moves)
            header.moveSection(m.first, m.second);
        // Hiding goes by logical index, so it is unaffected by the moves applied before it.
        for (int logical : hidden)
            header.setSectionHidden(logical, true);
        QCOMPARE(visibleColumns(header), columns);
    }

    // The export follows the grid's order: captions and kinds by display position.
    void exportFollowsTheDisplayOrder()
    {
        const auto model = stockRows();
        QHeaderView header(Qt::Horizontal);
        header.setModel(model.get());
        header.moveSection(4, 0); // registry number shown first
        header.setSectionHidden(1, true);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        ExportDescription d;
        // One letter for each of the four exported columns, in display order.
        d.columnKinds = QStringLiteral("HHEE");
        QString error;
        // The writer gets the logical columns in display order, so the sheet's columns follow the
        // grid rather than the model.
        QVERIFY2(GridExport::writeWorkbook(*model, visibleColumns(header), d, path, &error), qPrintable(error));
        XlsxReader x;
        QVERIFY2(x.load(path), qPrintable(x.error()));
        // Captions are on row 6, and the first visible column is the registry number moved to the
        // front.
        QCOMPARE(x.cell("A6").value, QStringLiteral("Sicil No"));
        // Data starts on row 7; column B is logical 0, the code, because the name is hidden.
        QCOMPARE(x.cell("B7").value, QStringLiteral("150.01.01.01"));
        QCOMPARE(x.cell("C7").number(), 10.0);
        // The amount column gets a total formula in row 11.
        QCOMPARE(x.cell("D11").formula, QStringLiteral("SUM(D7:D10)"));
    }
};

QTEST_MAIN(TestListGrid)
#include "tst_listgrid.moc"
