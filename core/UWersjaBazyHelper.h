#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TDataManager;
class TTransakcjaZapisu;
namespace fbdb {
class Connection;
class Transaction;
}

// Brings the database schema up to the program's version on every connect.
//
// Each step reserves the version table and, unless another station has
// written the step meanwhile, creates what is missing of its tables (each
// object committed on its own), runs its scripts (each statement committed
// on its own) and writes its seed rows and its version number in that
// transaction, so that stations upgrading at once never make a step's tables
// or run its scripts together nor write a step twice: one station runs the
// step while the others wait. The version table itself, which the first
// step's turn needs, is made before it, alone and with its keys in one
// statement (stations making it at once leave one whole table; one that
// meets another station's making of it, not yet committed, waits for it as
// for a step). A failure stops the upgrade
// with a message and leaves the version at the last completed step, so the
// step runs again at the next connect. The scripts of steps 19 (stored
// procedures) and 20 (keys) are read from the program's "sql/" folder; a
// script that is missing, unreadable, empty or fails stops the upgrade too.
// Steps 21 and 22 run both scripts again (every statement in them may run
// again), so that a database already at version 20 or 21 gets the links,
// indexes and the procedure of this program's scripts.
class TWersjaBazyHelper
{
public:
    static constexpr int WersjaProgramu = 22;
    // How long a station waits for another station's step, in seconds.
    static constexpr int CzasOczekiwaniaNaKrok = 600;

    // Throws TBlad when the schema cannot be brought up to date.
    bool SprawdzWersjeBazy(TDataManager *ABaza);
    // The same, stopping at version `AWersjaDocelowa`.
    bool DoWersji(TDataManager *ABaza, int AWersjaDocelowa);

    // The version the database holds: 0 for a database without the
    // program's tables; throws when the version row cannot be read.
    static int OdczytajWersje(TDataManager *ABaza);

    // The folder the scripts are read from, ending with "/"; empty: the
    // program's "sql/" folder beside the executable.
    QString KatalogSkryptow;
    // How long this station waits for another station's step, in seconds.
    int CzasOczekiwania = CzasOczekiwaniaNaKrok;

    static inline const QString BladOdczytuWersji =
        QStringLiteral("Nie można odczytać numeru wersji bazy danych - baza danych nie zostanie zaktualizowana.");
    static inline const QString BladAktualizacji =
        QStringLiteral("Nie udało się zaktualizować bazy danych do wersji %1.");
    static inline const QString BrakSkryptu = QStringLiteral("Nie znaleziono pliku skryptu \"%1\".");
    static inline const QString BladOdczytuSkryptu = QStringLiteral("Nie można odczytać pliku skryptu \"%1\".");
    static inline const QString PustySkrypt = QStringLiteral("Plik skryptu \"%1\" nie zawiera żadnego polecenia.");
    static inline const QString BladSkryptu = QStringLiteral("Błąd wykonania skryptu \"%1\".");
    static inline const QString BladOczekiwania =
        QStringLiteral("Inne stanowisko aktualizuje bazę danych i nie skończyło w ciągu %1 s. "
                       "Spróbuj zalogować się ponownie później.");

    // The transaction that holds the version table while a step is applied;
    // waits for another station's step up to CzasOczekiwania, then throws
    // TBlad(BladOczekiwania). With
    // AUtworzTabele the version table is made first where it is missing, and
    // another station's making of it is waited for the same way.
    std::unique_ptr<TTransakcjaZapisu> ZarezerwujWersje(fbdb::Connection &APolaczenie, bool AUtworzTabele) const;

private:
    bool WyrownajWersje(int AWersjaWBazie, int AWersjaDocelowa = WersjaProgramu);
    bool UstawDoWersji(int AWersjaWymagana);
    // The step's tables; the version table's missing key goes into ARezerwacja.
    void UtworzTabele(int AKrok, fbdb::Transaction &ARezerwacja);
    void WykonajSkrypty(int AKrok);
    void Procedury();
    void Klucze();
    void ZapiszKrok(int AKrok);
    // The statements of a script; throws when it cannot be had.
    QStringList Skrypt(const QString &ANazwaSkryptu) const;
    // Runs the lines as one script; a failure names the script.
    void WykonajSkrypt(const QString &ANazwaSkryptu, const QStringList &ALinie);

    TDataManager *m_baza = nullptr;
};
