// The request and complaint form: its two checks move the focus, a fourth file is refused, and a
// filled form goes to the mail program as a "mailto:" link (a recorder here).
#include "app/mailformwindow.h"
#include "app/urlopener.h"
#include "platform/ui/messages.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
struct UrlRecorder : UrlOpener {
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

QPushButton* button(QWidget& window, const QString& caption)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}
} // namespace

class TestMailFormWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void checksMoveTheFocus();
    void fourthAttachmentRefused();
    void filledFormGoesToTheMailProgram();
};

// The window is shown and activated first so that the focus checks below have a real focus widget
// to read. `QApplication::focusWidget` stays null for a window that is not active.
void TestMailFormWindow::checksMoveTheFocus()
{
    ScriptedMessages messages;
    // This object records each URL that the window asks to open and reports success. The `mailto:`
    // link can then be read from `opened`, and an empty list shows that nothing was sent.
    UrlRecorder mail;
    // The third argument is the recipient. The last test shows that it becomes the path of the
    // `mailto:` link.
    MailFormWindow window(messages, mail, u"destek@zemu.example"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Preparing with an empty address leaves the address field blank. The first click on Send
    // therefore fails on the address check before the description is looked at.
    window.prepare(QString());
    // `QTRY_COMPARE` polls until the focus lands or the timeout ends, so a focus change queued
    // through the event loop still passes.
    QTRY_COMPARE(QApplication::focusWidget(), window.subjectEdit());
    QCOMPARE(window.kindBox()->currentText(), u"İstek"_s);

    // `button()` returns null if the caption changes, and the click would then go nowhere.
    QTest::mouseClick(button(window, u"Gönder"_s), Qt::LeftButton);
    QCOMPARE(messages.shown, QStringList({u"DİKKAT! Mail Adresinizi Giriniz..."_s}));
    QTRY_COMPARE(QApplication::focusWidget(), window.addressEdit());

    messages.clear();
    window.addressEdit()->setText(u"tasinir@kurum.example"_s);
    // A description of only spaces is refused like an empty one. The check therefore goes by the
    // trimmed text.
    window.descriptionEdit()->setPlainText(u"   "_s);
    QTest::mouseClick(button(window, u"Gönder"_s), Qt::LeftButton);
    QCOMPARE(messages.shown, QStringList({u"DİKKAT! Açıklama Bilgilerinizi Giriniz..."_s}));
    QTRY_COMPARE(QApplication::focusWidget(), window.descriptionEdit());
    // Neither refused attempt reached the mail program.
    QVERIFY(mail.opened.isEmpty());
}

void TestMailFormWindow::fourthAttachmentRefused()
{
    ScriptedMessages messages;
    UrlRecorder mail;
    // No recipient is given because this test never sends.
    MailFormWindow window(messages, mail, QString());
    window.prepare(u"tasinir@kurum.example"_s);
    // The prompts take these names from the queue in order. The fourth is never taken, because the
    // fourth click is refused before its prompt.
    messages.fileNames << u"/tmp/a.txt"_s << u"/tmp/b.pdf"_s << u"/tmp/c.png"_s << u"/tmp/d.doc"_s;
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(button(window, u"Dosya Ekle"_s), Qt::LeftButton);
    // Each accepted path is appended after a `;`. Three files therefore give text that starts with
    // `;`, and the fourth path is missing.
    QCOMPARE(window.attachmentEdit()->text(), u";/tmp/a.txt;/tmp/b.pdf;/tmp/c.png"_s);
    QCOMPARE(messages.shown, QStringList({u"DİKKAT! Daha fazla dosya ekleyemezsiniz.."_s}));
    // Refused before a file dialog is shown for nothing.
    QCOMPARE(messages.prompts.size(), 3);

    // Opened again, the form starts without attachments.
    window.prepare(u"tasinir@kurum.example"_s);
    QCOMPARE(window.attachmentEdit()->text(), QString());
    // `attachmentCount` is the counter behind the three-file limit. Preparing the form again
    // resets it along with the field, so a new form can take three files again.
    QCOMPARE(window.logic().attachmentCount, 0);
}

void TestMailFormWindow::filledFormGoesToTheMailProgram()
{
    ScriptedMessages messages;
    UrlRecorder mail;
    MailFormWindow window(messages, mail, u"destek@zemu.example"_s);
    window.prepare(u"tasinir@kurum.example"_s);
    QCOMPARE(window.addressEdit()->text(), u"tasinir@kurum.example"_s);
    window.kindBox()->setCurrentText(u"Şikayet"_s);
    window.subjectEdit()->setText(u"Fiş & rapor"_s);
    // The description is given as HTML. The body must carry its plain text only: the tags are
    // dropped, so `"<p>Ö.17 <b>çıkmıyor</b></p>"` becomes `"Ö.17 çıkmıyor"`.
    window.descriptionEdit()->setHtml(u"<p>Ö.17 <b>çıkmıyor</b></p>"_s);
    messages.fileNames << u"/tmp/ekran.png"_s;
    QTest::mouseClick(button(window, u"Dosya Ekle"_s), Qt::LeftButton);
    QTest::mouseClick(button(window, u"Gönder"_s), Qt::LeftButton);

    // A filled form passes every check, so no warning is shown.
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(mail.opened.size(), 1);
    const QUrl link = mail.opened.first();
    QCOMPARE(link.scheme(), u"mailto"_s);
    QCOMPARE(link.path(), u"destek@zemu.example"_s);
    const QUrlQuery query(link);
    // The subject is the kind, `" - "`, then the typed subject. The `&` in it must survive query
    // encoding rather than split the query, which the fully decoded read checks.
    QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Şikayet - Fiş & rapor"_s);
    // The body lines end in CRLF: the kind, the sender's address, a blank line, the description, a
    // blank line, then `"Dosya Eki:"` and the attached path without its leading `;`.
    QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
             u"Mail Türü: Şikayet\r\nMail Adresiniz: tasinir@kurum.example\r\n\r\nÖ.17 çıkmıyor\r\n\r\n"
             "Dosya Eki:\r\n/tmp/ekran.png"_s);
}

QTEST_MAIN(TestMailFormWindow)
#include "tst_mailformwindow.moc"
