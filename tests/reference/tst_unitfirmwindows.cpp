// The reference windows as the user meets them: the unit list's keys and card (Enter walks the
// fields, F5 saves, a taken code keeps the card open), a bound user's refusals and own sub-unit
// window, typing a sub-unit into the grid, the firm search narrowing at every keystroke, and the
// slip windows taking a firm or a sub-unit from these dialogs.
#include "platform/report/printerdialog.h"
#include "platform/ui/linegridmodel.h"
#include "reference/firmcarddialog.h"
#include "reference/firmlistwindow.h"
#include "reference/firmsearchdialog.h"
#include "reference/subunitadddialog.h"
#include "reference/subunitwindow.h"
#include "reference/unitcarddialog.h"
#include "reference/unitlistwindow.h"
#include "referencefixture.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/writeoffslipwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace {
// The offscreen platform does not hand activation back to a window when a dialog above it closes,
// so the window is made active first: its function keys are shortcuts of the active window.
void press(QWidget* window, int key)
{
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    // The key goes to the focused child when there is one, so edits and grids receive it as they
    // would a user's keystroke.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key(key));
}

void typeText(QWidget* window, const QString& text)
{
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    // Turkish letters are typed as text: the test keyboard knows only ASCII key codes.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, window->focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// Runs the action once, inside the event loop of the first shown window of that object name.
void whenShown(const QString& name, std::function<void(QWidget*)> action)
{
    // The timer has no parent and polls the top-level widgets every 20 ms, because the call that
    // opens the window does not return until that window closes; callers arm it before the key or
    // click that opens the window and read what the action recorded afterwards.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // name and action are captured by value, so the lambda keeps its own copies after whenShown
    // returns.
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                // The timer stops before the action runs: the action's keys can spin further event
                // loops, and a running timer would fire in them and repeat the action; deleteLater
                // keeps the timer and the lambda it holds alive until control returns to the event
                // loop.
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start();
}

} // namespace

// The fixture records the messages shown and the questions asked and answers questions from its
// queue, so each window is checked against the exact texts it produces.
class TestUnitFirmWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.dm.disconnect(); }
    void unitListAddsThroughTheCard();
    void takenCodeKeepsTheCardOpen();
    void boundUserReachesOnlyTheOwnUnit();
    void subUnitsFollowTheUnitAndF6DropsThem();
    void firmListKeysAndFilters();
    void firmSearchNarrowsAtEveryKeystroke();
    void entrySlipTakesTheSearchedFirm();
    void exitSlipTakesTheAddedSubUnit();
    void writeOffSlipTakesTheAddedFirm();

private:
    ReferenceFixture m_f;
};

