/*
 * A dialog around CustodyReleaseLogic for one document, built either for a durable list or for a
 * vehicle, as chosen at construction. run calls prepare, which loads the logic and copies its
 * header and line into the fields, then runs the dialog and returns whether a save happened. Every
 * field is stored in m_fields under its caption, and other methods reach fields only by that
 * caption, so the captions used in showDocument and collect must match those inserted in build.
 * Save and print first accept the date, then collect copies the editable fields back into the
 * logic's header before calling it.
 */
#include "custody/custodyreleasewindow.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/datefield.h"
#include "platform/ui/linegridmodel.h"
#include "platform/ui/listgrid.h"
#include "reference/referencelookup.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These captions are both the labels and the m_fields keys that showDocument looks up.
const char* const kGeneral[] = {
    "Fiş Numarası",           "Fiş Tarihi",     "Harcama Birimi",         "T.C.Kimlik Numarası",
    "Taşınır Kayıt Kont.Yet", "Yetkili Görevi", "Teslim Eden Adı Soyadı", "Teslim Eden Görevi"};
const char* const kVehicleFields[] = {"Taşınır Kodu / Adı", "Sicil Numarası", "Markası",         "Modeli", "Şese No",
                                      "Motor No",           "Plaka No",       "Diğer Özellikler"};

} // namespace

