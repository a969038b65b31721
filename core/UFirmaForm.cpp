#include "core/UFirmaForm.h"
#include "core/UOkresKontroler.h"
#include "core/UTransakcjaZapisu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// An edit that takes at most `dlugosc` characters (the column's length).
QLineEdit *pole(QWidget *rodzic, const char *nazwa, int dlugosc)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setMaxLength(dlugosc);
    return e;
}

// Whether firm AFirmaId has any settlement period (read in the change's transaction).
bool maOkresy(TDataManager *ABaza, int AFirmaId)
{
    TOkresKontroler okresy;
    TFiltrOkres filtr;
    filtr.FirmaId = QString::number(AFirmaId);
    okresy.PobierzListeLat(ABaza, &filtr);
    return okresy.Kwerenda().data().recordCount() > 0;
}

} // namespace

TFirmaForm::TFirmaForm(TDataManager *ABaza, const TFirma *ARekord, const QString &ARodzajFirma, QWidget *parent)
    : TEdycjaForm(parent), RodzajFirma(ARodzajFirma), m_baza(ABaza), m_firma(ARekord ? *ARekord : TFirma())
{
    setWindowTitle(QStringLiteral("Firma własna"));
    resize(643, 507);
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));

    // Podstawowe
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywna"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    EditSkrot = pole(podstawowe, "EditSkrot", 40);
    EditNazwa = pole(podstawowe, "EditNazwa", 250);
    auto *adresy = new QGroupBox(QStringLiteral("Dane adresowe"), podstawowe);
    auto *adresyUklad = new QVBoxLayout(adresy);
    auto *zakladkiAdresu = new QTabWidget(adresy);
    zakladkiAdresu->setObjectName(QStringLiteral("PageControlAdres"));
    auto *adres = new QWidget(zakladkiAdresu);
    auto *fa = new QFormLayout(adres);
    EditAdres = pole(adres, "EditAdres", 150);
    EditKodPocztowy = pole(adres, "EditKodPocztowy", 10);
    EditMiejscowosc = pole(adres, "EditMiejscowosc", 150);
    fa->addRow(QStringLiteral("Adres"), EditAdres);
    fa->addRow(QStringLiteral("Kod Pocztowy"), EditKodPocztowy);
    fa->addRow(QStringLiteral("Miejscowość"), EditMiejscowosc);
    auto *koresp = new QWidget(zakladkiAdresu);
    auto *fk = new QFormLayout(koresp);
    EditAdresKoresp = pole(koresp, "EditAdresKoresp", 150);
    EditKodPocztowyKoresp = pole(koresp, "EditKodPocztowyKoresp", 10);
    EditMiejscowoscKoresp = pole(koresp, "EditMiejscowoscKoresp", 150);
    fk->addRow(QStringLiteral("Adres"), EditAdresKoresp);
    fk->addRow(QStringLiteral("Kod Pocztowy"), EditKodPocztowyKoresp);
    fk->addRow(QStringLiteral("Miejscowość"), EditMiejscowoscKoresp);
    zakladkiAdresu->addTab(adres, QStringLiteral("Adres"));
    zakladkiAdresu->addTab(koresp, QStringLiteral("Adres korespondencyjny"));
    adresyUklad->addWidget(zakladkiAdresu);
    EditNip = pole(podstawowe, "EditNip", 20);
    EditPesel = pole(podstawowe, "EditPesel", 20);
    EditRegon = pole(podstawowe, "EditRegon", 20);
    f1->addRow(QString(), CheckBoxAktywny);
    f1->addRow(QStringLiteral("Skrót"), EditSkrot);
    f1->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f1->addRow(adresy);
    f1->addRow(QStringLiteral("NIP"), EditNip);
    f1->addRow(QStringLiteral("Pesel"), EditPesel);
    f1->addRow(QStringLiteral("Regon"), EditRegon);

    // Kontakt, inne
    auto *kontakt = new QWidget(zakladki);
    auto *f2 = new QFormLayout(kontakt);
    EditTelefon1 = pole(kontakt, "EditTelefon1", 40);
    EditTelefon2 = pole(kontakt, "EditTelefon2", 40);
    EditEmail = pole(kontakt, "EditEmail", 150);
    EditWww = pole(kontakt, "EditWww", 100);
    EditProfilFb = pole(kontakt, "EditProfilFb", 100);
    f2->addRow(QStringLiteral("Telefon komórkowy"), EditTelefon1);
    f2->addRow(QStringLiteral("Telefon"), EditTelefon2);
    f2->addRow(QStringLiteral("Email"), EditEmail);
    f2->addRow(QStringLiteral("Strona WWW"), EditWww);
    f2->addRow(QStringLiteral("Facebook"), EditProfilFb);
    auto *osoby = new QGroupBox(QStringLiteral("Osoby do kontaktu"), kontakt);
    auto *go = new QGridLayout(osoby);
    go->addWidget(new QLabel(QStringLiteral("Imie i nazwisko"), osoby), 0, 0);
    go->addWidget(new QLabel(QStringLiteral("Telefon"), osoby), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Email"), osoby), 0, 2);
    EditImieNazwiskoOsoba1 = pole(osoby, "EditImieNazwiskoOsoba1", 150);
    EditTelefonOsoba1 = pole(osoby, "EditTelefonOsoba1", 150);
    EditEmailOsoba1 = pole(osoby, "EditEmailOsoba1", 150);
    EditImieNazwiskoOsoba2 = pole(osoby, "EditImieNazwiskoOsoba2", 150);
    EditTelefonOsoba2 = pole(osoby, "EditTelefonOsoba2", 150);
    EditEmailOsoba2 = pole(osoby, "EditEmailOsoba2", 150);
    go->addWidget(EditImieNazwiskoOsoba1, 1, 0);
    go->addWidget(EditTelefonOsoba1, 1, 1);
    go->addWidget(EditEmailOsoba1, 1, 2);
    go->addWidget(EditImieNazwiskoOsoba2, 2, 0);
    go->addWidget(EditTelefonOsoba2, 2, 1);
    go->addWidget(EditEmailOsoba2, 2, 2);
    f2->addRow(osoby);

    // Notatka
    auto *notatka = new QWidget(zakladki);
    auto *un = new QVBoxLayout(notatka);
    MemoNotatka = new QPlainTextEdit(notatka);
    MemoNotatka->setObjectName(QStringLiteral("MemoNotatka"));
    MemoNotatka->setTabChangesFocus(true);
    connect(MemoNotatka, &QPlainTextEdit::textChanged, this, [this] {
        const QString tekst = MemoNotatka->toPlainText();
        if (tekst.size() <= DlugoscNotatki)
            return;
        const QSignalBlocker blokada(MemoNotatka);
        MemoNotatka->setPlainText(tekst.left(DlugoscNotatki));
        MemoNotatka->moveCursor(QTextCursor::End);
    });
    un->addWidget(MemoNotatka);

    // Konta bankowe
    auto *konta = new QWidget(zakladki);
    auto *uk = new QVBoxLayout(konta);
    auto *konto1 = new QGroupBox(QStringLiteral("Konto 1"), konta);
    auto *fk1 = new QFormLayout(konto1);
    EditBank1 = pole(konto1, "EditBank1", 100);
    EditKonto1 = pole(konto1, "EditKonto1", 40);
    fk1->addRow(QStringLiteral("Bank"), EditBank1);
    fk1->addRow(QStringLiteral("Nr rachunku"), EditKonto1);
    auto *konto2 = new QGroupBox(QStringLiteral("Konto 2"), konta);
    auto *fk2 = new QFormLayout(konto2);
    EditBank2 = pole(konto2, "EditBank2", 100);
    EditKonto2 = pole(konto2, "EditKonto2", 40);
    fk2->addRow(QStringLiteral("Bank"), EditBank2);
    fk2->addRow(QStringLiteral("Nr. rachunku"), EditKonto2);
    uk->addWidget(konto1);
    uk->addWidget(konto2);
    uk->addStretch();

    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));
    zakladki->addTab(kontakt, QStringLiteral("Kontakt, inne"));
    zakladki->addTab(notatka, QStringLiteral("Notatka"));
    zakladki->addTab(konta, QStringLiteral("Konta bankowe"));
    Pola->addWidget(zakladki);

    // Within "Podstawowe": short name, name, the addresses, NIP, REGON, PESEL.
    const QList<QWidget *> kolejnosc{EditSkrot, EditNazwa, zakladkiAdresu, EditAdres, EditKodPocztowy,
                                     EditMiejscowosc, EditAdresKoresp, EditKodPocztowyKoresp, EditMiejscowoscKoresp,
                                     EditNip, EditRegon, EditPesel};
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    WyswietlFirme();
    EditSkrot->setFocus();
}

