/*
 * Shows the audit log as a filter form above a read-only grid, with a box holding the full text of
 * the selected entry. Every filter change calls refresh. refresh checks the date text, copies the
 * widgets into AuditViewerLogic through fromFields, runs the query and rebuilds the model from the
 * rows. prepare must run first: it fills the user and section lists from the log while m_filling
 * is set, then queries once.
 */
#include "app/auditlogwindow.h"

#include "data/session.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

AuditLogWindow::AuditLogWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMIZLEM"));
    setWindowTitle(QStringLiteral("KULLANICI  İZLEME"));
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGroupBox(QStringLiteral("Filtre Özellikleri"), this);
    auto* form = new QFormLayout(filters);
    m_date = new QLineEdit(filters);
    // The mask takes digits in the dd.MM.yyyy layout that prepare writes and fromFields parses.
    m_date->setInputMask(QStringLiteral("99.99.9999;_"));
    m_date->installEventFilter(this);
    setOwnEnterAction(m_date);
    m_devam = new QCheckBox(QStringLiteral("Devam"), filters);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_devam);
    form->addRow(QStringLiteral("Tarih"), dateRow);
    m_user = new QComboBox(filters);
    form->addRow(QStringLiteral("Kullanıcı"), m_user);
    m_kind = new QComboBox(filters);
    m_kind->addItems(AuditViewerLogic::kinds());
    form->addRow(QStringLiteral("İşlem Türü"), m_kind);
    m_section = new QComboBox(filters);
    form->addRow(QStringLiteral("Program Böl."), m_section);
    m_text = new QLineEdit(filters);
    form->addRow(QStringLiteral("Açıklama"), m_text);
    m_order = new QComboBox(filters);
    m_order->addItems(AuditViewerLogic::orderings());
    form->addRow(QStringLiteral("Sıralama"), m_order);
    layout->addWidget(filters);

    layout->addWidget(new QLabel(QStringLiteral("KULLANICI İŞLEM LİSTESİ"), this));
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("İşlem Türü"),
                                        QStringLiteral("Bölümü"), QStringLiteral("Kullanıcı"),
                                        QStringLiteral("Adı Soyadı"), QStringLiteral("Kayıt No")});
    m_grid = makeListGrid(m_model, this);
    // Each width is sized to fit a sample of the widest expected content, so the date, time and
    // number columns stay narrow while the full name gets forty characters.
    setColumnWidths(m_grid, {ColumnWidth::fits("00.00.0000"), ColumnWidth::fits("00:00:00"),
                             ColumnWidth::fits("Değişiklik"), ColumnWidth::fits("T.İŞLEM  "), ColumnWidth::chars(16),
                             ColumnWidth::chars(40), ColumnWidth::fits("9999999")});
    layout->addWidget(m_grid, 1);
    m_full = new QPlainTextEdit(this);
    m_full->setReadOnly(true);
    m_full->setMaximumHeight(60);
    layout->addWidget(m_full);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("F7- Yazdır"), this);
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    buttons->addStretch();
    addButton(buttons, RefreshButton::caption(), RefreshButton::key(), [this] {
        refresh();
    })->setToolTip(RefreshButton::toolTip());
    buttons->addWidget(print);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    bindKey(print, QKeySequence(Qt::Key_F7));
    bindKey(exit, QKeySequence(Qt::Key_Escape));
    connect(exit, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(print, &QPushButton::clicked, this, [this] {
        // No printout is defined for the log: only the printer selection opens.
        QPrinter printer;
        QPrintDialog(&printer, this).exec();
    });

    // The filling flag stops the index signals that clear and addItems send during prepare from
    // querying before the lists are complete; prepare queries once itself at the end.
    auto requery = [this] {
        if (!m_filling)
            refresh();
    };
    connect(m_devam, &QCheckBox::toggled, this, requery);
    for (QComboBox* c : {m_user, m_kind, m_section, m_order})
        connect(c, &QComboBox::currentIndexChanged, this, requery);
    connect(m_text, &QLineEdit::textChanged, this, requery);
    // The date queries only on Enter, not on every keystroke, so a half-typed date does not raise
    // the invalid-date message.
    connect(m_date, &QLineEdit::returnPressed, this, requery);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const auto& rows = m_logic.rows();
                // The row bound is checked because the model can still hold old rows after
                // m_logic.refresh has cleared its list, until refresh removes them.
                m_full->setPlainText(current.isValid() && current.row() < rows.size() ? rows.at(current.row()).text
                                                                                      : QString());
            });
}

bool AuditLogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click empties the date field and is consumed; nothing is queried until Enter or
    // another filter change.
    if (watched == m_date && event->type() == QEvent::MouseButtonDblClick) {
        m_date->clear();
        return true;
    }
    return ButtonCloseDialog::eventFilter(watched, event);
}

void AuditLogWindow::run()
{
    prepare();
    exec();
}

void AuditLogWindow::prepare()
{
    m_filling = true;
    m_date->setText(m_session.clock().today().toString(QStringLiteral("dd.MM.yyyy")));
    m_user->clear();
    m_user->addItems(m_logic.userChoices());
    m_section->clear();
    m_section->addItems(m_logic.sectionChoices());
    m_filling = false;
    refresh();
}

void AuditLogWindow::fromFields()
{
    // Unparsable text gives a null QDate, which the logic treats as no date condition.
    m_logic.date = QDate::fromString(m_date->text(), QStringLiteral("dd.MM.yyyy"));
    m_logic.devam = m_devam->isChecked();
    m_logic.user = m_user->currentText();
    m_logic.kind = m_kind->currentText();
    m_logic.section = m_section->currentText();
    m_logic.text = m_text->text();
    m_logic.ordering = m_order->currentIndex();
}

void AuditLogWindow::refresh()
{
    // An impossible date is refused, whichever field asked for the query, never taken as "no date".
    if (!TurkishFormat::dateTextValid(m_date->text(), false)) {
        m_session.messages().show(QStringLiteral("DİKKAT! Geçersiz tarih."));
        m_date->setFocus();
        m_date->selectAll();
        return;
    }
    // The fields are copied only after the date has passed the check, so a refused query leaves
    // both the logic and the grid as they were.
    fromFields();
    // An error is shown, but the grid is still rebuilt from the cleared rows, so after a failed
    // query it ends up empty.
    if (DbError e = m_logic.refresh())
        m_session.messages().show(e.text());
    m_model->removeRows(0, m_model->rowCount());
    // Each row becomes seven items in header order, with the kind code shown through kindText.
    for (const AuditViewerLogic::Row& r : m_logic.rows()) {
        QList<QStandardItem*> items;
        for (const QString& t :
             {r.date.toString(QStringLiteral("dd.MM.yyyy")), r.time.toString(QStringLiteral("HH:mm:ss")), r.kindText(),
              r.section, r.user, r.fullName, QString::number(r.recordNo)})
            items << new QStandardItem(t);
        m_model->appendRow(items);
    }
}
