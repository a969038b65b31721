// The three reports filled from a small database, written as PDF with the
// program's templates and read back with pdftotext: memos, rows in order,
// page sums and totals, Polish letters; a template that lacks a memo.
#include "core/UAppHelper.h"
#include "documents/URaportyHelper.h"
#include "tests/documents/EwidencjaPitFixture.h"
#include "tests/fixtures/Pdf.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QRectF>
#include <QRegularExpression>

namespace {

QString u8(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// The words of the PDF's first page by their texts, each with its box.
QMultiHash<QString, QRectF> slowaPierwszejStrony(const QString &pdf)
{
    QMultiHash<QString, QRectF> slowa;
    for (const trs::test::PdfWord &w : trs::test::pdfWords(pdf))
        slowa.insert(w.text, w.box);
    return slowa;
}

// A text of exactly ADlugosc characters: words of the prefix numbered 1, 2,
// 3…, the last one lengthened by wide letters W.
QString dlugiTekst(const char *APrzedrostek, int ADlugosc)
{
    QString t;
    for (int i = 1;; ++i) {
        const QString slowo = (t.isEmpty() ? QString() : u8(" ")) + u8(APrzedrostek) + QString::number(i);
        if (t.size() + slowo.size() > ADlugosc)
            break;
        t += slowo;
    }
    return t + QString(ADlugosc - t.size(), u'W');
}

// Each text found on the page after the one before it.
void poKolei(const QString &strona, const QStringList &teksty)
{
    qsizetype od = 0;
    for (const QString &t : teksty) {
        const qsizetype i = strona.indexOf(t, od);
        EXPECT_GE(i, 0) << t.toStdString() << " after position " << od << " in\n" << strona.toStdString();
        if (i >= 0)
            od = i + t.size();
    }
}

// The numbered rows of a page: line number → the rest of its line.
QMap<int, QString> wiersze(const QString &strona)
{
    QMap<int, QString> w;
    static const QRegularExpression wzor(u8("^\\s*(\\d+)\\.\\s+(\\S.*)$"), QRegularExpression::MultilineOption);
    for (auto it = wzor.globalMatch(strona); it.hasNext();) {
        const auto m = it.next();
        w.insert(m.captured(1).toInt(), m.captured(2));
    }
    return w;
}

class RaportyTest : public EwidencjaPitTestBase
{
protected:
    void SetUp() override
    {
        EwidencjaPitTestBase::SetUp();
        // The vehicle gets key 5, beside vehicles 15 and 50 whose rows must not show.
        przenumeruj(u8("samochod"), u8("sam_id"), pojazd(u8("KR 4711")), 5);
        przenumeruj(u8("samochod"), u8("sam_id"), pojazd(u8("KR 15")), 15);
        przenumeruj(u8("samochod"), u8("sam_id"), pojazd(u8("KR 50")), 50);
        kwiecien = okres(2018, 4);
        kierowcaRaportu = trs::test::insertRow(c(), u8("pracownik"),
                                               {{u8("prac_imie"), u8("Łukasz")},
                                                {u8("prac_nazwisko"), u8("Żółkiewski")},
                                                {u8("prac_firma_id"), firma}});
        cel = trs::test::insertRow(c(), u8("celwyjazdu"),
                                   {{u8("celwyjazdu_opis"), u8("Wizyta u klienta – Łódź")}});

        TZestawienieNaglowek &n = naglowek;
        n.Firma.Nazwa = u8("Przedsiębiorstwo Usługowe „Żuraw” Sp. z o.o.");
        n.Firma.Adres = u8("ul. Źródlana 5");
        n.Firma.KodPocztowy = u8("31-513");
        n.Firma.Miejscowosc = u8("Kraków");
        n.Firma.Nip = u8("676-000-11-22");
        n.Pojazd.Id = 5;
        n.Pojazd.Marka = u8("Skoda");
        n.Pojazd.Model = u8("Octavia");
        n.Pojazd.NrRejestracyjny = u8("KR 4711");
        n.Pojazd.Pojemnosc = 1598;
        n.Pojazd.LicznikStart = 9500;
        n.Pojazd.DataStart = QDateTime(QDate(2017, 12, 1), QTime(0, 0));
        n.Pojazd.ZakonczonoEwidencje = 0;
        n.Pojazd.LicznikKoniec = 0;
        n.Pracownik.Imie = u8("Łukasz");
        n.Pracownik.Nazwisko = u8("Żółkiewski");
        n.Pracownik.Adres = u8("ul. Wąska 3");
        n.Pracownik.KodPocztowy = u8("30-001");
        n.Pracownik.Miejscowosc = u8("Kraków");
        n.Okres.Id = kwiecien;
        n.Okres.Nazwa = trs::test::scalar(c(), u8("SELECT okres_nazwa FROM okres WHERE okres_id = %1").arg(kwiecien))
                            .toString();
    }

    QString pdf(const char *nazwa) { return QDir(trs::test::newTempDir(u8("rpt"))).filePath(u8(nazwa)); }

    // Runs one filler of the helper and writes its report as PDF.
    using Wypelniacz = bool (TRaportyHelper::*)(Report *, const TZestawienieNaglowek &, TDataManager *, fbdb::Query &);
    QStringList drukuj(Wypelniacz AWypelniacz, const char *nazwa, Report *ARaport = nullptr)
    {
        Report wlasny;
        Report &raport = ARaport ? *ARaport : wlasny;
        TRaportyHelper helper;
        EXPECT_TRUE((helper.*AWypelniacz)(&raport, naglowek, &baza, kwerenda));
        const QString plik = pdf(nazwa);
        raport.exportPdf(plik);
        return trs::test::pdfPages(plik);
    }

    TZestawienieNaglowek naglowek;
    fbdb::Query kwerenda;
    int kwiecien = 0;
    int kierowcaRaportu = 0;
    int cel = 0;
};

// Trips of 1..45 km, filed under April and stored out of order: two pages
// with their own sums, the rows by date, start reading and key.
TEST_F(RaportyTest, VatMileageLogListsThePeriodsTripsInOrderWithPageSums)
{
    naglowek.LicznikStart = 10050;
    naglowek.LicznikStop = 12000;
    for (int i = 45; i >= 1; --i) {
        // Three trips a day from 31 March (filed under April) on.
        const QDate dzien = QDate(2018, 3, 31).addDays((i - 1) / 3);
        const qint64 start = 10000 + 50 * i;
        trasa(5, kwiecien, dzien, Money::fromInt(i), start, start + i, kierowcaRaportu,
              u8("Kraków – Wieliczka, odcinek %1").arg(i), cel);
    }
    trasa(15, kwiecien, QDate(2018, 4, 2), Money::fromInt(1), 1, 999, kierowcaRaportu, u8("INNY POJAZD 15"));
    trasa(50, kwiecien, QDate(2018, 4, 2), Money::fromInt(1), 1, 999, kierowcaRaportu, u8("INNY POJAZD 50"));
    trasa(5, okres(2018, 3), QDate(2018, 4, 2), Money::fromInt(1), 1, 999, kierowcaRaportu, u8("INNY OKRES"));

    const QStringList strony = drukuj(&TRaportyHelper::RaportKilometrowkaVAT, "vat.pdf");
    ASSERT_GE(strony.size(), 2);
    const QString wszystko = strony.join(u'\f');
    EXPECT_FALSE(wszystko.contains(u8("INNY"))) << "only vehicle 5 and the period";

    poKolei(strony[0], {u8("Ewidencja przebiegu pojazdu"), u8("Za okres: ") + naglowek.Okres.Nazwa, u8("Lp."),
                        u8("Kierujący")});
    for (const QString &memo :
         {u8("Przedsiębiorstwo Usługowe „Żuraw” Sp. z o.o."), u8("ul. Źródlana 5"), u8("31-513 Kraków"),
          u8("NIP: 676-000-11-22"), u8("Skoda Octavia"), u8("KR 4711"), u8("1 598"), u8("Łukasz Żółkiewski"),
          u8("ul. Wąska 3 30-001 Kraków")})
        EXPECT_TRUE(strony[0].contains(memo)) << memo.toStdString() << " in\n" << strony[0].toStdString();
    int wiersz = 0;
    qint64 razem = 0;
    QString ostatniWiersz; // the page of the last row
    for (int s = 0; s < strony.size(); ++s) {
        SCOPED_TRACE(s + 1);
        const QMap<int, QString> w = wiersze(strony[s]);
        qint64 suma = 0;
        for (auto it = w.begin(); it != w.end(); ++it) {
            // Row n is the trip of n km: the order of date and start reading.
            EXPECT_EQ(it.key(), ++wiersz);
            const QDate dzien = QDate(2018, 3, 31).addDays((it.key() - 1) / 3);
            const qint64 start = 10000 + 50 * it.key();
            const QString wzor = u8("^%1\\s+Kraków – Wieliczka, odcinek %2\\s+Wizyta u klienta – Łódź"
                                    "\\s+%2\\s+%3\\s+%4\\s+Łukasz Żółkiewski\\s*$")
                                     .arg(dzien.toString(u8("yyyy-MM-dd")))
                                     .arg(it.key())
                                     .arg(Money::fromInt(start).toDisplayString(0),
                                          Money::fromInt(start + it.key()).toDisplayString(0));
            EXPECT_TRUE(it.value().contains(QRegularExpression(wzor))) << it.value().toStdString();
            suma += it.key();
        }
        if (w.isEmpty()) {
            EXPECT_FALSE(strony[s].contains(u8("Suma strony"))) << "no page sum without trips";
        } else {
            EXPECT_TRUE(strony[s].contains(QRegularExpression(u8("Suma strony:\\s+%1\\n").arg(suma))))
                << strony[s].toStdString();
        }
        if (w.contains(45))
            ostatniWiersz = strony[s];
        EXPECT_TRUE(strony[s].contains(u8("strona %1 z %2").arg(s + 1).arg(strony.size())));
        razem += suma;
    }
    EXPECT_EQ(wiersz, 45);
    EXPECT_EQ(razem, 45 * 46 / 2);
    poKolei(ostatniWiersz, {u8("45."), u8("Razem km :"), u8("1 035"), u8("Suma strony:")});
    const QString ostatnia = strony.last();
    poKolei(ostatnia, {u8("Podsumowanie raportu"),
                       u8("Stan licznika - początek okresu"), u8("10 050"), u8("Stan licznika - koniec okresu"),
                       u8("12 000"), u8("Razem przejechanych kilometrów w okresie:"), u8("1 035")});
    // The log has not ended: its end shows "-".
    EXPECT_TRUE(ostatnia.contains(QRegularExpression(u8("Początek prowadzenia ewidencji\\s+9 500\\s+2017-12-01"))))
        << ostatnia.toStdString();
    EXPECT_TRUE(ostatnia.contains(QRegularExpression(u8("Koniec prowadzenia ewidencji\\s+-\\s+-\\n"))))
        << ostatnia.toStdString();
}

TEST_F(RaportyTest, EndedLogShowsItsEndReadingAndDate)
{
    naglowek.Pojazd.ZakonczonoEwidencje = 1;
    naglowek.Pojazd.LicznikKoniec = 23456;
    naglowek.Pojazd.DataStop = QDateTime(QDate(2018, 4, 30), QTime(0, 0));
    const QStringList strony = drukuj(&TRaportyHelper::RaportKilometrowkaVAT, "zakonczona.pdf");
    ASSERT_EQ(strony.size(), 1);
    EXPECT_TRUE(strony[0].contains(QRegularExpression(u8("Koniec prowadzenia ewidencji\\s+23 456\\s+2018-04-30"))))
        << strony[0].toStdString();
    EXPECT_TRUE(strony[0].contains(QRegularExpression(u8("Razem km :\\s+0\\n")))) << "no trips is no error";
}

// Seven trips whose long routes fill half of page 1: the period's total
// stands on page 1 right under the last row; the summary, which no longer
// fits there, follows on page 2. That page holds no trips, so it has no page
// sum: its foot shows only its number.
TEST_F(RaportyTest, VatMileageLogTotalStaysUnderTheLastRow)
{
    naglowek.LicznikStart = 72345;
    naglowek.LicznikStop = 73645;
    const qint64 km[] = {130, 140, 150, 180, 200, 220, 280}; // 1 300 in all
    qint64 licznik = naglowek.LicznikStart;
    for (int i = 0; i < 7; ++i) {
        trasa(5, kwiecien, QDate(2018, 4, 3 + i), Money::fromInt(km[i]), licznik, licznik + km[i], kierowcaRaportu,
              dlugiTekst("Przystanek", 110), cel);
        licznik += km[i];
    }
    const QStringList strony = drukuj(&TRaportyHelper::RaportKilometrowkaVAT, "razem.pdf");
    ASSERT_EQ(strony.size(), 2);
    const QString &pierwsza = strony[0], &druga = strony[1];
    ASSERT_EQ(wiersze(pierwsza).keys(), QList<int>({1, 2, 3, 4, 5, 6, 7})) << pierwsza.toStdString();
    ASSERT_FALSE(pierwsza.contains(u8("Podsumowanie raportu"))) << "the summary fits on page 1:\n"
                                                                << pierwsza.toStdString();

    // Row 7, then the total, then the page's foot.
    static const QRegularExpression wiersz7(u8("^\\s*7\\.\\s+2018-04-09\\b"), QRegularExpression::MultilineOption);
    static const QRegularExpression razem(u8("^\\s*Razem km :\\s+1 300\\n"), QRegularExpression::MultilineOption);
    static const QRegularExpression sumaStrony(u8("^\\s*Suma strony:\\s+1 300\\n"),
                                               QRegularExpression::MultilineOption);
    const qsizetype w7 = pierwsza.indexOf(wiersz7), r = pierwsza.indexOf(razem), s = pierwsza.indexOf(sumaStrony);
    EXPECT_GE(w7, 0) << pierwsza.toStdString();
    EXPECT_GT(r, w7) << "the total under the last row:\n" << pierwsza.toStdString();
    EXPECT_GT(s, r) << pierwsza.toStdString();
    EXPECT_GT(pierwsza.indexOf(u8("strona 1 z 2")), s);

    EXPECT_TRUE(wiersze(druga).isEmpty()) << druga.toStdString();
    EXPECT_FALSE(druga.contains(u8("Razem km"))) << druga.toStdString();
    poKolei(druga, {u8("Podsumowanie raportu"), u8("Stan licznika - początek okresu"), u8("72 345"),
                    u8("Stan licznika - koniec okresu"), u8("73 645"),
                    u8("Razem przejechanych kilometrów w okresie:"), u8("1 300"), u8("strona 2 z 2")});
    EXPECT_FALSE(druga.contains(u8("Suma strony"))) << "no page sum without trips:\n" << druga.toStdString();
}

// In each report the total of the rows stands right under the last row, for
// every number of rows from one to where the rows pass onto a second page;
// the summary may follow on the next page. A page without rows prints no
// page sum.
TEST_F(RaportyTest, EachReportsTotalStaysUnderItsLastRow)
{
    const struct
    {
        Wypelniacz wypelniacz;
        const char *razem;
    } raporty[] = {{&TRaportyHelper::RaportKilometrowkaVAT, "Razem km :"},
                   {&TRaportyHelper::RaportKilometrowkaPit, "Razem:"},
                   {&TRaportyHelper::RaportEwidencjaPit, "Razem:"}};
    for (const auto &r : raporty) {
        const int okresRaportu = okres(2019, 1 + int(&r - raporty));
        naglowek.Okres.Id = okresRaportu;
        int n = 0;
        for (bool drugaStronaMaWiersz = false; !drugaStronaMaWiersz;) {
            ++n;
            ASSERT_LT(n, 200) << r.razem;
            if (r.wypelniacz == &TRaportyHelper::RaportEwidencjaPit)
                rachunekWOkresie(5, okresRaportu, QDate(2019, 1, 1 + n % 28), u8("FV/%1").arg(n), kwota("12.30"), kwota("2.30"),
                                 kwota("1"));
            else
                trasa(5, okresRaportu, QDate(2019, 1, 1 + n % 28), kwota("10.00"), 1000 * n, 1000 * n + 10);
            const QStringList strony = drukuj(r.wypelniacz, "razem-pod-wierszami.pdf");
            SCOPED_TRACE(testing::Message() << r.razem << " " << n << " rows, " << strony.size() << " pages");
            bool ostatni = false;
            for (const QString &strona : strony) {
                const QMap<int, QString> w = wiersze(strona);
                EXPECT_EQ(strona.contains(u8("Suma strony")), !w.isEmpty()) << strona.toStdString();
                const qsizetype razem = strona.indexOf(QRegularExpression(
                    u8("^\\s*%1\\s+\\d").arg(QRegularExpression::escape(u8(r.razem))), QRegularExpression::MultilineOption));
                if (w.contains(n)) {
                    ostatni = true;
                    static const QRegularExpression wiersz(u8("^\\s*(\\d+)\\.\\s"), QRegularExpression::MultilineOption);
                    qsizetype poOstatnim = -1;
                    for (auto it = wiersz.globalMatch(strona); it.hasNext();)
                        poOstatnim = it.next().capturedEnd();
                    EXPECT_GT(razem, poOstatnim) << "the total under the last row:\n" << strona.toStdString();
                } else {
                    EXPECT_LT(razem, 0) << "the total on a page without the last row:\n" << strona.toStdString();
                }
            }
            EXPECT_TRUE(ostatni);
            drugaStronaMaWiersz = strony.size() > 1 && !wiersze(strony[1]).isEmpty();
        }
    }
}

// The trips have purposes of their own (no purpose linked): the log prints them.
TEST_F(RaportyTest, PitMileageLogShowsRatesValuesAndTotals)
{
    const Money stawka = kwota("0.8358");
    struct Trasa
    {
        QDate dzien;
        qint64 start, km;
        const char *skad, *cel, *notatka;
    };
    const Trasa trasy[] = {
        {QDate(2018, 4, 20), 11000, 120, "Kraków – Rzeszów", "Szkolenie", "powrót następnego dnia"},
        {QDate(2018, 4, 3), 10500, 35, "Kraków – Tarnów", "Dostawa części", ""},
        {QDate(2018, 4, 3), 10400, 12, "Kraków – Skawina", "Przegląd", "serwis"},
    };
    for (const Trasa &t : trasy)
        trs::test::insertRow(c(), u8("kilometrowka"),
                             {{u8("km_firma_id"), firma},
                              {u8("km_pojazd_id"), 5},
                              {u8("km_pracownik_id"), kierowcaRaportu},
                              {u8("km_okres_id"), kwiecien},
                              {u8("km_data_wyjazdu"), QDateTime(t.dzien, QTime(0, 0))},
                              {u8("km_trasa_skad"), u8(t.skad)},
                              {u8("km_cel_wyjazdu_opis"), u8(t.cel)},
                              {u8("km_trasa_kilometry"), QVariant::fromValue(Money::fromInt(t.km))},
                              {u8("km_trasa_licznik_start"), QVariant::fromValue(Money::fromInt(t.start))},
                              {u8("km_trasa_licznik_stop"), QVariant::fromValue(Money::fromInt(t.start + t.km))},
                              {u8("km_trasa_stawka"), QVariant::fromValue(stawka)},
                              {u8("km_trasa_wartosc"), QVariant::fromValue(stawka.mul(Money::fromInt(t.km)).round(2))},
                              {u8("km_notatka"), u8(t.notatka)}});
    const QStringList strony = drukuj(&TRaportyHelper::RaportKilometrowkaPit, "pit.pdf");
    ASSERT_EQ(strony.size(), 1);
    const QString &s = strony[0];
    poKolei(s, {u8("Ewidencja przebiegu pojazdu"), u8("dla celów podatku dochodowego"),
                u8("Za okres: ") + naglowek.Okres.Nazwa, u8("Stawka za")});
    const QMap<int, QString> w = wiersze(s);
    ASSERT_EQ(w.size(), 3);
    EXPECT_TRUE(w[1].contains(
        QRegularExpression(u8("^2018-04-03\\s+Kraków – Skawina\\s+Przegląd\\s+12\\s+0,8358\\s+10,03"
                              "\\s+serwis\\s*$"))))
        << w[1].toStdString();
    EXPECT_TRUE(w[2].contains(
        QRegularExpression(u8("^2018-04-03\\s+Kraków – Tarnów\\s+Dostawa części\\s+35\\s+0,8358\\s+29,25\\s*$"))))
        << w[2].toStdString();
    // The long note wraps within its cell.
    EXPECT_TRUE(w[3].contains(
        QRegularExpression(u8("^2018-04-20\\s+Kraków – Rzeszów\\s+Szkolenie\\s+120\\s+0,8358\\s+100,30\\b"))))
        << w[3].toStdString();
    for (const char *slowo : {"powrót", "następnego", "dnia"})
        EXPECT_TRUE(s.contains(u8(slowo))) << slowo;
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Suma strony:\\s+167\\s+139,58\\n")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Razem:\\s+167\\s+139,58\\n")))) << s.toStdString();
}

