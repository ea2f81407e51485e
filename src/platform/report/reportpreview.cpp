/*
 * Shows a PageModel in a dialog, one page at a time as a pixmap that PagePainter draws at 96 dpi
 * times the zoom. Page, zoom and fit-width state live in m_page, m_zoom and m_fitWidth. Each
 * change goes through refresh(), which syncs the label, navigation buttons and zoom box and
 * repaints. Print and spreadsheet export come from setPrintAction and setXlsxExport and stay
 * disabled until set. The model is held by reference, so it must outlive the dialog.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/pagepainter.h"
#include "platform/report/reporttable.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Zoom 1.0 draws the page at its real size on a 96 dpi screen.
constexpr double kScreenDpi = 96.0;
const QList<int> kZoomSteps = {50, 75, 100, 125, 150, 200, 300};
const QString kPdfFilter = QStringLiteral("PDF dosyaları (*.pdf)");
const QString kXlsxFilter = QStringLiteral("Excel dosyaları (*.xlsx)");

QString withSuffix(QString fileName, const QString& suffix)
{
    if (!fileName.endsWith(suffix, Qt::CaseInsensitive))
        fileName += suffix;
    return fileName;
}

QString suggestedName(const QString& title, const QString& suffix)
{
    QString name = title.simplified();
    name.remove(QLatin1Char(' '));
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    return (name.isEmpty() ? QStringLiteral("Rapor") : name) + suffix;
}
} // namespace

ReportPreview::ReportPreview(const PageModel& model, Messages& messages, QWidget* parent)
    : QDialog(parent), m_model(model), m_messages(messages)
{
    setWindowTitle(model.title.isEmpty() ? QStringLiteral("Baskı Önizleme") : model.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 1000);

    auto toolbar = new QToolBar(this);
    m_first = toolbar->addAction(QStringLiteral("|◀ İlk"), this, [this] { setPage(0); });
    m_previous = toolbar->addAction(QStringLiteral("◀ Önceki"), this, [this] { setPage(m_page - 1); });
    m_pageLabel = new QLabel(toolbar);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    toolbar->addWidget(m_pageLabel);
    m_next = toolbar->addAction(QStringLiteral("Sonraki ▶"), this, [this] { setPage(m_page + 1); });
    m_last = toolbar->addAction(QStringLiteral("Son ▶|"), this, [this] { setPage(m_model.pageCount() - 1); });
    toolbar->addSeparator();

    m_zoomBox = new QComboBox(toolbar);
    for (int step : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%%1").arg(step), step / 100.0);
    m_zoomBox->addItem(QStringLiteral("Sayfa Genişliği"), 0.0);
    // Starts on the 100% entry, matching m_zoom's initial 1.0.
    m_zoomBox->setCurrentIndex(int(kZoomSteps.indexOf(100)));
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const double z = m_zoomBox->itemData(index).toDouble();
        z > 0 ? setZoom(z) : fitWidth();
    });
    toolbar->addWidget(m_zoomBox);
    toolbar->addSeparator();

    m_print = toolbar->addAction(QStringLiteral("Yazdır"), this, [this] {
        if (m_printFunction)
            m_printFunction();
    });
    // Stays disabled until setPrintAction supplies a function and the model has pages.
    m_print->setEnabled(false);
    m_pdf = toolbar->addAction(QStringLiteral("PDF Kaydet"), this, [this] { savePdf(); });
    m_pdf->setEnabled(model.pageCount() > 0);
    m_xlsx = toolbar->addAction(QStringLiteral("Excel (.xlsx) Kaydet"), this, [this] { saveXlsx(); });
    m_xlsx->setEnabled(false);
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("ESC-Çıkış"), this, &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new QLabel;
    m_canvas->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_canvas);
    // The canvas is not stretched to the viewport; refresh() sizes it to the pixmap so the scroll
    // bars match the zoomed page.
    m_scroll->setWidgetResizable(false);

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_scroll, 1);
    // First paint, once every widget refresh() touches exists.
    refresh();
}

void ReportPreview::setPrintAction(std::function<void()> print)
{
    m_printFunction = std::move(print);
    m_print->setEnabled(m_printFunction && m_model.pageCount() > 0);
}

void ReportPreview::setXlsxExport(XlsxExport writer)
{
    m_xlsxExport = std::move(writer);
    m_xlsx->setEnabled(bool(m_xlsxExport));
}

void ReportPreview::setPage(int page)
{
    // Clamps into the page range, which is just 0 when there are no pages. A request that lands on
    // the current page skips the repaint.
    const int bounded = qBound(0, page, qMax(0, m_model.pageCount() - 1));
    if (bounded == m_page)
        return;
    m_page = bounded;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    m_fitWidth = false;
    // Leaving fit-width mode here keeps the chosen zoom on later resizes.
    m_zoom = qBound(0.1, zoom, 5.0);
    refresh();
}

void ReportPreview::fitWidth()
{
    m_fitWidth = true;
    // 20 px of slack keeps the page clear of the scroll bar; e.g. a 210 mm page is about 794 px at
    // 100%, so a 1014 px viewport gives zoom 1.25.
    const double available = m_scroll->viewport()->width() - 20;
    const double pageWidthAt100 = m_model.page.sizeMm.width() / 25.4 * kScreenDpi;
    m_zoom = qBound(0.1, available / pageWidthAt100, 5.0);
    // Selects the page-width entry, which refresh() leaves alone while fit-width is on.
    m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    refresh();
}

void ReportPreview::refresh()
{
    const int count = m_model.pageCount();
    m_pageLabel->setText(count == 0 ? QStringLiteral("Sayfa yok")
                                    : QStringLiteral("Sayfa %1 / %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
    m_last->setEnabled(m_page < count - 1);
    if (!m_fitWidth) {
        const int percent = qRound(m_zoom * 100);
        // Only zooms that round to a listed step select an entry; e.g. 1.25 * 1.25 = 1.5625 gives
        // 156%, finds none, and the box keeps its previous selection.
        const int index = m_zoomBox->findData(percent / 100.0);
        if (index >= 0)
            m_zoomBox->setCurrentIndex(index);
    }
    if (count == 0) {
        m_canvas->setPixmap(QPixmap());
        return;
    }
    // Renders at the device pixel ratio and tags the image with it, so the page is sharp on dense
    // screens while its logical size matches the zoom.
    const qreal ratio = devicePixelRatioF();
    QImage image = PagePainter::image(m_model, m_page, kScreenDpi * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_canvas->setPixmap(QPixmap::fromImage(image));
    m_canvas->resize(m_canvas->pixmap().deviceIndependentSize().toSize());
}

bool ReportPreview::savePdf()
{
    QString fileName = m_messages.saveFileName(QStringLiteral("PDF Olarak Kaydet"),
                                               suggestedName(m_model.title, QStringLiteral(".pdf")), kPdfFilter);
    if (fileName.isEmpty())
        return false;
    // Appends the suffix when the chosen name lacks it, ignoring case.
    fileName = withSuffix(fileName, QStringLiteral(".pdf"));
    if (!PagePainter::writePdf(m_model, fileName)) {
        m_messages.show(QStringLiteral("PDF dosyası yazılamadı: %1").arg(fileName));
        return false;
    }
    return true;
}

bool ReportPreview::saveXlsx()
{
    if (!m_xlsxExport)
        return false;
    QString fileName = m_messages.saveFileName(QStringLiteral("Excel Dosyası Olarak Kaydet"),
                                               suggestedName(m_model.title, QStringLiteral(".xlsx")), kXlsxFilter);
    if (fileName.isEmpty())
        return false;
    fileName = withSuffix(fileName, QStringLiteral(".xlsx"));
    // The table is built from the laid-out pages, not from the source rows.
    const std::unique_ptr<QStandardItemModel> table = ReportTable::fromPageModel(m_model);
    const QString sheet = m_model.title.simplified().isEmpty() ? QStringLiteral("Rapor") : m_model.title.simplified();
    // The writer reports failure as a non-empty text, which is shown as it is.
    const QString error = m_xlsxExport(*table, sheet, fileName);
    if (!error.isEmpty()) {
        m_messages.show(error);
        return false;
    }
    return true;
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        setPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Plain Home and End go on to QDialog; only with Ctrl do they jump to the first or last
        // page.
        if (event->modifiers() & Qt::ControlModifier) {
            setPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            setPage(m_model.pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_Plus:
        // Steps of 25% through setZoom, which leaves fit-width mode and clamps to 0.1..5.
        setZoom(m_zoom * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // While fit-width is on, the factor is recomputed for the new viewport width.
    if (m_fitWidth)
        fitWidth();
}
