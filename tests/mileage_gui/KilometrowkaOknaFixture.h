#pragma once

#include "tests/core_gui/ShellFixture.h"

#include "core/UGlobalnyHelper.h"
#include "core/UMainForm.h"
#include "core/UOkresKontroler.h"
#include "core/UOknaRejestrow.h"
#include "core/UUzytkownikForm.h"
#include "mileage/UKilometrowkaHelper.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "mileage/UOknaKilometrowki.h"

#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextLayout>
#include <utility>

namespace trs::test {

// The main window after a login with the windows of the core and the
// mileage log attached, on a database of its own; the seeded firm with its
// periods and the settings' rates (0,5214 up to 900 cm3, 0,8358 over), plus
// what a test adds through the helpers below.
class KilometrowkaOkna : public OknoGlowne
{
protected:
    void SetUp() override
    {
        OknoGlowne::SetUp();
        if (HasFatalFailure())
            return;
        firma = DataWspolne->Firma().Id;
        ASSERT_GT(firma, 0);
    }
    void TearDown() override
    {
        OknoGlowne::TearDown();
        TGlobalnyHelper::UstawZegar({});
        TUzytkownikForm::UstawListePracownikow({}); // set by the mileage log's windows
    }
    void podlacz(TMainForm &AOkno) override
    {
        TOknaRejestrow::Podlacz(AOkno);
        TOknaKilometrowki::Podlacz(AOkno);
    }

    TDataManager *baza() const { return okno->Baza(); }
    fbdb::Connection &c() const { return okno->Baza()->Polaczenie(); }

    int pracownik(const QString &imie, const QString &nazwisko, int AFirma = 0)
    {
        return insertRow(c(), QStringLiteral("pracownik"),
                         {{QStringLiteral("prac_imie"), imie},
                          {QStringLiteral("prac_nazwisko"), nazwisko},
                          {QStringLiteral("prac_status"), 1},
                          {QStringLiteral("prac_firma_id"), AFirma ? AFirma : firma}});
    }
    // A passenger car over 900 cm3 (rate 0,8358) unless said otherwise.
    int pojazd(const QString &nrRej, int licznikStart = 0, int kierowca = 0, int pojemnosc = 1598, int AFirma = 0,
               const QString &marka = QStringLiteral("Skoda"))
    {
        return insertRow(c(), QStringLiteral("samochod"),
                         {{QStringLiteral("sam_marka"), marka},
                          {QStringLiteral("sam_model"), QStringLiteral("Octavia")},
                          {QStringLiteral("sam_nr_rejestracyjny"), nrRej},
                          {QStringLiteral("sam_pojemnosc"), pojemnosc},
                          {QStringLiteral("sam_licznik_start"), licznikStart},
                          {QStringLiteral("sam_prac_id"), kierowca},
                          {QStringLiteral("sam_aktywny"), 1},
                          {QStringLiteral("sam_firma_id"), AFirma ? AFirma : firma}});
    }
    int cel(const QString &opis, int AFirma = 0)
    {
        return insertRow(c(), QStringLiteral("celwyjazdu"),
                         {{QStringLiteral("celwyjazdu_opis"), opis},
                          {QStringLiteral("celwyjazdu_aktywny"), 1},
                          {QStringLiteral("celwyjazdu_firma_id"), AFirma ? AFirma : firma}});
    }
    // The key of a firm's period of a month.
    int okres(int rok, int miesiac, int AFirma = 0)
    {
        return scalar(c(), QStringLiteral("SELECT okres_id FROM okres WHERE okres_firma_id = %1 AND okres_rok = %2"
                                          " AND okres_miesiac = %3")
                               .arg(AFirma ? AFirma : firma)
                               .arg(rok)
                               .arg(miesiac))
            .toInt();
    }
    void sql(const QString &ATekst) { runScript(*okno->Baza(), ATekst + u';'); }

