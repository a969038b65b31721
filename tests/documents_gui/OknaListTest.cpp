// What every list window of the program shares, over all of them at once.
#include "tests/documents_gui/DokumentyOknaFixture.h"

#include "core/UDsManager.h"
#include "core/UFirmaKontroler.h"
#include "core/UFirmyForm.h"
#include "core/UOknaRejestru.h"
#include "core/USchematBazy.h"
#include "core/UUzytkownikKontroler.h"
#include "mileage/UCeleWyjazduForm.h"
#include "mileage/UKilometrowkiForm.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/UTrasyForm.h"
#include "mileage/UTrasaKontroler.h"

#include "platform/grid/DataGrid.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class OknaList : public trs::test::DokumentyOkna
{
protected:
    void SetUp() override
    {
        DokumentyOkna::SetUp();
        if (HasFatalFailure())
            return;
        TGlobalnyHelper::UstawZegar([d = dzis] { return d; });
    }

    // What a dialog shows: its type, title and the contents of its fields.
    static QString zawartosc(QWidget *ADialog)
    {
        QStringList s{QString::fromLatin1(ADialog->metaObject()->className()), ADialog->windowTitle()};
        for (QWidget *w : ADialog->findChildren<QWidget *>()) {
            if (auto *e = qobject_cast<QLineEdit *>(w))
                s << e->text();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                s << c->currentText();
            else if (auto *d = qobject_cast<QDateTimeEdit *>(w))
                s << d->text();
        }
        return s.join(u'|');
    }
    // What the dialog that `otworz` opens shows; empty when none opened.
    QString pokazany(const std::function<void()> &otworz)
    {
        QString s;
        gdyOknoModalne([&s](QWidget *d) { s = zawartosc(d); });
        otworz();
        return s;
    }

    // Two rows of every register with a list window, beside the seeded ones.
    void dwaWiersze()
    {
        const int skoda = pojazd(u"KR 1001"_s);
        const int kowalski = pracownik(u"Jan"_s, u"Kowalski"_s);
        pracownik(u"Anna"_s, u"Nowak"_s);
        cel(u"Delegacja"_s);
        cel(u"Szkolenie"_s);
        pojazd(u"KR 2002"_s, 0, 0, 650, 0, u"Fiat"_s);
        for (const char *skad : {"Kraków", "Tarnów"}) {
            TTrasa t;
            t.Skad = QString::fromUtf8(skad);
            t.Kilometry = Money::fromInt(12);
            t.FirmaId = firma;
            ASSERT_GT(TTrasaKontroler().Dodaj(baza(), &t), 0);
        }
        wpis(skoda, kowalski, dzis, 100, 135);
        wpis(skoda, kowalski, dzis, 135, 200);
        rachunek(skoda, dzis, u"FV 1"_s);
        rachunek(skoda, dzis, u"FV 2"_s, "2", "246.00", "46.00");
        kontrahent(u"Orlen S.A."_s);
        kontrahent(u"Shell Polska"_s);
        innaFirma();
        TUzytkownik u;
        u.Login = u"JAN"_s;
        ASSERT_GT(TUzytkownikKontroler().Dodaj(baza(), &u), 0);
    }
    // The list window that the main window's action opens, maximised.
    TListaForm *lista(const char *AAkcja)
    {
        QMdiSubWindow *ramka = otworzOkno(QString::fromLatin1(AAkcja));
        if (!ramka)
            return nullptr;
        ramka->showMaximized();
        return qobject_cast<TListaForm *>(ramka->widget());
    }

    const QDate dzis = QDate::currentDate();
};

