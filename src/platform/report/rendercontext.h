#pragma once

#include <QString>
#include <QVariant>

class RowSource;

// What a computed value sees while a band is laid out: the current row, the running numbers and
// the rows of the band's scope (the whole report in title, headers and summary; the group in a
// group band; the rows so far in the detail band; the sub-list in a child band).
class RenderContext {
public:
    RenderContext() = default;
    RenderContext(const RowSource* rows, int row, int first, int last, int page, int rowNumber,
                  const RenderContext* parent = nullptr)
        : m_rows(rows), m_row(row), m_first(first), m_last(last), m_page(page), m_rowNumber(rowNumber), m_parent(parent)
    {}

    RenderContext onPage(int page) const
    {
        RenderContext moved = *this;
        moved.m_page = page;
        return moved;
    }

    // The current row's field; null when there is no current row.
    QVariant value(const QString& field) const;
    // Sum of a numeric field over the scope's rows, and the number of those rows. A field holding
    // amounts (Currency) sums exactly to a Currency; other numbers sum to a double.
    QVariant sum(const QString& field) const;
    int count() const { return m_rows && m_last >= m_first ? m_last - m_first + 1 : 0; }

    int row() const { return m_row; }
    int pageNumber() const { return m_page; }
    // 1, 2, 3 … over the detail rows printed so far (over the sub-list's rows in a child band).
    int rowNumber() const { return m_rowNumber; }
    const RowSource* rows() const { return m_rows; }
    // In a child band: the context of the detail row it belongs to.
    const RenderContext* parent() const { return m_parent; }

private:
    const RowSource* m_rows = nullptr;
    int m_row = -1;
    int m_first = 0;
    int m_last = -1;
    int m_page = 1;
    int m_rowNumber = 0;
    const RenderContext* m_parent = nullptr;
};