void TestUnitFirmWindows::unitListAddsThroughTheCard()
{
    UnitListWindow window(m_f.session);
    window.prepare();
    window.show();
    // whenShown finds windows by object name, so these names are part of what is checked.
    QCOMPARE(window.objectName(), QStringLiteral("TFRMBIRLST"));
    QCOMPARE(window.windowTitle(), QStringLiteral("BİRİM TANIMLARI"));
    QCOMPARE(window.model()->captions(),
             (QStringList{"Kodu", "Birim Adı", "Harcama Yetkilisi", "M.Kodu", "Muhasebe Adı"}));
    QCOMPARE(window.model()->rowCount(), 3);

    // The flag is set inside the card's event loop and read only after F2's handling returns with
    // the card closed.
    bool enterMovedToName = false;
    whenShown(QStringLiteral("TFRMBIRBIL"), [&](QWidget* w) {
        auto* card = static_cast<UnitCardDialog*>(w);
        // A new card opens with the cursor in the code field.
        QCOMPARE(card->focusWidget(), card->edit(QStringLiteral("BKOD")));
        typeText(card, QStringLiteral("07"));
        press(card, Qt::Key_Return);
        // Enter moves from the code to the name; the second Enter below leaves the name field
        // before F5 saves.
        enterMovedToName = card->focusWidget() == card->edit(QStringLiteral("BIRIM"));
        typeText(card, QStringLiteral("ŞANTİYE"));
        press(card, Qt::Key_Return);
        press(card, Qt::Key_F5);
    });
    press(&window, Qt::Key_F2);
    QVERIFY(enterMovedToName);
    // F5 saved and closed the card, and the list moved its cursor to the new unit 07, whose name
    // shows in column 1.
    QVERIFY(!window.card().isVisible());
    QCOMPARE(window.currentUnit(), QStringLiteral("07"));
    QCOMPARE(window.model()->text(window.grid()->currentIndex().row(), 1), QStringLiteral("ŞANTİYE"));
    QVERIFY(!m_f.dm.rollback()); // the card committed
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRIM WHERE BKOD = '07'")), 1);

    // F4 opens the current unit with its code locked; F6 leaves it unchanged.
    whenShown(QStringLiteral("TFRMBIRBIL"), [&](QWidget* w) {
        auto* card = static_cast<UnitCardDialog*>(w);
        // F4 opens the existing unit with its code read-only and its stored name filled in.
        QVERIFY(card->edit(QStringLiteral("BKOD"))->isReadOnly());
        QCOMPARE(card->edit(QStringLiteral("BIRIM"))->text(), QStringLiteral("ŞANTİYE"));
        card->edit(QStringLiteral("BIRIM"))->setText(QStringLiteral("DEĞİŞMEDİ"));
        press(card, Qt::Key_F6);
    });
    press(&window, Qt::Key_F4);
    // F6 discarded the changed name: the stored row still reads ŞANTİYE and no message was shown.
    QCOMPARE(m_f.value(QStringLiteral("SELECT BIRIM FROM BIRIM WHERE BKOD = '07'")).toString(),
             QStringLiteral("ŞANTİYE"));
    QVERIFY(m_f.messages.shown.isEmpty());
    // Escape closes the list window itself.
    press(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestUnitFirmWindows::takenCodeKeepsTheCardOpen()
{
    UnitListWindow window(m_f.session);
    window.prepare();
    window.show();
    bool stayedOpen = false;
    bool codeFocused = false;
    whenShown(QStringLiteral("TFRMBIRBIL"), [&](QWidget* w) {
        auto* card = static_cast<UnitCardDialog*>(w);
        // Code 02 already exists; focus is put on the name so the card can be seen moving it back.
        card->edit(QStringLiteral("BKOD"))->setText(QStringLiteral("02"));
        card->edit(QStringLiteral("BIRIM"))->setText(QStringLiteral("İKİNCİ DESTEK"));
        card->edit(QStringLiteral("BIRIM"))->setFocus();
        // F5 with a taken code warns, keeps the card open and returns focus to the code field; F6
        // then closes the card so F2's handling returns.
        press(card, Qt::Key_F5);
        stayedOpen = card->isVisible();
        codeFocused = card->focusWidget() == card->edit(QStringLiteral("BKOD"));
        press(card, Qt::Key_F6);
    });
    press(&window, Qt::Key_F2);
    QVERIFY(stayedOpen);
    QVERIFY(codeFocused);
    QCOMPARE(m_f.messages.shown, QStringList{"DİKKAT! Bu Birim Kodu Kayıtlıdır. Başka Bir Kod Giriniz."});
    // Unit 02 keeps its stored name, so the refused save wrote nothing.
    QCOMPARE(m_f.value(QStringLiteral("SELECT BIRIM FROM BIRIM WHERE BKOD = '02'")).toString(),
             QStringLiteral("DESTEK HİZMETLERİ"));
}

void TestUnitFirmWindows::boundUserReachesOnlyTheOwnUnit()
{
    // The user is bound to unit 03 while the list is prepared on unit 01.
    m_f.bindUser(QStringLiteral("03"));
    UnitListWindow window(m_f.session);
    window.prepare(QStringLiteral("01"));
    window.show();
    // Add, change and delete are each refused with their own message, in key order, and F10 never
    // reaches the delete question.
    press(&window, Qt::Key_F2);
    press(&window, Qt::Key_F4);
    press(&window, Qt::Key_F10);
    QCOMPARE(m_f.messages.shown,
             (QStringList{"Ekleme yapma yetkiniz yoktur.", "Bu birim üzerinde değişiklik yetkiniz yoktur.",
                          "Silme yetkiniz yoktur."}));
    QVERIFY(m_f.messages.asked.isEmpty());

    // The own unit's sub-units, in a window of their own; a name typed into the empty last row
    // is added, and F5 commits it.
    window.prepare(QStringLiteral("03"));
    QString title;
    int rowsShown = 0;
    // A bound user's sub-unit window is TFRMBIRDET1 and has no unit grid, only the own unit's
    // sub-units.
    whenShown(QStringLiteral("TFRMBIRDET1"), [&](QWidget* w) {
        auto* sub = static_cast<SubUnitWindow*>(w);
        title = sub->windowTitle();
        QVERIFY(!sub->unitGrid());
        QTableView* grid = sub->subUnitGrid();
        rowsShown = grid->model()->rowCount();
        // The last row is the empty one that adds a sub-unit; typing there and pressing Enter
        // posts the name.
        grid->setCurrentIndex(grid->model()->index(rowsShown - 1, 0));
        grid->setFocus();
        typeText(sub, QStringLiteral("SÜRELİ YAYINLAR"));
        press(sub, Qt::Key_Return);
        press(sub, Qt::Key_F5);
    });
    // The button is found by its caption and clicked, which opens the sub-unit window for the
    // list's unit 03.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Şube / Detay Tanımları"))
            b->click();
    QCOMPARE(title, QStringLiteral("BİRİM DETAY TANIMLARI"));
    QCOMPARE(rowsShown, 3);      // two sub-units and the row that adds one
    QVERIFY(!m_f.dm.rollback()); // F5 committed
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET WHERE BKOD = '03' AND BIRDET = 'SÜRELİ YAYINLAR'")),
             1);
    // The added sub-unit took code 5, the first after the four seeded rows.
    QCOMPARE(m_f.value(QStringLiteral("SELECT BDKOD FROM BIRDET WHERE BIRDET = 'SÜRELİ YAYINLAR'")).toInt(), 5);
}

// Sub-units posted under one unit stay in the transaction while the user moves to another unit;
// F6 drops all of them.
void TestUnitFirmWindows::subUnitsFollowTheUnitAndF6DropsThem()
{
    // With AllUnits the window has a unit grid beside the sub-units and is named TFRMBIRDET,
    // without the suffix of the bound variant.
    SubUnitWindow window(m_f.session, SubUnitWindow::Scope::AllUnits);
    window.prepare(QStringLiteral("01"));
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TFRMBIRDET"));
    LineGridModel* rows = window.subUnitModel();
    QCOMPARE(rows->rowCount(), 2);                                 // "ARŞİV" and the row that adds one
    rows->setData(rows->index(1, 0), QStringLiteral("YENİ ŞUBE")); // as the grid's editor posts it
    // Posting on the add row leaves the new sub-unit in its place and a fresh add row after it.
    QCOMPARE(rows->rowCount(), 3);
    // The insert is already in BIRDET before any save, so unit 01 counts two rows.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET WHERE BKOD = '01'")), 2);

    // Selecting the third unit row switches the logic to unit 03 and reloads its sub-units while
    // the insert under 01 is still pending.
    window.unitGrid()->setCurrentIndex(window.unitGrid()->model()->index(2, 0));
    QCOMPARE(window.logic().unit(), QStringLiteral("03"));
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("OKUMA SALONU"));
    rows->setData(rows->index(0, 0), QStringLiteral("OKUMA SALONU 2"));
    // F6 closes the window and drops both the insert under 01 and the rename under 03: the table
    // is back to four rows with the old name.
    press(&window, Qt::Key_F6);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET")), 4);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET WHERE BIRDET = 'OKUMA SALONU'")), 1);
}

