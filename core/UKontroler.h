#pragma once

#include "core/UBlad.h"

#include <QString>
#include <exception>

class TDataManager;

// The base of every register's controller: the transaction wrappers through
// which a register's operations may run, and the generic error texts.
// Writing wrappers run the function in the connection's default transaction
// (committed when it succeeds, rolled back when it throws); reading wrappers
// run none. A missing database manager makes every wrapper answer false.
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

    // The default transaction of the manager's connection, for WykonajZapis.
    static void Rozpocznij(TDataManager *ABaza);
    static void Zatwierdz(TDataManager *ABaza);
    static void Wycofaj(TDataManager *ABaza) noexcept;
};

template<class F>
auto TKontroler::WykonajZapis(TDataManager *ABaza, F &&AFunkcja) -> decltype(AFunkcja(ABaza))
{
    using Wynik = decltype(AFunkcja(ABaza));
    if (!ABaza)
        return Wynik{};
    Rozpocznij(ABaza);
    try {
        Wynik w = AFunkcja(ABaza);
        ObsluzPowodzenie(ABaza);
        Zatwierdz(ABaza);
        return w;
    } catch (const std::exception &e) {
        Wycofaj(ABaza);
        ObsluzBlad(e);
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
