#pragma once

#include "platform/report/pagemodel.h"

#include <QStandardItemModel>
#include <memory>

// A rendered report as a table for a spreadsheet: one row per detail row in printing order, one
// column per detail text from left to right, headed by the column-header texts standing above it.
// Cells hold the formatted text as printed (before wrapping or cutting); Qt::UserRole holds the
// value behind it.
class ReportTable {
public:
    static std::unique_ptr<QStandardItemModel> fromPageModel(const PageModel& model);
};
