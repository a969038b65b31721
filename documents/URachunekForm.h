#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UOkresModel.h"
#include "core/UStawkaVatModel.h"
#include "documents/URachunekHelper.h"
#include "documents/URachunekKontroler.h"
#include "mileage/USamochodModel.h"

#include <QList>
#include <array>
#include <utility>

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class WholeNumberEdit;

// The dialog of one vehicle bill ("Rachunek"). It lists the working firm's
// active periods, contractors, vehicles and employees and every VAT rate,
// and works the bill's amounts out as an invoice does (TRachunekHelper)
// from the price the user typed last:
//
//   net price typed     → road "Netto":  net = q × c, VAT = net × r, gross = net + VAT
//   gross price typed   → road "Brutto": gross = q × c, VAT = gross × r / (1 + r), net = gross − VAT
//   quantity, VAT rate or "Licz ceny od:" changed → the same in the road in force
//   VAT or gross amount typed → net = gross − VAT (the invoice's own figures)
//   any of these, the share → "Do odliczenia": VAT = VAT × share, PIT = gross − that
//
// Unit prices are held with four decimals and shown with two; a price
// worked out from the other is kept as worked out. Only the user's own
// changes run these; keys that change no value, and read-only fields,
// run nothing.
//
// A new bill is dated today, in the date's period, at the rate named
// "23%"; choosing its vehicle proposes the driver, the odometer (the
// highest reading of the vehicle's trips) and the vehicle's deductible share
// for fuel or for other costs, as "Paliwo" says; ticking or clearing
// "Paliwo" loads the other share. A stored bill shows exactly as stored: its
// amounts, its share, its rate by the name and value stored with it (also
// when the rate was changed or deleted since) and its period (also when no
// longer active); nothing is worked out again until the user changes a
// field that drives the amounts, so saving it unchanged writes it back as
// it was (a stored VAT or gross amount beyond the range below shows no net
// amount and no deduction, as one typed).
//
// The amount fields take a number only. A quantity, price, VAT or gross
// amount beyond TRachunekHelper::MaksKwota, or one that makes an amount leave
// that range, interrupts no typing: the figures worked out from it are
// cleared, the field keeps what was typed and is framed in red, and the save
// refuses the bill.
// Saving refuses without a vehicle, a bill number, a period, a VAT rate,
// with a share above 100 %, with a quantity, price or amount beyond
// TRachunekHelper::MaksKwota or an odometer beyond MaksStanLicznika, and asks
// when the driver is missing, the period does not match the date, the
// quantity or the price is negative (a correction) or the bill amounts to
// zero. An update writes only a row still as it was loaded; otherwise the
// user is told another station changed or deleted it and the dialog stays
// open.
class TRachunekForm : public TEdycjaRejestruForm<TRachunekKontroler>
{
    Q_OBJECT
public:
    // ARachunek: the bill to edit; none records a new one.
    TRachunekForm(TDataManager *ABaza, const TRachunek *ARachunek, QWidget *parent = nullptr);

    // The bill as last saved (with its new key after an insert).
    const TRachunek &Rachunek() const { return Rekord(); }

    QTabWidget *PageControlGlowny = nullptr;
    QDateEdit *DateTimePickerDataRachunku = nullptr;
    QComboBox *ComboBoxOkres = nullptr;
    QComboBox *ComboBoxFirma = nullptr;
    QPushButton *ButtonPokazKontrahenta = nullptr;
    QComboBox *ComboBoxPojazd = nullptr;
    QPushButton *ButtonPokazPojazdy = nullptr;
    QComboBox *ComboBoxPracownik = nullptr;
    QPushButton *ButtonPokazOsoby = nullptr;
    QLineEdit *EditNumerRachunku = nullptr;
    QLineEdit *EditOpisRachunku = nullptr;
    QCheckBox *CheckBoxPaliwo = nullptr;
    WholeNumberEdit *EditStanLicznika = nullptr;
    MoneyEdit *EditIlosc = nullptr;
    MoneyEdit *EditCenaBrutto = nullptr;
    MoneyEdit *EditCenaNetto = nullptr;
    QComboBox *ComboBoxStawkaVAT = nullptr;
    QGroupBox *GroupBoxWartosci = nullptr;
    MoneyEdit *EditWartoscNetto = nullptr;
    MoneyEdit *EditWartoscVat = nullptr;
    MoneyEdit *EditWartoscBrutto = nullptr;
    QComboBox *ComboBoxLiczNettoBrutto = nullptr;
    WholeNumberEdit *EditProcentOdliczenia = nullptr;
    QGroupBox *GroupBoxDoOdliczenia = nullptr;
    MoneyEdit *EditDoOdliczeniaVat = nullptr;
    MoneyEdit *EditDoOdliczeniaPit = nullptr;

