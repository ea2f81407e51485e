/*
 * A small modal form for one rights row. edit shows the section name and sets four Evet/Hayır
 * boxes from the row's E/H flags, then runs the window. Only F5 closes it with 1, and then edit
 * returns a copy of the row whose flags are read from the boxes' item data. F6 gives 0 and edit
 * returns nullopt.
 */
#include "app/userrightsdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

UserRightsDialog::UserRightsDialog(QWidget* parent) : ButtonCloseDialog(parent)
{
    setObjectName(QStringLiteral("TFRMHAKLAR"));
    setWindowTitle(QStringLiteral("KULLANICI YETKİLERİ"));
    auto* form = new QFormLayout(this);
    m_section = new QLabel(this);
    m_section->setObjectName(QStringLiteral("section"));
    QFont bold = m_section->font();
    bold.setBold(true);
    m_section->setFont(bold);
    form->addRow(QStringLiteral("Bölüm"), m_section);
    const char* captions[] = {"Giriş Yetkisi", "Kayıt Yetkisi", "Değişiklik Yetkisi", "Silme Yetkisi"};
    for (int i = 0; i < 4; ++i) {
        m_flags[i] = new QComboBox(this);
        // The text is shown and the data holds the stored letter: index 0 is E, index 1 is H.
        m_flags[i]->addItem(QStringLiteral("Evet"), QStringLiteral("E"));
        m_flags[i]->addItem(QStringLiteral("Hayır"), QStringLiteral("H"));
        form->addRow(QString::fromUtf8(captions[i]), m_flags[i]);
    }
    auto* save = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    auto* cancel = new QPushButton(QStringLiteral("F6-İptal"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    bindKey(save, QKeySequence(Qt::Key_F5));
    bindKey(cancel, QKeySequence(Qt::Key_F6));
    connect(save, &QPushButton::clicked, this, [this] { closeWith(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(0); });
}

std::optional<RightsTable::Row> UserRightsDialog::edit(const RightsTable::Row& row)
{
    m_section->setText(RightsTable::sectionName(row.kod));
    const QString values[] = {row.g, row.k, row.d, row.s};
    for (int i = 0; i < 4; ++i)
        m_flags[i]->setCurrentIndex(values[i] == QLatin1String("E") ? 0 : 1);
    if (exec() != 1)
        return std::nullopt;
    // A copy, so kod and any other fields pass through unchanged.
    RightsTable::Row changed = row;
    changed.g = m_flags[0]->currentData().toString();
    changed.k = m_flags[1]->currentData().toString();
    changed.d = m_flags[2]->currentData().toString();
    changed.s = m_flags[3]->currentData().toString();
    return changed;
}
