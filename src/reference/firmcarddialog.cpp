/*
 * Shows one FirmCardLogic firm in line edits and combo boxes, and copies them back on F5.
 * prepare() loads or resets the logic, showFields() pushes its values into the widgets, and save()
 * writes the widgets into the logic before asking it to store. Line edits are kept in m_edits
 * under the same column names the logic uses in its fields. Combo boxes carry the code as item
 * data and the name as text.
 */
#include "reference/firmcarddialog.h"

#include "data/session.h"
#include "platform/ui/messages.h"
#include "reference/activityadddialog.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// One line edit: the column it edits, its caption and its maximum length.
struct FieldSpec {
    const char* column;
    const char* caption;
    int width;
};
// Built in this order, with the kind combo after the second left field and the province and
// district combos after the address.
const FieldSpec kLeft[] = {
    {"FIRMA", "Hesap Adı", 50},
    {"YETKILI", "Yetkili", 30},
    {"VERDA", "Vergi Dairesi", 20},
    {"VERNO", "Vergi Numarası", 15},
    {"TCKNO", "T.C. Vergi Kimlik No", 15},
};
const FieldSpec kRight[] = {
    {"ADRES", "Adresi", 60},          {"BANKA", "Banka Adı", 25}, {"SUBE", "Şube Adı", 25},
    {"BANHES", "Banka Hesap No", 35}, {"TEL1", "Telefon 1", 12},  {"TEL2", "Telefon 2", 12},
};

void fill(QComboBox* box, const QList<CodeName>& list, bool withNone)
{
    box->clear();
    // withNone puts an empty item with an empty code first, so "no choice" can be shown and read
    // back as an empty code.
    if (withNone)
        box->addItem(QString(), QString());
    for (const CodeName& c : list)
        box->addItem(c.name, c.code);
}
} // namespace

FirmCardDialog::FirmCardDialog(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMCARBIL"));
    setWindowTitle(QStringLiteral("CARİ KART BİLGİLERİ"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto addEdit = [this](QFormLayout* form, const FieldSpec& f) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(f.width);
        m_edits.insert(QString::fromLatin1(f.column), edit);
        form->addRow(QString::fromUtf8(f.caption), edit);
    };
    m_edits.reserve(11);
    addEdit(left, kLeft[0]);
    addEdit(left, kLeft[1]);
    m_kind = new QComboBox(this);
    for (const CodeName& k : FirmCardLogic::kinds)
        m_kind->addItem(k.name, k.code);
    left->addRow(QStringLiteral("Kişilik Türü"), m_kind);
    for (int i = 2; i < 5; ++i)
        addEdit(left, kLeft[i]);
    m_activity = new QComboBox(this);
    left->addRow(QStringLiteral("Faaliyet Alanı"), m_activity);
    auto* addActivityAction = new QAction(QStringLiteral("Faaliyet Türü Ekle"), m_activity);
    connect(addActivityAction, &QAction::triggered, this, &FirmCardDialog::addActivity);
    m_activity->addAction(addActivityAction);
    m_activity->setContextMenuPolicy(Qt::ActionsContextMenu);

    addEdit(right, kRight[0]);
    m_province = new QComboBox(this);
    m_district = new QComboBox(this);
    right->addRow(QStringLiteral("İli"), m_province);
    right->addRow(QStringLiteral("İlçesi"), m_district);
    for (int i = 1; i < 6; ++i)
        addEdit(right, kRight[i]);
    m_edits.value(QStringLiteral("FIRMA"))->setMinimumWidth(300);
    // Skipped while showFields() sets the province itself; showFields() then fills the districts
    // once, with the stored district chosen.
    connect(m_province, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillDistricts({});
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] {
        m_saved = 0;
        closeWith(0);
    });
    layout->addLayout(buttons);
}

FirmCardDialog::~FirmCardDialog() = default;

int FirmCardDialog::run(int fkod)
{
    prepare(fkod);
    exec();
    return m_saved;
}

void FirmCardDialog::prepare(int fkod)
{
    m_saved = 0;
    // A positive key loads that firm, any other key starts a new one. On an error the message is
    // shown, and the fields still show whatever the logic holds.
    if (DbError e = fkod > 0 ? m_logic.startChange(fkod) : m_logic.startNew())
        m_session.messages().show(e.text());
    showFields();
}

void FirmCardDialog::showFields()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_logic.fields.value(it.key()));
    m_filling = true;
    // findData gives -1 for a code not in the box, and std::max turns that into the first item:
    // the empty item for the province, or "Gerçek" for the kind.
    m_kind->setCurrentIndex(std::max(0, m_kind->findData(m_logic.tur)));
    fill(m_province, m_logic.provinces(), true);
    m_province->setCurrentIndex(std::max(0, m_province->findData(m_logic.ilkod)));
    m_filling = false;
    fillDistricts(m_logic.ilcekod);
    fillActivities(m_logic.ftkod);
    m_edits.value(QStringLiteral("FIRMA"))->setFocus();
}

void FirmCardDialog::fillDistricts(const QString& select)
{
    DbError e;
    const QString province = m_province->currentData().toString();
    // With no province chosen there is no query, and the district box holds only the empty item.
    const QList<CodeName> districts = province.isEmpty() ? QList<CodeName>() : m_logic.districts(province, &e);
    if (e)
        m_session.messages().show(e.text());
    fill(m_district, districts, true);
    m_district->setCurrentIndex(std::max(0, m_district->findData(select)));
}

void FirmCardDialog::fillActivities(int select)
{
    fill(m_activity, m_logic.activities(), true);
    // Activity codes are held as text, so the key is matched as a string; key 0 finds nothing and
    // the empty item is chosen.
    m_activity->setCurrentIndex(std::max(0, m_activity->findData(QString::number(select))));
}

ActivityAddDialog& FirmCardDialog::activityDialog()
{
    if (!m_activityDialog)
        m_activityDialog = std::make_unique<ActivityAddDialog>(m_session, this);
    return *m_activityDialog;
}

void FirmCardDialog::addActivity()
{
    const int key = activityDialog().add();
    if (!key)
        return;
    // Reloads the provinces and activities so that the new activity is in the list, then chooses
    // it; the other fields keep what was typed.
    if (DbError e = m_logic.loadChoices())
        m_session.messages().show(e.text());
    fillActivities(key);
}

void FirmCardDialog::save()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        m_logic.fields.insert(it.key(), it.value()->text());
    m_logic.tur = m_kind->currentData().toString();
    m_logic.ilkod = m_province->currentData().toString();
    m_logic.ilcekod = m_district->currentData().toString();
    // The empty item's empty code reads as 0, which the logic stores as no activity.
    m_logic.ftkod = m_activity->currentData().toInt();
    if (!m_logic.save()) {
        if (m_logic.nameMissing)
            m_edits.value(QStringLiteral("FIRMA"))->setFocus();
        // The logic has reread the firm as stored elsewhere, so the typed values are replaced by
        // it.
        if (m_logic.changedElsewhere)
            showFields();
        return;
    }
    m_saved = m_logic.fkod;
    closeWith(1);
}
