/*
 * The dialog of one bill. The constructor builds the form, loads the vehicle, driver, contractor,
 * period and VAT-rate lists, shows the bill, and only then connects the user-only signals. The
 * figures live in m_ilosc, m_kwoty and m_udzial, not in the fields. A changed quantity, price,
 * rate or price basis recomputes every amount from the price on the chosen basis (net or gross). A
 * typed VAT or gross amount recomputes only the net amount. The flags m_kwotyBledne,
 * m_kwotyPominiete and m_udzialPozaZakresem blank figures that cannot be shown and make the save's
 * checks refuse the bill. PrzepiszWlasne copies the held values into the record.
 */
#include "documents/URachunekForm.h"

#include "core/UGlobalnyHelper.h"
#include "core/UKontrolki.h"
#include "core/UStawkaVatKontroler.h"
#include "documents/UKontrahenciForm.h"
#include "documents/UKontrahentKontroler.h"
#include "mileage/UKilometrowkaKontroler.h"
#include "mileage/UWyborPojazduHelper.h"

#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/ParentOwned.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

using Wybor = TWyborPojazduHelper;

// Sets a money field with its signals blocked, so showing a computed figure never looks like a
// user edit and never runs a reaction again.
void ustaw(MoneyEdit *AEdit, Money AWartosc)
{
    const QSignalBlocker blokada(AEdit);
    AEdit->setValue(AWartosc);
}

// The whole number a numeric field shows for an amount.
qint64 calkowite(Money AKwota)
{
    // Rounds half away from zero to whole units, then divides the raw value by Money::One. For
    // example, 1234.50 becomes 1235 and -0.50 becomes -1.
    return AKwota.round(0, Money::Rounding::HalfAwayFromZero).raw() / Money::One;
}

// The fields the bill's figures are typed into and read from stand out in
// red, a red that reads on the light and on the dark looks.
void naCzerwono(QWidget *APole)
{
    QPalette p = APole->palette();
    // A base colour with lightness under 128 counts as a dark look and gets the lighter red.
    const bool ciemny = p.color(QPalette::Base).lightness() < 128;
    p.setColor(QPalette::Text, ciemny ? QColor(255, 110, 110) : QColor(192, 0, 0));
    APole->setPalette(p);
}

} // namespace

TRachunekForm::TRachunekForm(TDataManager *ABaza, const TRachunek *ARachunek, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, ARachunek, parent)
{
    // A new bill starts dated today at midnight; a stored bill keeps its own date.
    if (!ARachunek)
        m_rekord.DataRachunku = QDateTime(TGlobalnyHelper::Dzis(), QTime(0, 0));
    ZbudujOkno();

    WczytajSamochody();
    WczytajPracownikow();
    WczytajKontrahentow();
    WczytajOkresy();
    WczytajStawki();

    // Runs before any connection below exists, so filling the fields triggers no reaction.
    PokazRachunek();

    // Only the user's own changes run the reactions: the signals below are
    // the user-only ones, and what the dialog sets itself it sets under a
    // blocker or before these connections.
    auto reakcja = [this](auto AReakcja) {
        // Turns a member function into a slot that calls it through Bezpiecznie(this, ...), the
        // same wrapping the lambdas below use for reactions that take an argument.
        return [this, AReakcja] { Bezpiecznie(this, [this, AReakcja] { (this->*AReakcja)(); }); };
    };
    connect(DateTimePickerDataRachunku, &QDateEdit::dateChanged, this, reakcja(&TRachunekForm::ActionUstawOkresExecute));
    connect(ComboBoxPojazd, &QComboBox::activated, this, reakcja(&TRachunekForm::PojazdWybrany));
    connect(CheckBoxPaliwo, &QCheckBox::clicked, this, reakcja(&TRachunekForm::PaliwoZmienione));
    // The value carried by the signal becomes m_ilosc; the field is not read back.
    connect(EditIlosc, &MoneyEdit::valueEdited, this, [this](Money q) { Bezpiecznie(this, [&] { IloscZmieniona(q); }); });
    connect(EditCenaNetto, &MoneyEdit::valueEdited, this,
            [this](Money c) { Bezpiecznie(this, [&] { CenaZmieniona(OdNetto, c); }); });
    connect(EditCenaBrutto, &MoneyEdit::valueEdited, this,
            [this](Money c) { Bezpiecznie(this, [&] { CenaZmieniona(OdBrutto, c); }); });
    connect(ComboBoxStawkaVAT, &QComboBox::activated, this, reakcja(&TRachunekForm::StawkaWybrana));
    connect(ComboBoxLiczNettoBrutto, &QComboBox::activated, this,
            [this](int i) { Bezpiecznie(this, [&] { DrogaWybrana(i); }); });
    // VAT and gross share one reaction that is told which field changed, so the out-of-range mark
    // can land on that field.
    for (MoneyEdit *pole : {EditWartoscVat, EditWartoscBrutto})
        connect(pole, &MoneyEdit::valueEdited, this,
                [this, pole] { Bezpiecznie(this, [&] { KwotaZmieniona(pole); }); });
    connect(EditProcentOdliczenia, &WholeNumberEdit::valueEdited, this,
            [this](qint64 p) { Bezpiecznie(this, [&] { ProcentZmieniony(p); }); });
    connect(ButtonPokazKontrahenta, &QPushButton::clicked, this, reakcja(&TRachunekForm::ButtonPokazKontrahentaClick));
    connect(ButtonPokazPojazdy, &QPushButton::clicked, this, reakcja(&TRachunekForm::ButtonPokazPojazdyClick));
    connect(ButtonPokazOsoby, &QPushButton::clicked, this, reakcja(&TRachunekForm::ButtonPokazOsobyClick));

    ComboBoxFirma->setFocus();
}

