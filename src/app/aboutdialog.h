#pragma once

#include <QDialog>

class QLabel;
class UrlOpener;

// The about box: the maker's picture filling the window, closed by a click on it, and a link to
// the maker's web address (setting WEB; no link when it is empty).
// Form TFRMABOUT.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog(UrlOpener& opener, const QString& webAddress, QWidget* parent = nullptr);

    // The maker's picture at the given size; the main window shows it small.
    static QPixmap makerPicture(const QSize& size);

    QLabel* picture() const { return m_picture; }
    QLabel* link() const { return m_link; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UrlOpener& m_opener;
    QLabel* m_picture;
    QLabel* m_link;
};