// A double click on a row opens the dialog of that row, as "Edytuj" does for
// the current row, in every list window that edits its rows.
TEST_F(OknaList, ADoubleClickOnARowEditsThatRow)
{
    dwaWiersze();
    for (const char *akcja : {"ActionUzytkownicy", "ActionPokazOkresy", "ActionPokazFirmyWlasne", "ActionPokazPracownikow",
                              "ActionPokazSamochody", "ActionPokazTrasy", "ActionPokazCeleWyjazdu",
                              "ActionPokazKilometrowka", "ActionPokazRachunki", "ActionPokazKontrahenta"}) {
        SCOPED_TRACE(akcja);
        TListaForm *l = lista(akcja);
        ASSERT_NE(l, nullptr);
        DataGrid *g = l->Grid;
        ASSERT_GE(g->model()->rowCount(), 2);
        int kolumna = 0;
        while (kolumna < g->model()->columnCount() && (g->isColumnHidden(kolumna) || g->columnWidth(kolumna) == 0))
            ++kolumna;
        const QModelIndex pierwszy = g->model()->index(0, kolumna), drugi = g->model()->index(1, kolumna);

        g->setCurrentIndex(pierwszy);
        const QString edycjaPierwszego = pokazany([&] { QTest::mouseClick(l->ButtonEdytuj, Qt::LeftButton); });
        g->setCurrentIndex(pierwszy);
        const QString dwuklik = pokazany([&] { trs::test::kliknijDwukrotnie(g, drugi); });
        g->setCurrentIndex(drugi);
        const QString edycjaDrugiego = pokazany([&] { QTest::mouseClick(l->ButtonEdytuj, Qt::LeftButton); });

        EXPECT_FALSE(edycjaPierwszego.isEmpty());
        EXPECT_NE(edycjaPierwszego, edycjaDrugiego);
        EXPECT_EQ(dwuklik.toStdString(), edycjaDrugiego.toStdString());
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'|').toStdString();
    }
}

// "Edytuj" on a row that another station removed meanwhile says so once,
// opens no dialog (that would store the row again) and reads the list again.
TEST_F(OknaList, ARowRemovedByAnotherStationIsNotOpenedAsANewOne)
{
    dwaWiersze();
    const int miesiac = dzis.month() == 1 ? 2 : 1; // a period no trip or bill names
    struct Przypadek
    {
        const char *akcja;
        QString tabela;
        std::function<void(int)> usun; // as the other station removes the row; by default a DELETE
    };
    const Przypadek przypadki[] = {
        {"ActionUzytkownicy", u"uzytkownik"_s, {}},
        {"ActionPokazOkresy", u"okres"_s, {}},
        {"ActionPokazStawkiVat", u"stawkavat"_s, {}},
        {"ActionPokazFirmyWlasne", u"firma"_s, [this](int id) { TFirmaKontroler().Usun(baza(), id); }},
        {"ActionPokazPracownikow", u"pracownik"_s, {}},
        {"ActionPokazSamochody", u"samochod"_s, {}},
        {"ActionPokazTrasy", u"trasa"_s, {}},
        {"ActionPokazCeleWyjazdu", u"celwyjazdu"_s, {}},
        {"ActionPokazKilometrowka", u"kilometrowka"_s, {}},
        {"ActionPokazRachunki", u"rachunek"_s, {}},
        {"ActionPokazKontrahenta", u"kontrahent"_s, {}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.akcja);
        TListaForm *l = lista(p.akcja);
        ASSERT_NE(l, nullptr);
        const QString klucz = TSchematBazy::Tabela(p.tabela).Klucz;
        // The last row that is none of the working firm's own, its admin or its period in use.
        int id = 0;
        for (int r = l->Grid->model()->rowCount() - 1; r >= 0 && !id; --r) {
            const int k = l->Grid->gridModel()->value(r, klucz).toInt();
            const bool wlasny = (p.tabela == u"firma"_s && k == firma) || (p.tabela == u"uzytkownik"_s && k == DataWspolne->Zalogowany()->Id)
                                || (p.tabela == u"okres"_s && k != okres(dzis.year(), miesiac));
            if (!wlasny)
                id = k;
        }
        ASSERT_GT(id, 0);
        ASSERT_TRUE(l->Grid->locate(id));
        const int wierszy = l->Grid->model()->rowCount();
        if (p.usun)
            p.usun(id);
        else
            sql(u"DELETE FROM %1 WHERE %2 = %3"_s.arg(p.tabela, klucz).arg(id));
        komunikaty.clear();
        bezDialogu([&] { QTest::mouseClick(l->ButtonEdytuj, Qt::LeftButton); });
        EXPECT_EQ(komunikaty.join(u'|').toStdString(), TKilometrowkiForm::RekordUsuniety.toStdString());
        EXPECT_FALSE(l->Grid->locate(id));
        EXPECT_EQ(l->Grid->model()->rowCount(), wierszy - 1);
        EXPECT_EQ(ile(u"SELECT COUNT(*) FROM %1 WHERE %2 = %3"_s.arg(p.tabela, klucz).arg(id)), 0);
    }
}

