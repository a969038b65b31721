#pragma once

#include <QString>

// The connection settings of sql.ini, section Konfiguracja, read at creation.
// Values are kept as written; a missing file or key gives the defaults. A
// file that is there but cannot be read raises TBlad naming the file and the
// reason: the program does not start without the settings it was given.
class TUstawieniaSql
{
public:
    TUstawieniaSql();

    QString RodzajSerwera;     // "0" single station, "1" the station holding the database, "2" workstation
    QString WymuszajKlienta32;
    QString Uzytkownik;
    QString Haslo;
    QString Port;
    QString AdresSerwera;
    QString Pierwsze;          // "1" until the first-run creation succeeded
    QString SciezkaBazyDanych; // always the data folder + "data/TRSDB.GDB"
    // The owner of a database created on the first start (keys
    // uzytkownik_tworzenia and haslo_tworzenia, defaults "sysdba" and "quiltborn").
    QString UzytkownikTworzenia;
    QString HasloTworzenia;

    static inline const QString Sekcja = QStringLiteral("Konfiguracja");

    // A sql.ini that holds a password (key haslo or haslo_tworzenia) and that
    // others than its owner and its group may read or write loses those
    // others' rights; the owner's and the group's stay (0664 becomes 0660),
    // as stations of one group share the file. Only a regular file of the
    // user's own with one name is changed: a link (and the file it names),
    // another user's file and a file with more than one name (hard links)
    // are left as they are. Returns why the file stays open to others (a
    // link, another user's file, another name, a read-only disk), else an
    // empty text. The program calls it once at start.
    static QString ZabezpieczPlik();
};
