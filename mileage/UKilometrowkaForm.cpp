/*
 * Runs the dialog of one mileage log trip, from building its widgets to writing them back into the
 * record. The constructor builds the page and its bindings, then fills the lists and loads the
 * rate settings. It then shows the record and only afterwards connects the reactions, so setting
 * it up runs none of them. The reactions keep readings, kilometres, rate, value and period in step
 * through TKilometrowkaHelper and TWyborPojazduHelper. PrzepiszWlasne adds the readings, route and
 * purpose to what the bindings save, with its own rules for a purpose picked or typed.
 */
#include "mileage/UKilometrowkaForm.h"

#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"
#include "core/UKontrolki.h"
#include "core/UUstawieniaKontroler.h"
#include "mileage/UCelWyjazduKontroler.h"
#include "mileage/UCeleWyjazduForm.h"
#include "mileage/UKilometrowkaHelper.h"
#include "mileage/UTrasaKontroler.h"
#include "mileage/UTrasyForm.h"
#include "mileage/UWyborPojazduHelper.h"

#include "platform/widgets/MoneyEdit.h"
#include "platform/widgets/ParentOwned.h"
#include "platform/widgets/WholeNumberEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {

using Wybor = TWyborPojazduHelper;

// A whole number of the numeric fields as an amount; one beyond the range
// of amounts is refused with ABlad.
Money kwota(qint64 AWartosc, const QString &ABlad)
{
    // Money::fromInt signals a number beyond the amount range with std::overflow_error, which is
    // turned into the dialog's own error text.
    try {
        return Money::fromInt(AWartosc);
    } catch (const std::overflow_error &) {
        throw TBlad(ABlad);
    }
}

// The whole number a numeric field shows for an amount.
qint64 calkowite(Money AKwota)
{
    // Rounds to whole units half away from zero, then divides the raw fixed-point value by the raw
    // value of one, so 12,5 gives 13 and −12,5 gives −13.
    return AKwota.round(0, Money::Rounding::HalfAwayFromZero).raw() / Money::One;
}

// A reading as the fields show it, its blanks between thousands not to be
// broken across lines: "12 475".
QString odczyt(Money AOdczyt)
{
    // Every blank of the formatted number becomes a non-breaking one.
    return WholeNumberEdit::format(calkowite(AOdczyt)).replace(u' ', QChar::Nbsp);
}

} // namespace

TKilometrowkaForm::TKilometrowkaForm(TDataManager *ABaza, const TKilometrowka *AKilometrowka, QWidget *parent,
                                     int AWybranyPojazd, int AWybranyPracownik)
    : TEdycjaRejestruForm(ABaza, AKilometrowka, parent), m_wybranyPojazd(AWybranyPojazd),
      m_wybranyPracownik(AWybranyPracownik)
{
    // Only a new trip gets a date here, today at midnight; a stored trip keeps its own.
    if (!AKilometrowka)
        m_rekord.DataWyjazdu = QDateTime(TGlobalnyHelper::Dzis(), QTime(0, 0));
    // The widgets and their bindings must exist before the lists fill them and PokazWpis shows the
    // record.
    ZbudujOkno();

    WczytajSamochody();
    WczytajPracownikow();
    WczytajCeleWyjazdu();
    WczytajTrasy();
    WczytajOkresy();
    // Loaded before PokazWpis, because a preset vehicle's rate is computed there from these
    // settings, or without them when none were found.
    m_saUstawienia = TUstawieniaKontroler().PobierzUstawieniaProgramu(m_baza, &Ustawienia);

    PokazWpis();

    // Only the user's own changes run the reactions: the signals below are
    // the user-only ones, and the date is set from code under a blocker.
    auto reakcja = [this](void (TKilometrowkaForm::*AReakcja)()) {
        // Each reaction runs inside Bezpiecznie, called with the dialog.
        return [this, AReakcja] { Bezpiecznie(this, [this, AReakcja] { (this->*AReakcja)(); }); };
    };
    connect(ComboBoxPojazd, &QComboBox::activated, this, reakcja(&TKilometrowkaForm::PojazdWybrany));
    // Remembers the index the user picked, so that PrzepiszWlasne can tell a picked item from a
    // typed text.
    connect(ComboBoxCelWyjazdu, &QComboBox::activated, this, [this](int i) { m_celWybrany = i; });
    connect(EditTrasaLicznikStart, &WholeNumberEdit::valueEdited, this,
            reakcja(&TKilometrowkaForm::ActionObliczIloscKilometrowExecute));
    connect(EditTrasaLicznikStop, &WholeNumberEdit::valueEdited, this,
            reakcja(&TKilometrowkaForm::ActionObliczIloscKilometrowExecute));
    // Every edit of the kilometres by the user (typing, pasting, undo), not only a key release.
    connect(EditTrasaKilometry, &WholeNumberEdit::valueEdited, this,
            reakcja(&TKilometrowkaForm::EditTrasaKilometryKeyUp));
    // dateChanged also fires on changes from code, so it is connected only after PokazWpis has
    // shown the record's date.
    connect(DateTimePickerDataWyjazdu, &QDateEdit::dateChanged, this, reakcja(&TKilometrowkaForm::ActionUstawOkresExecute));
    connect(ButtonPokazPojazdy, &QPushButton::clicked, this, reakcja(&TKilometrowkaForm::ButtonPokazPojazdyClick));
    connect(ButtonPokazOsoby, &QPushButton::clicked, this, reakcja(&TKilometrowkaForm::ButtonPokazOsobyClick));
    connect(ButtonPokazCeleWyjazdu, &QPushButton::clicked, this, reakcja(&TKilometrowkaForm::ButtonPokazCeleWyjazduClick));
    connect(ButtonPokazTrasy, &QPushButton::clicked, this, reakcja(&TKilometrowkaForm::ButtonPokazTrasyClick));

    DateTimePickerDataWyjazdu->setFocus();
}

