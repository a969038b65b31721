#pragma once

#include "tests/mileage_gui/KilometrowkaOknaFixture.h"

#include "core/UStawkaVatKontroler.h"
#include "documents/UKontrahentKontroler.h"
#include "documents/UOknaDokumentow.h"
#include "documents/URachunekKontroler.h"

namespace trs::test {

// The main window after a login with the windows of the core, the mileage
// log and the bills attached, on a database of its own: the seeded firm
// with its periods and VAT rates (23%, 8%, 0%, ...), plus what a test adds.
class DokumentyOkna : public KilometrowkaOkna
{
protected:
    void SetUp() override
    {
        KilometrowkaOkna::SetUp();
        if (HasFatalFailure())
            return;
        TOknaDokumentow::Podlacz(*okno);
    }

    static Money kwota(const char *t) { return *Money::parse(QString::fromLatin1(t)); }

    int kontrahent(const QString &nazwa, int AFirma = 0, const QString &nip = QString())
    {
        TFirma f;
        f.Skrot = nazwa.left(40);
        f.Nazwa = nazwa;
        f.Nip = nip;
        f.Rodzaj = 1;
        f.FirmaId = AFirma ? AFirma : firma;
        const int id = TKontrahentKontroler().Dodaj(baza(), &f);
        EXPECT_GT(id, 0);
        return id;
    }
    // A vehicle with its deductible shares (fractions) for fuel and for other costs.
    int pojazdZOdliczeniem(const QString &nrRej, const char *paliwo, const char *inne, int kierowca = 0)
    {
        const int id = pojazd(nrRej, 0, kierowca);
        sql(QStringLiteral("UPDATE samochod SET sam_odliczenie_paliwo = %1, sam_odliczenie_inne = %2 WHERE sam_id = %3")
                .arg(QString::fromLatin1(paliwo), QString::fromLatin1(inne))
                .arg(id));
        return id;
    }
    // The key of the VAT rate with the name.
    int stawka(const QString &nazwa)
    {
        return scalar(c(), QStringLiteral("SELECT vat_id FROM stawkavat WHERE vat_nazwa = '%1'").arg(nazwa)).toInt();
    }
    // A stored bill of the firm; the amounts as given.
    TRachunek rachunek(int APojazd, QDate data, const QString &numer, const char *ilosc = "1",
                       const char *brutto = "123.00", const char *vat = "23.00", int AKontrahent = 0, int AFirma = 0)
    {
        TRachunek r;
        r.FirmaId = AFirma ? AFirma : firma;
        r.PojazdId = APojazd;
        r.NumerRachunku = numer;
        r.DataRachunku = QDateTime(data, QTime(0, 0));
        r.OkresId = okres(data.year(), data.month(), r.FirmaId);
        r.KontrahentId = AKontrahent;
        r.Ilosc = kwota(ilosc);
        r.WartoscBrutto = kwota(brutto);
        r.WartoscVat = kwota(vat);
        r.CenaBrutto = r.WartoscBrutto;
        r.CenaNetto = r.WartoscBrutto - r.WartoscVat;
        r.StawkaVatId = stawka(QStringLiteral("23%"));
        r.StawkaVatNazwa = QStringLiteral("23%");
        r.StawkaVatWartosc = kwota("0.23");
        r.ProcentOdliczenia = kwota("0.5");
        r.WalutaKod = QStringLiteral("PLN");
        r.DataUtworzenia = r.DataModyfikacji = QDateTime(QDate(2018, 3, 1), QTime(12, 0, 0, 250));
        r.Utworzyl = r.Modyfikowal = QStringLiteral("Jan");
        EXPECT_GT(TRachunekKontroler().Dodaj(baza(), &r), 0);
        return r;
    }
    // The stored bill with the key, as the list reads it for the dialog.
    TRachunek wczytajRachunek(int id) { return readRecord<TRachunekKontroler>(baza(), id); }
    int ile(const QString &ASql) { return scalar(c(), ASql).toInt(); }
};

} // namespace trs::test
