#pragma once

#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UTransakcjaZapisu.h"

#include <QString>
#include <exception>

// The base of every register's controller: the transaction wrappers through
// which a register's operations may run, and the generic error texts.
// Writing wrappers run the function in the connection's default transaction
// (committed when it succeeds, rolled back when it throws; inside a larger
// change they join its shared transaction); reading wrappers run none. A missing database manager makes every wrapper answer false.
class TKontroler
{
public:
    virtual ~TKontroler() = default;

    // Writing: the function's result is returned after the commit.
    template<class F>
    auto WykonajZapis(TDataManager *ABaza, F &&AFunkcja) -> decltype(AFunkcja(ABaza));
    // Reading one record through a filter, or a list.
    template<class F>
    bool Pobierz(TDataManager *ABaza, F &&AFunkcja);

    // Generic error texts of the controllers.
    static inline const QString BladDodawania = QStringLiteral("Wystąpił błąd podczas dodawania/edycji/usuwania wartości : .");
    static inline const QString BladEdycji = QStringLiteral("Wystąpił błąd podczas edycji wartości : .");
    static inline const QString BladUsuwania = QStringLiteral("Wystąpił błąd podczas usuwania wartości : .");
    static inline const QString BladPobierania = QStringLiteral("Wystąpił błąd podczas pobierania : .");
    static inline const QString BladPobieraniaListy = QStringLiteral("Wystąpił błąd podczas pobierania listy .");
    static inline const QString BladEdycjiDanych = QStringLiteral("Nastąpił błąd edycji danych");
    static inline const QString BladPrzepisywania = QStringLiteral("Wystąpił błąd podczas przepisywania obiektu");
    static inline const QString BladSiatki = QStringLiteral("Wystąpił błąd podczas konfiguracji siatki danych.");
    // An update that found no row: another station removed the record meanwhile.
    static inline const QString BladBrakRekordu =
        QStringLiteral("Zapis nie powiódł się: rekord nie istnieje już w bazie danych (mógł zostać usunięty na innym stanowisku).");

protected:
    // Called after the function succeeded, before the commit.
    void ObsluzPowodzenie(TDataManager *) {}
    // Called with the error before it is raised again.
    void ObsluzBlad(const std::exception &) {}
};

template<class F>
auto TKontroler::WykonajZapis(TDataManager *ABaza, F &&AFunkcja) -> decltype(AFunkcja(ABaza))
{
    using Wynik = decltype(AFunkcja(ABaza));
    if (!ABaza)
        return Wynik{};
    try {
        TTransakcjaZapisu transakcja(ABaza->Polaczenie());
        Wynik w = AFunkcja(ABaza);
        ObsluzPowodzenie(ABaza);
        transakcja.Zatwierdz();
        return w;
    } catch (const std::exception &e) {
        ObsluzBlad(e); // the transaction has been rolled back
        throw;
    }
}

template<class F>
bool TKontroler::Pobierz(TDataManager *ABaza, F &&AFunkcja)
{
    if (!ABaza)
        return false;
    try {
        return AFunkcja(ABaza);
    } catch (const std::exception &e) {
        ObsluzBlad(e);
        throw;
    }
}
