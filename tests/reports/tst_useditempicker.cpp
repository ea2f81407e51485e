// The used-item picker: modes and captions, code and name searches, only codes used on lines.
#include "reports/useditempickerdialog.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

using Line = StockFixture::Line;

// Each test gets a fresh database and workstation. The stock lines are written once in init.
class TestUsedItemPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void modesAndSearches_data();
    void modesAndSearches();
    void enterChoosesTheCurrentRow();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
};

void TestUsedItemPicker::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    StockFixture fx(m_ws->db());
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{QStringLiteral("150.01.01.01"), 1});
    fx.move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{QStringLiteral("150.01.01.01"), 1});
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{QStringLiteral("150.01.01.04"), 1});
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{QStringLiteral("255.01.01.01.01"), 1});
    QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
}

void TestUsedItemPicker::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

// Modes are strings. Mode 1 lists 150 codes and mode 2 lists 255 codes. Mode 0 and the unlisted
// "9" both get the all-items caption and search every kind. The roller code is listed although its
// stock went back out, so being used on a line is enough.
void TestUsedItemPicker::modesAndSearches_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    const QString roller = QStringLiteral("150.01.01.01");
    const QString ballpoint = QStringLiteral("150.01.01.04");
    const QString silk = QStringLiteral("255.01.01.01.01");
    QTest::newRow("consumables") << "1"
                                 << "TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)" << false << ""
                                 << QStringList{roller, ballpoint};
    QTest::newRow("durables") << "2"
                              << "DEMİRBAŞ ve TAŞITLAR (KULLANILMIŞ)" << false << "" << QStringList{silk};
    QTest::newRow("all") << "0"
                         << "TAŞINIR MALZEME LİSTESİ (KULLANILMIŞ)" << false << ""
                         << QStringList{roller, ballpoint, silk};
    // A lowercase name part must match both pens' names.
    QTest::newRow("name part in mode 0") << "0"
                                         << "TAŞINIR MALZEME LİSTESİ (KULLANILMIŞ)" << false << "kalem"
                                         << QStringList{roller, ballpoint};
    QTest::newRow("Turkish name part") << "9"
                                       << "TAŞINIR MALZEME LİSTESİ (KULLANILMIŞ)" << false << "ipek"
                                       << QStringList{silk};
    QTest::newRow("code prefix") << "1"
                                 << "TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)" << true << "150.01.01.0"
                                 << QStringList{roller, ballpoint};
    QTest::newRow("unused plan codes are not listed")
        << "1"
        << "TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)" << true << "150.01.01.02" << QStringList{};
}

// The items are read straight after setText. The dialog must therefore refilter synchronously when
// either field's text changes.
void TestUsedItemPicker::modesAndSearches()
{
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(bool, byCode);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    UsedItemPickerDialog picker(m_ws->session);
    picker.prepare(mode);
    QCOMPARE(picker.windowTitle(), caption);
    (byCode ? picker.codeField() : picker.nameField())->setText(text);
    QStringList found;
    for (const UsedItemPickerLogic::Item& item : picker.logic().items())
        found << item.code;
    QCOMPARE(found, codes);
}

// Typing a name part narrows the list to the ballpoint pen, and Return chooses the current row and
// closes the dialog. If it stays open, closeWith(0) ends the loop and pick fails.
void TestUsedItemPicker::enterChoosesTheCurrentRow()
{
    UsedItemPickerDialog picker(m_ws->session);
    QTimer::singleShot(0, &picker, [&] {
        picker.nameField()->setFocus();
        QTest::keyClicks(picker.nameField(), QStringLiteral("kenmez"));
        QTest::keyClick(picker.nameField(), Qt::Key_Return);
        if (picker.isVisible())
            picker.closeWith(0);
    });
    QVERIFY(picker.pick(QStringLiteral("1")));
    QCOMPARE(picker.mode(), 1);
    QCOMPARE(picker.code(), QStringLiteral("150.01.01.04"));
    QCOMPARE(picker.name(), QStringLiteral("Tükenmez Kalemler"));

    // Escape on a second pick returns false and resets the mode to 0.
    QTimer::singleShot(0, &picker, [&] { QTest::keyClick(&picker, Qt::Key_Escape); });
    QVERIFY(!picker.pick(QStringLiteral("1")));
    QCOMPARE(picker.mode(), 0);
}

QTEST_MAIN(TestUsedItemPicker)
#include "tst_useditempicker.moc"
