#pragma once

#include "platform/ui/linegridmodel.h"
#include "slips/slipstore.h"

class SlipWindowLogic;

// The columns of the line grids of the issuing slips (exit, write-off, transfer) over their
// logic's lines. An empty line (no item code yet) shows nothing until the stock list fills it.
namespace SlipLineColumns {

// The first columns every issuing slip shows, in this order.
enum Issued { Code, Registry, Name, Measure, Quantity, Price, Amount, IssuedCount };

// Code, registry number, name, measure, quantity, unit price and amount, none typed into yet.
QList<LineColumn> issued(SlipWindowLogic& logic);
// A money column of the line, shown #,0.00.
LineColumn money(SlipWindowLogic& logic, const QString& header, Currency SlipLine::*member);
// The VAT rate, shown as typed.
LineColumn rate(SlipWindowLogic& logic, const QString& header);
// Lets the column be typed into on lines with a code while when() holds (always when not set);
// the typed text goes to rule, which refuses it (after its message) by returning false.
void typed(SlipWindowLogic& logic, LineColumn& column, std::function<bool(int row, const QString& text)> rule,
           std::function<bool()> when = {});

} // namespace SlipLineColumns
