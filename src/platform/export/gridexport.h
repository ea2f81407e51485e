#pragma once

#include "platform/export/exportdescription.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemModel;
class Messages;

// Copies the rows of a grid into a spreadsheet workbook and hands it to the desktop's spreadsheet
// application.
//
// Layout of the first (only) worksheet, named by the description:
// - titles 1 to 3 in bold in A2, A3, A4 (empty titles are left out);
// - the column captions in row 6, row 6 bold from A to Z;
// - the model's rows from row 7 on: money columns ('E') as numbers shown "#,##0.00" (1.234,56 in
//   a Turkish spreadsheet), all other columns as text;
// - with N rows, row N + 7 stays empty and row N + 8 holds =SUM(X7:X<N+7>) under every money
//   column among the first 26 (A to Z);
// - with borders, the captions get a medium border and the data cells a thin one;
// - the columns of the fit range are as wide as the contents of the range's cells.
class GridExport {
public:
    // Opens a written workbook; false when no application takes it.
    using Opener = std::function<bool(const QString& path)>;

    enum class Outcome { Opened, Saved, Cancelled, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString path;  // the workbook opened or saved
        QString error; // Failed: what went wrong, for the window to show
    };

    // opener empty: the desktop's application for .xlsx files.
    explicit GridExport(Messages& messages, Opener opener = {});

    // Writes the workbook to a temporary .xlsx and opens it (the file stays for the application);
    // when no application opens it, asks where to save it and moves it there. An empty fit range
    // in the description is set to the default.
    Result exportGrid(const QAbstractItemModel& model, const QList<int>& columns, ExportDescription& description);
    // The same for a table of display texts: the captions and, per row, its cells in their order.
    Result exportTable(const QStringList& captions, const QList<QStringList>& rows, ExportDescription& description);

    // Where temporary workbooks go (default: the system's temporary folder).
    void setTemporaryFolder(const QString& folder) { m_tempFolder = folder; }

    // Writes the model's columns (model column numbers in display order; a grid gives them with
    // visibleColumns() of platform/ui/listgrid.h) into a new workbook at path. Models that load
    // rows on demand are read to the end first.
    static bool writeWorkbook(const QAbstractItemModel& model, const QList<int>& columns,
                              const ExportDescription& description, const QString& path, QString* error);

    // The desktop's way of opening a file.
    static bool openWithDesktop(const QString& path);

    static const QString saveCaption;
    static const QString saveFilter;

private:
    Messages& m_messages;
    Opener m_opener;
    QString m_tempFolder;
};
