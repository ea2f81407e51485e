/*
 * Builds the "GENEL TANIMLAR" dialog over a GeneralDefinitionsLogic and moves values between its
 * widgets and the logic's row, working year and number texts. prepare asks the logic to read
 * everything, fills the pickers and shows the row. save copies the widgets back with takeRow
 * before the logic writes, and cancel has the logic drop the edits and shows the row again.
 * Pickers show names and hold the stored codes as item data. m_filling is set while the code
 * itself fills widgets, so the province picker's index change does not reload the districts while
 * showRow or prepare sets it.
 */
#include "reference/generaldefinitionswindow.h"

#include "data/session.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* textField(QWidget* parent, int width)
{
    auto* e = new QLineEdit(parent);
    // The width is the most characters the field accepts, e.g. 4 for the year and 50 for the
    // e-mail.
    e->setMaxLength(width);
    return e;
}

// A picker showing names and holding the stored codes; a code not in the list shows empty.
void fillCodes(QComboBox* box, const QList<CodeName>& items)
{
    box->clear();
    for (const CodeName& item : items)
        box->addItem(item.name, item.code);
}

void fillChoices(QComboBox* box, const QList<GeneralDefinitionsLogic::Choice>& choices)
{
    box->clear();
    for (const auto& c : choices)
        box->addItem(c.name, c.code);
}

void showCode(QComboBox* box, const QString& code)
{
    // findData gives -1 for a code not in the list, so an unknown code and an empty one both leave
    // the box showing nothing.
    box->setCurrentIndex(code.isEmpty() ? -1 : box->findData(code));
}

QString codeOf(const QComboBox* box)
{
    // An empty box gives an empty text, not the data of some item.
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

// An empty box holds a stored code it cannot show (or none): the user has chosen nothing, and
// the stored code stays.
void takeCode(const QComboBox* box, QString& code)
{
    // Index -1 means nothing chosen or a code the box could not show, so the stored code is left
    // as it is.
    if (box->currentIndex() >= 0)
        code = box->currentData().toString();
}

} // namespace

