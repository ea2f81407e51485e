#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/unitcardlogic.h"

#include <QHash>

class QLineEdit;
class Session;

// "BİRİM BİLGİLERİ": one spending unit's card; F5 saves, commits and closes, F6 closes without
// saving. A unit's code is typed once, when it is added.
// Form TFRMBIRBIL.
class UnitCardDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    UnitCardDialog(Session& session, QWidget* parent = nullptr);

    // An empty code opens a new unit. Returns 1 when saved, 0 when left.
    int run(const QString& bkod = {});
    void prepare(const QString& bkod = {});
    void save();

    UnitCardLogic& logic() { return m_logic; }
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }

private:
    Session& m_session;
    UnitCardLogic m_logic;
    QHash<QString, QLineEdit*> m_edits;
};
