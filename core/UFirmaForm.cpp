#include "core/UFirmaForm.h"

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

QLineEdit *pole(QWidget *rodzic, const char *nazwa)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

} // namespace

TFirmaForm::TFirmaForm(TDataManager *ABaza, const TFirma *ARekord, const QString &ARodzajFirma, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent), RodzajFirma(ARodzajFirma)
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
    EditSkrot = pole(podstawowe, "EditSkrot");
    EditNazwa = pole(podstawowe, "EditNazwa");
    auto *adresy = new QGroupBox(QStringLiteral("Dane adresowe"), podstawowe);
    auto *adresyUklad = new QVBoxLayout(adresy);
    auto *zakladkiAdresu = new QTabWidget(adresy);
    zakladkiAdresu->setObjectName(QStringLiteral("PageControlAdres"));
    auto *adres = new QWidget(zakladkiAdresu);
    auto *fa = new QFormLayout(adres);
    EditAdres = pole(adres, "EditAdres");
    EditKodPocztowy = pole(adres, "EditKodPocztowy");
    EditMiejscowosc = pole(adres, "EditMiejscowosc");
    fa->addRow(QStringLiteral("Adres"), EditAdres);
    fa->addRow(QStringLiteral("Kod Pocztowy"), EditKodPocztowy);
    fa->addRow(QStringLiteral("Miejscowość"), EditMiejscowosc);
    auto *koresp = new QWidget(zakladkiAdresu);
    auto *fk = new QFormLayout(koresp);
    EditAdresKoresp = pole(koresp, "EditAdresKoresp");
    EditKodPocztowyKoresp = pole(koresp, "EditKodPocztowyKoresp");
    EditMiejscowoscKoresp = pole(koresp, "EditMiejscowoscKoresp");
    fk->addRow(QStringLiteral("Adres"), EditAdresKoresp);
    fk->addRow(QStringLiteral("Kod Pocztowy"), EditKodPocztowyKoresp);
    fk->addRow(QStringLiteral("Miejscowość"), EditMiejscowoscKoresp);
    zakladkiAdresu->addTab(adres, QStringLiteral("Adres"));
    zakladkiAdresu->addTab(koresp, QStringLiteral("Adres korespondencyjny"));
    adresyUklad->addWidget(zakladkiAdresu);
    EditNip = pole(podstawowe, "EditNip");
    EditPesel = pole(podstawowe, "EditPesel");
    EditRegon = pole(podstawowe, "EditRegon");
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
    EditTelefon1 = pole(kontakt, "EditTelefon1");
    EditTelefon2 = pole(kontakt, "EditTelefon2");
    EditEmail = pole(kontakt, "EditEmail");
    EditWww = pole(kontakt, "EditWww");
    EditProfilFb = pole(kontakt, "EditProfilFb");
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
    EditImieNazwiskoOsoba1 = pole(osoby, "EditImieNazwiskoOsoba1");
    EditTelefonOsoba1 = pole(osoby, "EditTelefonOsoba1");
    EditEmailOsoba1 = pole(osoby, "EditEmailOsoba1");
    EditImieNazwiskoOsoba2 = pole(osoby, "EditImieNazwiskoOsoba2");
    EditTelefonOsoba2 = pole(osoby, "EditTelefonOsoba2");
    EditEmailOsoba2 = pole(osoby, "EditEmailOsoba2");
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
    un->addWidget(MemoNotatka);

    // Konta bankowe
    auto *konta = new QWidget(zakladki);
    auto *uk = new QVBoxLayout(konta);
    auto *konto1 = new QGroupBox(QStringLiteral("Konto 1"), konta);
    auto *fk1 = new QFormLayout(konto1);
    EditBank1 = pole(konto1, "EditBank1");
    EditKonto1 = pole(konto1, "EditKonto1");
    fk1->addRow(QStringLiteral("Bank"), EditBank1);
    fk1->addRow(QStringLiteral("Nr rachunku"), EditKonto1);
    auto *konto2 = new QGroupBox(QStringLiteral("Konto 2"), konta);
    auto *fk2 = new QFormLayout(konto2);
    EditBank2 = pole(konto2, "EditBank2");
    EditKonto2 = pole(konto2, "EditKonto2");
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

    // As typed: blanks around a text are kept.
    using F = TFirma;
    PolaRekordu.Znacznik(CheckBoxAktywny, &F::Aktywna)
        .Tekst(EditSkrot, &F::Skrot, 40, {QStringLiteral("Skrót musi zostać podany")})
        .Tekst(EditNazwa, &F::Nazwa, 250, {QStringLiteral("Nazwa musi zostać podana")})
        .Tekst(EditAdres, &F::Adres, 150)
        .Tekst(EditKodPocztowy, &F::KodPocztowy, 10)
        .Tekst(EditMiejscowosc, &F::Miejscowosc, 150)
        .Tekst(EditAdresKoresp, &F::AdresKoresp, 150)
        .Tekst(EditKodPocztowyKoresp, &F::KodPocztowyKoresp, 10)
        .Tekst(EditMiejscowoscKoresp, &F::MiejscowoscKoresp, 150)
        .Tekst(EditNip, &F::Nip, 20)
        .Tekst(EditPesel, &F::Pesel, 20)
        .Tekst(EditRegon, &F::Regon, 20)
        .Tekst(EditTelefon1, &F::Telefon1, 40)
        .Tekst(EditTelefon2, &F::Telefon2, 40)
        .Tekst(EditEmail, &F::Email, 150)
        .Tekst(EditWww, &F::Www, 100)
        .Tekst(EditProfilFb, &F::ProfilFb, 100)
        .Tekst(EditImieNazwiskoOsoba1, &F::ImieNazwiskoOsoba1, 150)
        .Tekst(EditTelefonOsoba1, &F::TelefonOsoba1, 150)
        .Tekst(EditEmailOsoba1, &F::EmailOsoba1, 150)
        .Tekst(EditImieNazwiskoOsoba2, &F::ImieNazwiskoOsoba2, 150)
        .Tekst(EditTelefonOsoba2, &F::TelefonOsoba2, 150)
        .Tekst(EditEmailOsoba2, &F::EmailOsoba2, 150)
        .Notatka(MemoNotatka, &F::Notatka, DlugoscNotatki)
        .Tekst(EditBank1, &F::Bank1, 100)
        .Tekst(EditKonto1, &F::Konto1, 40)
        .Tekst(EditBank2, &F::Bank2, 100)
        .Tekst(EditKonto2, &F::Konto2, 40);
    Wyswietl();
    EditSkrot->setFocus();
}

void TFirmaForm::ZapiszRekord(TFirma &AFirma)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor); // a new own firm's periods take a moment
    try {
        m_kontroler.Zapisz(m_baza, AFirma, RodzajFirma == QStringLiteral("0"));
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}
