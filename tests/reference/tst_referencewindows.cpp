// The code plan, measures and general definitions windows as the user meets them: keys, the
// card's Enter flow and F5, the list standing on a new code, the item picker's "F2-Kod Ekle",
// the rights of section 47, number fields that swallow letters and a window that only its
// buttons close.
#include "codesworkstation.h"
#include "reference/codeplanwindow.h"
#include "reference/generaldefinitionswindow.h"
#include "reference/itemcodeadddialog.h"
#include "reference/itemcodecarddialog.h"
#include "reference/measurewindow.h"
#include "reference/vatratedialog.h"
#include "slips/itemcodepickerdialog.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {
// kNew is kMain with ".01" added, a detail code one level below it; the picker test builds it by
// typing that suffix.
const QString kMain = QStringLiteral("255.01.01.01.01");
const QString kNew = QStringLiteral("255.01.01.01.01.01");

// Every column of the settings row as "NAME=value", NULL told from empty.
QStringList settingsRow(QSqlDatabase db)
{
    // Only the first TANIM row is read. If the query fails or returns no row, the result is a
    // single marker holding the error, so a comparison against it fails and shows why.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM TANIM")) || !q.next())
        return {QStringLiteral("<no row: %1>").arg(q.lastError().text())};
    QStringList row;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q.value(i);
        // NULL is written bare and text is quoted, so "EMAIL=NULL" and "EMAIL=''" differ. For
        // example, a stored colour gives "RNK='X'", and binary columns are shown as hex.
        const QString text = v.isNull() ? QStringLiteral("NULL")
                             : v.metaType().id() == QMetaType::QByteArray
                                 ? QString::fromLatin1(v.toByteArray().toHex())
                                 : QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        row << r.fieldName(i) + QLatin1Char('=') + text;
    }
    return row;
}

// Runs the steps once the modal window is up; closes it after two seconds if a key went nowhere.
void whenShown(ButtonCloseDialog& dialog, const std::function<void()>& steps)
{
    // A zero timer runs only once the modal dialog's own event loop is running, so the steps act
    // on the open dialog. The dialog is held by reference and must outlive both timers.
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
        QApplication::setActiveWindow(&dialog); // function keys are shortcuts of the active window
        steps();
    });
    // If a key went nowhere, the modal would never return; closing it after two seconds lets the
    // test go on and fail on its checks.
    QTimer::singleShot(2000, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.closeWith(0);
    });
}
} // namespace

// Each test opens its own workstation and drives the windows through key presses, with modal steps
// scheduled by whenShown().
class TestReferenceWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_ws.close(); }
    void codeCardFromF2AddsUnderTheCurrentCode();
    void codeCardEnterMovesOnAndF6LeavesThePlan();
    void changedCodeAndVatRateFromTheList();
    void pickerF2AddsADetailCodeAndStandsOnIt();
    void measuresFollowRightsAndKeepUsedNames();
    void generalDefinitionsCloseOnlyByTheirButtons();
    void generalDefinitionsWriteOnlyWhatWasChanged_data();
    void generalDefinitionsWriteOnlyWhatWasChanged();

private:
    CodesWorkstation m_ws;
};

// The slip line makes KG a used measure. RNK = 'X' is a colour letter the colour box does not
// list.
void TestReferenceWindows::init()
{
    m_ws.open();
    if (QTest::currentTestFailed())
        return;
    m_ws.line(1, QStringLiteral("150.01.01.01"), 0, QStringLiteral("KG"));
    m_ws.run(QStringLiteral("UPDATE TANIM SET RNK = 'X'"));
}

// Typing kMain into the code field filters the list onto that code. F2 opens the card in add mode
// with the current code already filled in. The steps change the code to kNew, name it and press
// F5. After the modal returns, the row must be stored and the list must be back on it.
void TestReferenceWindows::codeCardFromF2AddsUnderTheCurrentCode()
{
    CodePlanWindow window(*m_ws.session);
    window.prepare();
    QCOMPARE(window.windowTitle(), QStringLiteral("TAŞINIR KOD TANIMLARI"));
    QTest::keyClicks(window.codeField(), kMain);
    QCOMPARE(window.grid()->model()->index(0, 7).data().toString(), QStringLiteral("İpek Halılar"));
    QCOMPARE(window.grid()->model()->index(0, 1).data().toString(), QStringLiteral("01"));
    window.show();
    ItemCodeCardDialog& card = window.card();
    whenShown(card, [&] {
        QCOMPARE(card.windowTitle(), QStringLiteral("TAŞINIR KOD TANIMI (EKLEME)"));
        QCOMPARE(card.codeField()->text(), kMain);
        card.codeField()->setText(kNew);
        card.nameField()->setText(QStringLiteral("İpek Seccade"));
        QTest::keyClick(&card, Qt::Key_F5);
    });
    QApplication::setActiveWindow(&window);
    // This key press blocks until the modal card closes, so the scheduled steps run inside it.
    QTest::keyClick(&window, Qt::Key_F2);
    QVERIFY(!card.isVisible());
    QCOMPARE(m_ws.value(QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {kNew}).toString(),
             QStringLiteral("İpek Seccade"));
    // The list comes back on the new code.
    const int row = window.grid()->currentIndex().row();
    QCOMPARE(window.logic().rows().value(row).code, kNew);
    window.closeWith(0);
}

