/*
 * Builds every path the program uses from two roots, the data folder and the executable's folder,
 * and adds folder, file, name and rate helpers. Every data path is built on
 * DajSciezkeDanychProgramu, which rests on GetCommonAppDataPath, so moving the root moves the
 * settings, the database, tmp/ and the grid files together. Folder creation makes the station
 * folders first, then data/, and stops at the first errno. Nothing is cached: each static call
 * recomputes its path.
 */
#include "core/UAppHelper.h"

#include "core/UListaTekstow.h"
#include "core/UUstawieniaModel.h"
#include "core/UUstawieniaSql.h"
#include "mileage/USamochodModel.h"

#include "platform/fs/Folders.h"
#include "platform/fs/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// One piece of a file name: no folder separator, no "..", no control
// character, so that whatever a login holds the name stays in its folder.
QString kawalekNazwyPliku(const QString &tekst)
{
    QString wynik = tekst;
    for (QChar &c : wynik) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    }
    // Separators are replaced before the dots, so "a/../b" becomes "a_.._b" and then "a____b".
    // replace() works left to right without overlap, so "..." becomes "__.", and a lone dot cannot
    // climb a folder.
    return wynik.replace(QStringLiteral(".."), QStringLiteral("__"));
}

} // namespace

QString TAppHelper::GetCommonAppDataPath()
{
    // The environment variable wins over the standard location. An empty value counts as unset.
    QString sciezka = qEnvironmentVariable("TRASOMAT_COMMON_APPDATA");
    if (sciezka.isEmpty())
        sciezka = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Callers append to this value, so an empty result gives a data folder of "/Tervik/Trasomat/".
    if (sciezka.isEmpty())
        return QString();
    // After cleanPath only the root keeps a trailing "/". The loop chops even that, so
    // "/srv//data/" gives "/srv/data" and "/" gives "".
    sciezka = QDir::cleanPath(QDir::fromNativeSeparators(sciezka));
    while (sciezka.endsWith(u'/'))
        sciezka.chop(1);
    return sciezka;
}

QString TAppHelper::DajSciezkeDanychProgramu()
{
    return GetCommonAppDataPath() + QStringLiteral("/Tervik/Trasomat/");
}

QString TAppHelper::DajSciezkeProgramu()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

QString TAppHelper::DajSciezkeUstawien()
{
    return DajSciezkeDanychProgramu() + QStringLiteral("ust_trasomat.ini");
}

QString TAppHelper::DajSciezkeUstawienSql()
{
    return DajSciezkeDanychProgramu() + QStringLiteral("sql.ini");
}

QString TAppHelper::DajSciezkeBazyDanych()
{
    return DajSciezkeDanychProgramu() + QStringLiteral("data/TRSDB.GDB");
}

QString TAppHelper::DajSciezkeTmp()
{
    return DajSciezkeDanychProgramu() + QStringLiteral("tmp/");
}

QString TAppHelper::DajSciezkeKlientaBazy(const TUstawieniaSql &AUstawieniaSql)
{
    // Only the exact text "1" selects the 32-bit subfolder. Any other value, empty included, gives
    // the library beside the executable.
    if (AUstawieniaSql.RodzajSerwera == u"1")
        return DajSciezkeProgramu() + QStringLiteral("dll/32/libfbclient.so");
    return DajSciezkeProgramu() + QStringLiteral("libfbclient.so");
}

QString TAppHelper::DajSciezkeRaportow(const QString &ANazwaRaportu)
{
    return DajSciezkeProgramu() + QStringLiteral("rpt/") + ANazwaRaportu;
}

QString TAppHelper::DajSciezkeSkrtyptu(const QString &ANazwaSkryptu)
{
    return DajSciezkeProgramu() + QStringLiteral("sql/") + ANazwaSkryptu;
}