// Bills of April (one dated 31 March, filed under April): net = gross − VAT,
// the cost = gross − VAT × share rounded to the grosz; the rows add up to the
// statement's expenses of the period.
TEST_F(RaportyTest, ExpenseStatementRowsAddUpToThePeriodsExpenses)
{
    const int kontrahent = this->kontrahent(u8("Orlen Łódź"));
    struct Rachunek
    {
        QDate dzien;
        const char *numer, *brutto, *vat, *udzial, *netto, *koszt;
    };
    const Rachunek rachunki[] = {
        {QDate(2018, 4, 12), "FV/2", "24.60", "4.60", "1", "20,00", "20,00"},
        {QDate(2018, 4, 12), "FV/10", "24.60", "4.60", "0", "20,00", "24,60"},
        {QDate(2018, 4, 5), "FV/7", "24.60", "4.60", "0.5", "20,00", "22,30"},
        {QDate(2018, 3, 31), "FV/1", "1230.00", "230.00", "0.5", "1 000,00", "1 115,00"},
        {QDate(2018, 4, 20), "FV/3", "0.05", "0.05", "0.5", "0,00", "0,02"},
    };
    for (const Rachunek &r : rachunki)
        rachunekWOkresie(5, kwiecien, r.dzien, u8(r.numer), kwota(r.brutto), kwota(r.vat), kwota(r.udzial), kontrahent,
                         u8("Olej napędowy"));
    rachunekWOkresie(15, kwiecien, QDate(2018, 4, 6), u8("INNY/15"), kwota("9"), kwota("0"), kwota("0"));
    rachunekWOkresie(5, okres(2018, 3), QDate(2018, 4, 6), u8("INNY/OKRES"), kwota("9"), kwota("0"), kwota("0"));
    trasa(5, kwiecien, QDate(2018, 4, 2), kwota("5000.00"));

    TFiltrEwidencjaPitRaport f = filtr(5, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaport(&baza, &f, &naglowek.EwidencjaPit));
    EXPECT_EQ(naglowek.EwidencjaPit.RachZaOkr, kwota("1181.92"));

    const QStringList strony = drukuj(&TRaportyHelper::RaportEwidencjaPit, "wydatki.pdf");
    ASSERT_EQ(strony.size(), 1);
    const QString &s = strony[0];
    EXPECT_FALSE(s.contains(u8("INNY")));
    poKolei(s, {u8("Zestawienie wydatków"), u8("Za okres: ") + naglowek.Okres.Nazwa,
                u8("Przedsiębiorstwo Usługowe „Żuraw” Sp. z o.o."), u8("KR 4711")});
    const QMap<int, QString> w = wiersze(s);
    ASSERT_EQ(w.size(), 5);
    // By date, then number (as text), then key.
    const int kolejnosc[] = {3, 2, 1, 0, 4};
    for (int i = 0; i < 5; ++i) {
        const Rachunek &r = rachunki[kolejnosc[i]];
        SCOPED_TRACE(r.numer);
        const QString vat = kwota(r.vat).toDisplayString(), brutto = kwota(r.brutto).toDisplayString();
        EXPECT_TRUE(w[i + 1].contains(QRegularExpression(
            u8("^%1\\s+%2\\s+Orlen Łódź\\s+Olej napędowy\\s+%3\\s+%4\\s+%5\\s+%6\\s*$")
                .arg(QRegularExpression::escape(u8(r.numer)), r.dzien.toString(u8("yyyy-MM-dd")),
                     QRegularExpression::escape(u8(r.netto)), QRegularExpression::escape(vat),
                     QRegularExpression::escape(brutto), QRegularExpression::escape(u8(r.koszt))))))
            << w[i + 1].toStdString();
    }
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Suma strony:\\s+1 060,00\\s+243,85\\s+1 303,85\\s+1 181,92\\n"))))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Razem:\\s+1 060,00\\s+243,85\\s+1 303,85\\s+1 181,92\\n"))))
        << s.toStdString();
    // The statement's amounts, as the program formats them (no thousands separator).
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Wydatki \\(rachunki\\)\\s+9,00\\s+1181,92\\s+1190,92\\n"))))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Limit \\(kilometrówka\\)\\s+0,00\\s+5000,00\\s+5000,00\\n"))))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Koszty uzyskania\\s+0,00\\s+1190,92\\s+1190,92\\n")))) << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(
        u8("Kwota zaliczona do kosztów uzyskania przychodu w okresie:\\s+1190,92\\n"))))
        << s.toStdString();
}

