/*
 * Sets up the application object: Polish as the default locale, Qt's Polish translations when
 * their files are found, and a notify override that turns an exception escaping any event handler
 * into an error box so the program keeps running.
 */
#include "core/UOknaAplikacja.h"
#include "core/UOknaKomunikaty.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TAplikacja::TAplikacja(int &argc, char **argv) : QApplication(argc, argv)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

void TAplikacja::ZaladujTlumaczenia()
{
    const QString katalog = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *nazwa : {"qtbase_pl", "qt_pl"}) {
        auto *t = new QTranslator(this);
        // A file that fails to load leaves its translator unused, so it is deleted instead of
        // installed.
        if (t->load(QString::fromLatin1(nazwa), katalog))
            installTranslator(t);
        else
            delete t;
    }
}

void TAplikacja::PokazBlad(const QString &tekst)
{
    TKomunikat::Blad(activeWindow(), QStringLiteral("Trasomat"), tekst);
}

bool TAplikacja::notify(QObject *odbiorca, QEvent *zdarzenie)
{
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (const std::exception &e) {
        PokazBlad(QString::fromUtf8(e.what()));
    } catch (...) {
        PokazBlad(QStringLiteral("Wystąpił nieznany błąd."));
    }
    // Reached only after an exception, and the event then counts as not handled.
    return false;
}