void TRachunekForm::ZbudujOkno()
{
    setWindowTitle(QStringLiteral("Rachunek"));
    setFixedSize(581, 566);

    PageControlGlowny = NowaKontrolka<QTabWidget>(this, "PageControlGlowny");
    auto *strona = new QWidget(PageControlGlowny);
    auto *g = new QGridLayout(strona);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The caption is created on the field's own parent and made its buddy, so the caption's
    // shortcut moves focus to the field.
    auto etykieta = [](const QString &ATekst, QWidget *APole) {
        auto *l = new QLabel(ATekst, APole->parentWidget());
        l->setBuddy(APole);
        return l;
    };
    auto lista = [strona](const char *ANazwa, int ADlugosc = 20) {
        auto *c = NowaKontrolka<QComboBox>(strona, ANazwa);
        c->setMinimumContentsLength(ADlugosc);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    // Every money field shows two decimals, rounds half away from zero, and shows zero as an empty
    // field. A blanked amount therefore reads as empty, not as 0,00.
    auto kwota = [](QWidget *ARodzic, const char *ANazwa) {
        auto *e = NowaKontrolka<MoneyEdit>(ARodzic, ANazwa);
        e->setDecimals(2);
        e->setRounding(Money::Rounding::HalfAwayFromZero);
        e->setZeroDisplay(MoneyEdit::ZeroDisplay::Empty);
        return e;
    };
    auto wynik = [&kwota](QWidget *ARodzic, const char *ANazwa) {
        MoneyEdit *e = kwota(ARodzic, ANazwa);
        e->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        return e;
    };

    DateTimePickerDataRachunku = NowaKontrolka<QDateEdit>(strona, "DateTimePickerDataRachunku");
    ComboBoxOkres = lista("ComboBoxOkres", 14);
    ComboBoxFirma = lista("ComboBoxFirma");
    ButtonPokazKontrahenta = PrzyciskWyboru(strona, "ButtonPokazKontrahenta");
    ComboBoxPojazd = lista("ComboBoxPojazd");
    ButtonPokazPojazdy = PrzyciskWyboru(strona, "ButtonPokazPojazdy");
    ComboBoxPracownik = lista("ComboBoxPracownik");
    ButtonPokazOsoby = PrzyciskWyboru(strona, "ButtonPokazOsoby");
    EditNumerRachunku = NowaKontrolka<QLineEdit>(strona, "EditNumerRachunku");
    EditOpisRachunku = NowaKontrolka<QLineEdit>(strona, "EditOpisRachunku");
    CheckBoxPaliwo = new QCheckBox(QStringLiteral("Paliwo"), strona);
    CheckBoxPaliwo->setObjectName(QStringLiteral("CheckBoxPaliwo"));
    EditStanLicznika = NowaKontrolka<WholeNumberEdit>(strona, "EditStanLicznika");
    EditIlosc = kwota(strona, "EditIlosc");
    EditCenaBrutto = kwota(strona, "EditCenaBrutto");
    EditCenaNetto = kwota(strona, "EditCenaNetto");
    ComboBoxStawkaVAT = lista("ComboBoxStawkaVAT", 8);
    ComboBoxLiczNettoBrutto = lista("ComboBoxLiczNettoBrutto", 8);
    ComboBoxLiczNettoBrutto->addItems({QStringLiteral("Netto"), QStringLiteral("Brutto")});
    EditProcentOdliczenia = NowaKontrolka<WholeNumberEdit>(strona, "EditProcentOdliczenia");

    GroupBoxWartosci = new QGroupBox(QStringLiteral("Wartosci"), strona);
    GroupBoxWartosci->setObjectName(QStringLiteral("GroupBoxWartosci"));
    EditWartoscNetto = wynik(GroupBoxWartosci, "EditWartoscNetto");
    // Always gross − VAT: never typed, never stored.
    EditWartoscNetto->setReadOnly(true);
    EditWartoscVat = wynik(GroupBoxWartosci, "EditWartoscVat");
    EditWartoscBrutto = wynik(GroupBoxWartosci, "EditWartoscBrutto");
    // A group's fields in a row, each under its caption.
    auto wiersz = [&etykieta](QGroupBox *AGrupa, const QList<std::pair<QString, QWidget *>> &APola) {
        auto *u = new QGridLayout(AGrupa);
        // Captions go in the first grid row and fields in the second, one column per field.
        for (int k = 0; k < APola.size(); ++k)
            u->addWidget(etykieta(APola[k].first, APola[k].second), 0, k);
        for (int k = 0; k < APola.size(); ++k)
            u->addWidget(APola[k].second, 1, k);
    };
    wiersz(GroupBoxWartosci, {{QStringLiteral("Wartość netto"), EditWartoscNetto},
                              {QStringLiteral("Wartość VAT"), EditWartoscVat},
                              {QStringLiteral("Wartość brutto"), EditWartoscBrutto}});

    GroupBoxDoOdliczenia = new QGroupBox(QStringLiteral("Do odliczenia"), strona);
    GroupBoxDoOdliczenia->setObjectName(QStringLiteral("GroupBoxDoOdliczenia"));
    EditDoOdliczeniaVat = wynik(GroupBoxDoOdliczenia, "EditDoOdliczeniaVat");
    EditDoOdliczeniaPit = wynik(GroupBoxDoOdliczenia, "EditDoOdliczeniaPit");
    for (MoneyEdit *e : {EditDoOdliczeniaVat, EditDoOdliczeniaPit})
        e->setReadOnly(true);
    // The share beside what it gives.
    wiersz(GroupBoxDoOdliczenia, {{QStringLiteral("Procent odliczenia VAT"), EditProcentOdliczenia},
                                  {QStringLiteral("VAT"), EditDoOdliczeniaVat},
                                  {QStringLiteral("PIT"), EditDoOdliczeniaPit}});

    for (QWidget *w : std::initializer_list<QWidget *>{EditIlosc, EditCenaBrutto, EditCenaNetto, EditWartoscVat,
                                                       EditDoOdliczeniaVat, EditDoOdliczeniaPit})
        naCzerwono(w);
    // Wide enough for the largest figures a bill takes.
    const QString najwieksza = (-TRachunekHelper::MaksKwota).toDisplayString(2, true);
    for (MoneyEdit *e : {EditIlosc, EditCenaBrutto, EditCenaNetto, EditWartoscNetto, EditWartoscVat,
                         EditWartoscBrutto, EditDoOdliczeniaVat, EditDoOdliczeniaPit})
        e->setWidestText(najwieksza);
    EditStanLicznika->setWidestText(WholeNumberEdit::format(-TRachunekHelper::MaksStanLicznika));
    // Digit count is the decimal length of MaksStanLicznika; a maximum of 999999, for example,
    // would allow six digits.
    EditStanLicznika->setMaxDigits(QString::number(TRachunekHelper::MaksStanLicznika).size());
    EditProcentOdliczenia->setWidestText(QStringLiteral("100"));

    int w = 0;
    g->addWidget(etykieta(QStringLiteral("Data rachunku"), DateTimePickerDataRachunku), w, 0);
    g->addWidget(DateTimePickerDataRachunku, w, 1);
    g->addWidget(etykieta(QStringLiteral("Okres"), ComboBoxOkres), w, 2, Qt::AlignRight);
    g->addWidget(ComboBoxOkres, w, 3, 1, 2);
    ++w;
    // Each picker row uses the same layout: caption in column 0, combo spanning columns 1 to 3,
    // button in column 4.
    const std::pair<QString, std::pair<QComboBox *, QPushButton *>> wybory[] = {
        {QStringLiteral("Kontrahent"), {ComboBoxFirma, ButtonPokazKontrahenta}},
        {QStringLiteral("Pojazd"), {ComboBoxPojazd, ButtonPokazPojazdy}},
        {QStringLiteral("Osoba kierująca"), {ComboBoxPracownik, ButtonPokazOsoby}},
    };
    for (const auto &[podpis, pola] : wybory) {
        g->addWidget(etykieta(podpis, pola.first), w, 0);
        g->addWidget(pola.first, w, 1, 1, 3);
        g->addWidget(pola.second, w, 4);
        ++w;
    }
    g->addWidget(etykieta(QStringLiteral("Nr. Rachunku"), EditNumerRachunku), w, 0);
    g->addWidget(EditNumerRachunku, w, 1, 1, 4);
    ++w;
    g->addWidget(etykieta(QStringLiteral("Opis rachunku"), EditOpisRachunku), w, 0);
    g->addWidget(EditOpisRachunku, w, 1, 1, 4);
    ++w;
    g->addWidget(CheckBoxPaliwo, w, 1);
    g->addWidget(etykieta(QStringLiteral("Stan licznika"), EditStanLicznika), w, 2, Qt::AlignRight);
    g->addWidget(EditStanLicznika, w, 3, 1, 2);
    ++w;
    g->addWidget(etykieta(QStringLiteral("Ilość"), EditIlosc), w, 0);
    g->addWidget(EditIlosc, w, 1);
    g->addWidget(etykieta(QStringLiteral("Licz ceny od:"), ComboBoxLiczNettoBrutto), w, 2, Qt::AlignRight);
    g->addWidget(ComboBoxLiczNettoBrutto, w, 3, 1, 2);
    ++w;
    g->addWidget(etykieta(QStringLiteral("Cena brutto"), EditCenaBrutto), w, 0);
    g->addWidget(EditCenaBrutto, w, 1);
    g->addWidget(etykieta(QStringLiteral("St. VAT"), ComboBoxStawkaVAT), w, 2, Qt::AlignRight);
    g->addWidget(ComboBoxStawkaVAT, w, 3, 1, 2);
    ++w;
    g->addWidget(etykieta(QStringLiteral("Cena netto"), EditCenaNetto), w, 0);
    g->addWidget(EditCenaNetto, w, 1);
    ++w;
    g->addWidget(GroupBoxWartosci, w, 0, 1, 5);
    ++w;
    g->addWidget(GroupBoxDoOdliczenia, w, 0, 1, 5);
    // The stretch row under the last group keeps all rows pressed to the top of the page.
    g->setRowStretch(w + 1, 1);
    PageControlGlowny->addTab(strona, QStringLiteral("Podstawowe"));
    Pola->addWidget(PageControlGlowny);

    const QList<QWidget *> kolejnosc{DateTimePickerDataRachunku, ComboBoxOkres, ComboBoxFirma, ButtonPokazKontrahenta,
                                     ComboBoxPojazd, ButtonPokazPojazdy, ComboBoxPracownik, ButtonPokazOsoby,
                                     EditNumerRachunku, EditOpisRachunku, CheckBoxPaliwo, EditStanLicznika,
                                     EditIlosc, EditCenaBrutto, EditCenaNetto, ComboBoxStawkaVAT,
                                     ComboBoxLiczNettoBrutto, EditProcentOdliczenia, ButtonZapisz, ButtonWyjdz};
    // Links each widget to the next in kolejnosc, so that list is the tab order, ending with the
    // save and exit buttons.
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // The checks in the order the messages are listed.
    using R = TRachunek;
    // Each binding ties a field to a record member. A Kontrola lambda gets a callback taking a
    // message and a flag. As the negative-quantity check shows, false marks a message the user may
    // confirm, and true one that stops the save.
    PolaRekordu.Data(DateTimePickerDataRachunku, &R::DataRachunku)
        .Wybor(ComboBoxPojazd, &R::PojazdId, {KomunikatPojazd})
        .Tekst(EditNumerRachunku, &R::NumerRachunku, DlugoscTekstu, {KomunikatNumer})
        .Wybor(ComboBoxPracownik, &R::PracownikId, {KomunikatPracownik, false})
        .Kontrola([this](const auto &AKomunikat) {
            // The period combo must hold a period that fits the bill date; the helper picks
            // between the no-period and wrong-period messages.
            Wybor::SprawdzOkres(ComboBoxOkres, ListaOkresow, DateTimePickerDataRachunku->date(), KomunikatBrakOkresu,
                            KomunikatOkres, AKomunikat);
        })
        .Kontrola([this](const auto &AKomunikat) {
            // A rate must be chosen; PrzepiszWlasne dereferences the chosen rate on the strength
            // of this check.
            if (!WybranaStawka())
                AKomunikat(KomunikatBrakStawki, true);
        })
        .Kontrola([this](const auto &AKomunikat) {
            if (m_udzialPozaZakresem)
                AKomunikat(TRachunekHelper::BladProcentuOdliczenia, true);
            if (m_kwotyBledne)
                AKomunikat(TRachunekHelper::BladKwoty, true);
            // The held values are checked, not the fields. Every figure beyond the range is named
            // in one joined message, such as "Ilość, Cena netto".
            const std::pair<QString, Money> kwoty[] = {
                {QStringLiteral("Ilość"), m_ilosc},
                {QStringLiteral("Cena netto"), m_kwoty.CenaNetto},
                {QStringLiteral("Cena brutto"), m_kwoty.CenaBrutto},
                {QStringLiteral("Wartość netto"), m_kwoty.WartoscNetto},
                {QStringLiteral("Wartość VAT"), m_kwoty.WartoscVat},
                {QStringLiteral("Wartość brutto"), m_kwoty.WartoscBrutto},
            };
            QStringList poza;
            for (const auto &[pole, kwota] : kwoty)
                if (!TRachunekHelper::KwotaWZakresie(kwota))
                    poza << pole;
            if (!poza.isEmpty())
                AKomunikat(KomunikatZakresKwot.arg(poza.join(QStringLiteral(", "))), true);
            // The odometer is read from its field, and the allowed range is symmetric: from
            // -MaksStanLicznika to +MaksStanLicznika.
            const qint64 licznik = EditStanLicznika->value();
            if (licznik < -TRachunekHelper::MaksStanLicznika || licznik > TRachunekHelper::MaksStanLicznika)
                AKomunikat(KomunikatZakresLicznika, true);
        })
        .Kontrola([this](const auto &AKomunikat) {
            // A correction may be negative; the user confirms it.
            if (m_ilosc.isNegative())
                AKomunikat(KomunikatUjemnaIlosc, false);
            if (m_kwoty.CenaNetto.isNegative() || m_kwoty.CenaBrutto.isNegative())
                AKomunikat(KomunikatUjemnaCena, false);
        })
        .Kontrola([this](const auto &AKomunikat) {
            // Amounts that were not worked out are not zero.
            if (m_kwoty.WartoscBrutto.isZero() && !m_kwotyPominiete)
                AKomunikat(KomunikatZero, false);
        })
        .Wybor(ComboBoxFirma, &R::KontrahentId)
        .Tekst(EditOpisRachunku, &R::OpisRachunku, DlugoscTekstu)
        .Znacznik(CheckBoxPaliwo, &R::Rodzaj)
        .Liczba(EditStanLicznika, &R::StanLicznika);
}

// --- lists ---

void TRachunekForm::WczytajSamochody()
{
    // Fills the combo and ListaSamochodow in the same order, which WybranySamochod relies on when
    // it indexes by the combo row.
    Wybor::WczytajPojazdy(m_baza, ComboBoxPojazd, &ListaSamochodow);
}

void TRachunekForm::WczytajPracownikow()
{
    Wybor::WczytajPracownikow(m_baza, ComboBoxPracownik);
}

void TRachunekForm::WczytajKontrahentow()
{
    TFiltrFirma filtr;
    filtr.Rodzaj = QStringLiteral("1");
    // Only contractors of kind 1 that belong to the working firm are listed.
    filtr.FirmaId = TekstIdFirmy();
    TListaTekstow pozycje;
    TKontrahentKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    WypelnijCombo(ComboBoxFirma, pozycje, true);
}

void TRachunekForm::WczytajOkresy()
{
    // A stored bill keeps its period also when it is no longer active.
    Wybor::WczytajOkresy(m_baza, ComboBoxOkres, ListaOkresow, Nowy() ? 0 : m_rekord.OkresId);
}

void TRachunekForm::WczytajStawki()
{
    TFiltrStawkaVat filtr;
    TStawkaVatKontroler kontroler;
    kontroler.PobierzListe(m_baza, &filtr, nullptr, &ListaStawekVat);
    // A stored bill keeps the rate stored with it: by that name and value,
    // also when the rate was changed or deleted since.
    if (!Nowy() && (m_rekord.StawkaVatId != 0 || !m_rekord.StawkaVatNazwa.isEmpty())) {
        TStawkaVat wlasna;
        wlasna.Id = m_rekord.StawkaVatId;
        wlasna.Nazwa = m_rekord.StawkaVatNazwa;
        wlasna.Wartosc = m_rekord.StawkaVatWartosc;
        // Puts the stored rate in place of the listed one with the same Id, or appends it when no
        // listed rate has that Id. The combo then offers exactly what the bill was saved with.
        const int i = kontroler.DajIndexListyStawkaVat(wlasna.Id, ListaStawekVat);
        if (i < 0)
            ListaStawekVat.append(wlasna);
        else
            ListaStawekVat[i] = wlasna;
    }
    TListaTekstow pozycje;
    kontroler.WyswietlComboBoxStawkaVat(ListaStawekVat, pozycje);
    WypelnijCombo(ComboBoxStawkaVAT, pozycje, true);
}

const TStawkaVat *TRachunekForm::WybranaStawka() const
{
    const int i = ComboBoxStawkaVAT->currentIndex();
    // The combo rows and ListaStawekVat come from the same list, so a row index is a list index;
    // -1 or an index past the end gives nullptr.
    return i >= 0 && i < ListaStawekVat.size() ? &ListaStawekVat[i] : nullptr;
}

const TSamochod *TRachunekForm::WybranySamochod() const
{
    const int i = ComboBoxPojazd->currentIndex();
    return i >= 0 && i < ListaSamochodow.size() ? &ListaSamochodow[i] : nullptr;
}

// --- showing ---

void TRachunekForm::PokazRachunek()
{
    Wyswietl(); // date, vehicle, number, driver, contractor, description, "Paliwo", odometer
    // Records the vehicle in force, so choosing the same vehicle again in the combo does not reset
    // the driver and odometer.
    m_pojazdId = Wybor::KluczWyboru(ComboBoxPojazd);

    m_ilosc = m_rekord.Ilosc;
    m_kwoty.CenaNetto = m_rekord.CenaNetto;
    m_kwoty.CenaBrutto = m_rekord.CenaBrutto;
    m_kwoty.WartoscVat = m_rekord.WartoscVat;
    m_kwoty.WartoscBrutto = m_rekord.WartoscBrutto;
    // The net amount is never loaded: it is derived from the stored gross and VAT, with the same
    // range rules as a typed amount.
    ObliczNetto(EditWartoscBrutto);
    // Any stored basis other than OdBrutto reads as OdNetto, so the combo index is always 0 or 1.
    m_droga = m_rekord.RodzajNettoBrutto == OdBrutto ? OdBrutto : OdNetto;
    {
        const QSignalBlocker blokada(ComboBoxLiczNettoBrutto);
        ComboBoxLiczNettoBrutto->setCurrentIndex(m_droga);
    }
    PokazKwoty();

    {
        const QSignalBlocker blokada(ComboBoxStawkaVAT);
        // A new bill picks the default rate by its text; a stored bill picks its stored Id, which
        // WczytajStawki made sure is listed.
        if (Nowy())
            ComboBoxStawkaVAT->setCurrentIndex(ComboBoxStawkaVAT->findText(StawkaDomyslna));
        else
            ComboBoxStawkaVAT->setCurrentIndex(ComboBoxStawkaVAT->findData(m_rekord.StawkaVatId));
    }
    // Records the rate in force, so StawkaWybrana can ignore the same rate being chosen again.
    if (const TStawkaVat *s = WybranaStawka()) {
        m_stawkaId = s->Id;
        m_stawkaWartosc = s->Wartosc;
    }

    // Sets the period from the bill date, or keeps the stored bill's period.
    ActionUstawOkresExecute();

    m_udzial = m_rekord.ProcentOdliczenia;
    {
        const QSignalBlocker blokada(EditProcentOdliczenia);
        EditProcentOdliczenia->setValue(TRachunekHelper::ProcentOdliczenia(m_udzial));
    }
    // The deductions are worked out from the stored share and amounts; they are not stored with
    // the bill.
    ActionObliczOdliczeniaExecute();
}

std::array<std::pair<MoneyEdit *, Money>, 6> TRachunekForm::PolaKwot() const
{
    return {{{EditIlosc, m_ilosc},
             {EditCenaNetto, m_kwoty.CenaNetto},
             {EditCenaBrutto, m_kwoty.CenaBrutto},
             {EditWartoscNetto, m_kwoty.WartoscNetto},
             {EditWartoscVat, m_kwoty.WartoscVat},
             {EditWartoscBrutto, m_kwoty.WartoscBrutto}}};
}

void TRachunekForm::PokazKwoty()
{
    for (const auto &[pole, kwota] : PolaKwot())
        ustaw(pole, kwota);
    OznaczZakres();
}

void TRachunekForm::OznaczZakres()
{
    // What the save refuses, in view: the figures beyond the range and the
    // field whose change made the amounts leave it.
    for (const auto &[pole, kwota] : PolaKwot())
        pole->setOutOfRange(pole == m_poleBledu || !TRachunekHelper::KwotaWZakresie(kwota));
}

// --- reactions ---

void TRachunekForm::ActionUstawOkresExecute()
{
    Wybor::UstawOkresWpisu(ComboBoxOkres, ListaOkresow, Nowy(), m_rekord.OkresId, DateTimePickerDataRachunku->date());
}

void TRachunekForm::ActionDajOsobeKierujacaExecute()
{
    if (!Nowy())
        return; // a stored bill keeps its driver, odometer and share
    const TSamochod *pojazd = WybranySamochod();
    WybierzKlucz(ComboBoxPracownik, pojazd ? pojazd->PracId : 0);
    // A new bill's odometer starts at the vehicle's highest reading in the mileage log. With no
    // vehicle, or a vehicle Id that is not positive, it starts at zero.
    const Money licznik = pojazd && pojazd->Id > 0
                              ? TKilometrowkaKontroler().PobierzMaxLicznika(m_baza, pojazd->Id)
                              : Money();
    {
        const QSignalBlocker blokada(EditStanLicznika);
        // Blocked so setting the odometer is not taken for a user edit; calkowite rounds the
        // reading to whole units.
        EditStanLicznika->setValue(calkowite(licznik));
    }
    // A vehicle change brings that vehicle's share, and the deductions follow it.
    ActionUstawStawkeOdliczeniaExecute();
    ActionObliczOdliczeniaExecute();
}

void TRachunekForm::ActionUstawStawkeOdliczeniaExecute()
{
    const TSamochod *pojazd = WybranySamochod();
    // A default-built TSamochod supplies the shares when no vehicle is chosen.
    const TSamochod zastepczy; // the shares of a vehicle not chosen
    const TSamochod &s = pojazd ? *pojazd : zastepczy;
    // A fuel bill takes the vehicle's fuel share; any other bill takes its share for other costs.
    m_udzial = CheckBoxPaliwo->isChecked() ? s.OdliczeniePaliwo : s.OdliczenieInne;
    // Taking the vehicle's share clears any out-of-range percent the user typed before.
    m_udzialPozaZakresem = false;
    const QSignalBlocker blokada(EditProcentOdliczenia);
    EditProcentOdliczenia->setValue(TRachunekHelper::ProcentOdliczenia(m_udzial));
}

void TRachunekForm::ActionObliczOdliczeniaExecute()
{
    Money vat, pit;
    // An out-of-range share or skipped amounts leave both deductions zero, which these fields show
    // as empty.
    if (!m_udzialPozaZakresem && !m_kwotyPominiete) {
        vat = TRachunekHelper::VatDoOdliczenia(m_kwoty.WartoscVat, m_udzial);
        pit = TRachunekHelper::KosztPit(m_kwoty.WartoscBrutto, m_kwoty.WartoscVat, m_udzial);
    }
    ustaw(EditDoOdliczeniaVat, vat);
    ustaw(EditDoOdliczeniaPit, pit);
}

void TRachunekForm::ActionObliczWartosciExecute(MoneyEdit *AZmienione)
{
    const TStawkaVat *s = WybranaStawka();
    const Money r = s ? s->Wartosc : Money();
    // The basis decides which price drives the amounts: the gross price for OdBrutto, the net
    // price otherwise.
    MoneyEdit *cena = m_droga == OdBrutto ? EditCenaBrutto : EditCenaNetto;
    const Money wpisana = m_droga == OdBrutto ? m_kwoty.CenaBrutto : m_kwoty.CenaNetto;
    const auto wZakresie = &TRachunekHelper::KwotaWZakresie;
    TKwotyRachunku k;
    try {
        // The helper works out every amount from quantity, price and rate. A TBlad it throws
        // counts the same as amounts beyond the range.
        k = m_droga == OdBrutto ? TRachunekHelper::OdCenyBrutto(m_ilosc, wpisana, r)
                                : TRachunekHelper::OdCenyNetto(m_ilosc, wpisana, r);
        // Only the price on the other basis and the three values are checked here. The typed price
        // and the quantity are checked just below, when m_kwotyPominiete is set.
        const Money druga = m_droga == OdBrutto ? k.CenaNetto : k.CenaBrutto;
        m_kwotyBledne = !(wZakresie(druga) && wZakresie(k.WartoscNetto) && wZakresie(k.WartoscVat) &&
                          wZakresie(k.WartoscBrutto));
    } catch (const TBlad &) {
        m_kwotyBledne = true;
    }
    // A quantity, price or amount beyond the range leaves no figure worked
    // out in view, nor one of an earlier price; the field typed says so. No
    // message while the user types: the save refuses such a bill.
    m_kwotyPominiete = m_kwotyBledne || !wZakresie(m_ilosc) || !wZakresie(wpisana);
    // The mark goes on the field that was typed in. A rate or basis change has no such field, so
    // the mark goes on the driving price.
    m_poleBledu = m_kwotyBledne ? (AZmienione ? AZmienione : cena) : nullptr;
    if (m_kwotyPominiete) {
        // With the amounts skipped, everything is zero except the typed price. For example, a
        // quantity beyond the range keeps the quantity and typed net price in view, marked, while
        // the other fields show empty.
        k = TKwotyRachunku();
        (m_droga == OdBrutto ? k.CenaBrutto : k.CenaNetto) = wpisana;
    }
    m_kwoty = k;
    PokazKwoty();
    ActionObliczOdliczeniaExecute();
}

void TRachunekForm::ObliczNetto(MoneyEdit *AZrodlo)
{
    // As from a price: an amount beyond the range, or one that puts the net
    // amount beyond it, leaves no net amount and no deduction in view. The
    // amounts held are the VAT and gross ones now, whatever a price gave.
    const auto wZakresie = &TRachunekHelper::KwotaWZakresie;
    const bool wZakresieKwoty = wZakresie(m_kwoty.WartoscVat) && wZakresie(m_kwoty.WartoscBrutto);
    const Money netto =
        wZakresieKwoty ? TRachunekHelper::WartoscNetto(m_kwoty.WartoscBrutto, m_kwoty.WartoscVat) : Money();
    // A net amount that falls outside the range marks the source field, like a bad price does.
    m_kwotyBledne = !wZakresie(netto);
    m_kwotyPominiete = !wZakresieKwoty || m_kwotyBledne;
    m_poleBledu = m_kwotyBledne ? AZrodlo : nullptr;
    // Skipped or bad, the net amount is held as zero, so the save's range check and the zero-gross
    // warning see no stale net figure.
    m_kwoty.WartoscNetto = m_kwotyPominiete ? Money() : netto;
}

// --- the user's changes ---

void TRachunekForm::IloscZmieniona(Money AIlosc)
{
    m_ilosc = AIlosc;
    // The quantity field is the one marked if the amounts leave the range.
    ActionObliczWartosciExecute(EditIlosc);
}

void TRachunekForm::CenaZmieniona(int ADroga, Money ACena)
{
    // The price typed drives the amounts from now on.
    m_droga = ADroga;
    {
        const QSignalBlocker blokada(ComboBoxLiczNettoBrutto);
        ComboBoxLiczNettoBrutto->setCurrentIndex(ADroga);
    }
    (ADroga == OdBrutto ? m_kwoty.CenaBrutto : m_kwoty.CenaNetto) = ACena;
    ActionObliczWartosciExecute(ADroga == OdBrutto ? EditCenaBrutto : EditCenaNetto);
}

void TRachunekForm::StawkaWybrana()
{
    const TStawkaVat *s = WybranaStawka();
    // Recomputes only when the chosen rate differs in Id or in value from the rate in force.
    if (!s || (s->Id == m_stawkaId && s->Wartosc == m_stawkaWartosc))
        return; // the rate in force chosen again
    m_stawkaId = s->Id;
    m_stawkaWartosc = s->Wartosc;
    ActionObliczWartosciExecute();
}

void TRachunekForm::DrogaWybrana(int ADroga)
{
    // A negative index, or the basis already in force, changes nothing; otherwise the amounts are
    // recomputed from the other price.
    if (ADroga == m_droga || ADroga < 0)
        return;
    m_droga = ADroga;
    ActionObliczWartosciExecute();
}

void TRachunekForm::PojazdWybrany()
{
    // The driver, odometer and share are taken only when the chosen vehicle differs from
    // m_pojazdId.
    if (Wybor::ZmienionyWybor(ComboBoxPojazd, m_pojazdId))
        ActionDajOsobeKierujacaExecute();
}

void TRachunekForm::KwotaZmieniona(MoneyEdit *AZmieniona)
{
    // The invoice's own VAT or gross amount: the net amount follows.
    m_kwoty.WartoscVat = EditWartoscVat->value();
    m_kwoty.WartoscBrutto = EditWartoscBrutto->value();
    ObliczNetto(AZmieniona);
    // Only the net field is set here; the VAT and gross fields keep what the user typed.
    ustaw(EditWartoscNetto, m_kwoty.WartoscNetto);
    OznaczZakres();
    ActionObliczOdliczeniaExecute();
}

void TRachunekForm::ProcentZmieniony(qint64 AProcent)
{
    // A percent over 100 keeps the previous share but blanks the deductions and makes the save
    // refuse the bill; a valid percent becomes the new share.
    m_udzialPozaZakresem = AProcent > 100;
    if (!m_udzialPozaZakresem)
        m_udzial = TRachunekHelper::UdzialOdliczenia(AProcent);
    ActionObliczOdliczeniaExecute();
}

void TRachunekForm::PaliwoZmienione()
{
    // A new bill takes the vehicle's share for the kind of cost; a stored
    // one keeps its own.
    if (Nowy())
        ActionUstawStawkeOdliczeniaExecute();
    ActionObliczOdliczeniaExecute();
}

// --- pickers ---

void TRachunekForm::ButtonPokazKontrahentaClick()
{
    // The contractor list is built with this dialog as parent and shown as a picker; cancelling
    // leaves the contractor combo as it was.
    const ParentOwned<TKontrahenciForm> okno(m_baza, 1, this);
    okno->setWindowTitle(QStringLiteral("Kontrahenci"));
    TFirma wybrany;
    if (okno->Wybierz(wybrany) != QDialog::Accepted)
        return;
    // The list is reloaded before selecting, since contractors may have been added or edited in
    // the picker.
    WczytajKontrahentow();
    WybierzKlucz(ComboBoxFirma, wybrany.Id);
}

void TRachunekForm::ButtonPokazPojazdyClick()
{
    // The driver chosen goes; a new bill gets the vehicle's.
    const int wybrany = Wybor::PokazPojazdyWpisu(m_baza, this, ComboBoxPojazd, ListaSamochodow, ComboBoxPracownik);
    // Zero means no vehicle was picked, so the driver and share stay as they are.
    if (wybrany == 0)
        return;
    m_pojazdId = wybrany;
    ActionDajOsobeKierujacaExecute();
}

void TRachunekForm::ButtonPokazOsobyClick()
{
    Wybor::PokazPracownikow(m_baza, this, ComboBoxPracownik);
}

// --- saving ---

void TRachunekForm::PrzepiszWlasne(TRachunek &ARachunek)
{
    // An empty driver or contractor combo stores 0, whatever the field binding read.
    if (ComboBoxPracownik->currentIndex() < 0)
        ARachunek.PracownikId = 0;
    if (ComboBoxFirma->currentIndex() < 0)
        ARachunek.KontrahentId = 0;
    ARachunek.OkresId = ListaOkresow.at(ComboBoxOkres->currentIndex()).Id; // checked before
    // The rate's Id, name and value are copied into the bill, so later changes to the rate do not
    // alter a stored bill.
    const TStawkaVat &s = *WybranaStawka();
    ARachunek.StawkaVatId = s.Id;
    ARachunek.StawkaVatNazwa = s.Nazwa;
    ARachunek.StawkaVatWartosc = s.Wartosc;
    ARachunek.Ilosc = m_ilosc;
    ARachunek.CenaNetto = m_kwoty.CenaNetto;
    ARachunek.CenaBrutto = m_kwoty.CenaBrutto;
    ARachunek.WartoscVat = m_kwoty.WartoscVat;
    ARachunek.WartoscBrutto = m_kwoty.WartoscBrutto;
    // Bills are always stored in PLN.
    ARachunek.WalutaKod = QStringLiteral("PLN");
    ARachunek.RodzajNettoBrutto = m_droga;
    // A negative share is stored as zero; the deductions shown were worked out from the unclamped
    // share.
    ARachunek.ProcentOdliczenia = m_udzial.isNegative() ? Money() : m_udzial;
}
