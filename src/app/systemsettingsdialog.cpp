/*
 * Binds the system settings form to SystemSettingsLogic. fromFields() copies the widgets into the
 * logic's fields and toFields() copies them back, and each action runs that copy, the logic step
 * and the copy back in that order. run() sets the mode, prepares the fields through activate() and
 * returns the logic's result rather than the dialog's exec value.
 */
#include "app/systemsettingsdialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SystemSettingsDialog::SystemSettingsDialog(Session& session, AppSettings& settings, QWidget* parent)
    : ButtonCloseDialog(parent), m_logic(session, settings)
{
    setObjectName(QStringLiteral("TFRMSYSTEM"));
    setWindowTitle(QStringLiteral("SİSTEM TANIMLARI"));
    auto* form = new QFormLayout(this);
    m_kindCaption = new QLabel(QStringLiteral("Veritabanı"), this);
    m_kind = new QComboBox(this);
    // The entries' indexes 0 to 3 become VT "1" to "4" through chooseKind.
    m_kind->addItems({QStringLiteral("InterBase"), QStringLiteral("Oracle"), QStringLiteral("MS Sql Server"),
                      QStringLiteral("MySQL")});
    form->addRow(m_kindCaption, m_kind);
    m_server = new QLineEdit(this);
    form->addRow(QStringLiteral("Ana Makina"), m_server);
    m_port = new QLineEdit(this);
    form->addRow(QStringLiteral("Port"), m_port);
    m_folder = new QLineEdit(this);
    auto* pick = new QToolButton(this);
    pick->setText(QStringLiteral("..."));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(pick);
    form->addRow(QStringLiteral("Veritabanı Yolu"), folderRow);
    m_year = new QLineEdit(this);
    // The mask admits digits only, four places.
    m_year->setInputMask(QStringLiteral("9999"));
    form->addRow(QStringLiteral("Çalışma Yılı"), m_year);
    m_dbUser = new QLineEdit(this);
    m_dbUser->setObjectName(QStringLiteral("dbUser"));
    form->addRow(QStringLiteral("Veritabanı Kullanıcısı"), m_dbUser);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("değiştirmek için yazın"));
    form->addRow(QStringLiteral("Veritabanı Şifresi"), m_password);
    m_file = new QLineEdit(this);
    m_file->setReadOnly(true);
    form->addRow(QStringLiteral("Veritabanı Dosyası"), m_file);
    m_save = new QPushButton(QStringLiteral("F5-Kayıt"), this);
    m_cancel = new QPushButton(QStringLiteral("F6-Vazgeç"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    form->addRow(buttons);
    bindKey(m_save, QKeySequence(Qt::Key_F5));
    bindKey(m_cancel, QKeySequence(Qt::Key_F6));

    connect(m_save, &QPushButton::clicked, this, &SystemSettingsDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &SystemSettingsDialog::cancel);
    // The fields are read first so that values typed before choosing a file survive the copy back;
    // toFields then clears the password field.
    connect(pick, &QToolButton::clicked, this, [this] {
        fromFields();
        m_logic.chooseFile();
        toFields();
    });
    // Only server, folder and year feed the file name. textEdited fires on typing, not on setText,
    // so toFields does not start it again.
    for (QLineEdit* e : {m_server, m_folder, m_year})
        connect(e, &QLineEdit::textEdited, this, [this] {
            fromFields();
            m_logic.composePath();
            m_file->setText(m_logic.fileName);
        });
    // activated fires only on a user's choice, not on the setCurrentIndex in activate().
    connect(m_kind, &QComboBox::activated, this, [this](int index) { m_logic.chooseKind(index); });
}

int SystemSettingsDialog::run(int mode)
{
    m_logic.mode = mode;
    activate();
    exec();
    // A close that neither saves nor cancels still returns 0, the value activate() set.
    return m_logic.result;
}

void SystemSettingsDialog::activate()
{
    m_logic.activate();
    m_kindCaption->setVisible(m_logic.kindVisible);
    m_kind->setVisible(m_logic.kindVisible);
    m_kind->setCurrentIndex(m_logic.kindIndex);
    toFields();
}

void SystemSettingsDialog::fromFields()
{
    m_logic.server = m_server->text();
    m_logic.folder = m_folder->text();
    m_logic.year = m_year->text();
    m_logic.port = m_port->text();
    m_logic.dbUser = m_dbUser->text();
    m_logic.password = m_password->text();
}

void SystemSettingsDialog::toFields()
{
    m_server->setText(m_logic.server);
    m_folder->setText(m_logic.folder);
    m_year->setText(m_logic.year);
    m_port->setText(m_logic.port);
    m_dbUser->setText(m_logic.dbUser);
    // The stored password is never shown back; an empty field tells save to keep it.
    m_password->clear();
    m_file->setText(m_logic.fileName);
}

void SystemSettingsDialog::save()
{
    fromFields();
    // On false the logic has shown its message and the window stays open.
    if (m_logic.save())
        closeWith(1);
}

void SystemSettingsDialog::cancel()
{
    m_logic.cancel();
    closeWith(0);
}
