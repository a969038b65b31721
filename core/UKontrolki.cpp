/*
 * Builds the form controls that several dialogs share. It fills a combo box with keyed items and
 * selects one by key without firing the combo's signals, and makes the "..." picker button. It
 * lays out the address rows and the contact, note and bank-account tabs of TKontrolkiKontaktu.
 * Each control is created with a Qt parent, so it is deleted with that widget, and its pointer is
 * handed back through a reference argument or a field of the class.
 */
#include "core/UKontrolki.h"

#include "core/UListaTekstow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

void WypelnijCombo(QComboBox *ACombo, const TListaTekstow &ALista, bool APrzytnij)
{
    // The blocker silences the combo until the function returns, so clear() and addItem() emit no
    // index-change signals.
    const QSignalBlocker blokada(ACombo);
    ACombo->clear();
    // Each item keeps e.Id as its user data; WybierzKlucz later finds the item through that value.
    for (const TElementListy &e : ALista)
        ACombo->addItem(APrzytnij ? e.Tekst.trimmed() : e.Tekst, e.Id);
}

void WybierzKlucz(QComboBox *ACombo, int AKlucz)
{
    const QSignalBlocker blokada(ACombo);
    // findData answers -1 when no item holds the key, and setCurrentIndex(-1) leaves the combo
    // with no current item.
    ACombo->setCurrentIndex(ACombo->findData(AKlucz));
}

QPushButton *PrzyciskWyboru(QWidget *ARodzic, const char *ANazwa)
{
    auto *b = new QPushButton(QStringLiteral("..."), ARodzic);
    b->setObjectName(QString::fromLatin1(ANazwa));
    // Not auto-default, so pressing Enter in the dialog does not click the picker.
    b->setAutoDefault(false);
    // The fixed width is the text width of "..." plus 24 pixels of margin, so the layout never
    // stretches the button.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    return b;
}

void DodajPolaAdresu(QWidget *ARodzic, const QString &APrzyrostek, QLineEdit *&AAdres, QLineEdit *&AKodPocztowy,
                     QLineEdit *&AMiejscowosc)
{
    // The layout is installed on ARodzic itself, so these three rows are the whole of ARodzic's
    // layout.
    auto *uklad = new QFormLayout(ARodzic);
    // The suffix keeps names distinct when a dialog has two address blocks: APrzyrostek "2" gives
    // EditAdres2, EditKodPocztowy2 and EditMiejscowosc2.
    AAdres = NowaKontrolka<QLineEdit>(ARodzic, QStringLiteral("EditAdres") + APrzyrostek);
    AKodPocztowy = NowaKontrolka<QLineEdit>(ARodzic, QStringLiteral("EditKodPocztowy") + APrzyrostek);
    AMiejscowosc = NowaKontrolka<QLineEdit>(ARodzic, QStringLiteral("EditMiejscowosc") + APrzyrostek);
    uklad->addRow(QStringLiteral("Adres"), AAdres);
    uklad->addRow(QStringLiteral("Kod Pocztowy"), AKodPocztowy);
    uklad->addRow(QStringLiteral("Miejscowość"), AMiejscowosc);
}

QFormLayout *TKontrolkiKontaktu::DodajZakladkeKontaktu(QTabWidget *AZakladki)
{
    auto *kontakt = new QWidget(AZakladki);
    auto *uklad = new QFormLayout(kontakt);
    EditTelefon1 = NowaKontrolka<QLineEdit>(kontakt, "EditTelefon1");
    EditTelefon2 = NowaKontrolka<QLineEdit>(kontakt, "EditTelefon2");
    EditEmail = NowaKontrolka<QLineEdit>(kontakt, "EditEmail");
    EditWww = NowaKontrolka<QLineEdit>(kontakt, "EditWww");
    EditProfilFb = NowaKontrolka<QLineEdit>(kontakt, "EditProfilFb");
    uklad->addRow(QStringLiteral("Telefon komórkowy"), EditTelefon1);
    uklad->addRow(QStringLiteral("Telefon"), EditTelefon2);
    uklad->addRow(QStringLiteral("Email"), EditEmail);
    uklad->addRow(QStringLiteral("Strona WWW"), EditWww);
    uklad->addRow(QStringLiteral("Facebook"), EditProfilFb);
    AZakladki->addTab(kontakt, QStringLiteral("Kontakt, inne"));
    return uklad;
}

void TKontrolkiKontaktu::DodajZakladkiNotatkiIKont(QTabWidget *AZakladki)
{
    auto *notatka = new QWidget(AZakladki);
    auto *un = new QVBoxLayout(notatka);
    MemoNotatka = NowaKontrolka<QPlainTextEdit>(notatka, "MemoNotatka");
    un->addWidget(MemoNotatka);

    auto *konta = new QWidget(AZakladki);
    auto *uk = new QVBoxLayout(konta);
    // Account ANr: its bank and its number (the two accounts spell the number's caption differently).
    const auto konto = [konta, uk](int ANr, const QString &ANrRachunku, QLineEdit *&ABank, QLineEdit *&AKonto) {
        // For example, ANr 2 makes the group "Konto 2" and the fields EditBank2 and EditKonto2;
        // the references write them into the class's fields.
        auto *grupa = new QGroupBox(QStringLiteral("Konto %1").arg(ANr), konta);
        auto *uklad = new QFormLayout(grupa);
        ABank = NowaKontrolka<QLineEdit>(grupa, QStringLiteral("EditBank%1").arg(ANr));
        AKonto = NowaKontrolka<QLineEdit>(grupa, QStringLiteral("EditKonto%1").arg(ANr));
        uklad->addRow(QStringLiteral("Bank"), ABank);
        uklad->addRow(ANrRachunku, AKonto);
        uk->addWidget(grupa);
    };
    konto(1, QStringLiteral("Nr rachunku"), EditBank1, EditKonto1);
    konto(2, QStringLiteral("Nr. rachunku"), EditBank2, EditKonto2);
    // The stretch keeps both account groups at the top of the tab.
    uk->addStretch();

    // The two tabs follow any tabs already added, the note first.
    AZakladki->addTab(notatka, QStringLiteral("Notatka"));
    AZakladki->addTab(konta, QStringLiteral("Konta bankowe"));
}
