// Code page 1254: the Turkish letters and the upper half in both directions.
#include "platform/db/win1254.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWin1254 : public QObject {
    Q_OBJECT

private slots:
    void bothWays_data();
    void bothWays();
    void lettersWithoutAPlace();
};

void TestWin1254::bothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << u"VER 25.005"_s << QByteArray("VER 25.005");
    QTest::newRow("Turkish capitals") << u"ĞÜŞİÖÇ"_s << QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7");
    QTest::newRow("Turkish small letters") << u"ğüşıöç"_s << QByteArray("\xF0\xFC\xFE\xFD\xF6\xE7");
    QTest::newRow("upper half signs") << u"€ – ™ … “”"_s << QByteArray("\x80 \x96 \x99 \x85 \x93\x94");
    QTest::newRow("Latin-1 places") << u"«é±»"_s << QByteArray("\xAB\xE9\xB1\xBB");
}

void TestWin1254::bothWays()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Win1254::encode(text), bytes);
    QCOMPARE(Win1254::decode(bytes), text);
}

void TestWin1254::lettersWithoutAPlace()
{
    // Ð and Ý give their places to Ğ and İ; the code page has no Cyrillic, no Ž.
    QCOMPARE(Win1254::encode(u"ÐÝЖŽ"_s), QByteArray("????"));
    QVERIFY(!Win1254::canEncode(u'Ð'));
    QVERIFY(!Win1254::canEncode(0x0081));
    QVERIFY(Win1254::canEncode(u'ı'));
    // A byte the code page leaves empty reads as the replacement letter.
    QCOMPARE(Win1254::decode("\x81"), QString(QChar(0xFFFD)));
}

QTEST_GUILESS_MAIN(TestWin1254)
#include "tst_win1254.moc"
