// The inflation adjustment window over its logic: captions, the unit lock, "Enflasyon Hesapla" in
// the grid's menu, typing an increase, Delete refused, F5 and F6 the only ways out; and the price
// index dialog adding a month.
#include "inflationfixture.h"
#include "support/testenvironment.h"
#include "yearend/inflationadjustmentgrid.h"
#include "yearend/inflationadjustmentwindow.h"
#include "yearend/priceindexdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using Key = InflationFixture::Key;

namespace {
// Sends one key to whichever child of the window currently has focus, so the key lands where a
// user's keystroke would, not on the top-level widget.
void press(QWidget* window, int key)
{
    // The window is made active before every click, so each key is sent within the active window.
    QApplication::setActiveWindow(window);
    QTest::keyClick(window->focusWidget(), Qt::Key(key));
}

// Types the text one key click at a time into the focused child; each QChar is narrowed with
// toLatin1, so only Latin-1 text such as "5,5" is typed as given.
void type(QWidget* window, const QString& text)
{
    QApplication::setActiveWindow(window);
    for (const QChar c : text)
        QTest::keyClick(window->focusWidget(), c.toLatin1());
}
} // namespace

// Each test function gets the fixture freshly opened and seeded by init and closed again by
// cleanup, so no increase or index row carries over between tests.
class TestInflationAdjustmentWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init()
    {
        f.open();
        // If opening the fixture failed, seeding would fail on top of it, so init stops here.
        if (QTest::currentTestFailed())
            return;
        // Two 2026 index months, June at 250 and December at 260; the 4,00 expected later for the
        // line priced 100 matches 100 × 260 / 250 − 100.
        QVERIFY(f.index({{2026, 6, 250}, {2026, 12, 260}}));
        // m_line keeps the key of this line, which has no unit argument; later checks read its
        // working and committed increase through it.
        m_line = f.durable(QDate(2026, 6, 10), 100);
        // A second durable under unit B02, so the all-units view shows two rows and a user bound
        // to B02 sees only this one.
        f.durable(QDate(2026, 6, 12), 50, QStringLiteral("B02"));
    }
    void cleanup() { f.close(); }

    // One pass through the whole window: captions, filtering by unit, calculating, typing over a
    // cell, the keys that must do nothing, and saving by F5.
    void calculateTypeAndSave()
    {
        InflationAdjustmentWindow window(f.ws->session);
        window.open();
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("DAYANIKLI TAŞINIR ENFLASYON DÜZELTME FİŞİ"));
        // A user bound to no unit starts on "TÜMÜ" and may change it; compare
        // boundUserSeesTheOwnUnit.
        QCOMPARE(window.unitBox()->currentText(), QStringLiteral("TÜMÜ"));
        QVERIFY(window.unitBox()->isEnabled());
        QCOMPARE(window.yearBox()->currentText(), QStringLiteral("2026"));
        QAbstractItemModel* model = window.grid()->model();
        QStringList captions;
        // Collects the horizontal header text of every column; column 7, the last of the eight, is
        // the increase that is typed over below.
        for (int c = 0; c < model->columnCount(); ++c)
            captions << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{QStringLiteral("Fiş Tarihi"), QStringLiteral("Taşınır Kodu"),
                                        QStringLiteral("Sicil Numarası"), QStringLiteral("Taşınır Adı"),
                                        QStringLiteral("Ölçü"), QStringLiteral("Miktarı"),
                                        QStringLiteral("Birim Fiyatı"), QStringLiteral("Enflasyon Tutarı")}));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(window.grid()->actions().size(), 1);
        QCOMPARE(window.calculateAction()->text(), QStringLiteral("Enflasyon Hesapla"));

        // Picking a unit refilters the model at once: of the two lines, only the one not under B02
        // remains.
        window.unitBox()->setCurrentText(QStringLiteral("MALİ HİZMETLER"));
        QCOMPARE(model->rowCount(), 1);

        // The calculation asks one question first; the scripted Yes lets it go on, and
        // asked.size() of 1 proves it asked exactly once.
        f.ws->messages.answers = {Messages::Answer::Yes};
        window.calculateAction()->trigger();
        QCOMPARE(f.ws->messages.asked.size(), 1);
        // 100 × 260 / 250 − 100 = 4, shown with a comma decimal and two places.
        QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("4,00"));

        // Typed over the cell, Enter stores it; Delete deletes nothing; Esc does not close.
        window.grid()->setFocus();
        window.grid()->goTo(0, 7);
        type(&window, QStringLiteral("5,5"));
        press(&window, Qt::Key_Return);
        // The model reformats the typed 5,5 as 5,50, and the fixture's working value already holds
        // 5.5 while nothing is committed yet.
        QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("5,50"));
        QCOMPARE(f.increase(m_line).toDouble(), 5.5);
        window.grid()->setFocus();
        press(&window, Qt::Key_Delete);
        press(&window, Qt::Key_F10);
        // Neither Delete nor F10 removes the row or shows a message.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(f.ws->messages.shown, QStringList{});
        // Neither Esc nor close() hides the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(f.committedIncrease(m_line).isNull());

        // F5 commits the typed value and closes the window with result 1.
        press(&window, Qt::Key_F5);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), 1);
        QCOMPARE(f.committedIncrease(m_line).toDouble(), 5.5);
    }

    // F6 drops every computed and typed increase and closes.
    void cancelDropsTheWork()
    {
        InflationAdjustmentWindow window(f.ws->session);
        window.open();
        window.show();
        f.ws->messages.answers = {Messages::Answer::Yes};
        window.calculateAction()->trigger();
        // The calculated 4.0 exists in the working state before F6 is pressed.
        QCOMPARE(f.increase(m_line).toDouble(), 4.0);
        press(&window, Qt::Key_F6);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), 0);
        // After F6 the increase is null again, so even the calculated value was uncommitted work.
        QVERIFY(f.increase(m_line).isNull());
    }

    // A user bound to a unit sees that unit only, the box disabled.
    void boundUserSeesTheOwnUnit()
    {
        // Binding happens before the window is built, so open() already selects the user's unit
        // and disables the box.
        f.ws->bindUserTo(QStringLiteral("B02"));
        InflationAdjustmentWindow window(f.ws->session);
        window.open();
        QCOMPARE(window.unitBox()->currentText(), QStringLiteral("DESTEK HİZMETLERİ"));
        QVERIFY(!window.unitBox()->isEnabled());
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        // Column 6 is the unit price; 50,00 identifies the B02 line.
        QCOMPARE(window.grid()->model()->index(0, 6).data().toString(), QStringLiteral("50,00"));
    }

    // The dialog proposes the month after the newest and adds it by F5.
    void priceIndexDialogAddsAMonth()
    {
        // Adds March and April 2026; the dialog then lists two rows and proposes May, the month
        // after April.
        QVERIFY(f.index({{2026, 3, 4000}, {2026, 4, 4100}}));
        PriceIndexDialog dialog(f.ws->session);
        dialog.prepare();
        dialog.show();
        QCOMPARE(dialog.grid()->model()->rowCount(), 2);
        QCOMPARE(dialog.yearBox()->value(), 2026);
        QCOMPARE(dialog.monthBox()->currentText(), QStringLiteral("Mayıs"));
        // Turkish number format, with a dot as thousands separator and a comma decimal; it is
        // stored as 4200.75.
        dialog.valueField()->setText(QStringLiteral("4.200,75"));
        dialog.valueField()->setFocus();
        // F5 with the focus in the value field adds the row; no message shown means nothing was
        // refused, and the month box moves on to Haziran.
        press(&dialog, Qt::Key_F5);
        QCOMPARE(f.ws->messages.shown, QStringList{});
        QCOMPARE(dialog.grid()->model()->rowCount(), 3);
        QCOMPARE(dialog.grid()->model()->index(2, 2).data().toString(), QStringLiteral("4.200,75"));
        QCOMPARE(dialog.monthBox()->currentText(), QStringLiteral("Haziran"));
        // Reads the stored index back from YIUFE by year and month 5, over the fixture's f.other
        // connection.
        QCOMPARE(scalar(f.other, QStringLiteral("SELECT ENDEKS FROM YIUFE WHERE YIL = 2026 AND AY = 5")).toDouble(),
                 4200.75);
    }

private:
    InflationFixture f;
    Key m_line;
};

// QTEST_MAIN builds a QApplication because these tests create widgets and send keys.
QTEST_MAIN(TestInflationAdjustmentWindow)
#include "tst_inflationadjustmentwindow.moc"