// A row that a trip names is not deleted: "Usuń" asks, then shows the
// reason; the row and the trip's reference stay, and the list is read again
// (it shows a row another station added meanwhile).
TEST_F(OknaList, ARowATripNamesIsNotDeletedAndTheListIsReadAgain)
{
    const int kierowca = pracownik(u"Jan"_s, u"Kowalski"_s);
    const int auto_ = pojazd(u"KR 1001"_s);
    const QString powiazany = TDsManager::SzablonBleduZapisu.arg(QString()) + u"\n\r"_s + TDsManager::DrugaLiniaKluczObcy;
    struct Przypadek
    {
        const char *akcja;
        QString tabela, kolumna; // the register's table and the trip's column that names its row
        std::function<int(const QString &)> nowy;
        QString powod;
    };
    const Przypadek przypadki[] = {
        {"ActionPokazPracownikow", u"pracownik"_s, u"km_pracownik_id"_s,
         [this](const QString &t) { return pracownik(u"Anna"_s, t); }, powiazany},
        {"ActionPokazSamochody", u"samochod"_s, u"km_pojazd_id"_s, [this](const QString &t) { return pojazd(t); }, powiazany},
        {"ActionPokazCeleWyjazdu", u"celwyjazdu"_s, u"km_cel_wyjazdu_id"_s, [this](const QString &t) { return cel(t); },
         powiazany},
        {"ActionPokazFirmyWlasne", u"firma"_s, u"km_firma_id"_s,
         [this](const QString &t) {
             return trs::test::insertRow(c(), u"firma"_s, {{u"firma_nazwa"_s, t}, {u"firma_skrot"_s, t}});
         },
         TFirmaKontroler::FirmaMaDane},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.akcja);
        const int uzywany = p.nowy(u"Używany"_s);
        QVariantMap wpis{{u"km_firma_id"_s, firma}, {u"km_pracownik_id"_s, kierowca}, {u"km_pojazd_id"_s, auto_}};
        wpis.insert(p.kolumna, uzywany);
        const int km = trs::test::insertRow(c(), u"kilometrowka"_s, wpis);
        TListaForm *l = lista(p.akcja);
        ASSERT_NE(l, nullptr);
        const int pozniejszy = p.nowy(u"Dodany w międzyczasie"_s);
        ASSERT_TRUE(l->Grid->locate(uzywany));
        komunikaty.clear();
        QTest::mouseClick(l->ButtonUsun, Qt::LeftButton);
        EXPECT_EQ(komunikaty.join(u'|').toStdString(),
                  (u"Czy na pewno chcesz usunąć wybraną pozycję?|"_s + p.powod).toStdString());
        const QString klucz = TSchematBazy::Tabela(p.tabela).Klucz;
        EXPECT_EQ(ile(u"SELECT COUNT(*) FROM %1 WHERE %2 = %3"_s.arg(p.tabela, klucz).arg(uzywany)), 1);
        EXPECT_EQ(ile(u"SELECT %1 FROM kilometrowka WHERE km_id = %2"_s.arg(p.kolumna).arg(km)), uzywany);
        EXPECT_EQ(l->BiezacyKlucz(), uzywany); // read again, still on the row
        EXPECT_TRUE(l->Grid->locate(pozniejszy));
    }
}

// Each choice of the menu opens a new list window of its own (not the
// picker: no "Użyj").
TEST_F(OknaList, EachMenuChoiceOpensANewList)
{
    struct Przypadek
    {
        const char *akcja;
        const QMetaObject *typ;
        QString tytul;
    };
    const Przypadek przypadki[] = {
        {"ActionPokazFirmyWlasne", &TFirmyForm::staticMetaObject, u"Firmy własne"_s},
        {"ActionPokazPracownikow", &TPracownicyForm::staticMetaObject, u"Pracownicy"_s},
        {"ActionPokazTrasy", &TTrasyForm::staticMetaObject, u"Trasy"_s},
        {"ActionPokazCeleWyjazdu", &TCeleWyjazduForm::staticMetaObject, u"Cele wyjazdu"_s},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.akcja);
        const qsizetype okien = okno->Okna()->subWindowList().size();
        EXPECT_TRUE(okno->Akcja(QString::fromLatin1(p.akcja))->isEnabled());
        TListaForm *pierwsza = lista(p.akcja);
        TListaForm *druga = lista(p.akcja);
        ASSERT_NE(pierwsza, nullptr);
        ASSERT_NE(druga, nullptr);
        EXPECT_NE(pierwsza, druga);
        EXPECT_EQ(okno->Okna()->subWindowList().size(), okien + 2);
        for (TListaForm *l : {pierwsza, druga}) {
            EXPECT_EQ(l->metaObject(), p.typ);
            EXPECT_EQ(l->windowTitle(), p.tytul);
            EXPECT_FALSE(l->ButtonUzyj->isVisibleTo(l));
        }
    }
}

} // namespace
