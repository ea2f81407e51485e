#pragma once

#include "platform/report/pageitem.h"
#include "platform/report/pagesetup.h"

#include <QList>
#include <QStringList>

// A report laid out on pages: what the painter draws, what tests read and what the spreadsheet
// export takes its rows from.
class PageModel {
public:
    using Page = QList<PageItem>;

    PageSetup page;
    QString title;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The texts of one page (of one kind of band), top to bottom and left to right.
    QStringList texts(int page) const;
    QStringList texts(int page, ReportBand::Type band) const;
    // The items of one page and band, in the same order.
    QList<PageItem> items(int page, ReportBand::Type band) const;
    // The text items of every page in printing order, filtered by band.
    QList<PageItem> allItems(ReportBand::Type band) const;
    // The page (0-based) the first text equal to text is on; -1 if none.
    int pageOf(const QString& text) const;
};
