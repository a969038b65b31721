/*
 * Fills combo boxes with the working firm's vehicles, employees and periods through their
 * controllers and WypelnijCombo, and opens the vehicle and employee lists as pickers. Every loader
 * filters by TekstIdFirmy. The pickers reload the combo box before choosing the new key in it, so
 * a record added or changed in the picker can be found. The period helpers choose by date or by
 * stored key with signals blocked. SprawdzOkres reports through the caller's message callback.
 */
#include "mileage/UWyborPojazduHelper.h"

#include "core/UDataWspolne.h"
#include "core/UKontrolki.h"
#include "core/UOkresKontroler.h"
#include "mileage/UPracownicyForm.h"
#include "mileage/UPracownikKontroler.h"
#include "mileage/USamochodKontroler.h"
#include "mileage/USamochodyForm.h"

#include "platform/widgets/ParentOwned.h"

#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>

namespace {

// Shows the list window L as a picker; when a record is chosen, AWczytaj
// reads the combo box again and it shows the record. The key chosen, 0
// when the picker was left.
template<class L>
int pokaz(TDataManager *ABaza, QWidget *AOkno, QComboBox *ACombo, const std::function<void()> &AWczytaj)
{
    const ParentOwned<L> okno(ABaza, AOkno);
    typename L::R wybrany;
    // A left picker returns 0 before the combo box is touched, so its items and choice stay as
    // they were.
    if (okno->Wybierz(wybrany) != QDialog::Accepted)
        return 0;
    // Reloaded before WybierzKlucz because the chosen key may belong to a record the picker just
    // added, which the old items do not hold.
    AWczytaj();
    WybierzKlucz(ACombo, wybrany.Id);
    return wybrany.Id;
}

} // namespace

void TWyborPojazduHelper::WczytajPojazdy(TDataManager *ABaza, QComboBox *ACombo, QList<TSamochod> *AObiekty)
{
    TFiltrSamochod filtr;
    filtr.FirmaId = TekstIdFirmy();
    TListaTekstow pozycje;
    // AObiekty, when not null, receives the vehicle records in the same order as the items.
    TSamochodKontroler().PobierzListe(ABaza, &filtr, &pozycje, AObiekty);
    WypelnijCombo(ACombo, pozycje, true);
}

void TWyborPojazduHelper::WczytajPracownikow(TDataManager *ABaza, QComboBox *ACombo, bool APrzytnij)
{
    TFiltrPracownik filtr;
    filtr.FirmaId = TekstIdFirmy();
    TListaTekstow pozycje;
    TPracownikKontroler().PobierzListe(ABaza, &filtr, &pozycje);
    WypelnijCombo(ACombo, pozycje, APrzytnij);
}

void TWyborPojazduHelper::WczytajOkresy(TDataManager *ABaza, QComboBox *ACombo, QList<TOkres> &AOkresy, int AOkresWpisu,
                                        bool APrzytnij)
{
    TFiltrOkres filtr;
    filtr.FirmaId = TekstIdFirmy();
    // Only active periods are listed; a stored record's own period is added below when it falls
    // outside them.
    filtr.Aktywny = QStringLiteral("1");
    TOkresKontroler kontroler;
    kontroler.PobierzListe(ABaza, &filtr, nullptr, &AOkresy);
    // A stored record's period that is no longer active is read by its key and appended last, so
    // the combo box can still show it. When that read finds nothing the list stays as it is.
    if (AOkresWpisu > 0 && TOkresKontroler::DajIndexListyOkresu(AOkresWpisu, AOkresy) < 0) {
        TFiltrOkres jeden;
        jeden.Id = QString::number(AOkresWpisu);
        TOkres okres;
        if (kontroler.PobierzWybrany(ABaza, &jeden, QString(), &okres))
            AOkresy.append(okres);
    }
    TListaTekstow pozycje;
    // SprawdzOkres reads AOkresy at the combo box index, so the items must follow AOkresy in its
    // order.
    TOkresKontroler::WyswietlComboBoxOkresow(AOkresy, pozycje);
    WypelnijCombo(ACombo, pozycje, APrzytnij);
}

