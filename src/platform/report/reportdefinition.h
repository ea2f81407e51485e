#pragma once

#include "platform/report/pagesetup.h"
#include "platform/report/reportband.h"

#include <functional>
#include <memory>

class RowSource;

// A whole printed form: the page, the default font, and the bands. Rendering order on a page:
// page header, title (first page only), column header, then per row the group headers, the detail
// band and its child lists, the group footers; the summary after the last row; the page footer at
// the foot of every page.
class ReportDefinition {
public:
    // A group break: the header before the first row of each run of equal keys, the footer after
    // its last row. Groups nest in the order given (outer first).
    struct Group {
        QString keyField;           // the key is this field's value…
        ReportElement::Compute key; // …or, when set, this function's
        ReportBand header;
        ReportBand footer;
    };
    // A sub-list printed under every detail row that has sub-rows: the header once, then the
    // detail band per sub-row. Nothing is printed for a row without sub-rows.
    struct ChildList {
        std::function<std::shared_ptr<const RowSource>(const RenderContext& detail)> rows;
        ReportBand header;
        ReportBand detail;
    };

    QString title; // the document title (PDF title, preview caption, sheet name)
    PageSetup page = PageSetup::a4Portrait();
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 8;
    // With no rows, the page header, column header and summary still print.
    bool printIfEmpty = false;

    ReportBand titleBand;
    ReportBand pageHeader;
    ReportBand columnHeader;
    QList<Group> groups;
    ReportBand detail;
    QList<ChildList> children;
    ReportBand summary;
    ReportBand pageFooter;
};