void TKilometrowkaForm::ZbudujOkno()
{
    setWindowTitle(QStringLiteral("Kilometrówka"));
    // The grid has seven columns: labels, fields, right-hand labels and fields, and the picker
    // buttons in column 6.
    setFixedSize(604, 434);

    PageControlGlowny = NowaKontrolka<QTabWidget>(this, "PageControlGlowny");
    auto *strona = new QWidget(PageControlGlowny);
    auto *g = new QGridLayout(strona);
    g->setColumnStretch(5, 1); // the lists take what the figures leave
    g->setVerticalSpacing(10); // the rows spread over the fixed height

    auto etykieta = [strona](const QString &ATekst, QWidget *APole) {
        auto *l = new QLabel(ATekst, strona);
        l->setBuddy(APole);
        return l;
    };
    auto lista = [strona](const char *ANazwa, bool AEdytowalna) {
        auto *c = NowaKontrolka<QComboBox>(strona, ANazwa);
        c->setEditable(AEdytowalna);
        if (AEdytowalna) {
            c->setInsertPolicy(QComboBox::NoInsert); // typed text is the trip's own, never a new item
            // Typed text is capped at the stored column length.
            c->lineEdit()->setMaxLength(DlugoscTekstu);
        }
        c->setMinimumContentsLength(20);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    auto kwotaEdit = [strona](const char *ANazwa, int AMiejsca) {
        auto *e = NowaKontrolka<MoneyEdit>(strona, ANazwa);
        e->setDecimals(AMiejsca);
        e->setRounding(Money::Rounding::HalfAwayFromZero);
        // The rate and the value are only computed, never typed.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        return e;
    };

    DateTimePickerDataWyjazdu = NowaKontrolka<QDateEdit>(strona, "DateTimePickerDataWyjazdu");
    ComboBoxOkres = lista("ComboBoxOkres", false);
    ComboBoxOkres->setMinimumContentsLength(14);
    ComboBoxOkres->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    ComboBoxPojazd = lista("ComboBoxPojazd", false);
    ButtonPokazPojazdy = PrzyciskWyboru(strona, "ButtonPokazPojazdy");
    ComboBoxPracownik = lista("ComboBoxPracownik", false);
    ButtonPokazOsoby = PrzyciskWyboru(strona, "ButtonPokazOsoby");
    ComboBoxCelWyjazdu = lista("ComboBoxCelWyjazdu", true);
    ButtonPokazCeleWyjazdu = PrzyciskWyboru(strona, "ButtonPokazCeleWyjazdu");
    ComboBoxTrasaSkad = lista("ComboBoxTrasaSkad", true);
    ButtonPokazTrasy = PrzyciskWyboru(strona, "ButtonPokazTrasy");
    EditTrasaLicznikStart = NowaKontrolka<WholeNumberEdit>(strona, "EditTrasaLicznikStart");
    EditTrasaLicznikStop = NowaKontrolka<WholeNumberEdit>(strona, "EditTrasaLicznikStop");
    EditTrasaKilometry = NowaKontrolka<WholeNumberEdit>(strona, "EditTrasaKilometry");
    {
        // The kilometres stand out in the colours of a hint.
        QPalette p = EditTrasaKilometry->palette();
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
        EditTrasaKilometry->setPalette(p);
    }
    EditStawka = kwotaEdit("EditStawka", 4);
    EditWartosc = kwotaEdit("EditWartosc", 2);
    // Wide enough for the largest readings and kilometres taken (negative
    // kilometres show in parentheses) and the value they give.
    const QString najwiekszy = WholeNumberEdit::format(-MaksLicznik);
    for (WholeNumberEdit *e : {EditTrasaLicznikStart, EditTrasaLicznikStop, EditTrasaKilometry}) {
        e->setWidestText(najwiekszy);
        // MaksLicznik has 8 digits, so no reading or kilometres with more can be typed.
        e->setMaxDigits(QString::number(MaksLicznik).size()); // no longer reading can be typed
    }
    EditStawka->setWidestText(QStringLiteral("9,9999"));
    // The value is sized for the largest kilometres at a rate below 1, as an amount with 2
    // decimals.
    EditWartosc->setWidestText(Money::fromInt(-MaksLicznik).toDisplayString(2, true));
    EditOpis = NowaKontrolka<QLineEdit>(strona, "EditOpis");

    int w = 0;
    g->addWidget(etykieta(QStringLiteral("Data"), DateTimePickerDataWyjazdu), w, 0);
    g->addWidget(DateTimePickerDataWyjazdu, w, 1);
    g->addWidget(etykieta(QStringLiteral("Okres"), ComboBoxOkres), w, 2, Qt::AlignRight);
    g->addWidget(ComboBoxOkres, w, 3, 1, 3);
    ++w;
    const std::pair<QString, std::pair<QComboBox *, QPushButton *>> wiersze[] = {
        {QStringLiteral("Pojazd"), {ComboBoxPojazd, ButtonPokazPojazdy}},
        {QStringLiteral("Osoba kierująca"), {ComboBoxPracownik, ButtonPokazOsoby}},
        {QStringLiteral("Cel wyjazdu"), {ComboBoxCelWyjazdu, ButtonPokazCeleWyjazdu}},
        {QStringLiteral("Trasa (skąd - dokąd)"), {ComboBoxTrasaSkad, ButtonPokazTrasy}},
    };
    for (const auto &[podpis, pola] : wiersze) {
        g->addWidget(etykieta(podpis, pola.first), w, 0);
        // The combo box spans columns 1 to 5, leaving column 6 for its picker button.
        g->addWidget(pola.first, w, 1, 1, 5);
        g->addWidget(pola.second, w, 6);
        ++w;
    }
    // The figures in two columns: readings over kilometres, and the rate
    // and the value under the stop reading, each field as wide as its
    // largest figure.
    const std::pair<QString, QWidget *> liczby[][2] = {
        {{QStringLiteral("Licznik start"), EditTrasaLicznikStart},
         {QStringLiteral("Licznik stop"), EditTrasaLicznikStop}},
        {{QStringLiteral("Kilometry"), EditTrasaKilometry}, {QStringLiteral("Stawka"), EditStawka}},
        {{QString(), nullptr}, {QStringLiteral("Wartość"), EditWartosc}},
    };
    for (const auto &wiersz : liczby) {
        for (int k = 0; k < 2; ++k) {
            const auto &[podpis, pole] = wiersz[k];
            // The empty left cell of the last row puts Wartość under Stawka in the right-hand
            // pair.
            if (!pole)
                continue;
            // Pair k takes columns 2k and 2k+1, so the left figures sit in columns 0–1 and the
            // right ones in 2–3.
            g->addWidget(etykieta(podpis, pole), w, 2 * k, k ? Qt::AlignRight : Qt::Alignment());
            g->addWidget(pole, w, 2 * k + 1);
        }
        ++w;
    }
    g->addWidget(etykieta(QStringLiteral("Opis"), EditOpis), w, 0);
    g->addWidget(EditOpis, w, 1, 1, 6);
    // The empty row after the last one takes the spare height.
    g->setRowStretch(w + 1, 1);
    PageControlGlowny->addTab(strona, QStringLiteral("Szczegóły przejazdu"));
    Pola->addWidget(PageControlGlowny);

    // The period, rate and value are left out of the tab order: they are click-focus only.
    const QList<QWidget *> kolejnosc{DateTimePickerDataWyjazdu, ComboBoxPojazd, ButtonPokazPojazdy,
                                     ComboBoxPracownik, ButtonPokazOsoby, ComboBoxCelWyjazdu,
                                     ButtonPokazCeleWyjazdu, ComboBoxTrasaSkad, ButtonPokazTrasy,
                                     EditTrasaLicznikStart, EditTrasaLicznikStop, EditTrasaKilometry,
                                     EditOpis, ButtonZapisz, ButtonWyjdz};
    // Chains each widget to the next, ending on the base dialog's save and exit buttons.
    for (qsizetype i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    using K = TKilometrowka;
    PolaRekordu.Data(DateTimePickerDataWyjazdu, &K::DataWyjazdu)
        .Wybor(ComboBoxPojazd, &K::PojazdId, {KomunikatPojazd})
        .Wybor(ComboBoxPracownik, &K::PracownikId, {KomunikatPracownik})
        .Kontrola([this](const auto &AKomunikat) {
            // Passing true refuses the save; false, as for collisions and empty texts below, only
            // asks.
            if (EditTrasaKilometry->value() <= 0)
                AKomunikat(KomunikatKilometry, true);
            // Each of the three numbers must lie within ±MaksLicznik; for example 100 000 000
            // fails.
            const bool wZakresie = std::ranges::all_of(
                std::initializer_list<const WholeNumberEdit *>{EditTrasaLicznikStart, EditTrasaLicznikStop,
                                                               EditTrasaKilometry},
                [](const WholeNumberEdit *e) { return e->value() >= -MaksLicznik && e->value() <= MaksLicznik; });
            if (!wZakresie)
                AKomunikat(KomunikatZakresLicznika, true);
            else if (const QString kolizja = SprawdzLiczniki(); !kolizja.isEmpty())
                AKomunikat(kolizja, false);
        })
        .Wybor(ComboBoxOkres, &K::OkresId)
        .Kontrola([this](const auto &AKomunikat) {
            // The period is checked against the date through the shared helper, with one message
            // for no period and one for a period that does not fit.
            Wybor::SprawdzOkres(ComboBoxOkres, ListaOkresow, DateTimePickerDataWyjazdu->date(), KomunikatBrakOkresu,
                            KomunikatOkres, AKomunikat);
        })
        .Kontrola([this](const auto &AKomunikat) {
            // Blank text, spaces only included, counts as empty.
            if (ComboBoxCelWyjazdu->currentText().trimmed().isEmpty())
                AKomunikat(KomunikatCelWyjazdu, false);
        })
        .Kontrola([this](const auto &AKomunikat) {
            if (ComboBoxTrasaSkad->currentText().trimmed().isEmpty())
                AKomunikat(KomunikatTrasa, false);
        })
        .Kwota(EditStawka, &K::TrasaStawka)
        .Kwota(EditWartosc, &K::TrasaWartosc)
        .Tekst(EditOpis, &K::TrasaOpis, DlugoscTekstu);
}

// --- lists ---

void TKilometrowkaForm::WczytajSamochody()
{
    Wybor::WczytajPojazdy(m_baza, ComboBoxPojazd, &ListaSamochodow);
}

void TKilometrowkaForm::WczytajPracownikow()
{
    Wybor::WczytajPracownikow(m_baza, ComboBoxPracownik, false);
}

void TKilometrowkaForm::WczytajCeleWyjazdu()
{
    TFiltrCelWyjazdu filtr;
    // Only the working firm's purposes are listed.
    filtr.FirmaId = TekstIdFirmy();
    TCelWyjazduKontroler().PobierzListe(m_baza, &filtr, &ListaCelowWyjazdu);
    // The typed text is saved, because refilling the items replaces what the editable box shows.
    const QString tekst = ComboBoxCelWyjazdu->currentText();
    WypelnijCombo(ComboBoxCelWyjazdu, ListaCelowWyjazdu, false);
    const QSignalBlocker blokada(ComboBoxCelWyjazdu);
    // With no item current after the refill, the saved text is put back as free text, without
    // signals.
    ComboBoxCelWyjazdu->setCurrentIndex(-1);
    ComboBoxCelWyjazdu->setEditText(tekst);
    // Old indices mean nothing after a refill, so no item counts as picked.
    m_celWybrany = -1;
}

void TKilometrowkaForm::WczytajTrasy()
{
    TFiltrTrasa filtr;
    filtr.FirmaId = TekstIdFirmy();
    TListaTekstow pozycje;
    TTrasaKontroler().PobierzListe(m_baza, &filtr, &pozycje);
    // Routes only supply texts to choose from; the trip stores the route as plain text.
    WypelnijCombo(ComboBoxTrasaSkad, pozycje, true);
}

void TKilometrowkaForm::WczytajOkresy()
{
    // A stored trip keeps its period also when it is no longer active.
    Wybor::WczytajOkresy(m_baza, ComboBoxOkres, ListaOkresow, Nowy() ? 0 : m_rekord.OkresId, false);
}

// --- showing ---

void TKilometrowkaForm::PokazWpis()
{
    // Wyswietl sets the date before the dateChanged reaction is connected.
    Wyswietl(); // date, vehicle, driver, period, rate, value, description
    {
        // The readings and kilometres are set from code under blockers, so none of the reactions
        // recompute them.
        const QSignalBlocker b1(EditTrasaKilometry), b2(EditTrasaLicznikStart), b3(EditTrasaLicznikStop);
        EditTrasaKilometry->setValue(calkowite(m_rekord.TrasaKilometry));
        EditTrasaLicznikStart->setValue(calkowite(m_rekord.TrasaLicznikStart));
        EditTrasaLicznikStop->setValue(calkowite(m_rekord.TrasaLicznikStop));
    }
    if (Nowy()) {
        // findData above 0 means the preset key is a real vehicle in the list, not the "Nie
        // wybrano" item at index 0.
        if (m_wybranyPojazd > 0 && ComboBoxPojazd->findData(m_wybranyPojazd) > 0) {
            WybierzKlucz(ComboBoxPojazd, m_wybranyPojazd);
            // A preset vehicle gives the new trip its rate, readings, value and the vehicle's
            // driver.
            ActionDajStawkeDlaPojazduExecute();
        } else {
            WybierzKlucz(ComboBoxPojazd, 0);
        }
        // The preset driver, or none, replaces the one the vehicle proposed.
        WybierzKlucz(ComboBoxPracownik, m_wybranyPracownik > 0 ? m_wybranyPracownik : 0);
    }
    {
        const QSignalBlocker b1(ComboBoxCelWyjazdu), b2(ComboBoxTrasaSkad);
        const int cel = ComboBoxCelWyjazdu->findData(m_rekord.CelWyjazduId);
        // A trip with its own purpose text and no key shows that text; otherwise the item with its
        // key is shown, and a key not found also leaves only the own text.
        ComboBoxCelWyjazdu->setCurrentIndex(m_rekord.CelWyjazduId == 0 && !m_rekord.CelWyjazduOpis.isEmpty() ? -1 : cel);
        if (ComboBoxCelWyjazdu->currentIndex() < 0)
            ComboBoxCelWyjazdu->setEditText(m_rekord.CelWyjazduOpis);
        // The route is always shown as free text, never as an item.
        ComboBoxTrasaSkad->setCurrentIndex(-1);
        ComboBoxTrasaSkad->setEditText(m_rekord.TrasaSkad);
    }
    // Kept so that PrzepiszWlasne can leave an untouched purpose as stored.
    m_celPokazany = ComboBoxCelWyjazdu->currentText();
    // The baseline ZmienionyWybor compares later choices against.
    m_pojazdId = Wybor::KluczWyboru(ComboBoxPojazd);
    // For a new trip this picks the period of the date; a stored trip keeps its own.
    ActionUstawOkresExecute();
}

void TKilometrowkaForm::showEvent(QShowEvent *e)
{
    TEdycjaRejestruForm::showEvent(e);
    // The flag keeps the warning to the first showing only.
    if (!m_saUstawienia && !m_powiedzianoOUstawieniach) {
        m_powiedzianoOUstawieniach = true;
        // Over the dialog, once it is on the screen.
        QTimer::singleShot(0, this, [this] {
            TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), KomunikatBrakUstawien);
        });
    }
}