void TFirmaForm::WyswietlFirme()
{
    const TFirma &f = m_firma;
    CheckBoxAktywny->setChecked(f.Aktywna != 0);
    EditSkrot->setText(f.Skrot);
    EditNazwa->setText(f.Nazwa);
    EditAdres->setText(f.Adres);
    EditKodPocztowy->setText(f.KodPocztowy);
    EditMiejscowosc->setText(f.Miejscowosc);
    EditAdresKoresp->setText(f.AdresKoresp);
    EditKodPocztowyKoresp->setText(f.KodPocztowyKoresp);
    EditMiejscowoscKoresp->setText(f.MiejscowoscKoresp);
    EditNip->setText(f.Nip);
    EditPesel->setText(f.Pesel);
    EditRegon->setText(f.Regon);
    EditTelefon1->setText(f.Telefon1);
    EditTelefon2->setText(f.Telefon2);
    EditEmail->setText(f.Email);
    EditWww->setText(f.Www);
    EditProfilFb->setText(f.ProfilFb);
    EditImieNazwiskoOsoba1->setText(f.ImieNazwiskoOsoba1);
    EditTelefonOsoba1->setText(f.TelefonOsoba1);
    EditEmailOsoba1->setText(f.EmailOsoba1);
    EditImieNazwiskoOsoba2->setText(f.ImieNazwiskoOsoba2);
    EditTelefonOsoba2->setText(f.TelefonOsoba2);
    EditEmailOsoba2->setText(f.EmailOsoba2);
    MemoNotatka->setPlainText(f.Notatka);
    EditBank1->setText(f.Bank1);
    EditKonto1->setText(f.Konto1);
    EditBank2->setText(f.Bank2);
    EditKonto2->setText(f.Konto2);
}