CustodyReleaseWindow::CustodyReleaseWindow(Session& session, bool vehicle, PrinterDialog& printerDialog,
                                           QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_printerDialog(printerDialog), m_vehicle(vehicle),
      m_logic(session)
{
    setObjectName(vehicle ? QStringLiteral("TFRMTASDUS") : QStringLiteral("TFRMDEMDUS"));
    setWindowTitle(vehicle ? QStringLiteral("TAŞIT, İŞ MAKİNESİ ZİMMET DÜŞÜM İŞLEMLERİ")
                           : QStringLiteral("DEMİRBAŞ ZİMMET DÜŞÜM İŞLEMLERİ"));
    build();
}

void CustodyReleaseWindow::build()
{
    resize(1060, 680);
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* general = new QGroupBox(this);
    auto* generalForm = new QFormLayout(general);
    for (const char* caption : kGeneral) {
        auto* e = new QLineEdit(general);
        e->setReadOnly(true);
        m_fields.insert(QString::fromUtf8(caption), e);
        generalForm->addRow(QString::fromUtf8(caption), e);
    }
    columns->addWidget(general, 1);

    auto* release = new QGroupBox(QStringLiteral("DÜŞÜM BİLGİLERİ"), this);
    auto* releaseForm = new QFormLayout(release);
    // The officer name and title, limited to 25 characters, are the only editable text fields
    // besides the date.
    for (const auto& [caption, length] : {std::pair{"Düşüm Yapan Yetkili", 25}, std::pair{"Görev Ünvanı", 25}}) {
        auto* e = new QLineEdit(release);
        e->setMaxLength(length);
        m_fields.insert(QString::fromUtf8(caption), e);
        releaseForm->addRow(QString::fromUtf8(caption), e);
    }
    // The date is required; DateField::acceptAll in save and print checks it before anything is
    // collected.
    m_releaseDate = new DateField(m_session.messages(), DateField::Need::Required, release);
    m_fields.insert(QStringLiteral("Düşüm Tarihi"), m_releaseDate);
    releaseForm->addRow(QStringLiteral("Düşüm Tarihi"), m_releaseDate);
    columns->addWidget(release, 1);

    if (m_vehicle) {
        auto* box = new QGroupBox(QStringLiteral("TAŞIT, İŞ MAKİNESİ"), this);
        auto* form = new QFormLayout(box);
        for (const char* caption : kVehicleFields) {
            auto* e = new QLineEdit(box);
            e->setReadOnly(true);
            m_fields.insert(QString::fromUtf8(caption), e);
            form->addRow(QString::fromUtf8(caption), e);
        }
        auto* memos = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("TESLİM EDİLME ANINDAKİ DURUMU"), box));
        // The hand-over condition is read-only; only the return condition in m_atReturn is edited
        // and collected into the line's zacik.
        m_handOver = new QPlainTextEdit(box);
        m_handOver->setReadOnly(true);
        left->addWidget(m_handOver);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("      DÜŞÜM ANINDAKİ DURUMU"), box));
        m_atReturn = new QPlainTextEdit(box);
        right->addWidget(m_atReturn);
        m_fields.insert(QStringLiteral("TESLİM EDİLME ANINDAKİ DURUMU"), m_handOver);
        m_fields.insert(QStringLiteral("DÜŞÜM ANINDAKİ DURUMU"), m_atReturn);
        memos->addLayout(left);
        memos->addLayout(right);
        form->addRow(memos);
        layout->addWidget(box, 1);
    } else {
        layout->addWidget(new QLabel(CustodyReleaseLogic::hint, this));
        // Only the condition at return is typed, on a new release.
        const auto row = [this](int r) -> const CustodyRelease::Row& { return m_logic.rows().at(r); };
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        m_model = new LineGridModel(
            [this] { return int(m_logic.rows().size()); },
            {{QStringLiteral("Taşınır Kodu"), left, [row](int r) { return QVariant(row(r).heskod); }},
             {QStringLiteral("Sicil No"), left,
              [row](int r) { return QVariant(row(r).sicil > 0 ? QString::number(row(r).sicil) : QString()); }},
             {QStringLiteral("Taşınır Adı"), left, [row](int r) { return QVariant(row(r).name); }},
             {QStringLiteral("Miktar"), Qt::AlignRight | Qt::AlignVCenter,
              [row](int r) { return QVariant(TurkishFormat::general(row(r).miktar)); }},
             {QStringLiteral("Zimmet Anındaki Durumu"),
              left,
              [row](int r) { return QVariant(row(r).zacik); },
              {},
              [this](int) { return m_logic.newRelease(); },
              [this](int r, const QVariant& typed) {
                  m_logic.setCondition(r, typed.toString());
                  return LineColumn::Typed::Taken;
              }}},
            this);
        m_grid = new QTableView(this);
        m_grid->setModel(m_model);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Widths fit sample texts: a full code, a seven-digit number and an amount, with fixed
        // character counts for the name and the condition.
        setColumnWidths(m_grid, {ColumnWidth::fits("255.01.01.01.01.01"), ColumnWidth::fits("0000000"),
                                 ColumnWidth::chars(50), ColumnWidth::fits("0.000,00"), ColumnWidth::chars(40)});
        // "Kayıt Sil" is reached from the grid's right-click menu, which lists the grid's actions.
        m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* remove = new QAction(QStringLiteral("Kayıt Sil"), m_grid);
        connect(remove, &QAction::triggered, this, &CustodyReleaseWindow::removeCurrentRow);
        m_grid->addAction(remove);
        layout->addWidget(m_grid, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each button also answers its function key: F5 saves, F6 cancels and F7 prints.
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-Vazgeç"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    addButton(buttons, QStringLiteral("F7-Yazdır"), QKeySequence(Qt::Key_F7), [this] { print(); });
    layout->addLayout(buttons);
}

QLineEdit* CustodyReleaseWindow::text(const QString& caption) const
{
    // Returns null when the caption is missing or its widget is not a QLineEdit, for example the
    // memo fields.
    return qobject_cast<QLineEdit*>(m_fields.value(caption));
}

bool CustodyReleaseWindow::run(int kayno)
{
    prepare(kayno);
    exec();
    // m_saved turns true only in save, after the logic has committed.
    return m_saved;
}

void CustodyReleaseWindow::prepare(int kayno)
{
    m_saved = false;
    m_logic.prepare(kayno);
    showDocument();
    // The vehicle window starts on the officer field and the durable window on the title field.
    m_fields.value(m_vehicle ? QStringLiteral("Düşüm Yapan Yetkili") : QStringLiteral("Görev Ünvanı"))->setFocus();
}

void CustodyReleaseWindow::showDocument()
{
    m_filling = true;
    const CustodyHeader& h = m_logic.header();
    text(QStringLiteral("Fiş Numarası"))->setText(QString::number(h.fisno));
    text(QStringLiteral("Fiş Tarihi"))->setText(TurkishFormat::date(h.tarih));
    // The unit name is looked up by bkod on the main connection each time the document is shown.
    text(QStringLiteral("Harcama Birimi"))->setText(ReferenceLookup(m_session.dm().mainConnection()).unitName(h.bkod));
    text(QStringLiteral("T.C.Kimlik Numarası"))->setText(h.tckno);
    text(QStringLiteral("Taşınır Kayıt Kont.Yet"))->setText(h.tkadsoy);
    text(QStringLiteral("Yetkili Görevi"))->setText(h.tkgor);
    text(QStringLiteral("Teslim Eden Adı Soyadı"))->setText(h.vadsoy);
    text(QStringLiteral("Teslim Eden Görevi"))->setText(h.vgor);
    text(QStringLiteral("Düşüm Yapan Yetkili"))->setText(h.zdadsoy);
    text(QStringLiteral("Görev Ünvanı"))->setText(h.zdgor);
    // prepare already sets today's date on a new release, so this fallback only applies to a
    // stored release whose date does not read.
    m_releaseDate->setDate(h.zdtar.isValid() ? h.zdtar : m_session.clock().today());
    if (m_vehicle) {
        const CustodyLine& l = m_logic.vehicleLine();
        text(QStringLiteral("Taşınır Kodu / Adı"))->setText(l.heskod + QStringLiteral(" / ") + l.name);
        // A new release shows the live SICIL; a saved release shows ESICIL, where releaseVehicle
        // put the number. A 0 is shown as blank.
        const qint64 number = m_logic.newRelease() ? l.sicil : l.esicil;
        text(QStringLiteral("Sicil Numarası"))->setText(number > 0 ? QString::number(number) : QString());
        text(QStringLiteral("Markası"))->setText(l.marka);
        text(QStringLiteral("Modeli"))->setText(l.model);
        text(QStringLiteral("Şese No"))->setText(l.sase);
        text(QStringLiteral("Motor No"))->setText(l.motor);
        text(QStringLiteral("Plaka No"))->setText(l.plaka);
        text(QStringLiteral("Diğer Özellikler"))->setText(l.diger);
        m_handOver->setPlainText(l.acik);
        m_atReturn->setPlainText(l.zacik);
    } else {
        showRows();
    }
    m_filling = false;
}

void CustodyReleaseWindow::showRows()
{
    m_model->refresh();
}

// The list conditions are not collected here, since each typed cell has already reached the logic
// through setCondition.
void CustodyReleaseWindow::collect()
{
    CustodyHeader& h = m_logic.header();
    h.zdadsoy = text(QStringLiteral("Düşüm Yapan Yetkili"))->text();
    h.zdgor = text(QStringLiteral("Görev Ünvanı"))->text();
    h.zdtar = m_releaseDate->date();
    if (m_vehicle)
        m_logic.setVehicleCondition(m_atReturn->toPlainText());
}

void CustodyReleaseWindow::removeCurrentRow()
{
    // The vehicle window has no grid, so this returns at once there.
    if (!m_grid || !m_grid->currentIndex().isValid())
        return;
    // The grid is refreshed only when the logic accepted the removal: a release already saved, a
    // row without a code or an out-of-range row change nothing.
    if (m_logic.removeRow(m_grid->currentIndex().row()))
        showRows();
}

void CustodyReleaseWindow::save()
{
    // A date that does not read stops the save before any field is copied into the logic.
    if (!DateField::acceptAll({m_releaseDate}))
        return;
    collect();
    if (m_logic.save()) {
        m_saved = true;
        closeWith(1);
        return;
    }
    // After a failed save the focus returns to the officer field only when the officer name is
    // blank; a declined question or a database error leaves the focus where it was.
    if (m_logic.header().zdadsoy.trimmed().isEmpty())
        m_fields.value(QStringLiteral("Düşüm Yapan Yetkili"))->setFocus();
}

void CustodyReleaseWindow::cancel()
{
    m_logic.cancel();
    // Closing with 0 leaves m_saved false, so run reports that nothing was saved.
    closeWith(0);
}

void CustodyReleaseWindow::print()
{
    if (!DateField::acceptAll({m_releaseDate}))
        return;
    collect();
    // A new output is built for each print on the shared printer dialog; the result of print is
    // not used and nothing is saved.
    WidgetReportOutput output(m_session.messages(), m_printerDialog, this);
    m_logic.print(output);
}
