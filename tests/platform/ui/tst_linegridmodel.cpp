// The editable line model of the slip-like grids: cells show the logic's lines, a typed value goes
// to the column's rule, and the views learn what changed.
#include "platform/ui/linegridmodel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A logic that holds whole numbers as its lines; its rule refuses what is not above 0 and ignores
// a value typed as it stands. Typing into the last line's "next" cell appends a line.
struct NumberLogic {
    QList<int> lines{1, 2, 3};
    QStringList refusals;

    // Parses the typed text as a whole number. Row 0 with "1" equals the stored 1 and is Ignored;
    // "-4" parses but is not above 0 and "bir" does not parse, so both are recorded and Refused;
    // "8" is stored and Taken.
    LineColumn::Typed type(int row, const QVariant& typed)
    {
        bool ok = false;
        const int value = typed.toString().toInt(&ok);
        // The equality check runs before the range check, so typing the current value neither
        // writes nor counts as a refusal.
        if (ok && value == lines.at(row))
            return LineColumn::Typed::Ignored;
        if (!ok || value <= 0) {
            refusals << typed.toString();
            return LineColumn::Typed::Refused;
        }
        lines[row] = value;
        return LineColumn::Typed::Taken;
    }
};

// Column 0 only shows a line, column 1 shows the same line and hands typed values to the rule, and
// column 2 shows nothing and appends. The lambdas capture logic by reference, so logic must
// outlive the returned model.
std::unique_ptr<LineGridModel> modelOver(NumberLogic& logic)
{
    LineColumn shown{QStringLiteral("Değer"), Qt::AlignRight | Qt::AlignVCenter,
                     [&logic](int row) { return QVariant(QString::number(logic.lines.at(row))); }};
    // The copy keeps the display function and alignment of the shown column, so columns 0 and 1
    // always show the same text; only the header, editability and rule differ.
    LineColumn typed = shown;
    typed.header = QStringLiteral("Yazılan");
    typed.editable = [&logic](int row) { return logic.lines.at(row) != 3; }; // the third line is locked
    typed.type = [&logic](int row, const QVariant& v) { return logic.type(row, v); };
    LineColumn next{QStringLiteral("Sonraki"), Qt::AlignLeft | Qt::AlignVCenter, [](int) { return QVariant(); }};
    next.editable = [](int) { return true; };
    // The row is ignored and v.toInt() is appended, so the row count read through the first lambda
    // grows by one and the model has to notice it.
    next.type = [&logic](int, const QVariant& v) {
        logic.lines << v.toInt();
        return LineColumn::Typed::Taken;
    };
    // The row count is asked of the logic on each call rather than kept in the model.
    return std::make_unique<LineGridModel>([&logic] { return int(logic.lines.size()); },
                                           QList<LineColumn>{shown, typed, next});
}

} // namespace

class TestLineGridModel : public QObject {
    Q_OBJECT

private slots:
    void columnsDescribeHeaderTextAndEditability();
    void aTypedValueGoesToTheRule_data();
    void aTypedValueGoesToTheRule();
    void aValueTypedWhileOneIsHandedOverIsRefused();
    void linesChangedInPlaceKeepTheViewsPlace();
};

void TestLineGridModel::columnsDescribeHeaderTextAndEditability()
{
    NumberLogic logic;
    const auto model = modelOver(logic);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Yazılan"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("2"));
    // The edit role yields the same text as the display role, so an editor opens on what the cell
    // shows.
    QCOMPARE(model->index(1, 0).data(Qt::EditRole).toString(), QStringLiteral("2")); // as shown
    QCOMPARE(model->index(1, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    // Column 0 has no editable or type function, so the flags leave out ItemIsEditable.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable)); // no rule
    QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(model->flags(model->index(2, 1)) & Qt::ItemIsEditable)); // locked by the logic
    QVERIFY(!model->setData(model->index(2, 1), QStringLiteral("7")));
    QCOMPARE(logic.lines.at(2), 3);
}

void TestLineGridModel::aTypedValueGoesToTheRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("shown");
    // "8" is taken into row 0, and column 0 then shows it because both columns read the same line.
    QTest::newRow("taken") << "8" << true << false << "8";
    QTest::newRow("refused by the rule") << "-4" << false << true << "1";
    QTest::newRow("not a number") << "bir" << false << true << "1";
    // Ignored also makes setData false, but unlike a refusal it records nothing and refused()
    // stays false.
    QTest::newRow("as it stands") << "1" << false << false << "1";
}