    // A stored trip of whole kilometres at the rate; the value as the dialog computes it.
    TKilometrowka wpis(int APojazd, int APracownik, QDate data, qint64 start, qint64 stop,
                       const QString &stawka = QStringLiteral("0.8358"), int AOkres = 0, int AFirma = 0,
                       const QString &trasa = QStringLiteral("Kraków - Tarnów"), int AZnacznik = 0)
    {
        TKilometrowka k;
        k.FirmaId = AFirma ? AFirma : firma;
        k.PojazdId = APojazd;
        k.PracownikId = APracownik;
        k.OkresId = AOkres ? AOkres : okres(data.year(), data.month(), k.FirmaId);
        k.DataWyjazdu = QDateTime(data, QTime(0, 0));
        k.TrasaSkad = trasa;
        k.TrasaLicznikStart = Money::fromInt(start);
        k.TrasaLicznikStop = Money::fromInt(stop);
        k.TrasaKilometry = Money::fromInt(stop - start);
        k.TrasaStawka = *Money::parse(stawka);
        k.TrasaWartosc = TKilometrowkaHelper::ObliczWartosc(k.TrasaKilometry, k.TrasaStawka);
        k.Znacznik = AZnacznik;
        k.DataUtworzenia = k.DataModyfikacji = QDateTime(QDate(2018, 3, 1), QTime(12, 0, 0, 250));
        k.Utworzyl = k.Modyfikowal = QStringLiteral("Jan");
        EXPECT_GT(TKilometrowkaKontroler().Dodaj(baza(), &k), 0);
        return k;
    }
    // The stored trip with the key, as the list reads it for the dialog.
    TKilometrowka wczytaj(int id) { return readRecord<TKilometrowkaKontroler>(baza(), id); }
    // Another own firm, with its periods; its rows never show in the selected firm's windows.
    int innaFirma()
    {
        const int id = insertRow(c(), QStringLiteral("firma"),
                                 {{QStringLiteral("firma_nazwa"), QStringLiteral("Inna")},
                                  {QStringLiteral("firma_skrot"), QStringLiteral("Inna")}});
        TOkresKontroler().GenerujOkresyDlaFirmy(baza(), id);
        return id;
    }

