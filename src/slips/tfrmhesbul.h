#pragma once

#include "slips/itemcodepickerwindow.h"

// "TAŞINIR KOD LİSTESİ": a leaf item code from the whole plan, for the entry slip and the request
// form. The code box starts with the code the caller hands over.
//
//   if (picker.pick(typedText)) line.code = picker.code();
class TFRMHESBUL : public ItemCodePickerWindow {
    Q_OBJECT

public:
    explicit TFRMHESBUL(Session& session, QWidget* parent = nullptr)
        : ItemCodePickerWindow(session, ItemCodePickerLogic::Kind::General, parent)
    {}
};
