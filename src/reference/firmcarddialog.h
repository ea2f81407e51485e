#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/firmcardlogic.h"

#include <QHash>
#include <memory>

class ActivityAddDialog;
class QComboBox;
class QLineEdit;
class Session;

// "CARİ KART BİLGİLERİ": one firm's card. Changing the province offers its districts; the
// activity's popup "Faaliyet Türü Ekle" adds an activity and chooses it. F5 saves into the open
// transaction and closes (the caller commits), F6 closes without saving.
// Form TFRMCARBIL.
class FirmCardDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    FirmCardDialog(Session& session, QWidget* parent = nullptr);
    ~FirmCardDialog() override;

    // Key 0 opens a new firm. Returns the saved firm's key, 0 when left.
    int run(int fkod = 0);
    void prepare(int fkod = 0);
    // The logic's firm in the fields.
    void showFields();
    void save();
    void addActivity();
    int saved() const { return m_saved; }

    FirmCardLogic& logic() { return m_logic; }
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QComboBox* kindField() const { return m_kind; }
    QComboBox* provinceField() const { return m_province; }
    QComboBox* districtField() const { return m_district; }
    QComboBox* activityField() const { return m_activity; }
    ActivityAddDialog& activityDialog();

private:
    void fillDistricts(const QString& select);
    void fillActivities(int select);

    Session& m_session;
    FirmCardLogic m_logic;
    QHash<QString, QLineEdit*> m_edits;
    QComboBox* m_kind;
    QComboBox* m_province;
    QComboBox* m_district;
    QComboBox* m_activity;
    std::unique_ptr<ActivityAddDialog> m_activityDialog;
    int m_saved = 0;
    bool m_filling = false;
};
