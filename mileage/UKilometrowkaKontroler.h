#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "mileage/UKilometrowkaModel.h"

#include <QDate>
#include <optional>

// Another trip of a vehicle whose odometer readings do not fit a trip's.
struct TKolizjaLicznika
{
    enum Rodzaj {
        Nakladanie, // the readings overlap (more than a shared end)
        Cofanie,    // the readings run backwards against the order of the dates
    };
    Rodzaj Jak = Nakladanie;
    int Id = 0;
    QDate Data;
    Money Start;
    Money Stop;
};

// The mileage log, table kilometrowka: the register's operations, the
// tagging of entries and the odometer readings of a vehicle.
//
// Lists join the driver, the vehicle, the period and the purpose; the
// purpose column (celwyjazdu_opis) shows the linked purpose's text, or the
// entry's own text when none is linked. Keys (the purpose's too), the trip
// date, the route key and the tag compare exactly; the other texts match
// anywhere (LIKE). The
// rows come ordered by stop reading, trip date and key, all descending.
//
// Every failure is raised as a TBlad with the register's texts; a read that
// fails is never taken for "no row" or for a reading of 0. Without an open
// connection the writes, the list and the one-entry read answer false or 0,
// the odometer readings raise. Each write runs in a transaction of its own
// (or joins the connection's shared one).
class TKilometrowkaKontroler : public TKontrolerRejestru<TKilometrowka, TFiltrKilometrowka>
{
public:
    TKilometrowkaKontroler();

    // Inserts the entry, stores its new key in it and returns the key.
    int Dodaj(TDataManager *ABaza, TKilometrowka *AKilometrowka);
    // Writes every column of a stored entry, but only while its row is as
    // the entry was read (WczytanaDataModyfikacji, WczytanyZnacznik): a row
    // changed or tagged meanwhile raises BladZmienionyRekord, a row removed
    // meanwhile TKontroler::BladBrakRekordu, and nothing is written. The
    // caller stamps the change (DataModyfikacji); on success the entry
    // takes the written row as the one it was read as.
    bool Aktualizuj(TDataManager *ABaza, TKilometrowka *AKilometrowka);
    // Sets the tag of one entry and nothing else (its stamps stay), in a
    // transaction of its own. An entry removed meanwhile raises BladBrakRekordu.
    bool AktualizujZnacznik(TDataManager *ABaza, int AZnacznik, int AId);
    // Tags the entries one by one, each in its own transaction, in the
    // order given; an error stops at that entry, the ones before stay
    // tagged. Returns how many were tagged.
    int AktualizujZnaczniki(TDataManager *ABaza, int AZnacznik, const QList<int> &AIds);

    // The filtered list into Kwerenda() for the grid, sorted once: in the
    // order the user chose in the grid that shows it, else in Porzadek;
    // AListaObiektow, when given, receives the entries in that order.
    bool PobierzListe(TDataManager *ABaza, const TFiltrKilometrowka *AFiltr,
                      QList<TKilometrowka> *AListaObiektow = nullptr);
    // One entry: with AWarunek as the whole condition, else the key
    // condition and "=" for every set filter text. Fills the entry only
    // when exactly one row matches.
    bool PobierzWybrany(TDataManager *ABaza, const TFiltrKilometrowka *AFiltr, const QString &AWarunek,
                        TKilometrowka *AKilometrowka);

    // Odometer readings, exact: the highest stop reading of the vehicle over
    // all its entries, or within one period; the lowest start reading
    // within one period. 0 when there is no such entry.
    Money PobierzMaxLicznika(TDataManager *ABaza, int ASamId);
    Money PobierzMaxLicznika(TDataManager *ABaza, int ASamId, int AOkresId);
    Money PobierzMinLicznika(TDataManager *ABaza, int ASamId, int AOkresId);
    // The vehicle's other trip (any but key AId; 0 for a new trip) that does
    // not fit a trip dated AData from AStart to AStop: first one whose
    // readings overlap it (one's stop equal to the other's start is no
    // overlap), else one dated earlier that ends past AStart or one dated
    // later that starts before AStop (trips of the same day only by
    // overlap). Of several, the first by date, start reading and key.
    // Nothing when every trip fits.
    std::optional<TKolizjaLicznika> PobierzKolizjeLicznika(TDataManager *ABaza, int AId, int ASamId,
                                                          const QDate &AData, Money AStart, Money AStop);
    // Where a new trip of the vehicle starts: its highest stop reading, or
    // its initial odometer when that is 0. 0 for the placeholder vehicle
    // (key 0 or below) and for a vehicle that is not there.
    Money PobierzLicznikStartowy(TDataManager *ABaza, int ASamId);

    // The fifteen columns of the mileage grid (the list window's and the
    // VAT statement's), over the list's fields.
    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("kilometrowka");
    // The sort of the list: stop reading, trip date, key, all descending.
    static inline const QString Porzadek =
        QStringLiteral("km_trasa_licznik_stop desc;km_data_wyjazdu desc;km_id desc");
    static inline const QString BladZmienionyRekord = QStringLiteral(
        "Zapis nie powiódł się: wpis został w międzyczasie zmieniony na innym stanowisku. "
        "Zamknij okno i otwórz wpis ponownie, aby zobaczyć jego aktualną treść.");
};
