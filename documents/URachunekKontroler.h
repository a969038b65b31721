#pragma once

#include "core/UKolumnaGrida.h"
#include "core/URejestr.h"
#include "documents/URachunekModel.h"

// The vehicle bills, table rachunek.
//
// Lists join the vehicle, the period, the driver and the contractor, and
// give each row its net amount (wartosc_netto = gross − VAT), gross amount
// and VAT under names of their own; the bill date comes as a date. Keys
// (firm, driver, vehicle, period, VAT rate, contractor, unit of measure)
// compare exactly; every other text matches anywhere (LIKE). The lists
// have no order of their own. One bill is read by "=" on every set filter
// text, with every column the writes write.
//
// The runner's texts of a write pass unchanged (its duplicate text is a
// single blank); any other database error becomes "Nastąpił błąd edycji
// danych", never "no row". Without an open connection the operations answer
// false or 0. Each write runs in a transaction of its own (or joins the
// connection's shared one).
class TRachunekKontroler : public TKontrolerRejestru<TRachunek, TFiltrRachunek>
{
public:
    TRachunekKontroler();

    // Inserts the bill, stores its new key in it and returns the key.
    int Dodaj(TDataManager *ABaza, TRachunek *ARachunek);
    // Writes every column of a stored bill, but only while its row still
    // has the modification stamp the bill was read with: a row changed
    // meanwhile raises BladZmienionyRekord, a row removed meanwhile
    // TKontroler::BladBrakRekordu, and nothing is written. The caller stamps
    // the change; on success the bill takes the written row as the one it
    // was read as.
    bool Aktualizuj(TDataManager *ABaza, TRachunek *ARachunek);

    // The filtered list into Kwerenda() for the grid; ALista receives each
    // bill's number with its key, AListaObiektow the bills, in list order.
    bool PobierzListe(TDataManager *ABaza, const TFiltrRachunek *AFiltr, TListaTekstow *ALista = nullptr,
                      QList<TRachunek> *AListaObiektow = nullptr);
    // One bill: with AWarunek as the whole condition, else the key
    // condition and "=" for every set filter text. Fills the bill only when
    // exactly one row matches.
    bool PobierzWybrany(TDataManager *ABaza, const TFiltrRachunek *AFiltr, const QString &AWarunek,
                        TRachunek *ARachunek);

    void WyswietlComboBoxRachunek(const QList<TRachunek> &ALista, TListaTekstow &AComboBox) const
    {
        WyswietlComboBox(ALista, AComboBox);
    }
    int DajIndexListyRachunek(int AId, const QList<TRachunek> &ALista) const { return DajIndexListy(AId, ALista); }

    // The bill list's fourteen columns (the row number first) over the list's fields.
    static TUkladGrida UstawGrida();

    static inline const QString Tabela = QStringLiteral("rachunek");
    static inline const QString BladZmienionyRekord = QStringLiteral(
        "Zapis nie powiódł się: rachunek został w międzyczasie zmieniony na innym stanowisku. "
        "Zamknij okno i otwórz rachunek ponownie, aby zobaczyć jego aktualną treść.");
};
