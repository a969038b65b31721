/*
 * Lays out the employee dialog as tabs and binds each field to its record property, with the
 * column's length and, where a field is required, its message. Every control must exist before
 * PolaRekordu is filled, so the contact, note and account tabs are added first. Wyswietl then
 * shows the record in the bound fields, and the layout fixes the dialog's size.
 */
#include "mileage/UPracownikForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

TPracownikForm::TPracownikForm(TDataManager *ABaza, const TPracownik *ARekord, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent)
{
    setWindowTitle(QStringLiteral("Pracownik"));
    auto *zakladki = NowaKontrolka<QTabWidget>(this, "PageControlGlowny");

    // Podstawowe
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    EditImie = NowaKontrolka<QLineEdit>(podstawowe, "EditImie");
    EditNazwisko = NowaKontrolka<QLineEdit>(podstawowe, "EditNazwisko");
    EditImie2 = NowaKontrolka<QLineEdit>(podstawowe, "EditImie2");
    auto *adres = new QGroupBox(QStringLiteral("Dane adresowe"), podstawowe);
    // DodajPolaAdresu creates the three address edits in the group box and stores them in the
    // pointers passed.
    DodajPolaAdresu(adres, QString(), EditAdres, EditKodPocztowy, EditMiejscowosc);
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    f1->addRow(QStringLiteral("Imie"), EditImie);
    f1->addRow(QStringLiteral("Nazwisko"), EditNazwisko);
    f1->addRow(QStringLiteral("Imie 2"), EditImie2);
    f1->addRow(adres);
    f1->addRow(QString(), CheckBoxAktywny);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));

    // These create the phone, e-mail, web, note and bank edits that the bindings below refer to.
    DodajZakladkeKontaktu(zakladki);
    DodajZakladkiNotatkiIKont(zakladki);

    // Every tab's title in sight, the fields wide enough for their texts.
    zakladki->setMinimumWidth(std::max(440, zakladki->tabBar()->sizeHint().width() + 16));
    Pola->addWidget(zakladki);

    // Within "Podstawowe": the names, then the address.
    const QList<QWidget *> kolejnosc{EditImie, EditNazwisko, EditImie2, EditAdres, EditKodPocztowy, EditMiejscowosc};
    // Starting at 1 links each field to the one before it in kolejnosc.
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // As typed: blanks around a text are kept. The lengths are the columns'.
    using P = TPracownik;
    // Only the first name and the surname carry a message, and so only they are required.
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
    // Wyswietl comes after every binding; without that, unbound fields would not show the record.
    Wyswietl();
    // Editing starts on the first tab, in EditImie.
    zakladki->setCurrentIndex(0);
    EditImie->setFocus();
    // A fixed size, as laid out.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
