#pragma once

#include "documents/UEwidencjaPitKontroler.h"
#include "tests/documents/RachunekFixture.h"

#include <QDate>

// The PIT statement and the reports on a fresh copy of the upgraded
// database: the seeded firm with its periods, a vehicle, and the trips and
// bills a test files under the periods it names.
class EwidencjaPitTestBase : public RachunekTestBase
{
protected:
    void SetUp() override
    {
        RachunekTestBase::SetUp();
        kierowca = pracownik(QStringLiteral("Kowalski"));
    }

    static Money kwota(const char *tekst) { return *Money::parse(QString::fromUtf8(tekst)); }

    // A trip of the vehicle filed under period AOkres, whatever its date.
    int trasa(int APojazd, int AOkres, QDate data, Money wartosc, qint64 start = 0, qint64 stop = 0,
              int APracownik = 0, const QString &skad = QString(), int ACel = 0)
    {
        auto kwota = [](Money m) { return QVariant::fromValue(m); };
        return trs::test::insertRow(c(), QStringLiteral("kilometrowka"),
                                    {{QStringLiteral("km_firma_id"), firma},
                                     {QStringLiteral("km_pojazd_id"), APojazd},
                                     {QStringLiteral("km_pracownik_id"), APracownik ? APracownik : kierowca},
                                     {QStringLiteral("km_okres_id"), AOkres},
                                     {QStringLiteral("km_data_wyjazdu"), QDateTime(data, QTime(0, 0))},
                                     {QStringLiteral("km_trasa_skad"), skad},
                                     {QStringLiteral("km_cel_wyjazdu_id"), ACel},
                                     {QStringLiteral("km_trasa_kilometry"), kwota(Money::fromInt(stop - start))},
                                     {QStringLiteral("km_trasa_licznik_start"), kwota(Money::fromInt(start))},
                                     {QStringLiteral("km_trasa_licznik_stop"), kwota(Money::fromInt(stop))},
                                     {QStringLiteral("km_trasa_wartosc"), kwota(wartosc)}});
    }

    // A bill of the vehicle filed under period AOkres, whatever its date.
    TRachunek rachunekWOkresie(int APojazd, int AOkres, QDate data, const QString &numer, Money brutto, Money vat,
                               Money udzial, int AKontrahent = 0,
                               const QString &opis = QString())
    {
        TRachunek r;
        r.FirmaId = firma;
        r.PojazdId = APojazd;
        r.OkresId = AOkres;
        r.NumerRachunku = numer;
        r.OpisRachunku = opis;
        r.KontrahentId = AKontrahent;
        r.DataRachunku = QDateTime(data, QTime(0, 0));
        r.Ilosc = Money::fromInt(1);
        r.WartoscBrutto = brutto;
        r.WartoscVat = vat;
        r.CenaBrutto = r.WartoscBrutto;
        r.CenaNetto = r.WartoscBrutto - r.WartoscVat;
        r.ProcentOdliczenia = udzial;
        EXPECT_GT(rach.Dodaj(&baza, &r), 0);
        return r;
    }

    // The statement's parameters for the vehicle, year and month.
    TFiltrEwidencjaPitRaport filtr(int APojazd, int rok, int miesiac) const
    {
        TFiltrEwidencjaPitRaport f;
        f.Rok = QString::number(rok);
        f.Miesiac = QString::number(miesiac);
        f.PojazdId = QString::number(APojazd);
        f.FirmaId = QString::number(firma);
        return f;
    }

    TEwidencjaPitKontroler pit;
    int kierowca = 0; // the driver of every trip that names none
};