int TWyborPojazduHelper::PokazPojazdy(TDataManager *ABaza, QWidget *AOkno, QComboBox *ACombo,
                                      QList<TSamochod> *AObiekty)
{
    // The lambda captures the arguments by reference; pokaz calls it before returning, so they are
    // still alive.
    return pokaz<TSamochodyForm>(ABaza, AOkno, ACombo, [&] { WczytajPojazdy(ABaza, ACombo, AObiekty); });
}

int TWyborPojazduHelper::PokazPracownikow(TDataManager *ABaza, QWidget *AOkno, QComboBox *ACombo, bool APrzytnij)
{
    return pokaz<TPracownicyForm>(ABaza, AOkno, ACombo, [&] { WczytajPracownikow(ABaza, ACombo, APrzytnij); });
}

int TWyborPojazduHelper::PokazPojazdyWpisu(TDataManager *ABaza, QWidget *AOkno, QComboBox *APojazd,
                                           QList<TSamochod> &ASamochody, QComboBox *APracownik, bool APrzytnij)
{
    // 0 means the picker was left; the employee box then keeps its items and its choice.
    const int wybrany = PokazPojazdy(ABaza, AOkno, APojazd, &ASamochody);
    if (wybrany == 0)
        return 0;
    WczytajPracownikow(ABaza, APracownik, APrzytnij);
    // Blocked so that clearing the employee choice runs no reaction in the dialog.
    const QSignalBlocker blokada(APracownik);
    APracownik->setCurrentIndex(-1);
    return wybrany;
}

int TWyborPojazduHelper::KluczWyboru(const QComboBox *ACombo)
{
    // currentData holds the record's key; -1 keeps "no item chosen" apart from "Nie wybrano",
    // whose key is 0.
    return ACombo->currentIndex() >= 0 ? ACombo->currentData().toInt() : -1;
}

bool TWyborPojazduHelper::ZmienionyWybor(const QComboBox *ACombo, int &AKlucz)
{
    // Example: AKlucz is 3 and the user picks the same vehicle again, so the result is false and
    // nothing changes. Picking key 5 sets AKlucz to 5 and returns true.
    const int klucz = KluczWyboru(ACombo);
    if (klucz == AKlucz)
        return false;
    AKlucz = klucz;
    return true;
}

void TWyborPojazduHelper::UstawOkresDaty(QComboBox *ACombo, const QList<TOkres> &AOkresy, const QDate &AData)
{
    // With no periods listed the combo box keeps whatever it shows.
    if (AOkresy.isEmpty())
        return;
    const QSignalBlocker blokada(ACombo);
    ACombo->setCurrentIndex(TOkresKontroler::DajIndexListyOkresu(AData, AOkresy));
}

void TWyborPojazduHelper::UstawOkresWpisu(QComboBox *ACombo, const QList<TOkres> &AOkresy, bool ANowy, int AOkresWpisu,
                                          const QDate &AData)
{
    if (ANowy)
        UstawOkresDaty(ACombo, AOkresy, AData);
    else
        WybierzKlucz(ACombo, AOkresWpisu);
}

void TWyborPojazduHelper::SprawdzOkres(const QComboBox *ACombo, const QList<TOkres> &AOkresy, const QDate &AData,
                                       const QString &ABrakOkresu, const QString &AInnyOkres,
                                       const std::function<void(const QString &, bool)> &AKomunikat)
{
    // An index of -1 or past the end of AOkresy refuses the save with ABrakOkresu (true). Example:
    // a period of month 3 against a date in month 4 only asks with AInnyOkres (false). The same
    // month in another year asks as well.
    const int i = ACombo->currentIndex();
    if (i < 0 || i >= AOkresy.size()) {
        AKomunikat(ABrakOkresu, true);
        return;
    }
    if (AOkresy[i].Rok != AData.year() || AOkresy[i].Miesiac != AData.month())
        AKomunikat(AInnyOkres, false);
}
