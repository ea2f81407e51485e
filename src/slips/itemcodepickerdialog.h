#pragma once

#include "slips/itemcodepickerbase.h"

// "TAŞINIR KOD LİSTESİ": a leaf item code from the whole plan, for the entry slip and the request
// form. The code box starts with the code the caller hands over.
//
//   if (picker.pick(typedText)) line.code = picker.code();
// Form TFRMHESBUL.
class ItemCodePickerDialog : public ItemCodePickerBase {
    Q_OBJECT

public:
    explicit ItemCodePickerDialog(Session& session, QWidget* parent = nullptr)
        : ItemCodePickerBase(session, ItemCodePickerLogic::Kind::General, parent)
    {
        setObjectName(QStringLiteral("TFRMHESBUL"));
    }
};
