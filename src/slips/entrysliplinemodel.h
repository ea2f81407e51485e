#pragma once

#include <QAbstractTableModel>

class EntrySlipLogic;

// The line grid of the entry slip ("AMBARA GİREN TAŞINIR LİSTESİ") over the logic's lines. What is
// typed into a cell goes to the logic's rule for that column; the registry number is editable on
// durable lines only, and a line takes values only once it has an item code.
class EntrySlipLineModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Code, Registry, Name, Measure, Quantity, Price, Amount, Discount, Rate, Vat, ColumnCount };

    explicit EntrySlipLineModel(EntrySlipLogic& logic, QObject* parent = nullptr);

    // The logic's lines changed as a whole (opened, saved, imported, a line deleted).
    void refresh();
    // One line changed in place.
    void lineChanged(int row);
    // Appends an empty line; returns its row.
    int appendLine();
    // Removes a line that was never stored (left without a code).
    void dropLine(int row);
    // A typed value is being handed to the logic (messages may be showing).
    bool busy() const { return m_busy; }
    // The last typed value was refused (after its message); the cell kept its value.
    bool refused() const { return m_refused; }

    static bool isNumeric(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A typed code is a parent: the window opens the item code picker filtered by the text.
    void pickerRequested(int row, const QString& text);
    // The slip's totals may have changed.
    void totalsChanged();

private:
    bool setValue(int row, int column, const QVariant& value);

    EntrySlipLogic& m_logic;
    bool m_busy = false;
    bool m_refused = false;
};