int TKilometrowkaForm::WybranyKlucz(const QComboBox *ACombo) const
{
    // An index of −1 (no item current) gives key 0, as "Nie wybrano" does.
    return ACombo->currentIndex() >= 0 ? ACombo->currentData().toInt() : 0;
}

// --- reactions ---

void TKilometrowkaForm::PojazdWybrany()
{
    // The vehicle shown chosen again changes nothing.
    if (Wybor::ZmienionyWybor(ComboBoxPojazd, m_pojazdId))
        ActionDajStawkeDlaPojazduExecute();
}

void TKilometrowkaForm::ActionDajStawkeDlaPojazduExecute()
{
    // Records this vehicle, so choosing it again is not seen as a change.
    m_pojazdId = Wybor::KluczWyboru(ComboBoxPojazd);
    const int i = ComboBoxPojazd->currentIndex();
    // Index 0 is the "Nie wybrano" vehicle, and no vehicle gives a rate of 0.
    const TSamochod *pojazd = i > 0 && i < ListaSamochodow.size() ? &ListaSamochodow[i] : nullptr;
    EditStawka->setValue(pojazd ? TAppHelper::DajStawkeDlaPojazdu(pojazd, m_saUstawienia ? &Ustawienia : nullptr)
                                : Money());
    if (Nowy()) {
        // A new trip starts where the vehicle's last one ended (or at its
        // initial odometer), with no kilometres yet, driven by its driver.
        // A stored trip keeps its readings and its driver.
        const Money start = m_kontroler.PobierzLicznikStartowy(m_baza, pojazd ? pojazd->Id : 0);
        EditTrasaLicznikStart->setValue(calkowite(start));
        EditTrasaLicznikStop->setValue(calkowite(start));
        EditTrasaKilometry->setValue(0);
        WybierzKlucz(ComboBoxPracownik, pojazd ? pojazd->PracId : 0);
    }
    // The value follows the new rate, and for a new trip the zero kilometres.
    ActionObliczWartoscKilometrowkiExecute();
}

