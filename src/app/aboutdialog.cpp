/*
 * Builds the about box as a column with no margins: a painted picture that stretches with the
 * window and closes it when the mouse is released over it, and a centred link label below it. Link
 * clicks go through the injected UrlOpener rather than the desktop. makerPicture paints the
 * picture from code, so no image file is needed.
 */
#include "app/aboutdialog.h"

#include "app/urlopener.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

AboutDialog::AboutDialog(UrlOpener& opener, const QString& webAddress, QWidget* parent)
    : QDialog(parent), m_opener(opener)
{
    setObjectName(QStringLiteral("TFRMABOUT"));
    setWindowTitle(QStringLiteral("ZEMU Yazılım"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setPixmap(makerPicture(QSize(420, 260)));
    m_picture->setScaledContents(true);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);
    layout->addWidget(m_picture, 1);
    const QString address = webAddress.trimmed();
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setTextFormat(Qt::RichText);
    // The address is HTML-escaped once and used as both the href and the visible text, so
    // characters such as & or < cannot break the markup.
    m_link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    m_link->setVisible(!address.isEmpty());
    // The desktop opens the address through our own opener (tests record it).
    m_link->setOpenExternalLinks(false);
    // fromUserInput turns a bare host name with no scheme into a full URL before it reaches the
    // opener.
    connect(m_link, &QLabel::linkActivated, this,
            [this](const QString& url) { m_opener.open(QUrl::fromUserInput(url)); });
    layout->addWidget(m_link);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, is caught, and returning true consumes it; accept() closes the
    // dialog with the Accepted result.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QPixmap AboutDialog::makerPicture(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x00, 0x3C, 0x78));
    g.setColorAt(1, QColor(0x00, 0x79, 0x80));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // Font sizes follow the height, with a floor. At 260 pixels the name is 65 px and the line
    // below it 26 px. At a height of 20 these would be 5 and 2, so 8 and 6 are used instead.
    f.setPixelSize(qMax(8, size.height() / 4));
    p.setFont(f);
    p.drawText(pixmap.rect().adjusted(0, 0, 0, -size.height() / 5), Qt::AlignCenter, QStringLiteral("ZEMU"));
    f.setBold(false);
    f.setPixelSize(qMax(6, size.height() / 10));
    p.setFont(f);
    p.drawText(pixmap.rect().adjusted(0, size.height() / 3, 0, 0), Qt::AlignCenter, QStringLiteral("ZEMU Yazılım"));
    return pixmap;
}
