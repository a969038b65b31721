#pragma once

#include "platform/money/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TUstawieniaSql;
class TListaTekstow;
struct TSamochod;
struct TUstawienia;

// Where the program's files are. The data folder is
// $TRASOMAT_COMMON_APPDATA (or the generic data location) + "/Tervik/Trasomat/";
// the program folder is the executable's. Path functions never fail and
// create nothing; the folder helpers say what they could not make; the file
// helpers ignore their errors.
class TAppHelper
{
public:
    TAppHelper() = delete;

    static QString GetCommonAppDataPath();      // without a trailing "/"
    static QString DajSciezkeDanychProgramu();  // ends with "/"
    static QString DajSciezkeProgramu();        // the executable's folder, ends with "/"
    static QString DajSciezkeUstawien();        // ust_trasomat.ini
    static QString DajSciezkeUstawienSql();     // sql.ini
    static QString DajSciezkeBazyDanych();      // data/TRSDB.GDB
    static QString DajSciezkeTmp();             // tmp/
    // The client library: program folder + "dll/32/libfbclient.so" for kind "1", else + "libfbclient.so".
    static QString DajSciezkeKlientaBazy(const TUstawieniaSql &AUstawieniaSql);
    static QString DajSciezkeRaportow(const QString &ANazwaRaportu);
    static QString DajSciezkeSkrtyptu(const QString &ANazwaSkryptu);

    // A folder the program could not make: why (an errno) and which one (its
    // parent is where the rights or the room are missing).
    struct TBladKatalogu
    {
        int Blad = 0; // 0: every folder is there
        QString Katalog;
    };
    // Creates the data folder with its data/ and tmp/ subfolders when missing:
    // the folders of a station that makes its database (kinds "0" and "1").
    static TBladKatalogu UtworzKatalogiDanych();
    // Creates the data folder with its tmp/ subfolder when missing: what every
    // station needs from its start on (its settings files, column layouts). A
    // workstation (kind "2") keeps no database, so no data/ folder is made.
    static TBladKatalogu UtworzKatalogiStacji();
    // The text of a folder that could not be made: the folder and the reason, in Polish.
    static QString OpisBleduKatalogu(const TBladKatalogu &ABlad);

    // tmp folder + login + "_" + window + "_" + grid + ".tmp"; every part is
    // reduced to a plain file-name piece, so the name never leaves the tmp folder.
    static QString GridFile(const QString &AZalogowany, const QString &ANazwaFormatki, const QString &ANazwaGrida);
    // Deletes every tmp-folder file whose name contains the pattern, ignoring case (an empty
    // pattern is contained in no name); errors are ignored; always true.
    static bool KasujPlikUstawienGrida(const QString &AWzorzec);
    static bool UsunPlik(const QString &APlik);
    // "yyyyMMdd_HHmmss" of now (local time), the stem of a backup file name.
    static QString GenerujNazwePlikuArchiwizacji();
    static QString GenerujNazwePlikuArchiwizacji(const QDateTime &kiedy);
    // Index of the first entry whose attached id equals `id`; -1 when none.
    static int UstawIndexComboBoxId(const TListaTekstow &Lista, int id);

    // The per-kilometre rate of the vehicle under the settings row, exactly as
    // the settings hold it: by RodzajStawki, a car over 900 cm3 the rate over
    // 900, up to 900 cm3 (900 included) the rate up to 900, a motorcycle and a
    // moped their own; any other kind, or a missing vehicle or settings row, 0.
    static Money DajStawkeDlaPojazdu(const TSamochod *APojazd, const TUstawienia *AUstawienia);
};
