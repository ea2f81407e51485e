#pragma once

#include "slips/itemcodepickerwindow.h"

// "DAYANIKLI TAŞINIR KOD LİSTESİ": a leaf durable item code with its name, for the opening
// inventory and the code change of a registry line. Names are searched upper-cased.
//
//   if (picker.pick()) { line.code = picker.code(); line.name = picker.name(); }
class TFRMHESBUL0 : public ItemCodePickerWindow {
    Q_OBJECT

public:
    explicit TFRMHESBUL0(Session& session, QWidget* parent = nullptr)
        : ItemCodePickerWindow(session, ItemCodePickerLogic::Kind::Durable, parent)
    {}
};
