#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <functional>

// One column of a line grid: its header, how its cells show, whether a cell may be typed into, and
// the logic's rule that takes a typed value. The rule owns everything about the value (parsing,
// trimming and cutting, refusals with their messages); the column only hands it over.
struct LineColumn {
    // What a typed value came to.
    enum class Typed { Taken, Ignored, Refused };

    QString header = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The cell's text (DisplayRole).
    std::function<QVariant(int row)> show = {};
    // The value an editor starts from (EditRole); as shown when not set.
    std::function<QVariant(int row)> value = {};
    // Whether the cell may be typed into; never when not set.
    std::function<bool(int row)> editable = {};
    // Hands a typed value to the logic.
    std::function<Typed(int row, const QVariant& typed)> type = {};
};

// The editable line model of every slip-like grid: the lines live in the window's logic, never in
// the model, and what is typed into a cell goes to the logic's rule of its column. The model only
// tells the views when the logic's lines changed.
class LineGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // lineCount: how many lines the logic holds now.
    explicit LineGridModel(std::function<int()> lineCount, QList<LineColumn> columns = {}, QObject* parent = nullptr);

    void setColumns(QList<LineColumn> columns);
    const LineColumn& column(int column) const { return m_columns.at(column); }

    // The logic's lines changed as a whole (opened, saved, imported): the views start again.
    void refresh();
    // The logic's lines changed, rows kept where they are: rows are added or removed at the end
    // and every cell shown again, so that an editor the grid holds stays open.
    void syncLines();
    // One line changed in place.
    void lineChanged(int row);
    // A line the logic is about to append at the end (append() does it); returns its row.
    int appendLine(const std::function<void()>& append);
    // A line the logic is about to remove (remove() does it).
    void removeLine(int row, const std::function<void()>& remove);

    // Typing adds lines at the end only (a list with a row that adds one): the views then keep
    // their place; otherwise a typed value that changes the number of lines starts them again.
    void setGrowsAtEnd(bool atEnd) { m_growsAtEnd = atEnd; }

    // A typed value is being handed to the logic (messages may be showing).
    bool busy() const { return m_busy; }
    // The last typed value was refused (after its message); the cell kept its value.
    bool refused() const { return m_refused; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A typed value was handed to the logic (taken or not): totals and notes may have changed.
    void lineTyped(int row, int column);

private:
    bool holds(const QModelIndex& index) const;

    std::function<int()> m_lineCount;
    QList<LineColumn> m_columns;
    int m_rows = 0; // the rows the views know
    bool m_growsAtEnd = false;
    bool m_busy = false;
    bool m_refused = false;
};