// Every cell of the statement's table holds an amount: under "Bieżący rok
// narastająco" the costs included so far this year, the earlier months' and
// this period's. The year's bills pass the year's limit, so only part of
// them is included: the costs' cell differs from the bills' one.
TEST_F(RaportyTest, ExpenseStatementShowsTheCostsIncludedSinceJanuary)
{
    const int marzec = okres(2018, 3);
    rachunekWOkresie(5, marzec, QDate(2018, 3, 9), u8("FV/3/1"), kwota("78.05"), kwota("0"), kwota("0"));
    trasa(5, marzec, QDate(2018, 3, 2), kwota("300.00"));
    rachunekWOkresie(5, kwiecien, QDate(2018, 4, 9), u8("FV/4/1"), kwota("675.88"), kwota("0"), kwota("0"));
    trasa(5, kwiecien, QDate(2018, 4, 2), kwota("200.00"));
    // April's row of the month-by-month statement, as the statement window prints it.
    TFiltrEwidencjaPitRaport f = filtr(5, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaportDataSet(&baza, &f));
    ASSERT_EQ(pit.DataSetEwidencjaPit().rowCount(), 4);
    naglowek.EwidencjaPit = pit.DataSetEwidencjaPit().Wiersz(3);

    const QStringList strony = drukuj(&TRaportyHelper::RaportEwidencjaPit, "narastajaco.pdf");
    ASSERT_EQ(strony.size(), 1);
    const QString &s = strony[0];
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Wydatki \\(rachunki\\)\\s+78,05\\s+675,88\\s+753,93\\n"))))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Limit \\(kilometrówka\\)\\s+300,00\\s+200,00\\s+500,00\\n"))))
        << s.toStdString();
    // March included all its bills (78.05); April the rest of the year's limit.
    EXPECT_TRUE(s.contains(QRegularExpression(u8("Koszty uzyskania\\s+78,05\\s+421,95\\s+500,00\\n"))))
        << s.toStdString();
}

