// The carry-forward and control windows over the logic: the button's caption and state, keys,
// the clipboard.
#include "yearend/carryforwardcontrolwindow.h"
#include "yearend/carryforwardwindow.h"
#include "yearendfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

class TestYearEndWindows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        f.open();
        if (QTest::currentTestFailed())
            return;
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(QStringLiteral("150.01.01.01"), 10, 5));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.durable(QStringLiteral("255.01.01.01.01"), 1001, 2));
        QVERIFY(f.fx->error.isEmpty());
    }
    void cleanup() { f.close(); }

    // "Devir Yap" asks first: No leaves everything as it was. Yes carries and shows the closing =
    // opening proof; one opening allows one successful run; Esc closes.
    void carryForwardButton()
    {
        CarryForwardWindow window(f.ws->session);
        window.logic().setNextLocation(f.next->location());
        window.prepare();
        window.show();
        QCOMPARE(window.runButton()->text(), QStringLiteral("2027 Devir Yap"));
        QCOMPARE(window.versionLabel()->text(), QStringLiteral("25.001"));
        QCOMPARE(window.consumablesGrid()->model()->rowCount(), 1);
        QCOMPARE(window.durablesGrid()->model()->rowCount(), 1);
        QVERIFY(window.runButton()->isEnabled());
        const QString question = QStringLiteral("DİKKAT! 2026 yılı 2027 yılına devredilecek. Devir işlemi "
                                                "tekrarlanamaz; devirden sonra 2026 yılının fiş, zimmet ve sicil "
                                                "kayıtları değiştirilemez. Onaylıyor musunuz?");

        window.runButton()->click();
        QCOMPARE(f.ws->messages.asked, QStringList{question});
        QVERIFY(f.ws->messages.shown.isEmpty());
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt(), 0);
        QVERIFY(window.runButton()->isEnabled());

        f.ws->messages.clear();
        f.ws->messages.answers = {Messages::Answer::Yes};
        window.runButton()->click();
        QCOMPARE(f.ws->messages.asked, QStringList{question});
        QCOMPARE(f.ws->messages.shown,
                 (QStringList{QStringLiteral("2027 Devir işlemleri Yapıldı.."),
                              QStringLiteral("2026 Kapanış = 2027 Açılış Kontrolü: 2 stok grubu karşılaştırıldı, fark "
                                             "yok.")}));
        QVERIFY(!window.runButton()->isEnabled());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The null clean-up on opening fails: the run is not offered.
    void carryForwardButtonStaysOffWhenTheCleanUpFails()
    {
        QVERIFY(f.fx->exec(QStringLiteral("UPDATE TASHAR SET KDV = NULL")));
        QVERIFY(f.fx->exec(QStringLiteral("CREATE EXCEPTION TEMIZLENEMEZ 'temizlenemez'")));
        f.ws->dm.commit();
        QVERIFY(f.fx->exec(QStringLiteral("CREATE TRIGGER TASHAR_TEMIZLEME FOR TASHAR BEFORE UPDATE AS "
                                          "BEGIN EXCEPTION TEMIZLENEMEZ; END")));
        f.ws->dm.commit();
        CarryForwardWindow window(f.ws->session);
        window.logic().setNextLocation(f.next->location());
        window.prepare();
        QVERIFY(!window.runButton()->isEnabled());
        QCOMPARE(f.ws->messages.shown.size(), 1);
        QVERIFY2(f.ws->messages.last().startsWith(QStringLiteral("BİR HATA OLUŞTU: ")),
                 qPrintable(f.ws->messages.last()));
    }

    void carryForwardButtonStaysOffWithoutTheNextYear()
    {
        CarryForwardWindow window(f.ws->session);
        DbLocation missing = f.next->location();
        missing.path += QStringLiteral(".yok");
        window.logic().setNextLocation(missing);
        window.prepare();
        QVERIFY(!window.runButton()->isEnabled());
        QCOMPARE(f.ws->messages.last(), QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Açılırken Bir Hata Oluştu..."));
    }

    // After a run with a doctored next year: the check's lines go to the clipboard; Enter in the
    // code box narrows the list and moves to it.
    void controlWindow()
    {
        QVERIFY(f.carry());
        QVERIFY(
            Query::run(f.next->db(), QStringLiteral("UPDATE TASHAR SET MIKTAR = 9 WHERE SICIL = 0")).message.isEmpty());
        f.ws->messages.clear();
        CarryForwardControlWindow window(f.ws->session);
        window.logic().setNextLocation(f.next->location());
        window.prepare();
        window.show();
        const QStringList captions{window.model()->captions().mid(10)};
        QCOMPARE(captions, (QStringList{QStringLiteral("2027 Mikt."), QStringLiteral("2027 Fiyatı"),
                                        QStringLiteral("2027 K.Or.")}));
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("unitName"))->text(), QStringLiteral("MALİ HİZMETLER"));

        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Miktar Kontrol"))
                b->click();
        QVERIFY(f.ws->messages.last().startsWith(QStringLiteral(" Hesap Miktarı Hatalıdır\r150.01.01.01 ")));
        QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral(" 10 9\r")));

        window.kindBox()->setCurrentIndex(int(CarryForwardControlLogic::Kind::AllDurables));
        QCOMPARE(window.grid()->model()->rowCount(), 1);
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.codeBox()->setFocus();
        QTest::keyClicks(window.codeBox(), QStringLiteral("254"));
        QTest::keyClick(window.codeBox(), Qt::Key_Return);
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QVERIFY(window.grid()->hasFocus() || QApplication::focusWidget() == window.grid());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(window.codeBox()->text().isEmpty());
    }

    // The control is not modal: opened, it returns at once and leaves the other windows usable.
    // Each time it becomes active again it connects anew (here to a next year that was not there
    // when it opened) and requeries; coming back from a window of its own (a message box) is no
    // new opening. Entering the name box requeries at once.
    void controlWindowNotModal()
    {
        QTemporaryDir folder;
        DbLocation later = f.next->location();
        later.path = QDir(folder.path()).filePath(QStringLiteral("TSNR2027.GDB"));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        CarryForwardControlWindow window(f.ws->session);
        window.logic().setNextLocation(later);
        window.open();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("Veritabanı açılamadı")});
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(f.ws->messages.shown.size(), 1); // the activation right after opening is the opening
        QCOMPARE(window.model()->rowCount(), 1);
        QVERIFY(window.logic().rows().first().yilmik.isZero());

        // The year is carried meanwhile, its next year's database made where the window looks.
        {
            auto carry = f.logic();
            carry->setNextLocation(later);
            f.ws->messages.answers = {Messages::Answer::Yes};
            QVERIFY(carry->activate());
            QVERIFY(carry->run());
        }
        f.ws->messages.clear();
        const auto activate = [](QWidget* w) {
            w->activateWindow();
            return QTest::qWaitForWindowActive(w);
        };
        QVERIFY(activate(&other));
        QVERIFY(activate(&window));
        QVERIFY(f.ws->messages.shown.isEmpty());
        QVERIFY(window.logic().isOpen());
        QCOMPARE(window.model()->rowCount(), 1);
        QCOMPARE(window.logic().rows().first().yilmik, Currency::fromInt(10));

        // The next year changed: a message box of the window and back shows the figure read before;
        // another window and back reads it again.
        DbError e;
        {
            QSqlDatabase db = openConnection(later, QStringLiteral("doctor"), &e);
            if (!e)
                e = Query::run(db, QStringLiteral("UPDATE TASHAR SET MIKTAR = 9 WHERE SICIL = 0"));
        }
        closeConnection(QStringLiteral("doctor"));
        QVERIFY2(!e, qPrintable(e.text()));
        QDialog box(&window);
        box.show();
        QVERIFY(activate(&box));
        QVERIFY(activate(&window));
        QCOMPARE(window.logic().rows().first().yilmik, Currency::fromInt(10));
        box.hide();
        QVERIFY(activate(&other));
        QVERIFY(activate(&window));
        QCOMPARE(window.logic().rows().first().yilmik, Currency::fromInt(9));

        window.kindBox()->setCurrentIndex(int(CarryForwardControlLogic::Kind::AllDurables));
        QCOMPARE(window.model()->rowCount(), 1);
        window.nameBox()->setText(QStringLiteral("bilgisayar yok"));
        QCOMPARE(window.model()->rowCount(), 1);
        window.nameBox()->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.model()->rowCount(), 0);
        window.nameBox()->clear();
        window.codeBox()->setFocus(Qt::TabFocusReason);
        window.nameBox()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(window.model()->rowCount(), 1);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

private:
    YearEndFixture f;
};

QTEST_MAIN(TestYearEndWindows)
#include "tst_yearendwindows.moc"