void TestUnitFirmWindows::firmListKeysAndFilters()
{
    FirmListWindow window(m_f.session);
    window.prepare();
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("TFRMCARLST"));
    QCOMPARE(window.windowTitle(), QStringLiteral("CARİ HESAP LİSTESİ"));
    QCOMPARE(window.model()->captions(),
             (QStringList{"Cari Hesap Adı", "Türü", "Yetkili", "İl / İlçe", "Faailyet Alanı", "Telefon"}));
    // Two seeded firms; the type filter narrows them to the one Tüzel firm, and index 0 shows both
    // again.
    QCOMPARE(window.model()->rowCount(), 2);
    window.filter(QStringLiteral("Tür"))->setCurrentText(QStringLiteral("Tüzel"));
    QCOMPARE(window.model()->rowCount(), 1);
    QCOMPARE(window.model()->text(0, 1), QStringLiteral("Tüzel"));
    window.filter(QStringLiteral("Tür"))->setCurrentIndex(0);
    QCOMPARE(window.model()->rowCount(), 2);

    // F10 on the slip's supplier is refused after the question.
    window.grid()->setCurrentIndex(window.model()->index(window.logic().rowOf(1), 0));
    // Yes is queued for the delete question, so the refusal comes from the use check that follows
    // it.
    m_f.messages.answers << Messages::Answer::Yes;
    press(&window, Qt::Key_F10);
    QCOMPARE(m_f.messages.shown, QStringList{"DİKKAT! Bu Firma Kullanılmıştır. Silemezsiniz.."});

    // F2: the new firm is committed and current.
    whenShown(QStringLiteral("TFRMCARBIL"), [&](QWidget* w) {
        auto* card = static_cast<FirmCardDialog*>(w);
        typeText(card, QStringLiteral("ÇINAR GIDA"));
        press(card, Qt::Key_F5);
    });
    press(&window, Qt::Key_F2);
    // The new firm takes code 3 and the cursor moves to it; a rollback afterwards still leaves
    // three firms, so the card committed.
    QCOMPARE(window.currentFirm(), 3);
    QVERIFY(!m_f.dm.rollback());
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA")), 3);

    // F3: the list moves to the firm chosen in the search.
    whenShown(QStringLiteral("TFRMCARARA"), [&](QWidget* w) {
        // Lower-case text still finds firm 1.
        typeText(w, QStringLiteral("örnek"));
        press(w, Qt::Key_Return);
    });
    press(&window, Qt::Key_F3);
    QCOMPARE(window.currentFirm(), 1);

    // F5: a firm another workstation saved meanwhile shows; the cursor stays on its firm.
    QSqlDatabase other = m_f.database->openExtra(QStringLiteral("other"));
    QVERIFY(!Query::run(other, QStringLiteral("INSERT INTO FIRMA (FKOD, FIRMA) VALUES (9, 'YENİ KOMŞU')")));
    QCOMPARE(window.model()->rowCount(), 3);
    press(&window, Qt::Key_F5);
    QCOMPARE(window.model()->rowCount(), 4);
    // After the reload the cursor is put back on firm 1.
    QCOMPARE(window.currentFirm(), 1);
}