    // Chooses the item with the key as the user does, by the arrow keys.
    static void wybierzKlawiszami(QComboBox *ACombo, int AKlucz)
    {
        const int cel = ACombo->findData(AKlucz);
        ASSERT_GE(cel, 0) << AKlucz;
        wybierzPozycjeKlawiszami(ACombo, cel);
    }
    static void wybierzPozycjeKlawiszami(QComboBox *ACombo, int AIndeks)
    {
        for (int krok = 0; ACombo->currentIndex() != AIndeks && krok <= ACombo->count(); ++krok)
            QTest::keyClick(ACombo, ACombo->currentIndex() < AIndeks ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(ACombo->currentIndex(), AIndeks);
    }
    // Chooses the item already shown once more, as the user does: the list
    // opened, Enter on the item. Qt says so (activated) as for another item.
    static void wybierzPonownie(QComboBox *ACombo)
    {
        QSignalSpy wybrano(ACombo, &QComboBox::activated);
        ACombo->showPopup();
        QAbstractItemView *lista = ACombo->view();
        ASSERT_TRUE(lista->isVisible());
        ASSERT_EQ(lista->currentIndex().row(), ACombo->currentIndex());
        QTest::keyClick(lista, Qt::Key_Return);
        ASSERT_FALSE(lista->isVisible());
        ASSERT_EQ(wybrano.count(), 1);
        EXPECT_EQ(wybrano.first().first().toInt(), ACombo->currentIndex());
    }
    // The field shows its whole text, and lies whole inside its window.
    static void oczekujCalyTekst(const QLineEdit *APole, const QWidget *AOkno)
    {
        QStyleOptionFrame opt;
        opt.initFrom(APole);
        opt.rect = APole->rect();
        opt.lineWidth = APole->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, APole);
        const QRect tresc = APole->style()
                                ->subElementRect(QStyle::SE_LineEditContents, &opt, APole)
                                .marginsRemoved(APole->textMargins());
        // A line edit keeps 2 pixels beside its text, and 1 for the cursor.
        EXPECT_LE(APole->fontMetrics().horizontalAdvance(APole->text()) + 2 * 2 + 1, tresc.width());
        EXPECT_TRUE(AOkno->rect().contains(QRect(APole->mapTo(AOkno, QPoint(0, 0)), APole->size())));
    }
    // Where `ATekst`, wrapped in `AFont` as a message box wraps its text,
    // breaks its part from `APoczatek` to `AKoniec` (both included), at any
    // width from that part's own up to the whole text's: the first such
    // width with the line that ends before the part's end; -1 when the part
    // stays on one line at every width.
    static std::pair<int, QString> przelamanie(const QString &ATekst, const QFont &AFont, qsizetype APoczatek,
                                               qsizetype AKoniec)
    {
        const QFontMetrics miary(AFont);
        for (int szerokosc = miary.horizontalAdvance(ATekst.sliced(APoczatek, AKoniec + 1 - APoczatek));
             szerokosc <= miary.horizontalAdvance(ATekst); ++szerokosc) {
            QTextLayout uklad(ATekst, AFont);
            QTextOption zawijanie;
            zawijanie.setWrapMode(QTextOption::WordWrap);
            uklad.setTextOption(zawijanie);
            uklad.beginLayout();
            for (QTextLine w = uklad.createLine(); w.isValid(); w = uklad.createLine())
                w.setLineWidth(szerokosc);
            uklad.endLayout();
            const QTextLine w = uklad.lineForTextPosition(int(APoczatek));
            if (uklad.lineForTextPosition(int(AKoniec)).lineNumber() != w.lineNumber())
                return {szerokosc, ATekst.sliced(w.textStart(), w.textLength())};
        }
        return {-1, QString()};
    }
    // The font in which a message box shows its text.
    static QFont czcionkaKomunikatu()
    {
        QMessageBox pudelko;
        pudelko.ensurePolished();
        const auto *etykieta = pudelko.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        EXPECT_NE(etykieta, nullptr);
        return etykieta ? etykieta->font() : pudelko.font();
    }
    // The figures of a message ("99 999 999", "-999 999 999,99"), each kept
    // on one line wherever a message box wraps the text: every line of the
    // text laid out in the font of the box's label at every width from the
    // figure's own up to the line's. Answers the figures as the user reads them.
    static QStringList oczekujLiczbWCalosci(const QString &ATekst)
    {
        const QFont czcionka = czcionkaKomunikatu();
        static const QRegularExpression liczba(QStringLiteral("-?\\d+(?:[ \\x{00A0}]\\d{3})*(?:,\\d+)?"));
        QStringList liczby;
        for (const QString &wiersz : ATekst.split(u'\n')) {
            for (const QRegularExpressionMatch &m : liczba.globalMatch(wiersz)) {
                liczby << m.captured().replace(QChar::Nbsp, u' ');
                const auto [szerokosc, linia] = przelamanie(wiersz, czcionka, m.capturedStart(), m.capturedEnd() - 1);
                if (szerokosc >= 0)
                    ADD_FAILURE() << "at " << szerokosc << " px \"" << liczby.last().toStdString() << "\" breaks: \""
                                  << linia.toStdString() << '"';
            }
        }
        return liczby;
    }
    // What a dialog's fields show, field by field.
    static QStringList pola(const QWidget &AOkno)
    {
        QStringList s;
        for (const QComboBox *c : AOkno.findChildren<QComboBox *>())
            s << c->objectName() + u'=' + QString::number(c->currentIndex()) + u'/' + c->currentText();
        for (const QLineEdit *e : AOkno.findChildren<QLineEdit *>())
            s << e->objectName() + u'=' + e->text();
        return s;
    }
    // Replaces a field's text as the user does: select all, type.
    static void wpisz(QWidget *APole, const QString &ATekst)
    {
        QTest::keyClick(APole, Qt::Key_A, Qt::ControlModifier);
        if (ATekst.isEmpty())
            QTest::keyClick(APole, Qt::Key_Delete);
        else
            for (const QChar z : ATekst) // Polish letters too, which keyClicks cannot type
                QTest::sendKeyEvent(QTest::Click, APole, z.isDigit() ? Qt::Key(Qt::Key_0 + z.digitValue()) : Qt::Key_unknown,
                                    QString(z), Qt::NoModifier);
    }

    int firma = 0;
};

// A fixture of the windows with two of the firm's employees, Jan Kowalski and Anna Nowak.
template<class Okna>
class DwajPracownicy : public Okna
{
protected:
    void SetUp() override
    {
        Okna::SetUp();
        if (this->HasFatalFailure())
            return;
        kowalski = this->pracownik(QStringLiteral("Jan"), QStringLiteral("Kowalski"));
        nowak = this->pracownik(QStringLiteral("Anna"), QStringLiteral("Nowak"));
    }

    int kowalski = 0;
    int nowak = 0;
};

// The windows with a second own firm (`inna`), whose rows must never show.
class DwieFirmy : public KilometrowkaOkna
{
protected:
    void SetUp() override
    {
        KilometrowkaOkna::SetUp();
        if (HasFatalFailure())
            return;
        inna = innaFirma();
    }

    int inna = 0;
};

} // namespace trs::test