void TKilometrowkaForm::ActionObliczIloscKilometrowExecute()
{
    // A reading beyond the amount range stops the reaction with BladLicznika.
    const Money start = kwota(EditTrasaLicznikStart->value(), TKilometrowkaHelper::BladLicznika);
    const Money stop = kwota(EditTrasaLicznikStop->value(), TKilometrowkaHelper::BladLicznika);
    // Kilometres are stop minus start: 12 475 to 12 530 gives 55, and a stop below the start gives
    // a negative number.
    EditTrasaKilometry->setValue(calkowite(TKilometrowkaHelper::ObliczKilometry(start, stop)));
    ActionObliczWartoscKilometrowkiExecute();
}

void TKilometrowkaForm::EditTrasaKilometryKeyUp()
{
    const Money start = kwota(EditTrasaLicznikStart->value(), TKilometrowkaHelper::BladLicznika);
    const Money kilometry = kwota(EditTrasaKilometry->value(), TKilometrowkaHelper::BladKilometrow);
    // Stop becomes start plus kilometres: 12 475 plus 55 gives 12 530.
    EditTrasaLicznikStop->setValue(calkowite(TKilometrowkaHelper::ObliczLicznikStop(start, kilometry)));
    ActionObliczWartoscKilometrowkiExecute();
}