// Enter on the code field moves focus to the name field, and Enter on the name field does not
// save. F6 then closes the card without writing, so HPLAN keeps the old name.
void TestReferenceWindows::codeCardEnterMovesOnAndF6LeavesThePlan()
{
    ItemCodeCardDialog card(*m_ws.session);
    card.prepareChange(kMain, QStringLiteral("İpek Halılar"), 18);
    card.show();
    QApplication::setActiveWindow(&card);
    QCOMPARE(card.windowTitle(), QStringLiteral("TAŞINIR TANIMI (DEĞİŞİKLİK)"));
    card.codeField()->setFocus();
    QTest::keyClick(card.codeField(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), card.nameField());
    card.nameField()->setText(QStringLiteral("Yün Halılar"));
    QTest::keyClick(card.nameField(), Qt::Key_Return);
    QVERIFY(card.isVisible()); // Enter never saves
    QTest::keyClick(&card, Qt::Key_F6);
    QVERIFY(!card.isVisible());
    QCOMPARE(m_ws.value(QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {kMain}).toString(),
             QStringLiteral("İpek Halılar"));
}

void TestReferenceWindows::changedCodeAndVatRateFromTheList()
{
    const QString kOld = QStringLiteral("150.98.01");
    const QString kChanged = QStringLiteral("150.98.02");
    m_ws.code(kOld, QStringLiteral("Deneme"), 7);
    m_ws.line(2, kOld);
    CodePlanWindow window(*m_ws.session);
    window.prepare();
    QTest::keyClicks(window.codeField(), QStringLiteral("150.98"));
    window.show();
    QApplication::setActiveWindow(&window);
    ItemCodeCardDialog& card = window.card();
    m_ws.messages.answers = {Messages::Answer::Yes};
    whenShown(card, [&] {
        QCOMPARE(card.codeField()->text(), kOld);
        card.codeField()->setText(kChanged);
        QTest::keyClick(&card, Qt::Key_F5);
    });
    QTest::keyClick(&window, Qt::Key_F4);
    // The slip line was written on kOld, so finding it under kChanged shows that the code change
    // was carried into TASHAR.
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE HESKOD = ?"), {kChanged}), 1);
    QCOMPARE(window.logic().rows().value(window.grid()->currentIndex().row()).code, kChanged);
    // "Kdv Oranı" comes preset with the current code's rate.
    VatRateDialog& vat = window.vatRate();
    // A fresh Yes is queued, because the answer given to the code change has been used up.
    m_ws.messages.answers = {Messages::Answer::Yes};
    whenShown(vat, [&] {
        QCOMPARE(vat.oldRateField()->value(), 7.0);
        vat.newRateField()->setValue(9);
        QTest::keyClick(&vat, Qt::Key_F5);
    });
    window.changeVatRate();
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KDV FROM HPLAN WHERE HKOD = ?"), {kChanged}).toDouble(), 9.0);
    QCOMPARE(window.logic().rows().value(window.grid()->currentIndex().row()).vatRate, 9.0);
    // Escape closes this window, unlike the general definitions window.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

// The add dialog opens prefilled with kMain and its rate of 18. Typing ".01" after the prefilled
// text gives kNew. After F5, no message may appear, one row must exist and the picker must stand
// on it.
void TestReferenceWindows::pickerF2AddsADetailCodeAndStandsOnIt()
{
    ItemCodePickerDialog picker(*m_ws.session);
    picker.prepare(kMain);
    picker.show();
    QApplication::setActiveWindow(&picker);
    ItemCodeAddDialog& add = picker.addDialog();
    whenShown(add, [&] {
        QCOMPARE(add.windowTitle(), QStringLiteral("HESAP KODU EKLEME"));
        QCOMPARE(add.codeField()->text(), kMain);
        QCOMPARE(add.rateField()->value(), 18.0);
        QTest::keyClicks(add.codeField(), QStringLiteral(".01"));
        add.nameField()->setText(QStringLiteral("İpek Seccade"));
        QTest::keyClick(&add, Qt::Key_F5);
    });
    QTest::keyClick(&picker, Qt::Key_F2);
    QVERIFY2(m_ws.messages.shown.isEmpty(), qPrintable(m_ws.messages.shown.join('|')));
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD = ?"), {kNew}), 1);
    const int row = picker.grid()->currentIndex().row();
    QCOMPARE(picker.logic().rows().value(row).code, kNew);
    // The main code now has a detail code under it: choosing it is refused.
    picker.grid()->selectRow(0);
    picker.chooseCurrent();
    QCOMPARE(m_ws.messages.shown, QStringList{"DİKKAT! Detay Hesap için İşlem Yapmalısınız.."});
    picker.closeWith(0);
}

// With change "H" and delete "H", both save and delete are disabled. Calling prepare() again after
// the rights change re-reads them and enables both. Editing the cell of a used measure is refused,
// and the old text is put back.
void TestReferenceWindows::measuresFollowRightsAndKeepUsedNames()
{
    m_ws.session->tanim.udur = QStringLiteral("1");
    m_ws.session->rights.setRows(
        {{47, QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("H")}});
    MeasureWindow window(*m_ws.session);
    window.prepare();
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    QVERIFY2(labels.contains(QStringLiteral("ÖLÇÜ TANIMLARI")), qPrintable(labels.join(u'|')));
    QVERIFY(!window.saveButton()->isEnabled());
    QVERIFY(!window.deleteAction()->isEnabled());

    m_ws.session->rights.setRows(
        {{47, QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E")}});
    window.prepare();
    QVERIFY(window.saveButton()->isEnabled());
    QVERIFY(window.deleteAction()->isEnabled());
    QTableWidget* grid = window.grid();
    const int kg = int(window.logic().measures().indexOf(QStringLiteral("KG")));
    QVERIFY(kg >= 0);
    // setText() on the item goes through the window's cell handling at once, so the warning and
    // the restored text can be checked on the next lines.
    grid->item(kg, 0)->setText(QStringLiteral("KİLO"));
    QCOMPARE(m_ws.messages.shown, QStringList{"DİKKAT! Bu Kayıt Kullanılmıştır. Değişiklik Yapamazsınız."});
    QCOMPARE(grid->item(kg, 0)->text(), QStringLiteral("KG"));
    // The last, empty row adds a measure; F5 commits and closes.
    grid->item(grid->rowCount() - 1, 0)->setText(QStringLiteral("BİDON"));
    QVERIFY(window.logic().measures().contains(QStringLiteral("BİDON")));
    // The filled row becomes a measure, and an empty row is again the last one, ready for the next
    // entry.
    QCOMPARE(grid->item(grid->rowCount() - 1, 0)->text(), QString());
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F5);
    QVERIFY(!window.isVisible());
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    QCOMPARE(scalar(other, QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'BİDON'")).toInt(), 1);
}

// The custody number field drops letters, so typing "1a2" leaves "12". close() leaves the window
// open; only F6 or the buttons close it. Choosing province 34 refills the district box but keeps
// the district code typed beforehand.
void TestReferenceWindows::generalDefinitionsCloseOnlyByTheirButtons()
{
    GeneralDefinitionsWindow window(*m_ws.session);
    window.prepare();
    window.show();
    QApplication::setActiveWindow(&window);
    QCOMPARE(window.windowTitle(), QStringLiteral("GENEL TANIMLAR"));
    QCOMPARE(window.yearField()->text(), QStringLiteral("2026"));
    QCOMPARE(window.colourBox()->currentText(), QString()); // a stored "X" shows empty
    QLineEdit* custody = window.numberField(GeneralDefinitionsLogic::Custody);
    custody->setFocus();
    custody->selectAll();
    QTest::keyClicks(custody, QStringLiteral("1a2"));
    QCOMPARE(custody->text(), QStringLiteral("12"));
    window.close();
    QVERIFY(window.isVisible());
    // Another province lists its own districts; the stored district code stays.
    window.districtCodeField()->setText(QStringLiteral("99999"));
    window.provinceBox()->setCurrentIndex(window.provinceBox()->findData(QStringLiteral("34")));
    QVERIFY(window.districtBox()->count() > 0);
    QCOMPARE(window.districtCodeField()->text(), QStringLiteral("99999"));
    QTest::keyClick(&window, Qt::Key_F6);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.workingYear(), QStringLiteral("2026"));
}

// Opening the window and saving at once wrote '' over every value a choice box could not show: a
// colour letter not in the list, a preview code outside it, the unit and warehouse of a deleted
// unit, a province not listed, and NULL columns. Only what the user changes is written.
void TestReferenceWindows::generalDefinitionsWriteOnlyWhatWasChanged_data()
{
    // stored is a SET clause applied before the window opens. column and value name the single
    // entry expected to differ afterwards, quoted in the form settingsRow() uses.
    QTest::addColumn<QString>("stored"); // the row as the window finds it
    QTest::addColumn<QString>("change"); // what the user does: "", "colour", "unit", "e-mail"
    QTest::addColumn<QString>("column"); // the one column that changes, and its value
    QTest::addColumn<QString>("value");
    // Codes that none of the boxes list: colour "X", preview "Q", a unit and warehouse that do not
    // exist, and province "99".
    const QString odd = QStringLiteral("RNK = 'X', ONIZ = 'Q', AKBKOD = '999999', AKAKOD = '99', ILKOD = '99'");
    const QString nulls = QStringLiteral("KURUM = NULL, ILKOD = NULL, ILCEKD = NULL, ONIZ = NULL, RNK = NULL, "
                                         "AKBKOD = NULL, AKAKOD = NULL, KKOD = NULL, AMKOD = NULL, EMAIL = NULL, "
                                         "LOGO = NULL");
    QTest::newRow("codes no box lists") << odd << ""
                                        << ""
                                        << "";
    QTest::newRow("NULL columns") << nulls << ""
                                  << ""
                                  << "";
    QTest::newRow("codes no box lists, colour chosen") << odd << "colour"
                                                       << "RNK"
                                                       << "'T'";
    QTest::newRow("codes no box lists, unit chosen") << odd << "unit"
                                                     << "AKBKOD"
                                                     << "'01'";
    QTest::newRow("NULL columns, e-mail typed") << nulls << "e-mail"
                                                << "EMAIL"
                                                << "'a@b.gov.tr'";
    QTest::newRow("NULL columns, colour chosen") << nulls << "colour"
                                                 << "RNK"
                                                 << "'T'";
}

// Unit 01 "MERKEZ" and its warehouse are inserted so the unit box has a choice. The odd row is
// committed and then read as the expected baseline. The save is checked through a second
// connection, so only committed values count.
void TestReferenceWindows::generalDefinitionsWriteOnlyWhatWasChanged()
{
    QFETCH(QString, stored);
    QFETCH(QString, change);
    QFETCH(QString, column);
    QFETCH(QString, value);
    m_ws.run(QStringLiteral("INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('01', 'MERKEZ')"));
    m_ws.run(QStringLiteral("INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('01', 'ANA AMBAR', '01')"));
    m_ws.run(QStringLiteral("UPDATE TANIM SET ") + stored);
    QVERIFY(!m_ws.dm->commit());
    QStringList expected = settingsRow(m_ws.db());
    // Replaces the one changed entry, for example "RNK='X'" becomes "RNK='T'" when Turuncu is
    // chosen.
    if (!column.isEmpty()) {
        const auto at = std::find_if(expected.begin(), expected.end(),
                                     [&](const QString& c) { return c.startsWith(column + QLatin1Char('=')); });
        QVERIFY(at != expected.end());
        *at = column + QLatin1Char('=') + value;
    }

    GeneralDefinitionsWindow window(*m_ws.session);
    window.prepare();
    // Both boxes start empty because the stored values are either not listed or NULL. Saving must
    // still leave those values as they were.
    QCOMPARE(window.colourBox()->currentText(), QString());
    QCOMPARE(window.unitBox()->currentText(), QString());
    if (change == QStringLiteral("colour"))
        window.colourBox()->setCurrentIndex(window.colourBox()->findText(QStringLiteral("Turuncu")));
    else if (change == QStringLiteral("unit"))
        window.unitBox()->setCurrentIndex(window.unitBox()->findText(QStringLiteral("MERKEZ")));
    else if (change == QStringLiteral("e-mail"))
        window.emailField()->setText(QStringLiteral("a@b.gov.tr"));
    window.save();
    QVERIFY(m_ws.messages.shown.isEmpty());
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    // Every column must match, so any value the window wrote that the user did not change shows up
    // as a difference.
    QCOMPARE(settingsRow(other), expected);
}

QTEST_MAIN(TestReferenceWindows)
#include "tst_referencewindows.moc"
