#pragma once

#include "slips/itemcodepickerbase.h"

// "DAYANIKLI TAŞINIR KOD LİSTESİ": a leaf durable item code with its name, for the opening
// inventory and the code change of a registry line. Names are searched upper-cased.
//
//   if (picker.pick()) { line.code = picker.code(); line.name = picker.name(); }
// Form TFRMHESBUL0.
class DurableCodePickerDialog : public ItemCodePickerBase {
    Q_OBJECT

public:
    explicit DurableCodePickerDialog(Session& session, QWidget* parent = nullptr)
        : ItemCodePickerBase(session, ItemCodePickerLogic::Kind::Durable, parent)
    {
        setObjectName(QStringLiteral("TFRMHESBUL0"));
    }
};