void TKilometrowkaForm::ActionObliczWartoscKilometrowkiExecute()
{
    const Money kilometry = kwota(EditTrasaKilometry->value(), TKilometrowkaHelper::BladKilometrow);
    // The value is kilometres times rate, rounded once to grosze: 55 × 0,8358 = 45,969 gives
    // 45,97.
    EditWartosc->setValue(TKilometrowkaHelper::ObliczWartosc(kilometry, EditStawka->value()));
}

void TKilometrowkaForm::ActionUstawOkresExecute()
{
    // Passes whether the trip is new and its stored period, which a stored trip keeps.
    Wybor::UstawOkresWpisu(ComboBoxOkres, ListaOkresow, Nowy(), m_rekord.OkresId, DateTimePickerDataWyjazdu->date());
}

QString TKilometrowkaForm::SprawdzLiczniki()
{
    const int pojazd = WybranyKlucz(ComboBoxPojazd);
    // With no vehicle or no kilometres above 0 there is nothing to compare, so nothing is
    // reported.
    if (pojazd <= 0 || EditTrasaKilometry->value() <= 0)
        return {};
    // Passes the trip's own key, 0 for a new one, with the vehicle, date and both readings.
    const auto kolizja = m_kontroler.PobierzKolizjeLicznika(
        m_baza, m_rekord.Id, pojazd, DateTimePickerDataWyjazdu->date(), Money::fromInt(EditTrasaLicznikStart->value()),
        Money::fromInt(EditTrasaLicznikStop->value()));
    if (!kolizja)
        return {};
    // Chooses the overlap or the backwards message, then fills in the other trip's date as
    // yyyy-MM-dd and its two readings with non-breaking blanks.
    return (kolizja->Jak == TKolizjaLicznika::Nakladanie ? KomunikatNakladanie : KomunikatCofanie)
        .arg(kolizja->Data.toString(u"yyyy-MM-dd"), odczyt(kolizja->Start), odczyt(kolizja->Stop));
}