GeneralDefinitionsWindow::GeneralDefinitionsWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMGENTAN"));
    setWindowTitle(QStringLiteral("GENEL TANIMLAR"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("GENEL TANIMLARI"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* body = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_kurum = textField(this, 30);
    m_year = textField(this, 4);
    // Up to four digits; an empty field is also accepted.
    m_year->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_year));
    m_version = textField(this, 10);
    m_version->setReadOnly(true);
    m_version->setFocusPolicy(Qt::NoFocus);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(m_year);
    yearRow->addWidget(m_version);
    m_province = new QComboBox(this);
    m_district = new QComboBox(this);
    m_districtCode = textField(this, 5);
    // Wide enough for six zeros plus a margin, so a five-character code fits.
    m_districtCode->setMaximumWidth(m_districtCode->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* districtRow = new QHBoxLayout;
    districtRow->addWidget(m_district, 1);
    districtRow->addWidget(m_districtCode);
    m_preview = new QComboBox(this);
    m_colour = new QComboBox(this);
    m_unit = new QComboBox(this);
    m_warehouse = new QComboBox(this);
    m_kkod = textField(this, 14);
    m_amkod = textField(this, 6);
    m_email = textField(this, 50);
    const auto numberField = [this] {
        auto* e = new QLineEdit(this);
        // Digits only: any other key is swallowed.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setMaxLength(10);
        return e;
    };
    // One digit-only field per generator, indexed by the Number values.
    for (auto& field : m_numbers)
        field = numberField();
    using L = GeneralDefinitionsLogic;
    form->addRow(QStringLiteral("Kurum Adı"), m_kurum);
    form->addRow(QStringLiteral("Çalışma Yılı"), yearRow);
    form->addRow(QStringLiteral("İli"), m_province);
    form->addRow(QStringLiteral("İlçe Adı / Kodu"), districtRow);
    form->addRow(QStringLiteral("Yazıcı Önizleme"), m_preview);
    form->addRow(QStringLiteral("Form Rengi"), m_colour);
    form->addRow(QStringLiteral("Aktif Harcama Birimi"), m_unit);
    form->addRow(QStringLiteral("Aktif Ambar"), m_warehouse);
    form->addRow(QStringLiteral("Kurumsal Kod Tanımı"), m_kkod);
    form->addRow(QStringLiteral("Muhasebe Kodu"), m_amkod);
    form->addRow(L::captionOf(L::Registry), m_numbers[L::Registry]);
    form->addRow(QStringLiteral("e-mail Adresi"), m_email);
    form->addRow(L::captionOf(L::Slip), m_numbers[L::Slip]);
    form->addRow(L::captionOf(L::Custody), m_numbers[L::Custody]);
    body->addLayout(form, 1);

    auto* emblemBox = new QVBoxLayout;
    emblemBox->addWidget(new QLabel(QStringLiteral("Kurum Amblemi"), this));
    m_emblem = new QLabel(this);
    m_emblem->setFixedSize(120, 120);
    m_emblem->setFrameShape(QFrame::Box);
    m_emblem->setScaledContents(true);
    m_emblem->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* add = new QAction(QStringLiteral("Ekle"), m_emblem);
    connect(add, &QAction::triggered, this, &GeneralDefinitionsWindow::addEmblem);
    auto* remove = new QAction(QStringLiteral("Sil"), m_emblem);
    connect(remove, &QAction::triggered, this, &GeneralDefinitionsWindow::removeEmblem);
    m_emblem->addActions({add, remove});
    emblemBox->addWidget(m_emblem);
    emblemBox->addStretch();
    body->addLayout(emblemBox);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("F5-Kayıt"), QKeySequence(Qt::Key_F5), [this] { save(); });
    addButton(buttons, QStringLiteral("F6-İptal"), QKeySequence(Qt::Key_F6), [this] { cancel(); });
    layout->addLayout(buttons);

    // The two choice lists are static, so they are filled once here; the database lists are filled
    // in prepare.
    fillChoices(m_preview, L::previewChoices());
    fillChoices(m_colour, L::colourChoices());

    // Another province lists its districts; the stored district stays until one is chosen or typed.
    connect(m_province, &QComboBox::currentIndexChanged, this, [this] {
        // Skipped while the code fills the widgets: showRow sets the province and fills the
        // district picker from the logic's list itself.
        if (m_filling)
            return;
        fillDistricts();
    });
    // activated fires only on a user choice, not on setCurrentIndex. setText does not emit
    // textEdited, so writing the code does not loop back into showDistrictName.
    connect(m_district, &QComboBox::activated, this, [this] {
        m_filling = true;
        m_districtCode->setText(codeOf(m_district));
        m_filling = false;
    });
    // A typed code shows its district name, or an empty picker when the code is not in the
    // province's list.
    connect(m_districtCode, &QLineEdit::textEdited, this, [this] { showDistrictName(); });
}

void GeneralDefinitionsWindow::fillDistricts()
{
    // On an error the message is shown and the picker is still refilled from whatever list the
    // logic holds.
    if (DbError e = m_logic.chooseProvince(codeOf(m_province)))
        m_session.messages().show(e.text());
    // The earlier value is restored rather than cleared, so a caller that was already filling
    // stays guarded.
    const bool filling = m_filling;
    m_filling = true;
    fillCodes(m_district, m_logic.districts());
    m_filling = filling;
    // The typed code is looked up in the new list; a code from another province leaves the picker
    // empty while keeping the code field.
    showDistrictName();
}

void GeneralDefinitionsWindow::showDistrictName()
{
    showCode(m_district, m_districtCode->text().trimmed());
}

