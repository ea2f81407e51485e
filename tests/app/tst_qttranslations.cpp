// Qt's own texts (dialog buttons, file and print dialogs) are shown in Turkish when Qt's Turkish
// translations are installed, and the program starts with English ones when they are not.
#include "app/zentaroapplication.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {
QString cancelText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

bool check(bool ok, const char* what, const QString& seen = {})
{
    if (!ok)
        fprintf(stderr, "FAIL: %s %s\n", what, qPrintable(seen));
    return ok;
}
} // namespace

int main(int argc, char* argv[])
{
    ZentaroApplication app(argc, argv);
    bool ok = true;

    // A folder without the file: nothing is installed and Qt keeps its own texts.
    QTemporaryDir empty;
    ok &= check(!app.loadQtTranslations(empty.path()), "loaded from an empty folder");
    ok &= check(cancelText() == QStringLiteral("Cancel"), "button text without translations:", cancelText());

    // Qt's translations folder (package qt6-translations-l10n, installed by zentaro.sh).
    ok &= check(app.loadQtTranslations(), "qtbase_tr.qm not loaded from Qt's translations folder");
    ok &= check(cancelText() == QStringLiteral("İptal"), "button text with translations:", cancelText());

    // Loading again replaces the translator rather than stacking a second one.
    ok &= check(app.loadQtTranslations(), "second load");
    ok &= check(cancelText() == QStringLiteral("İptal"), "button text after a second load:", cancelText());

    if (ok)
        printf("PASS: Qt's texts in Turkish\n");
    return ok ? 0 : 1;
}
