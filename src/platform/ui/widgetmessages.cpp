/*
 * Implements Messages with modal Qt dialogs, each parented to the given widget or, when there is
 * none, to the active window, with a NormalCursor held while the dialog is open. Questions
 * preselect No and show Turkish Yes and No captions; input and password boxes return nothing when
 * the user cancels.
 */
#include "platform/ui/widgetmessages.h"

#include "platform/ui/busycursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget* parentOr(QWidget* parent)
{
    // activeWindow() may itself be null, and then the dialog opens without a parent.
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

void WidgetMessages::show(const QString& text)
{
    NormalCursor normal; // a box shown in the middle of a long operation
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parentOr(m_parent));
    box.exec();
}

Messages::Answer WidgetMessages::ask(const QString& text)
{
    NormalCursor normal;
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                    parentOr(m_parent));
    box.setDefaultButton(QMessageBox::No);
    // The button texts are replaced after construction, since the standard buttons are created
    // with Qt's own labels.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString WidgetMessages::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    NormalCursor normal;
    return QFileDialog::getSaveFileName(parentOr(m_parent), caption, suggested, filter);
}

QString WidgetMessages::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    NormalCursor normal;
    return QFileDialog::getOpenFileName(parentOr(m_parent), caption, folder, filter);
}

std::optional<QString> WidgetMessages::input(const QString& caption, const QString& prompt, const QString& value)
{
    NormalCursor normal;
    bool ok = false;
    const QString text = QInputDialog::getText(parentOr(m_parent), caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancel is detected through ok, not the text, so an empty text the user confirms still
    // comes back as a value.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> WidgetMessages::secret(const QString& caption, const QString& prompt)
{
    NormalCursor normal;
    bool ok = false;
    const QString text = QInputDialog::getText(parentOr(m_parent), caption, prompt, QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
