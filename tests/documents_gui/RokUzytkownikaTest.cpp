// A user's first quarter end to end, through the real windows: employees,
// vehicles, a route and a purpose entered in their dialogs; trips of three
// months with the odometer running on; two bills, one priced net and one
// priced gross; the PIT statement for March; and the three reports printed
// to PDF files and read back. Every figure is worked out here by hand. The
// quarter runs on the single station's embedded database and, when the
// loopback server answers, on a workstation that reaches it through the server.
#include "tests/documents_gui/DokumentyOknaFixture.h"
#include "tests/fixtures/Pdf.h"
#include "tests/fixtures/PdfFiles.h"

#include "documents/UDrukujForm.h"
#include "documents/UEwidencjePitForm.h"
#include "documents/URachunekForm.h"
#include "documents/UZestawieniaDialogForm.h"
#include "mileage/UCelWyjazduForm.h"
#include "mileage/UKilometrowkaForm.h"
#include "mileage/UPracownikForm.h"
#include "mileage/USamochodForm.h"
#include "mileage/UTrasaForm.h"

#include "platform/grid/DataGrid.h"
#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/NullableSpinBox.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace trs::test {
namespace {

enum class Stanowisko
{
    Jedno,      // the embedded engine in this process
    PrzezSerwer // a workstation, through the loopback server
};
const char *nazwa(Stanowisko s)
{
    return s == Stanowisko::Jedno ? "Embedded" : "ThroughTheServer";
}
void PrintTo(Stanowisko s, std::ostream *os)
{
    *os << nazwa(s);
}

class RokUzytkownika : public DokumentyOkna, public ::testing::WithParamInterface<Stanowisko>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Stanowisko::PrzezSerwer)
            TRS_REQUIRE_SERVER();
        DokumentyOkna::SetUp();
        if (HasFatalFailure())
            return;
        TGlobalnyHelper::UstawZegar([] { return QDate(2018, 3, 31); });
        sql(u"UPDATE okres SET okres_aktywny = 1 WHERE okres_rok = 2018"_s);
        folder = QDir(newTempDir(u"rok"_s));
    }
    void przedLogowaniem() override
    {
        if (GetParam() == Stanowisko::PrzezSerwer)
            przezSerwer();
    }

    // Opens the register's list from the main window's menu, presses its
    // "Dodaj", lets the step fill the dialog as the user does and presses
    // "Zapisz". Returns the new record's key.
    template<class D>
    int dodaj(const QString &AAkcja, const std::function<void(D &)> &wypelnij)
    {
        okno->Akcja(AAkcja)->trigger();
        QMdiSubWindow *ramka = okno->Okna()->activeSubWindow();
        auto *lista = ramka ? qobject_cast<TListaForm *>(ramka->widget()) : nullptr;
        if (!lista) {
            ADD_FAILURE() << AAkcja.toStdString() << " opened no list";
            return 0;
        }
        int klucz = 0;
        gdyDialog<D>([&](D *d) {
            wypelnij(*d);
            komunikaty.clear();
            QTest::mouseClick(d->ButtonZapisz, Qt::LeftButton);
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
            if (!d->isVisible())
                klucz = d->Rekord().Id;
        });
        QTest::mouseClick(lista->ButtonDodaj, Qt::LeftButton);
        EXPECT_GT(klucz, 0) << AAkcja.toStdString() << ": nothing saved";
        return klucz;
    }

    int nowyPracownik(const QString &imie, const QString &nazwisko)
    {
        return dodaj<TPracownikForm>(u"ActionPokazPracownikow"_s, [&](TPracownikForm &f) {
            wpisz(f.EditImie, imie);
            wpisz(f.EditNazwisko, nazwisko);
        });
    }
    int nowyPojazd(const QString &nrRej, const QString &pojemnosc, int licznik, int kierowca)
    {
        return dodaj<TSamochodForm>(u"ActionPokazSamochody"_s, [&](TSamochodForm &f) {
            wpisz(f.EditSkrot, nrRej);
            wpisz(f.EditMarka, u"Skoda"_s);
            wpisz(f.EditModel, u"Fabia"_s);
            wpisz(f.EditNrRejestracyjny, nrRej);
            wpisz(f.EditPojemnosc, pojemnosc);
            wybierzKlawiszami(f.ComboBoxPracownik, kierowca);
            f.EditLicznikStart->setValue(licznik);
            f.DateTimePickerDataStart->setDate(QDate(2018, 1, 1));
        });
    }

    // A new trip of the vehicle on the date: the dialog must propose `start`
    // (the vehicle's odometer or the last trip's stop); the user types the
    // stop reading. Returns the value the dialog showed.
    QString przejazd(int APojazd, QDate data, qint64 start, qint64 stop, const QString &stawka)
    {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        QString wartosc;
        dodaj<TKilometrowkaForm>(u"ActionPokazKilometrowka"_s, [&](TKilometrowkaForm &f) {
            f.DateTimePickerDataWyjazdu->setDate(data);
            EXPECT_EQ(f.ComboBoxOkres->currentData().toInt(), okres(data.year(), data.month()));
            wybierzKlawiszami(f.ComboBoxPojazd, APojazd);
            EXPECT_EQ(f.EditTrasaLicznikStart->value(), start);
            EXPECT_EQ(f.EditStawka->text(), stawka);
            wybierzKlawiszami(f.ComboBoxCelWyjazdu, cel);
            wpisz(f.ComboBoxTrasaSkad->lineEdit(), u"Kraków - Tarnów"_s);
            wpisz(f.EditTrasaLicznikStop, QString::number(stop));
            EXPECT_EQ(f.EditTrasaKilometry->value(), stop - start);
            wartosc = f.EditWartosc->text();
        });
        return wartosc;
    }

    // Prints the report of the print dialog's current item to a PDF file
    // through the printer dialog, the file typed in its field, and returns
    // the file's text.
    QString doPdf(TDrukujForm *p, int pozycja, const QString &nazwa)
    {
        p->ListBoxRaport->setCurrentRow(pozycja);
        const QString pdf = folder.filePath(nazwa);
        p->Drukarka().setOutputFormat(QPrinter::PdfFormat);
        bool zapytano = false;
        gdyDialog<QPrintDialog>([&](QPrintDialog *d) {
            zapytano = true;
            QLineEdit *plik = printToFileField(d);
            ASSERT_NE(plik, nullptr);
            plik->setText(pdf);
            d->accept();
        });
        QTest::keyClick(p->ListBoxRaport, Qt::Key_F9);
        EXPECT_TRUE(zapytano) << nazwa.toStdString();
        if (!QFile::exists(pdf)) {
            ADD_FAILURE() << "no file " << pdf.toStdString();
            return {};
        }
        return trs::test::pdfText(pdf, {u"-layout"_s});
    }

    // Opens the parameters dialog by the button, presses its "Drukuj" and
    // prints each listed item of the print dialog; their texts.
    QStringList drukuj(QPushButton *APrzycisk, const QStringList &APliki)
    {
        QStringList teksty;
        bool drukowano = false;
        gdyDialog<TZestawieniaDialogForm>([&](TZestawieniaDialogForm *d) {
            gdyDialog<TDrukujForm>([&](TDrukujForm *p) {
                drukowano = true;
                for (int i = 0; i < APliki.size(); ++i)
                    teksty << doPdf(p, i, APliki[i]);
            });
            QTest::mouseClick(d->ButtonDrukuj, Qt::LeftButton);
        });
        QTest::mouseClick(APrzycisk, Qt::LeftButton);
        EXPECT_TRUE(drukowano);
        return teksty;
    }

    // Whether the report's text holds each passage, the runs of blanks of the layout read as one space.
    static void zawiera(const QString &tekst, const QStringList &fragmenty)
    {
        const QString t = tekst.simplified();
        for (const QString &f : fragmenty)
            EXPECT_TRUE(t.contains(f)) << f.toStdString() << " not in:\n" << tekst.toStdString();
    }

    QDir folder;
    int cel = 0;
};

