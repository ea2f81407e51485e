#pragma once

#include "platform/report/pagemodel.h"

#include <QList>
#include <QString>

// Where a printout goes, as the logic halves see it. A print command takes the printer dialog
// first when its form asks for it (cancel ends the command with nothing printed; the copies chosen
// are kept), then either opens the preview (the institution's preview switch "E") or prints
// straight away. The desktop's output, with the preview window and the printer dialog, is
// WidgetReportOutput (platform/report/widgetreportoutput.h); a window makes one and hands it to its
// logic, as it hands over Messages.
//
//   if (!output.choosePrinter())
//       return;
//   output.show(ReportRenderer(definition).render(rows), ReportOutput::previewRequested(oniz));
class ReportOutput {
public:
    enum class Result { Printed, Previewed, SavedAsPdf, Cancelled, Empty, Failed };

    virtual ~ReportOutput() = default;

    // The institution's preview switch: "E" previews, anything else prints.
    static bool previewRequested(const QString& previewSwitch);

    // The printer dialog (printer and copies); false when cancelled. It is shown even with no
    // printers installed, where it offers printing into a PDF file.
    virtual bool choosePrinter() = 0;
    // Copies of the last confirmed printer dialog (1 before any).
    virtual int copies() const = 0;

    Result show(const PageModel& model, bool preview) { return preview ? this->preview(model) : print(model); }
    // The preview's print button prints to the printer chosen in the dialog, with its copies; only
    // when no dialog was confirmed yet does it ask first.
    virtual Result preview(const PageModel& model) = 0;
    // To the printer chosen in the dialog (the default printer when none was chosen).
    virtual Result print(const PageModel& model) = 0;
    // Prompts for a file name and writes the PDF.
    virtual Result savePdf(const PageModel& model, const QString& caption = {}) = 0;
};

// Scripted output for tests: each choosePrinter() takes the next answer (a copy count; 0 cancels;
// 1 when the list is empty); every page model previewed, printed or saved is kept to look at.
class ScriptedReportOutput : public ReportOutput {
public:
    bool choosePrinter() override
    {
        ++asked;
        const int answer = answers.isEmpty() ? 1 : answers.takeFirst();
        if (answer <= 0)
            return false;
        m_copies = answer;
        return true;
    }
    int copies() const override { return m_copies; }
    Result preview(const PageModel& model) override
    {
        previewed << model;
        return Result::Previewed;
    }
    Result print(const PageModel& model) override
    {
        if (model.pageCount() == 0)
            return Result::Empty;
        printed << model;
        return Result::Printed;
    }
    Result savePdf(const PageModel& model, const QString&) override
    {
        if (model.pageCount() == 0)
            return Result::Empty;
        saved << model;
        return Result::SavedAsPdf;
    }

    QList<int> answers;
    int asked = 0;
    QList<PageModel> previewed;
    QList<PageModel> printed;
    QList<PageModel> saved;

private:
    int m_copies = 1;
};
