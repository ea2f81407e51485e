#pragma once

#include "platform/ui/linegridmodel.h"

class EntrySlipLogic;

// The line grid of the entry slip ("AMBARA GİREN TAŞINIR LİSTESİ") over the logic's lines. What is
// typed into a cell goes to the logic's rule for that column; the registry number is editable on
// durable lines only, and a line takes values only once it has an item code.
class EntrySlipLineModel : public LineGridModel {
    Q_OBJECT

public:
    enum Column { Code, Registry, Name, Measure, Quantity, Price, Amount, Discount, Rate, Vat, ColumnCount };

    explicit EntrySlipLineModel(EntrySlipLogic& logic, QObject* parent = nullptr);

    // Appends an empty line; returns its row.
    int appendLine();
    // Removes a line that was never stored (left without a code).
    void dropLine(int row);

    static bool isNumeric(int column);

signals:
    // A typed code is a parent: the window opens the item code picker filtered by the text.
    void pickerRequested(int row, const QString& text);
    // The slip's totals may have changed.
    void totalsChanged();

private:
    QList<LineColumn> columns();

    EntrySlipLogic& m_logic;
};