TAppHelper::TBladKatalogu TAppHelper::UtworzKatalogiDanych()
{
    TBladKatalogu blad = UtworzKatalogiStacji();
    // data/ is tried only when the station folders were made. On an error Katalog keeps the folder
    // that failed.
    if (blad.Blad == 0)
        blad.Blad = files::makeFolders(DajSciezkeDanychProgramu() + QStringLiteral("data"), &blad.Katalog);
    return blad;
}

TAppHelper::TBladKatalogu TAppHelper::UtworzKatalogiStacji()
{
    TBladKatalogu blad;
    blad.Blad = files::makeFolders(DajSciezkeDanychProgramu(), &blad.Katalog);
    // tmp/ is attempted only after the data folder itself succeeded, so a nonzero Blad always
    // names the first folder that failed.
    if (blad.Blad == 0)
        blad.Blad = files::makeFolders(DajSciezkeTmp(), &blad.Katalog);
    return blad;
}

QString TAppHelper::OpisBleduKatalogu(const TBladKatalogu &ABlad)
{
    return QStringLiteral("nie można utworzyć folderu %1 (%2)").arg(ABlad.Katalog, files::reasonOf(ABlad.Blad));
}

QString TAppHelper::GridFile(const QString &AZalogowany, const QString &ANazwaFormatki, const QString &ANazwaGrida)
{
    // ("jan/k", "Okno", "Grid1") gives tmp + "jan_k_Okno_Grid1.tmp". The pieces may themselves
    // contain "_", so different triples can map to one name.
    return DajSciezkeTmp() + kawalekNazwyPliku(AZalogowany) + u'_' + kawalekNazwyPliku(ANazwaFormatki) + u'_'
           + kawalekNazwyPliku(ANazwaGrida) + QStringLiteral(".tmp");
}

bool TAppHelper::KasujPlikUstawienGrida(const QString &AWzorzec)
{
    // Both the pattern and each name are upper-cased, so the match ignores case. The emptiness
    // check comes after that conversion.
    const QString wzorzec = AWzorzec.toUpper();
    if (wzorzec.isEmpty()) // an empty pattern is contained in no name
        return true;
    QDir tmp(DajSciezkeTmp());
    // Hidden and System are included so dot-files match too. entryList returns bare names, which
    // filePath joins back onto tmp/.
    const QStringList pliki = tmp.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &plik : pliki) {
        if (plik.toUpper().contains(wzorzec))
            QFile::remove(tmp.filePath(plik));
    }
    return true;
}

bool TAppHelper::UsunPlik(const QString &APlik)
{
    // The result of remove is dropped, so the function reports success even when the file stays.
    if (QFile::exists(APlik))
        QFile::remove(APlik);
    return true;
}

QString TAppHelper::GenerujNazwePlikuArchiwizacji()
{
    return GenerujNazwePlikuArchiwizacji(QDateTime::currentDateTime());
}

QString TAppHelper::GenerujNazwePlikuArchiwizacji(const QDateTime &kiedy)
{
    // The name has one-second resolution, so two calls in the same second give the same stem.
    return kiedy.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

int TAppHelper::UstawIndexComboBoxId(const TListaTekstow &Lista, int id)
{
    return Lista.IndexId(id);
}

Money TAppHelper::DajStawkeDlaPojazdu(const TSamochod *APojazd, const TUstawienia *AUstawienia)
{
    if (!APojazd || !AUstawienia)
        return Money();
    switch (APojazd->RodzajStawki) {
    case TSamochod::Samochod:
        // The test is strict: 900 cm3 gets the rate up to 900, 901 the rate over 900.
        return APojazd->Pojemnosc > 900 ? AUstawienia->StawkaSamochodOd900 : AUstawienia->StawkaSamochodDo900;
    case TSamochod::Motocykl:
        return AUstawienia->StawkaMotocykl;
    case TSamochod::Motorower:
        return AUstawienia->StawkaMotorower;
    default:
        return Money();
    }
}