// The longest texts the dialogs accept print whole in the header of each
// report, above its rows: long memos wrap and push what is below them down.
TEST_F(RaportyTest, TheLongestHeaderTextsPrintWholeAboveTheRows)
{
    TZestawienieNaglowek &n = naglowek;
    n.Firma.Nazwa = dlugiTekst("Firmowa", 250);
    n.Firma.Adres = dlugiTekst("Ulica", 150);
    n.Firma.KodPocztowy = dlugiTekst("K", 10);
    n.Firma.Miejscowosc = dlugiTekst("Miasto", 150);
    n.Pojazd.Marka = dlugiTekst("Marka", 100);
    n.Pojazd.Model = dlugiTekst("Model", 100);
    n.Pracownik.Imie = dlugiTekst("Imię", 100);
    n.Pracownik.Nazwisko = dlugiTekst("Nazwisko", 150);
    n.Pracownik.Adres = dlugiTekst("Wólka", 150);
    n.Pracownik.KodPocztowy = dlugiTekst("Kod", 20);
    n.Pracownik.Miejscowosc = dlugiTekst("Wieś", 100);
    struct Przypadek
    {
        Wypelniacz wypelniacz;
        const char *plik;
        bool pracownik; // the report prints the driver
    } przypadki[] = {{&TRaportyHelper::RaportKilometrowkaVAT, "dlugie-vat.pdf", true},
                     {&TRaportyHelper::RaportKilometrowkaPit, "dlugie-pit.pdf", true},
                     {&TRaportyHelper::RaportEwidencjaPit, "dlugie-wydatki.pdf", false}};
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.plik);
        Report raport;
        TRaportyHelper helper;
        ASSERT_TRUE((helper.*p.wypelniacz)(&raport, naglowek, &baza, kwerenda));
        const QString plik = pdf(p.plik);
        raport.exportPdf(plik);
        const QMultiHash<QString, QRectF> slowa = slowaPierwszejStrony(plik);
        ASSERT_TRUE(slowa.contains(u8("Lp.")));
        const double wiersze = slowa.value(u8("Lp.")).top();
        QStringList teksty{n.Firma.Nazwa, n.Firma.Adres, n.Firma.KodPocztowy + u' ' + n.Firma.Miejscowosc,
                           n.Pojazd.Marka + u' ' + n.Pojazd.Model};
        if (p.pracownik)
            teksty << n.Pracownik.Imie + u' ' + n.Pracownik.Nazwisko
                   << n.Pracownik.Adres + u' ' + n.Pracownik.KodPocztowy + u' ' + n.Pracownik.Miejscowosc;
        for (const QString &tekst : teksty)
            for (const QString &s : tekst.split(u' ')) {
                const QList<QRectF> ramki = slowa.values(s);
                EXPECT_EQ(ramki.size(), 1) << s.toStdString();
                for (const QRectF &r : ramki)
                    EXPECT_LT(r.bottom(), wiersze) << s.toStdString() << " not above the rows";
            }
    }
}