// --- pickers ---

void TKilometrowkaForm::ButtonPokazPojazdyClick()
{
    // The driver chosen goes; a new trip gets the vehicle's.
    if (Wybor::PokazPojazdyWpisu(m_baza, this, ComboBoxPojazd, ListaSamochodow, ComboBoxPracownik, false) != 0)
        ActionDajStawkeDlaPojazduExecute();
}

void TKilometrowkaForm::ButtonPokazOsobyClick()
{
    // Only the driver changes; nothing else depends on it.
    Wybor::PokazPracownikow(m_baza, this, ComboBoxPracownik, false);
}

void TKilometrowkaForm::ButtonPokazCeleWyjazduClick()
{
    const ParentOwned<TCeleWyjazduForm> okno(m_baza, this);
    TCelWyjazdu wybrany;
    // A picker that was cancelled changes nothing.
    if (okno->Wybierz(wybrany) != QDialog::Accepted)
        return;
    // The purposes are read again, since the picker can add or edit them.
    WczytajCeleWyjazdu();
    WybierzKlucz(ComboBoxCelWyjazdu, wybrany.Id);
    // The picked item counts as the user's choice, so it is saved by key even when another item
    // reads the same.
    m_celWybrany = ComboBoxCelWyjazdu->currentIndex();
}

