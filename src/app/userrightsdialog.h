#pragma once

#include "data/rightstable.h"
#include "platform/ui/buttonclosedialog.h"

#include <optional>

class QComboBox;
class QLabel;

// "KULLANICI YETKİLERİ": the four flags of one user's section.
// Form TFRMHAKLAR.
class UserRightsDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit UserRightsDialog(QWidget* parent = nullptr);
    // Edits the row (its section named above the flags); returns it changed, or nullopt when cancelled.
    std::optional<RightsTable::Row> edit(const RightsTable::Row& row);

private:
    QLabel* m_section; // the section being edited
    QComboBox* m_flags[4];
};
