#pragma once

#include "platform/report/pagemodel.h"

#include <QDialog>
#include <functional>

class Messages;
class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QStandardItemModel;

// The on-screen preview of a rendered report: page through it, zoom, fit the page width, print,
// save as PDF and (when a writer is set) save as a spreadsheet.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Writes the table to an .xlsx file; returns an error text, empty on success.
    using XlsxExport =
        std::function<QString(const QStandardItemModel& table, const QString& sheetName, const QString& fileName)>;

    ReportPreview(const PageModel& model, Messages& messages, QWidget* parent = nullptr);

    // What the print button does; without it the button stays disabled.
    void setPrintAction(std::function<void()> print);
    // The spreadsheet writer; without it "save as .xlsx" stays disabled.
    void setXlsxExport(XlsxExport writer);

    int currentPage() const { return m_page; }
    void setPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitWidth();

    // Prompt for a file name and write; false when cancelled or failed (the failure is shown).
    bool savePdf();
    bool saveXlsx();

    QAction* printAction() const { return m_print; }
    QAction* pdfAction() const { return m_pdf; }
    QAction* xlsxAction() const { return m_xlsx; }
    QLabel* pageLabel() const { return m_pageLabel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    const PageModel& m_model;
    Messages& m_messages;
    std::function<void()> m_printFunction;
    XlsxExport m_xlsxExport;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = false;

    QScrollArea* m_scroll = nullptr;
    QLabel* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_print = nullptr;
    QAction* m_pdf = nullptr;
    QAction* m_xlsx = nullptr;
};