TEST_P(RokUzytkownika, AQuarterOfTripsAndBillsGivesTheStatementAndTheReports)
{
    // The connection is the one this run means: a remote one only through the server.
    EXPECT_EQ(scalar(c(), u"SELECT mon$remote_protocol FROM mon$attachments"
                          u" WHERE mon$attachment_id = CURRENT_CONNECTION"_s)
                  .toString()
                  .trimmed(),
              GetParam() == Stanowisko::PrzezSerwer ? u"TCPv4"_s : QString());

    // Employees, vehicles, a route and a purpose, each through its dialog.
    const int kowalski = nowyPracownik(u"Jan"_s, u"Kowalski"_s);
    const int nowak = nowyPracownik(u"Anna"_s, u"Nowak"_s);
    ASSERT_GT(kowalski, 0);
    ASSERT_GT(nowak, 0);
    const int maly = nowyPojazd(u"KR 900A"_s, u"900"_s, 5000, kowalski);
    const int duzy = nowyPojazd(u"KR 901B"_s, u"901"_s, 10000, nowak);
    ASSERT_GT(maly, 0);
    ASSERT_GT(duzy, 0);
    ASSERT_GT(dodaj<TTrasaForm>(u"ActionPokazTrasy"_s,
                                [](TTrasaForm &f) {
                                    wpisz(f.EditSkad, u"Kraków - Tarnów"_s);
                                    wpisz(f.EditKilometry, u"85"_s);
                                }),
              0);
    cel = dodaj<TCelWyjazduForm>(u"ActionPokazCeleWyjazdu"_s,
                                 [](TCelWyjazduForm &f) { wpisz(f.EditOpis, u"Wizyta u klienta"_s); });
    ASSERT_GT(cel, 0);

    // Trips: up to 900 cm3 at 0,5214, above at 0,8358 (the settings'
    // rates); the value is km × rate rounded half away from zero to the grosz.
    // KR 900A:  85 km × 0,5214 = 44,319  → 44,32
    //           15 km × 0,5214 =  7,821  →  7,82
    //           25 km × 0,5214 = 13,035  → 13,04 (a half grosz rounds up)
    EXPECT_EQ(przejazd(maly, QDate(2018, 1, 15), 5000, 5085, u"0,5214"_s), u"44,32"_s);
    EXPECT_EQ(przejazd(maly, QDate(2018, 2, 20), 5085, 5100, u"0,5214"_s), u"7,82"_s);
    EXPECT_EQ(przejazd(maly, QDate(2018, 3, 3), 5100, 5125, u"0,5214"_s), u"13,04"_s);
    // KR 901B: 123 km × 0,8358 = 102,8034 → 102,80
    //           25 km × 0,8358 =  20,895  →  20,90 (a half grosz rounds up)
    //          150 km × 0,8358 = 125,37
    EXPECT_EQ(przejazd(duzy, QDate(2018, 1, 10), 10000, 10123, u"0,8358"_s), u"102,80"_s);
    EXPECT_EQ(przejazd(duzy, QDate(2018, 2, 12), 10123, 10148, u"0,8358"_s), u"20,90"_s);
    EXPECT_EQ(przejazd(duzy, QDate(2018, 3, 5), 10148, 10298, u"0,8358"_s), u"125,37"_s);

    // Bills of KR 901B, the vehicle's 50 % share of VAT for costs other than fuel.
    // January, by the net road: 1 × 150,00 net; VAT 150,00 × 0,23 = 34,50; gross 184,50.
    // March, by the gross road: 1 × 40,00 gross; VAT 40,00 × 0,23 / 1,23 = 7,4797 → 7,48; net 32,52.
    struct Rachunek
    {
        QDate data;
        QString numer;
        bool odBrutto;
        QString cena;
        QStringList pokazane; // net, VAT, gross
        const char *vat, *brutto;
    } rachunki[] = {
        {QDate(2018, 1, 20), u"FV 1/01/2018"_s, false, u"150"_s, {u"150,00"_s, u"34,50"_s, u"184,50"_s}, "34.50", "184.50"},
        {QDate(2018, 3, 10), u"FV 7/03/2018"_s, true, u"40"_s, {u"32,52"_s, u"7,48"_s, u"40,00"_s}, "7.48", "40.00"},
    };
    for (const Rachunek &r : rachunki) {
        SCOPED_TRACE(r.numer.toStdString());
        const int id = dodaj<TRachunekForm>(u"ActionPokazRachunki"_s, [&](TRachunekForm &f) {
            f.DateTimePickerDataRachunku->setDate(r.data);
            EXPECT_EQ(f.ComboBoxOkres->currentData().toInt(), okres(2018, r.data.month()));
            wybierzKlawiszami(f.ComboBoxPojazd, duzy);
            EXPECT_EQ(f.ComboBoxPracownik->currentData().toInt(), nowak);
            EXPECT_EQ(f.EditProcentOdliczenia->value(), 50);
            wpisz(f.EditNumerRachunku, r.numer);
            wpisz(f.EditIlosc, u"1"_s);
            wpisz(r.odBrutto ? f.EditCenaBrutto : f.EditCenaNetto, r.cena);
            EXPECT_EQ(f.ComboBoxLiczNettoBrutto->currentIndex(), r.odBrutto ? TRachunekForm::OdBrutto : TRachunekForm::OdNetto);
            EXPECT_EQ((QStringList{f.EditWartoscNetto->text(), f.EditWartoscVat->text(), f.EditWartoscBrutto->text()}),
                      r.pokazane);
        });
        const TRachunek zapisany = wczytajRachunek(id);
        EXPECT_EQ(zapisany.OkresId, okres(2018, r.data.month()));
        EXPECT_EQ(zapisany.WartoscVat, kwota(r.vat));
        EXPECT_EQ(zapisany.WartoscBrutto, kwota(r.brutto));
    }

    // The statement for March of KR 901B. Bills' costs: gross less the
    // deductible half of VAT rounded to the grosz:
    //   January 184,50 − 17,25 = 167,25;  March 40,00 − 3,74 = 36,26.
    // Limits (trip values) L and costs R from the start of the year, and
    // x = min(L, R) − S, S what the earlier months included:
    //   January  L 102,80  R 167,25  x = 102,80 − 0      = 102,80
    //   February L 123,70  R 167,25  x = 123,70 − 102,80 =  20,90
    //   March    L 249,07  R 203,51  x = 203,51 − 123,70 =  79,81
    okno->Akcja(u"ActionPokazEwidencjePit"_s)->trigger();
    auto *f = qobject_cast<TEwidencjePitForm *>(EwidencjePitForm.data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ComboBoxRok->currentText(), u"2018"_s);
    ASSERT_EQ(f->ComboBoxOkres->currentData().toInt(), okres(2018, 3));
    for (int krok = 0; f->SamId() != duzy && krok < 10; ++krok)
        QTest::keyClick(f->GridPojazdy, Qt::Key_Down);
    ASSERT_EQ(f->SamId(), duzy);
    QTest::mouseClick(f->ButtonZestawienie, Qt::LeftButton);
    ASSERT_EQ(f->GridLista->model()->rowCount(), 3) << komunikaty.join(u'\n').toStdString();
    struct Miesiac
    {
        const char *limit, *limitRok, *rach, *rachRok, *ujetePoprz, *x;
    } const oczekiwane[] = {
        {"102.80", "102.80", "167.25", "167.25", "0", "102.80"},
        {"20.90", "123.70", "0", "167.25", "102.80", "20.90"},
        {"125.37", "249.07", "36.26", "203.51", "123.70", "79.81"},
    };
    const TDataSetEwidencjaPit &dane = f->EwidencjaPitKontroler().DataSetEwidencjaPit();
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m + 1);
        const TEwidencjaPit &w = dane.Wiersz(m);
        const Miesiac &o = oczekiwane[m];
        EXPECT_EQ(w.OkrId, okres(2018, m + 1));
        EXPECT_EQ(w.LimitZaOkr, kwota(o.limit));
        EXPECT_EQ(w.LimitBiezRok, kwota(o.limitRok));
        EXPECT_EQ(w.RachZaOkr, kwota(o.rach));
        EXPECT_EQ(w.RachBiezRok, kwota(o.rachRok));
        EXPECT_EQ(w.WydUjeteOkrPoprz, kwota(o.ujetePoprz));
        EXPECT_EQ(w.WydUjeto, kwota(o.x));
    }
    // The footer's total of the months' limits: 102,80 + 20,90 + 125,37 = 249,07.
    EXPECT_EQ(f->GridListaStopka->model()->index(0, 4).data().toString(), u"249,07"_s);

    // The VAT mileage log of March: the one trip of KR 901B, 10148 → 10298.
    const QStringList vat = drukuj(f->ButtonDrukujVat, {u"kilometrowka.pdf"_s});
    ASSERT_EQ(vat.size(), 1);
    zawiera(vat[0], {u"Za okres: Marzec 2018"_s, u"Nr rejestracyjny: KR 901B"_s, u"Pojemność (cm3): 901"_s,
                     u"1. 2018-03-05 Kraków - Tarnów Wizyta u klienta 150 10 148 10 298 Anna Nowak"_s, u"Razem km : 150"_s,
                     u"Stan licznika - początek okresu 10 148"_s, u"Stan licznika - koniec okresu 10 298"_s,
                     u"Początek prowadzenia ewidencji 10 000 2018-01-01"_s});

    // The PIT mileage log and the expense statement of March.
    f->GridLista->setCurrentIndex(f->GridLista->model()->index(2, 0));
    const QStringList pit = drukuj(f->ButtonDrukujPit, {u"ewidencja.pdf"_s, u"wydatki.pdf"_s});
    ASSERT_EQ(pit.size(), 2);
    // The PIT mileage log: the trip at its rate and value.
    zawiera(pit[0], {u"dla celów podatku dochodowego Za okres: Marzec 2018"_s, u"Imie, nazwisko Anna Nowak"_s,
                     u"1. 2018-03-05 Kraków - Tarnów Wizyta u klienta 150 0,8358 125,37"_s, u"Razem: 150 125,37"_s});
    // The expense statement: the March bill (net, VAT, gross, costs) and the
    // statement's row: earlier months, this month, the year so far.
    zawiera(pit[1], {u"Za okres: Marzec 2018"_s, u"1. FV 7/03/2018 2018-03-10 32,52 7,48 40,00 36,26"_s,
                     u"Razem: 32,52 7,48 40,00 36,26"_s, u"Wydatki (rachunki) 167,25 36,26 203,51"_s,
                     u"Limit (kilometrówka) 123,70 125,37 249,07"_s, u"Koszty uzyskania 123,70 79,81"_s,
                     u"Kwota zaliczona do kosztów uzyskania przychodu w okresie: 79,81"_s});
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, RokUzytkownika, ::testing::Values(Stanowisko::Jedno, Stanowisko::PrzezSerwer),
                         [](const ::testing::TestParamInfo<Stanowisko> &i) { return nazwa(i.param); });

} // namespace
} // namespace trs::test
