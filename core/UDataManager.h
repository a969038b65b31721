#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DatabaseCopy.h"
#include "platform/db/DatabaseFile.h"

#include <QString>
#include <functional>

class TUstawieniaSql;

// The program's one database object: owns the connection every statement
// of the run travels on, opens it with the settings of sql.ini and brings
// the schema up to date on every successful connect. On the first start of
// a local installation it creates the database file.
class TDataManager
{
public:
    TDataManager();
    ~TDataManager(); // disconnects; never throws

    fbdb::Connection &Polaczenie() { return m_polaczenie; }
    // The database path last given to the connection.
    QString StringPolaczenia;

    // Closes the connection and opens it again with sql.ini's settings, then
    // runs the schema check. On any failure OstatniBlad() holds the reason
    // (the message, and on the next line the database's own words when it
    // gave any), the notifier shows "Nie udało się nawiązać połączenia" with
    // the reason on the following lines, and the result is false. A
    // connection that did open stays open. A local database opened in this
    // process (kind "0") below the program's version is upgraded on a copy
    // that then takes its name (fbdb::changeThroughCopy): a kill, a power cut
    // or a full disk meanwhile leaves the file as it was or upgraded whole;
    // one that another start upgraded meanwhile is left as it stands, and a
    // file with more than one name is refused. The reason of a failure names
    // the database, why (the system's refusal, also one in the middle of the
    // upgrade: a full disk, the file-size limit) and what to do
    // (KomunikatAktualizacji). Through a server the upgrade is made in the
    // file itself. An upgrade is shown while it runs (UstawPokazPracy). A
    // local database (kinds "0" and "1") that it connects to while pierwsze
    // is still "1" (a first start cut after its database took its name)
    // records pierwsze=0, as the first start does.
    bool PolaczZBaza();
    // Closes the connection; true when it is closed afterwards.
    bool RozlaczZBaza();
    // At every start of a local installation (kinds "0" and "1") removes what
    // starts cut short left beside the database (fbdb::removeLeftoversIfFree:
    // only when no creation or upgrade holds the folder, never waiting).
    // Creates the database file on the first start of a local installation
    // (kinds "0" and "1", key pierwsze "1", no file yet) and records
    // pierwsze=0. True when it created one; a creation that fails throws
    // TBlad with KomunikatTworzenia (what happened to the database's file and
    // what to do), also when its data folders cannot be made or its upgrade
    // fails (a full disk, the file-size limit); it is shown while it runs
    // (UstawPokazPracy). The file stands at its name whole or not at all (made in
    // a folder of its own beside it and brought to the program's schema
    // version there; what a creation cut short left there is
    // removed by the next one in its turn); when another first start has
    // made it meanwhile, nothing is created and the result is false. A sql.ini that others may share (a
    // link, another user's file, a file with more than one name) stays the
    // same file with its owner and mode; the station's own file is saved
    // owner-only. A flag that cannot be written (no right to, no room, the
    // file-size limit, any other failure) stays "1": the start goes on, with
    // a warning on stderr naming the file and the reason.
    bool SprawdzUtworzBazeDanych();

    QString OstatniBlad() const { return m_ostatniBlad; }

    // The connection settings PolaczZBaza uses, from sql.ini.
    static fbdb::ConnectionSettings UstawieniaPolaczenia(const TUstawieniaSql &AUstawienia);

    // How the user is told of a failed connect (a message box in the program).
    using Powiadomienie = std::function<void(const QString &)>;
    static void UstawPowiadomienie(Powiadomienie f);
    // How the user is shown long work on the database (the program's start
    // window and the wait cursor): called with what is being done before a
    // creation or an upgrade begins, and with an empty text once it has
    // ended, also when it failed (before the failure is told).
    using PokazPracy = std::function<void(const QString &)>;
    static void UstawPokazPracy(PokazPracy f);
    static inline const QString TekstTworzenia = QStringLiteral("Tworzenie bazy danych…");
    static inline const QString TekstAktualizacji = QStringLiteral("Aktualizowanie bazy danych…");

