/*
 * Builds the exit report's window over a ConsumablesExitReportLogic and keeps the two in step. The
 * unit and quarter selectors call into the logic and refresh the rows. The four signatory edits
 * write into the logic's officers. The grid's model reads the logic's row list in place. fill()
 * opens the logic and then pushes its state into the widgets, with m_showing set while the code
 * itself changes a widget, so that the change handlers neither write shown values back nor start
 * another refresh.
 */
#include "reports/consumablesexitreportwindow.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/listgrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

ConsumablesExitReportWindow::ConsumablesExitReportWindow(Session& session, QWidget* parent)
    : ReportWindow(session, Opening::UnlessReportShown, parent), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMTMCIKRAP"));
    setWindowTitle(ConsumablesExitReportLogic::caption);
    resize(900, 620);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QGridLayout;
    // Order matters: the choice may change the officers, so they are shown before the rows
    // refresh. A unit error is shown, but the refresh still runs.
    m_unit = makeUnitSelector(m_logic.selectors(), [this] {
        showError(m_logic.chooseUnit(m_unit->currentText()));
        showSignatories();
        refresh();
    });
    m_quarter = new QComboBox(this);
    m_quarter->setObjectName(QStringLiteral("quarter"));
    m_quarter->addItems(ConsumablesExitReportLogic::quarterChoices());
    // The placeholder shows only while the index is -1, which fill() sets.
    m_quarter->setPlaceholderText(ConsumablesExitReportLogic::quarterHint);
    filters->addWidget(new QLabel(QStringLiteral("Harcama Birimin Adı"), this), 0, 0);
    filters->addWidget(m_unit, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Dönemi"), this), 1, 0);
    filters->addWidget(m_quarter, 1, 1);
    filters->setColumnStretch(1, 1);
    layout->addLayout(filters);

    auto* people = new QGroupBox(QStringLiteral("Yetkili Tanımları"), this);
    auto* p = new QGridLayout(people);
    // These labels head the name and title columns; the two rows below are labelled by officer.
    p->addWidget(new QLabel(QStringLiteral("Adı Soyadı"), this), 0, 1);
    p->addWidget(new QLabel(QStringLiteral("Ünvanı"), this), 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Taşınır Kayıt Kontrol Yetkilisi"), this), 1, 0);
    p->addWidget(new QLabel(QStringLiteral("Harcama Yetkilisi"), this), 2, 0);
    m_recordName = new QLineEdit(this);
    m_recordTitle = new QLineEdit(this);
    m_spendingName = new QLineEdit(this);
    m_spendingTitle = new QLineEdit(this);
    p->addWidget(m_recordName, 1, 1);
    p->addWidget(m_recordTitle, 1, 2);
    p->addWidget(m_spendingName, 2, 1);
    p->addWidget(m_spendingTitle, 2, 2);
    layout->addWidget(people);

    auto* caption = new QLabel(QStringLiteral("MALZEME ÇIKIŞ LİSTESİ"), this);
    caption->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(caption);
    using R = ExitReportRow;
    m_model = new Model(
        {
            {QStringLiteral("Taşınır II.Düzey Kodu"), [](const R& r) { return r.code; }},
            {QStringLiteral("Taşınır Adı"), [](const R& r) { return r.name; }},
            {QStringLiteral("Çıkış Tutarı"), [](const R& r) { return TurkishFormat::money(r.total); },
             Qt::AlignRight | Qt::AlignVCenter},
        },
        this);
    // The model holds a pointer to the logic's list. refresh() refills that list in place, so each
    // refresh must be followed by reload().
    m_model->setSource(&m_logic.rows());
    m_grid = makeListGrid(m_model, this);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // The name column gets a fixed 50 characters; the code and amount columns take what their
    // sample text needs.
    setColumnWidths(m_grid, {ColumnWidth::fits("Taşınır II.Düzey Kodu"), ColumnWidth::chars(50),
                             ColumnWidth::fits("999.999.999,99")});
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F7- Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    addExitButton(buttons);
    layout->addLayout(buttons);

    // Clearing the index in fill() also emits this signal with -1. The guard keeps it from
    // reaching the logic and refreshing a second time.
    connect(m_quarter, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        m_logic.chooseQuarter(index);
        refresh();
    });
    // field selects name or title through a member pointer, and record selects the record-control
    // officer over the spending officer. Edits made while m_showing is set are not written back.
    auto bind = [this](QLineEdit* edit, QString ConsumablesExitReportLogic::Person::*field, bool record) {
        connect(edit, &QLineEdit::textChanged, this, [this, field, record](const QString& text) {
            if (!m_showing)
                (record ? m_logic.recordControl() : m_logic.spending()).*field = text;
        });
    };
    bind(m_recordName, &ConsumablesExitReportLogic::Person::name, true);
    bind(m_recordTitle, &ConsumablesExitReportLogic::Person::title, true);
    bind(m_spendingName, &ConsumablesExitReportLogic::Person::name, false);
    bind(m_spendingTitle, &ConsumablesExitReportLogic::Person::title, false);
}

ConsumablesExitReportWindow::~ConsumablesExitReportWindow() = default;

void ConsumablesExitReportWindow::fill()
{
    {
        // The busy cursor lasts only for the database work, not for filling the widgets.
        BusyCursor busy;
        showError(m_logic.open());
    }
    // open() may lock the unit and change its choices, so the selectors are shown only after it.
    showSelectors(m_logic.selectors());
    m_showing = true;
    // open() has already cleared the quarter and refreshed, so this change is kept from the
    // handler.
    m_quarter->setCurrentIndex(-1); // the hint shows; no quarter chosen
    m_showing = false;
    showSignatories();
    m_model->reload();
}

void ConsumablesExitReportWindow::refresh()
{
    {
        BusyCursor busy;
        showError(m_logic.refresh());
    }
    m_model->reload();
}

void ConsumablesExitReportWindow::showSignatories()
{
    // setText() emits textChanged, and without the flag each edit would write the value just read
    // back into the logic.
    m_showing = true;
    m_recordName->setText(m_logic.recordControl().name);
    m_recordTitle->setText(m_logic.recordControl().title);
    m_spendingName->setText(m_logic.spending().name);
    m_spendingTitle->setText(m_logic.spending().title);
    m_showing = false;
}

void ConsumablesExitReportWindow::print()
{
    // The print result is not used here.
    withReportOutput([this](ReportOutput& output) { m_logic.print(output); });
}