void TestUnitFirmWindows::firmSearchNarrowsAtEveryKeystroke()
{
    FirmSearchDialog search(m_f.session);
    search.prepare();
    search.show();
    QCOMPARE(search.objectName(), QStringLiteral("TFRMCARARA"));
    QCOMPARE(search.model()->captions(), (QStringList{"Hesap Adı", "Yetkili", "Faaliyet Alanı", "İl/İlçe"}));
    QCOMPARE(search.model()->rowCount(), 2);
    QList<int> counts;
    // Letters are typed one at a time and the count is read after each, so the list is refiltered
    // at every keystroke, not on Enter.
    for (const QString& key : {QStringLiteral("k"), QStringLiteral("ı"), QStringLiteral("r")}) {
        typeText(&search, key);
        counts << search.model()->rowCount();
    }
    QCOMPARE(counts, (QList<int>{2, 1, 1})); // "K", "KI", "KIR": only the firm with a dotless I
    // Focus stays in the text field, so Return there takes the one remaining firm, code 2, and
    // closes the dialog.
    QCOMPARE(search.focusWidget(), search.textField());
    press(&search, Qt::Key_Return);
    QVERIFY(!search.isVisible());
    QCOMPARE(search.chosen(), 2);

    // Changing the criterion clears the text and lists every firm by contact.
    search.prepare();
    search.show();
    // The same dialog is prepared and shown again; "zz" matches no firm.
    typeText(&search, QStringLiteral("zz"));
    QCOMPARE(search.model()->rowCount(), 0);
    // Index 1 of the criterion switches the search to the contact column.
    search.criterionField()->setCurrentIndex(1);
    QVERIFY(search.textField()->text().isEmpty());
    QCOMPARE(search.model()->text(0, 1), QStringLiteral("CEMİL ÖZ"));
    press(&search, Qt::Key_F6);
    // Leaving with F6 reports 0 as the chosen firm.
    QCOMPARE(search.chosen(), 0);
}

void TestUnitFirmWindows::entrySlipTakesTheSearchedFirm()
{
    ScriptedPrinterDialog printer;
    EntrySlipWindow slip(m_f.session, printer);
    // After prepare(0) both ways of picking a supplier are enabled.
    slip.prepare(0);
    slip.show();
    QVERIFY(slip.firmSearchButton()->isEnabled());
    QVERIFY(slip.firmAddAction()->isEnabled());
    whenShown(QStringLiteral("TFRMCARARA"), [&](QWidget* w) {
        // The lower-case search "ışık" matches firm 2, whose stored name mixes cases, and Return
        // hands its code to the slip.
        typeText(w, QStringLiteral("ışık"));
        press(w, Qt::Key_Return);
    });
    slip.firmSearchButton()->click();
    QCOMPARE(slip.logic().counterpart().toInt(), 2);
    // The supplier combo is found by its label text, leading blank included, and shows the chosen
    // firm.
    auto* counterpart = qobject_cast<QComboBox*>(slip.field(QStringLiteral(" Nereden Geldiği")));
    QCOMPARE(counterpart->currentText(), QStringLiteral("ıŞıK KIRTASİYE"));

    // A new firm from its card becomes the supplier, in the slip's transaction.
    whenShown(QStringLiteral("TFRMCARBIL"), [&](QWidget* w) {
        auto* card = static_cast<FirmCardDialog*>(w);
        typeText(card, QStringLiteral("YENİ TEDARİKÇİ"));
        press(card, Qt::Key_F5);
    });
    slip.firmAddAction()->trigger();
    // The firm saved from the card, code 3, replaces firm 2 as the counterpart.
    QCOMPARE(slip.logic().counterpart().toInt(), 3);
    QCOMPARE(counterpart->currentText(), QStringLiteral("YENİ TEDARİKÇİ"));
    QVERIFY(m_f.messages.shown.isEmpty());
    // Cancelling the slip rolls back its transaction, and the new firm with it, so FIRMA is back
    // to two rows.
    slip.cancel();
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA")), 2);
}

