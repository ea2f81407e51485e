/*
 * Table model over lines held by outside logic: m_lineCount reports how many lines exist, and each
 * LineColumn supplies the display, edit value, editability and rule for typed values. m_rows is
 * the count the views were last told. refresh, syncLines, appendLine and removeLine bring it back
 * in line with the logic through reset or row insert and remove notices. setData hands a typed
 * value to the column rule under the busy flag, records a refusal, resyncs rows and emits
 * lineTyped.
 */
#include "platform/ui/linegridmodel.h"

LineGridModel::LineGridModel(std::function<int()> lineCount, QList<LineColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_lineCount(std::move(lineCount)), m_columns(std::move(columns)),
      m_rows(m_lineCount())
{}

void LineGridModel::setColumns(QList<LineColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = m_lineCount();
    endResetModel();
}

void LineGridModel::refresh()
{
    beginResetModel();
    m_rows = m_lineCount();
    endResetModel();
}

void LineGridModel::syncLines()
{
    const int lines = m_lineCount();
    // Rows are trimmed or added only at the end: with 5 known rows and 3 lines, rows 3 to 4 are
    // removed and rows 0 to 2 keep their indexes.
    if (lines < m_rows) {
        beginRemoveRows({}, lines, m_rows - 1);
        m_rows = lines;
        endRemoveRows();
    } else if (lines > m_rows) {
        beginInsertRows({}, m_rows, lines - 1);
        m_rows = lines;
        endInsertRows();
    }
    // Every remaining cell is announced as changed, since lines may have changed in place as well.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void LineGridModel::lineChanged(int row)
{
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int LineGridModel::appendLine(const std::function<void()>& append)
{
    const int row = m_rows;
    // The row is announced before append() runs, because Qt needs the insertion to happen between
    // begin and end; m_rows is then read back from the logic rather than incremented.
    beginInsertRows({}, row, row);
    append();
    m_rows = m_lineCount();
    endInsertRows();
    return row;
}

void LineGridModel::removeLine(int row, const std::function<void()>& remove)
{
    if (row < 0 || row >= m_rows)
        return;
    beginRemoveRows({}, row, row);
    remove();
    m_rows = m_lineCount();
    endRemoveRows();
}

int LineGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int LineGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool LineGridModel::holds(const QModelIndex& index) const
{
    // Also checks the live line count, so a view that asks between a logic change and its notice
    // gets no data past the logic's end.
    return index.isValid() && index.row() < m_rows && index.row() < m_lineCount() && index.column() < m_columns.size();
}

QVariant LineGridModel::data(const QModelIndex& index, int role) const
{
    if (!holds(index))
        return {};
    const LineColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::DisplayRole:
        return c.show ? c.show(index.row()) : QVariant();
    case Qt::EditRole:
        return c.value ? c.value(index.row()) : c.show ? c.show(index.row()) : QVariant();
    default:
        return {};
    }
}

QVariant LineGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section).header) : QVariant();
}

Qt::ItemFlags LineGridModel::flags(const QModelIndex& index) const
{
    if (!holds(index))
        return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const LineColumn& c = m_columns.at(index.column());
    // A cell is editable only when its column has a type rule and an editable predicate that
    // returns true for that row.
    return c.type && c.editable && c.editable(index.row()) ? f | Qt::ItemIsEditable : f;
}

bool LineGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // m_busy refuses a nested setData that arrives while a rule is still running.
    if (role != Qt::EditRole || m_busy || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_busy = true;
    m_refused = false;
    const LineColumn::Typed typed = m_columns.at(index.column()).type(index.row(), value);
    m_refused = typed == LineColumn::Typed::Refused;
    m_busy = false;
    // A line stored on leaving may drop lines another workstation deleted.
    if (m_lineCount() != m_rows && !m_growsAtEnd)
        refresh();
    else
        syncLines();
    // lineTyped fires whatever the outcome, after the rows are resynced, so listeners see the
    // current lines.
    emit lineTyped(index.row(), index.column());
    // Only Taken reports success to the view; Ignored and Refused both return false.
    return typed == LineColumn::Typed::Taken;
}