void TestLineGridModel::aTypedValueGoesToTheRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(bool, refused);
    QFETCH(QString, shown);
    NumberLogic logic;
    const auto model = modelOver(logic);
    QSignalSpy typedSpy(model.get(), &LineGridModel::lineTyped);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // setData is true only when the rule answers Taken.
    QCOMPARE(model->setData(model->index(0, 1), typed), taken);
    QCOMPARE(model->refused(), refused);
    QCOMPARE(logic.refusals.size(), refused ? 1 : 0);
    QCOMPARE(model->index(0, 0).data().toString(), shown);
    // lineTyped fires once for every value that reaches the rule, whatever the rule answers.
    QCOMPARE(typedSpy.size(), 1);
    // dataChanged is expected in all four cases, including refusals and values ignored as they
    // stand.
    QVERIFY(!changed.isEmpty());
}

void TestLineGridModel::aValueTypedWhileOneIsHandedOverIsRefused()
{
    // A rule that shows a message lets events run: a second value must not reach the logic then.
    NumberLogic logic;
    // Declared before the column so the rule lambda can reach the model through its reference
    // capture; it is only assigned after the column is built.
    std::unique_ptr<LineGridModel> model;
    // Starts true so that a false value afterwards shows the nested setData really returned false.
    bool inner = true;
    bool busyInside = false;
    LineColumn c{QStringLiteral("A"), Qt::AlignLeft, [&logic](int row) { return QVariant(logic.lines.at(row)); }};
    c.editable = [](int) { return true; };
    // The rule calls setData again on row 1 while the outer setData is still running.
    c.type = [&](int row, const QVariant& v) {
        busyInside = model->busy();
        inner = model->setData(model->index(1, 0), 9);
        return logic.type(row, v);
    };
    model = std::make_unique<LineGridModel>([&logic] { return int(logic.lines.size()); }, QList<LineColumn>{c});
    QVERIFY(model->setData(model->index(0, 0), 5));
    QVERIFY(busyInside);
    QVERIFY(!inner);
    QVERIFY(!model->busy());
    // Row 1 still holds 2, so the nested 9 never reached the logic, while the outer 5 was stored.
    QCOMPARE(logic.lines, (QList<int>{5, 2, 3}));
}

void TestLineGridModel::linesChangedInPlaceKeepTheViewsPlace()
{
    NumberLogic logic;
    const auto model = modelOver(logic);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    // Held across the changes below to tell whether the views' place survived each one.
    const QPersistentModelIndex first = model->index(0, 1);

    logic.lines.removeLast();
    // After a line is removed from the end, syncLines reports it as a removed row rather than a
    // reset, so the persistent index stays valid.
    model->syncLines();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(removed.size(), 1);
    QVERIFY(first.isValid());

    // A typed value that adds a line starts the views again, unless lines grow at the end only.
    QVERIFY(model->setData(model->index(0, 2), 4));
    QCOMPARE(model->rowCount(), 3);
    // Without setGrowsAtEnd a line added by typing resets the model, which drops every persistent
    // index.
    QCOMPARE(reset.size(), 1);
    QVERIFY(!first.isValid());
    // Once lines are known to grow only at the end, an appended line arrives as an inserted row
    // and no reset happens.
    model->setGrowsAtEnd(true);
    const QPersistentModelIndex kept = model->index(0, 1);
    QVERIFY(model->setData(model->index(0, 2), 5));
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("5"));
    QCOMPARE(reset.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QVERIFY(kept.isValid());

    // refresh resets the model unconditionally, bringing the count of resets to 2.
    model->refresh();
    QCOMPARE(reset.size(), 2);
}

QTEST_GUILESS_MAIN(TestLineGridModel)
#include "tst_linegridmodel.moc"
