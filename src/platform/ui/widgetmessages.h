/*
 * Declares the Messages implementation that opens real Qt dialogs; the optional parent decides
 * which window owns them, and otherwise the active window does.
 */
#pragma once

#include "platform/ui/messages.h"

class QWidget;

// Real dialogs, parented to the active window.
class WidgetMessages : public Messages {
public:
    explicit WidgetMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void show(const QString& text) override;
    Answer ask(const QString& text) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> secret(const QString& caption, const QString& prompt) override;

private:
    // Not owned and may be null; each dialog then uses the active window.
    QWidget* m_parent;
};