// An ordinary bill prints every cell of its row in the row's own font: no
// column is so narrow that a date or an amount has to be made smaller.
TEST_F(RaportyTest, ExpenseStatementPrintsAnOrdinaryRowInOneFontSize)
{
    rachunekWOkresie(5, kwiecien, QDate(2018, 4, 12), u8("FV/2"), kwota("1230.00"), kwota("230.00"), kwota("0.5"),
                     this->kontrahent(u8("Orlen")), u8("Olej"));
    TFiltrEwidencjaPitRaport f = filtr(5, 2018, 4);
    ASSERT_TRUE(pit.EwidencjaPitRaport(&baza, &f, &naglowek.EwidencjaPit));
    Report raport;
    TRaportyHelper helper;
    ASSERT_TRUE(helper.RaportEwidencjaPit(&raport, naglowek, &baza, kwerenda));
    const QString plik = pdf("wydatki-czcionka.pdf");
    raport.exportPdf(plik);
    const QMultiHash<QString, QRectF> slowa = slowaPierwszejStrony(plik);
    ASSERT_EQ(slowa.values(u8("FV/2")).size(), 1);
    const double wysokosc = slowa.value(u8("FV/2")).height();
    for (const char *slowo : {"2018-04-12", "Orlen", "Olej", "1 000,00"}) {
        SCOPED_TRACE(slowo);
        const QString tekst = u8(slowo);
        const QStringList czesci = tekst.split(u' ');
        ASSERT_TRUE(slowa.contains(czesci.last()));
        EXPECT_NEAR(slowa.value(czesci.last()).height(), wysokosc, 0.05);
    }
}

