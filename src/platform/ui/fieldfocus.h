#pragma once

class QWidget;

// Puts the cursor on a field wherever it is in its window: every tab page or stacked page above it
// is brought to the front first, so that a refused field is never focused out of sight.
namespace FieldFocus {
void reveal(QWidget* field);
}
