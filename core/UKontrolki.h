#pragma once

#include <QString>

class QComboBox;
class QFormLayout;
class QPushButton;
class TListaTekstow;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

// A control of the type W on ARodzic, named ANazwa (the name its dialog's
// tests and saved layouts know it by).
template<class W>
W *NowaKontrolka(QWidget *ARodzic, const QString &ANazwa)
{
    auto *w = new W(ARodzic);
    w->setObjectName(ANazwa);
    return w;
}

// Replaces the items of the combo box by those of the list, each carrying
// its key; APrzytnij trims their texts. No reaction runs.
void WypelnijCombo(QComboBox *ACombo, const TListaTekstow &ALista, bool APrzytnij);
// Chooses the item with key AKlucz (no item when none has it). No reaction runs.
void WybierzKlucz(QComboBox *ACombo, int AKlucz);
// The "..." button beside a combo box that opens a picker, named ANazwa.
QPushButton *PrzyciskWyboru(QWidget *ARodzic, const char *ANazwa);

// The rows "Adres", "Kod Pocztowy" and "Miejscowość" in a form layout of
// their own on ARodzic. The fields are named EditAdres, EditKodPocztowy and
// EditMiejscowosc followed by APrzyrostek.
void DodajPolaAdresu(QWidget *ARodzic, const QString &APrzyrostek, QLineEdit *&AAdres, QLineEdit *&AKodPocztowy,
                     QLineEdit *&AMiejscowosc);

// The contact, note and bank-account fields the dialogs of a firm and of an
// employee both have, and the tabs that hold them. A dialog adds its first
// tab, then "Kontakt, inne", then "Notatka" and "Konta bankowe"; that sets
// the fields.
class TKontrolkiKontaktu
{
public:
    QLineEdit *EditTelefon1;
    QLineEdit *EditTelefon2;
    QLineEdit *EditEmail;
    QLineEdit *EditWww;
    QLineEdit *EditProfilFb;
    QPlainTextEdit *MemoNotatka;
    QLineEdit *EditBank1;
    QLineEdit *EditKonto1;
    QLineEdit *EditBank2;
    QLineEdit *EditKonto2;

protected:
    // The tab "Kontakt, inne": the phones, the e-mail, the web page and the
    // Facebook profile. Returns its form layout, for rows a dialog adds below.
    QFormLayout *DodajZakladkeKontaktu(QTabWidget *AZakladki);
    // The tabs "Notatka" (the note filling it) and "Konta bankowe" (two
    // accounts, a bank and a number each).
    void DodajZakladkiNotatkiIKont(QTabWidget *AZakladki);
};