    static inline const QString KomunikatBrakPolaczenia = QStringLiteral("Nie udało się nawiązać połączenia");
    static inline const QString KomunikatBladRozlaczenia =
        QStringLiteral("Wystąpił błąd podczas próby rozłączenia z bazą danych.");
    // A local database file that is empty or not a whole database while the
    // first start's creation is not recorded: what an earlier program left
    // when its first start was cut while it made the file.
    static inline const QString KomunikatNiepelnaBaza = QStringLiteral(
        "Plik bazy danych %1 jest pusty lub nie jest pełną bazą danych - najpewniej jego tworzenie przy pierwszym "
        "uruchomieniu programu zostało przerwane. Jeśli baza danych nie zawierała jeszcze żadnych danych, usuń ten plik "
        "i uruchom program ponownie: baza danych zostanie utworzona od nowa. W przeciwnym razie odtwórz bazę danych "
        "z kopii zapasowej.");
    // A local database file that is empty or not a whole database after its
    // creation was recorded (pierwsze=0): %1 the file, %2 sql.ini.
    static inline const QString KomunikatUszkodzonaBaza = QStringLiteral(
        "Plik bazy danych %1 jest pusty lub nie jest pełną bazą danych - został uszkodzony albo zastąpiony innym "
        "plikiem. Odtwórz bazę danych z kopii zapasowej. Jeśli baza danych nie zawierała jeszcze żadnych danych, "
        "możesz usunąć ten plik i ustawić pierwsze=1 w pliku %2: program utworzy nową bazę danych przy następnym "
        "uruchomieniu.");
    // Another program holds the database file with an engine of its own (a
    // second single-station program on the same file).
    static inline const QString KomunikatBazaOtwartaPrzezInnyProgram = QStringLiteral(
        "Baza danych %1 jest już otwarta przez inny program, który korzysta z niej bez serwera bazy danych "
        "(najczęściej drugi uruchomiony program Trasomat na tym komputerze). Zamknij tamten program i zaloguj się "
        "ponownie.");
    // The system refused the engine of this process the database file: %2 why.
    static inline const QString KomunikatBazaNiedostepna = QStringLiteral(
        "Nie można otworzyć bazy danych %1: %2. Sprawdź, czy plik jest na swoim miejscu i czy masz prawo do jego "
        "odczytu i zapisu, i zaloguj się ponownie.");
    // The database server could not open the database file: %2 why.
    static inline const QString KomunikatSerwerBezDostepu = QStringLiteral(
        "Serwer bazy danych nie może otworzyć bazy danych %1: %2. Sprawdź, czy plik jest na swoim miejscu i czy "
        "użytkownik systemu, na którego prawach działa serwer bazy danych (zwykle firebird), ma prawo do jego odczytu "
        "i zapisu, i zaloguj się ponownie.");
    // What to do after a creation or an upgrade that failed (after the
    // reason, which names the database and its folder).
    static inline const QString RadaPrawaZapisu = QStringLiteral(
        "Nadaj użytkownikowi, który uruchamia program, prawo zapisu w folderze %1 i uruchom program ponownie.");
    static inline const QString RadaMiejsce =
        QStringLiteral("Zwolnij miejsce na dysku, na którym jest folder %1, i uruchom program ponownie.");
    // %2: the size of the database's copy, in MB; the upgrade then grows it.
    static inline const QString RadaMiejsceNaKopie = QStringLiteral(
        "Zwolnij na dysku, na którym jest folder %1, więcej niż %2 MB (tyle zajmuje kopia bazy danych, którą "
        "aktualizacja jeszcze powiększa) i uruchom program ponownie.");
    static inline const QString RadaLimitRozmiaru = QStringLiteral(
        "Uruchom program bez ograniczenia rozmiaru zapisywanych plików (ulimit -f unlimited) albo z ograniczeniem "
        "wyraźnie większym niż plik bazy danych, który rośnie przy jej tworzeniu i aktualizacji.");
    // The file-size limit of the process (%1 in KB) below the files the engine makes for itself.
    static inline const QString PowodLimitSilnika = QStringLiteral(
        "ograniczenie rozmiaru zapisywanych plików (ulimit -f, %1 KB) jest mniejsze niż pliki, które zakłada silnik bazy "
        "danych (1 MB)");
    static inline const QString RadaInnyProgram = QStringLiteral(
        "Zamknij inne uruchomione programy Trasomat korzystające z tego folderu i uruchom program ponownie.");
    static inline const QString RadaPonownie = QStringLiteral(
        "Uruchom program ponownie; jeśli błąd się powtórzy, przekaż ten komunikat administratorowi.");
    // What to do when the system refused a file in the folder `AFolder` with
    // the errno `ABlad`; `ARozmiarBazy`, when known, is the size of a database
    // that is copied there.
    static QString Rada(int ABlad, const QString &AFolder, qint64 ARozmiarBazy = 0);
    // What to do when the system refused the engine its lock folder `AFolder`
    // (fbdb::EngineFolderRefused): names the user who runs the program.
    static QString RadaPlikiSilnika(const QString &AFolder);
    // The message of a creation that failed: its reason and what to do.
    static QString KomunikatTworzenia(const fbdb::DatabaseFileError &ABlad);
    // The message of an upgrade through a copy that failed: its reason and what to do.
    static QString KomunikatAktualizacji(const fbdb::DatabaseCopyError &ABlad);
    static inline const QString KomunikatFlagaNiezapisana = QStringLiteral(
        "Baza danych została utworzona, ale nie udało się zapisać tego w pliku %1 (pierwsze=0): %2");
    // How long a first start waits while another one creates the database in the same folder, in seconds.
    static constexpr int CzasOczekiwaniaNaFolder = 30;

private:
    // A database on this machine (kinds "0" and "1"): the first start creates it.
    static bool lokalna(const TUstawieniaSql &AUstawienia);
    // Records pierwsze=0 in sql.ini; one that cannot be written only warns on stderr.
    static void ZapiszUtworzenie();
    // Whether the local file's schema is below the program's version (read through this process's engine).
    static bool wymagaAktualizacji(const fbdb::ConnectionSettings &plik);
    // The login's upgrade (TWersjaBazyHelper) of a local file, through this process's engine.
    static std::function<void(const fbdb::ConnectionSettings &)> aktualizacja();

    fbdb::Connection m_polaczenie;
    QString m_ostatniBlad;
};