void TKilometrowkaForm::ButtonPokazTrasyClick()
{
    const ParentOwned<TTrasyForm> okno(m_baza, this);
    TTrasa wybrana;
    if (okno->Wybierz(wybrana) != QDialog::Accepted)
        return;
    // Only the route's start text goes into the box, without signals.
    const QSignalBlocker blokada(ComboBoxTrasaSkad);
    ComboBoxTrasaSkad->setEditText(wybrana.Skad);
}

// --- saving ---

void TKilometrowkaForm::PrzepiszWlasne(TKilometrowka &AKilometrowka)
{
    // The readings go through kwota, so a number beyond the amount range stops the save with the
    // helper's error text.
    AKilometrowka.TrasaLicznikStart = kwota(EditTrasaLicznikStart->value(), TKilometrowkaHelper::BladLicznika);
    AKilometrowka.TrasaLicznikStop = kwota(EditTrasaLicznikStop->value(), TKilometrowkaHelper::BladLicznika);
    AKilometrowka.TrasaKilometry = kwota(EditTrasaKilometry->value(), TKilometrowkaHelper::BladKilometrow);
    // With no item current the record takes key 0 rather than a key the bindings may have left.
    if (ComboBoxPojazd->currentIndex() < 0)
        AKilometrowka.PojazdId = 0;
    if (ComboBoxPracownik->currentIndex() < 0)
        AKilometrowka.PracownikId = 0;
    AKilometrowka.TrasaSkad = ComboBoxTrasaSkad->currentText();

    // The purpose: an item the user picked (and did not type over) is that
    // item, whatever else reads the same; what the user left as it was
    // shown stays as stored; a text typed is the item it equals, or the
    // trip's own text.
    const QString cel = ComboBoxCelWyjazdu->currentText();
    const int i = ComboBoxCelWyjazdu->currentIndex();
    // The text compare is needed because typing over a picked item can leave it current; a purpose
    // picked as item 5, with item 2 reading the same, saves item 5's key.
    if (i >= 0 && i == m_celWybrany && ComboBoxCelWyjazdu->itemText(i) == cel) {
        AKilometrowka.CelWyjazduId = ComboBoxCelWyjazdu->itemData(i).toInt();
        AKilometrowka.CelWyjazduOpis.clear();
    } else if (cel != m_celPokazany) {
        TKilometrowkaHelper::UstawCelWyjazdu(AKilometrowka, cel, ListaCelowWyjazdu);
    }
}
