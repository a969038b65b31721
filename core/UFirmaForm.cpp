/*
 * Builds the "Firma własna" dialog. The basic tab holds two address sub-tabs, the shared contact
 * tab gains two contact persons, and the note and account tabs come from TKontrolkiKontaktu. It
 * then chains the Tab order over the basic fields and binds each control to a TFirma member with
 * its column length. Saving goes through the firm controller under a wait cursor, and it asks for
 * periods only when the kind is "0".
 */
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

TFirmaForm::TFirmaForm(TDataManager *ABaza, const TFirma *ARekord, const QString &ARodzajFirma, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARekord, parent), RodzajFirma(ARodzajFirma)
{
    setWindowTitle(QStringLiteral("Firma własna"));
    resize(643, 507);
    auto *zakladki = NowaKontrolka<QTabWidget>(this, "PageControlGlowny");

    // Podstawowe
    auto *podstawowe = new QWidget(zakladki);
    auto *f1 = new QFormLayout(podstawowe);
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywna"), podstawowe);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    CheckBoxAktywny->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    EditSkrot = NowaKontrolka<QLineEdit>(podstawowe, "EditSkrot");
    EditNazwa = NowaKontrolka<QLineEdit>(podstawowe, "EditNazwa");
    auto *adresy = new QGroupBox(QStringLiteral("Dane adresowe"), podstawowe);
    auto *adresyUklad = new QVBoxLayout(adresy);
    auto *zakladkiAdresu = NowaKontrolka<QTabWidget>(adresy, "PageControlAdres");
    auto *adres = new QWidget(zakladkiAdresu);
    // Sets EditAdres, EditKodPocztowy and EditMiejscowosc; the Tab order and the bindings below
    // use them, so this must run first. The "Koresp" call below fills the correspondence trio in
    // the same way.
    DodajPolaAdresu(adres, QString(), EditAdres, EditKodPocztowy, EditMiejscowosc);
    auto *koresp = new QWidget(zakladkiAdresu);
    DodajPolaAdresu(koresp, "Koresp", EditAdresKoresp, EditKodPocztowyKoresp, EditMiejscowoscKoresp);
    zakladkiAdresu->addTab(adres, QStringLiteral("Adres"));
    zakladkiAdresu->addTab(koresp, QStringLiteral("Adres korespondencyjny"));
    adresyUklad->addWidget(zakladkiAdresu);
    EditNip = NowaKontrolka<QLineEdit>(podstawowe, "EditNip");
    EditPesel = NowaKontrolka<QLineEdit>(podstawowe, "EditPesel");
    EditRegon = NowaKontrolka<QLineEdit>(podstawowe, "EditRegon");
    f1->addRow(QString(), CheckBoxAktywny);
    f1->addRow(QStringLiteral("Skrót"), EditSkrot);
    f1->addRow(QStringLiteral("Nazwa"), EditNazwa);
    f1->addRow(adresy);
    f1->addRow(QStringLiteral("NIP"), EditNip);
    f1->addRow(QStringLiteral("Pesel"), EditPesel);
    f1->addRow(QStringLiteral("Regon"), EditRegon);
    zakladki->addTab(podstawowe, QStringLiteral("Podstawowe"));

    // Kontakt, inne: below the shared fields, the contact persons.
    QFormLayout *f2 = DodajZakladkeKontaktu(zakladki);
    auto *osoby = new QGroupBox(QStringLiteral("Osoby do kontaktu"), f2->parentWidget());
    auto *go = new QGridLayout(osoby);
    // Row 0 holds the headers, and rows 1 and 2 hold the first and second person.
    go->addWidget(new QLabel(QStringLiteral("Imie i nazwisko"), osoby), 0, 0);
    go->addWidget(new QLabel(QStringLiteral("Telefon"), osoby), 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Email"), osoby), 0, 2);
    EditImieNazwiskoOsoba1 = NowaKontrolka<QLineEdit>(osoby, "EditImieNazwiskoOsoba1");
    EditTelefonOsoba1 = NowaKontrolka<QLineEdit>(osoby, "EditTelefonOsoba1");
    EditEmailOsoba1 = NowaKontrolka<QLineEdit>(osoby, "EditEmailOsoba1");
    EditImieNazwiskoOsoba2 = NowaKontrolka<QLineEdit>(osoby, "EditImieNazwiskoOsoba2");
    EditTelefonOsoba2 = NowaKontrolka<QLineEdit>(osoby, "EditTelefonOsoba2");
    EditEmailOsoba2 = NowaKontrolka<QLineEdit>(osoby, "EditEmailOsoba2");
    go->addWidget(EditImieNazwiskoOsoba1, 1, 0);
    go->addWidget(EditTelefonOsoba1, 1, 1);
    go->addWidget(EditEmailOsoba1, 1, 2);
    go->addWidget(EditImieNazwiskoOsoba2, 2, 0);
    go->addWidget(EditTelefonOsoba2, 2, 1);
    go->addWidget(EditEmailOsoba2, 2, 2);
    f2->addRow(osoby);

    // This creates MemoNotatka and the bank and account edits that the bindings below use, so it
    // must come before them.
    DodajZakladkiNotatkiIKont(zakladki);
    Pola->addWidget(zakladki);

    // Within "Podstawowe": short name, name, the addresses, NIP, REGON, PESEL.
    const QList<QWidget *> kolejnosc{EditSkrot, EditNazwa, zakladkiAdresu, EditAdres, EditKodPocztowy,
                                     EditMiejscowosc, EditAdresKoresp, EditKodPocztowyKoresp, EditMiejscowoscKoresp,
                                     EditNip, EditRegon, EditPesel};
    // Each step chains a widget to the one before it: the 12 widgets give 11 setTabOrder calls.
    // Here REGON precedes PESEL, though the rows show PESEL first.
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // As typed: blanks around a text are kept.
    using F = TFirma;
    // Each number is the most characters the field takes, matching its column (Skrót 40, Nazwa
    // 250). Skrót and Nazwa carry a message that the field must be given. Members bound nowhere
    // here, such as KrajId or Grupa, are not touched by the dialog.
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
    // Runs only after every binding exists, so each bound control receives its record's value.
    Wyswietl();
    EditSkrot->setFocus();
}

void TFirmaForm::ZapiszRekord(TFirma &AFirma)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor); // a new own firm's periods take a moment
    try {
        // Only the exact text "0" asks for periods; any other kind, such as "1", saves the firm
        // alone.
        m_kontroler.Zapisz(m_baza, AFirma, RodzajFirma == QStringLiteral("0"));
    } catch (...) {
        // The cursor is restored before rethrowing; otherwise a failed save would leave the wait
        // cursor on.
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}