void TFirmaForm::PrzepiszDoFirmy(TFirma &f) const
{
    // As typed: blanks around a text are kept.
    f.Aktywna = CheckBoxAktywny->isChecked() ? 1 : 0;
    f.Skrot = EditSkrot->text();
    f.Nazwa = EditNazwa->text();
    f.Adres = EditAdres->text();
    f.KodPocztowy = EditKodPocztowy->text();
    f.Miejscowosc = EditMiejscowosc->text();
    f.AdresKoresp = EditAdresKoresp->text();
    f.KodPocztowyKoresp = EditKodPocztowyKoresp->text();
    f.MiejscowoscKoresp = EditMiejscowoscKoresp->text();
    f.Nip = EditNip->text();
    f.Pesel = EditPesel->text();
    f.Regon = EditRegon->text();
    f.Telefon1 = EditTelefon1->text();
    f.Telefon2 = EditTelefon2->text();
    f.Email = EditEmail->text();
    f.Www = EditWww->text();
    f.ProfilFb = EditProfilFb->text();
    f.ImieNazwiskoOsoba1 = EditImieNazwiskoOsoba1->text();
    f.TelefonOsoba1 = EditTelefonOsoba1->text();
    f.EmailOsoba1 = EditEmailOsoba1->text();
    f.ImieNazwiskoOsoba2 = EditImieNazwiskoOsoba2->text();
    f.TelefonOsoba2 = EditTelefonOsoba2->text();
    f.EmailOsoba2 = EditEmailOsoba2->text();
    f.Notatka = MemoNotatka->toPlainText();
    f.Bank1 = EditBank1->text();
    f.Konto1 = EditKonto1->text();
    f.Bank2 = EditBank2->text();
    f.Konto2 = EditKonto2->text();
    f.Rodzaj = RodzajFirma.toInt();
}

void TFirmaForm::SprawdzDane(TKomunikaty &k)
{
    if (EditSkrot->text().trimmed().isEmpty())
        k.Blad(QStringLiteral("Skrót musi zostać podany"));
    if (EditNazwa->text().trimmed().isEmpty())
        k.Blad(QStringLiteral("Nazwa musi zostać podana"));
}

void TFirmaForm::Zapisz()
{
    if (!m_baza || !m_baza->Polaczenie().isOpen())
        return;
    TFirma f = m_firma;
    PrzepiszDoFirmy(f);
    const bool nowa = f.Id == 0;
    const bool wlasna = RodzajFirma == QStringLiteral("0");
    // The firm and its periods commit together; the period table stays
    // reserved meanwhile, so that no other station adds the same months.
    TTransakcjaZapisu t(m_baza->Polaczenie(), TTransakcjaZapisu::Rodzaj::Wlasna,
                        wlasna ? QStringList{TOkresKontroler::Tabela} : QStringList{});
    if (nowa) {
        if (m_kontroler.Dodaj(m_baza, &f) <= 0)
            throw TBlad(TKontroler::BladDodawania);
    } else {
        m_kontroler.Aktualizuj(m_baza, &f);
    }
    if (wlasna && (nowa || !maOkresy(m_baza, f.Id))) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            TOkresKontroler().GenerujOkresyDlaFirmy(m_baza, f.Id);
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    t.Zatwierdz();
    m_firma = f;
}
