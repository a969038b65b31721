#include "mileage/UPracownikForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

QLineEdit *pole(QWidget *rodzic, const char *nazwa)
{
    auto *e = new QLineEdit(rodzic);
    e->setObjectName(QString::fromLatin1(nazwa));
    return e;
}

} // namespace

TPracownikForm::TPracownikForm(TDataManager *ABaza, const TPracownik *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Pracownik"));
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));

    // Podstawowe
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    EditImie = pole(podstawowe, "EditImie");
    EditNazwisko = pole(podstawowe, "EditNazwisko");
    EditImie2 = pole(podstawowe, "EditImie2");
    auto *adres = new QGroupBox(QStringLiteral("Dane adresowe"), podstawowe);
    auto *fa = new QFormLayout(adres);
    EditAdres = pole(adres, "EditAdres");
    EditKodPocztowy = pole(adres, "EditKodPocztowy");
    EditMiejscowosc = pole(adres, "EditMiejscowosc");
    fa->addRow(QStringLiteral("Adres"), EditAdres);
    fa->addRow(QStringLiteral("Kod Pocztowy"), EditKodPocztowy);
    fa->addRow(QStringLiteral("Miejscowość"), EditMiejscowosc);
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    f1->addRow(QStringLiteral("Imie"), EditImie);
    f1->addRow(QStringLiteral("Nazwisko"), EditNazwisko);
    f1->addRow(QStringLiteral("Imie 2"), EditImie2);
    f1->addRow(adres);
    f1->addRow(QString(), CheckBoxAktywny);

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
    // Every tab's title in sight, the fields wide enough for their texts.
    zakladki->setMinimumWidth(std::max(440, zakladki->tabBar()->sizeHint().width() + 16));
    Pola->addWidget(zakladki);

    // Within "Podstawowe": the names, then the address.
    const QList<QWidget *> kolejnosc{EditImie, EditNazwisko, EditImie2, EditAdres, EditKodPocztowy, EditMiejscowosc};
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // As typed: blanks around a text are kept. The lengths are the columns'.
    using P = TPracownik;
    PolaRekordu.Tekst(EditImie, &P::Imie, 100, {KomunikatBrakImienia})
        .Tekst(EditNazwisko, &P::Nazwisko, 150, {KomunikatBrakNazwiska})
        .Tekst(EditImie2, &P::Imie2, 100)
        .Tekst(EditAdres, &P::Adres, 150)
        .Tekst(EditKodPocztowy, &P::KodPocztowy, 20)
        .Tekst(EditMiejscowosc, &P::Miejscowosc, 100)
        .Znacznik(CheckBoxAktywny, &P::Status)
        .Tekst(EditTelefon1, &P::Telefon1, 50)
        .Tekst(EditTelefon2, &P::Telefon2, 50)
        .Tekst(EditEmail, &P::Email, 150)
        .Tekst(EditWww, &P::Www, 100)
        .Tekst(EditProfilFb, &P::ProfilFb, 100)
        .Notatka(MemoNotatka, &P::Notatka, DlugoscNotatki)
        .Tekst(EditBank1, &P::Bank1, 100)
        .Tekst(EditKonto1, &P::Konto1, 40)
        .Tekst(EditBank2, &P::Bank2, 100)
        .Tekst(EditKonto2, &P::Konto2, 40);
    Wyswietl();
    zakladki->setCurrentIndex(0);
    EditImie->setFocus();
    // A fixed size, as laid out.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
