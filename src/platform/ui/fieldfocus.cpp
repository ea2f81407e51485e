#include "platform/ui/fieldfocus.h"

#include <QStackedWidget>

namespace FieldFocus {

void reveal(QWidget* field)
{
    if (!field)
        return;
    // A tab widget keeps its pages in a stacked widget.
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages->setCurrentWidget(w);
    }
    field->setFocus();
}

} // namespace FieldFocus