void TestUnitFirmWindows::exitSlipTakesTheAddedSubUnit()
{
    ScriptedPrinterDialog printer;
    ExitSlipWindow slip(m_f.session, printer);
    slip.prepare(0);
    // The slip's unit decides the unit the add dialog opens with, shown there by its name
    // KÜTÜPHANE.
    slip.logic().setUnit(QStringLiteral("03"));
    QString unitShown;
    bool stayedOpenOnDuplicate = false;
    whenShown(QStringLiteral("TFRMBDEKLE"), [&](QWidget* w) {
        auto* dialog = static_cast<SubUnitAddDialog*>(w);
        unitShown = dialog->unitField()->currentText();
        typeText(dialog, QStringLiteral("DEPO"));
        // DEPO already exists under 03, so F5 warns and keeps the dialog open; ARŞİV is new within
        // 03, and the second F5 saves it.
        press(dialog, Qt::Key_F5);
        stayedOpenOnDuplicate = dialog->isVisible();
        dialog->nameField()->setText(QStringLiteral("ARŞİV"));
        press(dialog, Qt::Key_F5);
    });
    slip.addSubUnit();
    QCOMPARE(unitShown, QStringLiteral("KÜTÜPHANE"));
    QVERIFY(stayedOpenOnDuplicate);
    QCOMPARE(m_f.messages.shown, QStringList{"Dikkat! Bu Şube Kayıtlıdır.."});
    // The added sub-unit's code 5 becomes the header's VERBDKOD, and the giving-unit combo shows
    // its name.
    QCOMPARE(slip.logic().header().value(QStringLiteral("VERBDKOD")).toInt(), 5);
    auto* given = qobject_cast<QComboBox*>(slip.field(QStringLiteral(" Verildiği Birim")));
    QCOMPARE(given->currentText(), QStringLiteral("ARŞİV"));
}

void TestUnitFirmWindows::writeOffSlipTakesTheAddedFirm()
{
    ScriptedPrinterDialog printer;
    WriteOffSlipWindow slip(m_f.session, printer);
    slip.prepare(0);
    QAction* addFirm = nullptr;
    // The add-firm action is found by its text among the slip's actions and must be enabled.
    for (QAction* a : slip.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Kurum / Firma Ekle"))
            addFirm = a;
    QVERIFY(addFirm && addFirm->isEnabled());
    whenShown(QStringLiteral("TFRMCARBIL"), [&](QWidget* w) {
        auto* card = static_cast<FirmCardDialog*>(w);
        card->kindField()->setCurrentIndex(2); // "Kamu"
        typeText(card, QStringLiteral("İL MİLLİ EĞİTİM MÜDÜRLÜĞÜ"));
        press(card, Qt::Key_F5);
    });
    addFirm->trigger();
    // The new firm, code 3, becomes the header's KURKOD and shows in the combo, and its kind is
    // stored as K.
    QCOMPARE(slip.logic().header().value(QStringLiteral("KURKOD")).toInt(), 3);
    auto* given = qobject_cast<QComboBox*>(slip.field(QStringLiteral(" Verildiği Birim")));
    QCOMPARE(given->currentText(), QStringLiteral("İL MİLLİ EĞİTİM MÜDÜRLÜĞÜ"));
    QCOMPARE(m_f.value(QStringLiteral("SELECT TUR FROM FIRMA WHERE FKOD = 3")).toString(), QStringLiteral("K"));
}

QTEST_MAIN(TestUnitFirmWindows)
#include "tst_unitfirmwindows.moc"