// A template that lacks a memo its report fills, or no template at all,
// stops the run before anything is printed.
TEST_F(RaportyTest, TemplateWithoutAMemoOrNoTemplateIsAnError)
{
    const QString katalog = trs::test::newTempDir(u8("szablony")) + u'/';
    QFile oryginal(TAppHelper::DajSciezkeRaportow(TRaportyHelper::SzablonVatKilometrowka));
    ASSERT_TRUE(oryginal.open(QIODevice::ReadOnly));
    QString tresc = QString::fromUtf8(oryginal.readAll());
    ASSERT_TRUE(tresc.contains(u8("name=\"MemoSumaEwidDataStop\"")));
    tresc.replace(u8("name=\"MemoSumaEwidDataStop\""), u8("name=\"MemoInny\""));
    QFile kopia(katalog + TRaportyHelper::SzablonVatKilometrowka);
    ASSERT_TRUE(kopia.open(QIODevice::WriteOnly));
    kopia.write(tresc.toUtf8());
    kopia.close();

    TRaportyHelper helper;
    helper.KatalogSzablonow = katalog;
    Report raport;
    try {
        helper.RaportKilometrowkaVAT(&raport, naglowek, &baza, kwerenda);
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(u8("MemoSumaEwidDataStop"))) << e.what();
    }
    try {
        helper.RaportKilometrowkaPit(&raport, naglowek, &baza, kwerenda);
        ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(TRaportyHelper::SzablonPitKilometrowka)) << e.what();
    }
    EXPECT_FALSE(helper.RaportEwidencjaPit(nullptr, naglowek, &baza, kwerenda));
}

} // namespace
