#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every message box, Yes/No question and file prompt goes through this service, so that the
// desktop shows real boxes (WidgetMessages, platform/ui/widgetmessages.h) and tests script the
// answers and read the texts. Logic classes see only this interface and link no widgets.
class Messages {
public:
    enum class Answer { Yes, No };
    virtual ~Messages() = default;

    // A plain message box with the exact text.
    virtual void show(const QString& text) = 0;
    // Yes/No question, No preselected.
    virtual Answer ask(const QString& text) = 0;
    // A file name to save to; empty when the user cancels.
    virtual QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) = 0;
    // A file name to open; empty when the user cancels.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // An input box with its caption, prompt and preset text; nothing when the user cancels.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) = 0;
    // A password box: what is typed is not shown and is kept by nobody but the caller; nothing
    // when the user cancels (or where nobody can type, as here).
    virtual std::optional<QString> secret(const QString& caption, const QString& prompt)
    {
        Q_UNUSED(caption);
        Q_UNUSED(prompt);
        return std::nullopt;
    }
};

// Scripted answers for tests: records every text shown or asked; questions take answers from the
// queue (No when it is empty); file prompts return the queued names (empty when none); input boxes
// return the queued texts (cancelled when none), password boxes the queued secrets.
class ScriptedMessages : public Messages {
public:
    void show(const QString& text) override { shown << text; }
    Answer ask(const QString& text) override
    {
        asked << text;
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    QString saveFileName(const QString& caption, const QString&, const QString&) override
    {
        prompts << caption;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString openFileName(const QString& caption, const QString&, const QString&) override
    {
        prompts << caption;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString&) override
    {
        prompts << caption + QLatin1Char('/') + prompt;
        if (inputs.isEmpty())
            return std::nullopt;
        return inputs.takeFirst();
    }
    std::optional<QString> secret(const QString& caption, const QString& prompt) override
    {
        prompts << caption + QLatin1Char('/') + prompt;
        if (secrets.isEmpty())
            return std::nullopt;
        return secrets.takeFirst();
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
    void clear()
    {
        shown.clear();
        asked.clear();
        prompts.clear();
    }

    QStringList shown;
    QStringList asked;
    QStringList prompts;
    QList<Answer> answers;
    QStringList fileNames;
    QStringList inputs;
    QStringList secrets;
};