    // What the dialog lists (the combo boxes' items in the same order).
    QList<TSamochod> ListaSamochodow; // "Nie wybrano" vehicle (key 0) first
    QList<TOkres> ListaOkresow;
    QList<TStawkaVat> ListaStawekVat;

    // The roads of "Licz ceny od:".
    enum : int { OdNetto = 0, OdBrutto = 1 };

    static constexpr int DlugoscTekstu = 100; // number and description columns
    static inline const QString StawkaDomyslna = QStringLiteral("23%");

    static inline const QString KomunikatPojazd = QStringLiteral("Pojazd musi być wybrany");
    static inline const QString KomunikatNumer = QStringLiteral("Numer rachunku musi być podany");
    static inline const QString KomunikatPracownik = QStringLiteral("Osoba kierująca powinna być podana");
    static inline const QString KomunikatOkres = QStringLiteral("Okres nie odpowiada wybranej dacie");
    static inline const QString KomunikatZero = QStringLiteral("Wartość rachunku wynosi zero");
    static inline const QString KomunikatUjemnaIlosc = QStringLiteral("Ilość jest ujemna");
    static inline const QString KomunikatUjemnaCena = QStringLiteral("Cena jest ujemna");
    // %1: the fields beyond the bounds, by their captions. A message box
    // wraps the text at blanks: the figures have non-breaking ones, so that
    // each stays whole on its line (a minus sign keeps to its digits).
    static inline const QString KomunikatZakresKwot = QStringLiteral(
        "Ilość, ceny i wartości rachunku muszą mieścić się w granicach od -999\u00A0999\u00A0999,99 do "
        "999\u00A0999\u00A0999,99 - sprawdź: %1");
    static inline const QString KomunikatZakresLicznika =
        QStringLiteral("Stan licznika nie może przekraczać 99\u00A0999\u00A0999");
    static inline const QString KomunikatBrakOkresu =
        QStringLiteral("Nie wybrano okresu rozliczeniowego - wybierz okres, do którego należy rachunek.");
    static inline const QString KomunikatBrakStawki =
        QStringLiteral("Nie wybrano stawki VAT - wybierz stawkę VAT rachunku.");

    // The reactions (run by the user's changes).
    void ActionUstawOkresExecute();            // date → period
    void ActionDajOsobeKierujacaExecute();     // vehicle → driver, odometer, share (a new bill)
    void ActionUstawStawkeOdliczeniaExecute(); // "Paliwo" and vehicle → share (a new bill)
    void ActionObliczOdliczeniaExecute();      // amounts, share → "Do odliczenia"
    // quantity, price, rate → amounts, in the road in force. AZmienione: the
    // quantity or price field the user changed; none for a rate or a road.
    void ActionObliczWartosciExecute(MoneyEdit *AZmienione = nullptr);

    void ButtonPokazKontrahentaClick();
    void ButtonPokazPojazdyClick();
    void ButtonPokazOsobyClick();

protected:
    void PrzepiszWlasne(TRachunek &ARachunek) override;

private:
    void ZbudujOkno();
    void WczytajSamochody();
    void WczytajPracownikow();
    void WczytajKontrahentow();
    void WczytajOkresy();
    void WczytajStawki();
    void PokazRachunek();
    // The amount fields with the figures they show, quantity first.
    std::array<std::pair<MoneyEdit *, Money>, 6> PolaKwot() const;
    void PokazKwoty();
    // The net amount from the VAT and gross amounts held. AZrodlo: the field
    // framed when the net amount alone leaves the range.
    void ObliczNetto(MoneyEdit *AZrodlo);
    void OznaczZakres();
    bool Nowy() const { return m_rekord.Id == 0; }
    const TStawkaVat *WybranaStawka() const;
    const TSamochod *WybranySamochod() const;

    // The user's changes.
    void IloscZmieniona(Money AIlosc);
    void CenaZmieniona(int ADroga, Money ACena);
    void StawkaWybrana();
    void DrogaWybrana(int ADroga);
    void PojazdWybrany();
    void KwotaZmieniona(MoneyEdit *AZmieniona);
    void ProcentZmieniony(qint64 AProcent);
    void PaliwoZmienione();

    // The bill's figures as held: the fields show them (unit prices rounded
    // to two decimals), the save stores them.
    Money m_ilosc;
    TKwotyRachunku m_kwoty;
    int m_droga = OdNetto;
    Money m_udzial;                 // deductible share of the VAT
    bool m_udzialPozaZakresem = false; // a percentage above 100 typed
    bool m_kwotyBledne = false;     // the amounts worked out last are beyond the range
    bool m_kwotyPominiete = false;  // ... or what they come from was: none is held or shown
    MoneyEdit *m_poleBledu = nullptr; // the field whose change made the amounts leave the range
    int m_stawkaId = -1;            // the rate the amounts were worked out with
    Money m_stawkaWartosc;
    int m_pojazdId = -1;            // the vehicle last chosen
};
