#include "core/UDataManager.h"
#include "core/UGlobalnyHelper.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trasomat 2018"));
    QApplication::setApplicationVersion(TGlobalnyHelper::GetAppVersionStr());
    QTextStream err(stderr);

    TDataManager::UstawPowiadomienie([&err](const QString &tekst) { err << tekst << Qt::endl; });
    TDataManager baza;
    try {
        if (baza.SprawdzUtworzBazeDanych())
            err << "Utworzono bazę danych " << baza.StringPolaczenia << Qt::endl;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    if (!baza.PolaczZBaza()) {
        err << baza.OstatniBlad() << Qt::endl;
        return 1;
    }
    err << "Połączono z bazą danych " << baza.StringPolaczenia << Qt::endl;
    return 0;
}