void GeneralDefinitionsWindow::prepare()
{
    // activate must run first: every value shown below comes from what it read. An error is shown,
    // and the window still fills from what the logic has.
    if (DbError e = m_logic.activate())
        m_session.messages().show(e.text());
    m_filling = true;
    m_year->setText(m_logic.workingYear);
    for (int n = 0; n < GeneralDefinitionsLogic::numberCount; ++n)
        m_numbers[n]->setText(m_logic.numberTexts[n]);
    fillCodes(m_province, m_logic.provinces());
    fillCodes(m_unit, m_logic.units());
    fillCodes(m_warehouse, m_logic.warehouses());
    // Kept inside m_filling so showCode on the province does not trigger fillDistricts.
    showRow();
    m_filling = false;
    m_kurum->setFocus();
}

void GeneralDefinitionsWindow::run()
{
    prepare();
    exec();
}

void GeneralDefinitionsWindow::showRow()
{
    const GeneralDefinitionsLogic::Row& r = m_logic.row;
    m_kurum->setText(r.kurum);
    m_version->setText(r.ver);
    showCode(m_province, r.ilkod);
    fillCodes(m_district, m_logic.districts());
    // The code field is set before showDistrictName so the picker matches the stored district
    // code.
    m_districtCode->setText(r.ilcekd);
    showDistrictName();
    showCode(m_preview, r.oniz);
    showCode(m_colour, r.rnk);
    showCode(m_unit, r.akbkod);
    showCode(m_warehouse, r.akakod);
    m_kkod->setText(r.kkod);
    m_amkod->setText(r.amkod);
    m_email->setText(r.email);
    showEmblem();
}

void GeneralDefinitionsWindow::takeRow()
{
    GeneralDefinitionsLogic::Row& r = m_logic.row;
    r.kurum = m_kurum->text();
    takeCode(m_province, r.ilkod);
    // Compared untrimmed, so an untouched field keeps the stored value exactly. For example,
    // stored "12 " shown unchanged stays "12 ", while an edited "34 " is stored as "34".
    if (m_districtCode->text() != r.ilcekd)
        r.ilcekd = m_districtCode->text().trimmed();
    takeCode(m_preview, r.oniz);
    takeCode(m_colour, r.rnk);
    takeCode(m_unit, r.akbkod);
    takeCode(m_warehouse, r.akakod);
    r.kkod = m_kkod->text();
    r.amkod = m_amkod->text();
    r.email = m_email->text();
    // The generator texts are passed as typed; the logic compares them with the shown values and
    // the numbers in use.
    for (int n = 0; n < GeneralDefinitionsLogic::numberCount; ++n)
        m_logic.numberTexts[n] = m_numbers[n]->text();
}

void GeneralDefinitionsWindow::showEmblem()
{
    // An empty logo, or data that is not a picture, leaves a null pixmap, which clears the label.
    QPixmap picture;
    if (!m_logic.row.logo.isEmpty())
        picture.loadFromData(m_logic.row.logo);
    m_emblem->setPixmap(picture);
}

QString GeneralDefinitionsWindow::workingYear() const
{
    // Taken from the field, not the logic, so the caller gets what the user typed even after
    // "F6-İptal".
    return m_year->text().trimmed();
}

void GeneralDefinitionsWindow::save()
{
    takeRow();
    // Success closes with 1. A refusal leaves the window open with the user's edits. When another
    // workstation changed the row, the row the logic read again is shown under m_filling.
    if (m_logic.save()) {
        closeWith(1);
    } else if (m_logic.changedElsewhere) {
        m_filling = true;
        showRow();
        m_filling = false;
    }
}

void GeneralDefinitionsWindow::cancel()
{
    // Only the row is restored; the number fields keep their text until the next prepare.
    m_logic.cancel();
    m_filling = true;
    showRow();
    m_filling = false;
    closeWith(0);
}

void GeneralDefinitionsWindow::addEmblem()
{
    const QString file = m_session.messages().openFileName(QStringLiteral("Kurum Amblemi"), QString(),
                                                           QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty file name means the user chose no file.
    if (file.isEmpty())
        return;
    // The logic shows its own message when the file is no picture; the label changes only on
    // success.
    if (m_logic.addEmblem(file))
        showEmblem();
}

void GeneralDefinitionsWindow::removeEmblem()
{
    m_logic.removeEmblem();
    showEmblem();
}
